#pragma once

#include "platform/base/Money.h"

#include <QDate>
#include <QString>

// The working context: process-wide variables that the windows share. Plain variables, read
// and written directly on the user-interface thread.

// Club, year and account being worked on
extern QString StringAktVereinsNummer;
extern QString StringAktVereinsname;
extern int IntegerAktJahr;
extern int IntegerAktFinKto;       // below 100: no financial account chosen
extern QString StringAktFinKtoBez;
extern QString StringAktSort;      // one of the three sort clauses (see Sortierungen below)
extern bool BooelanVierBereiche;

// Fiscal year
extern QDate WirtschaftsJahresbegin;
extern QDate WirtschaftsJahresende;
extern QString StringWirtschaftsJahrMonat;

// Paths, versions and user; folders end with '/'
extern QString StringInstallationspfad;
extern QString StringDatenbank;
extern QString StringBerichtsPfad;
extern QString StringAktVersion;        // "3570"
extern QString StringVorgerigeVersion;  // "0" or what the version file recorded
extern QString StringBenutzerName;

// Mode flags
extern bool BooleanAuditLogSchreiben;
extern bool BooleanDatenbanktreiberNachinstallieren;
extern bool BooleanFestschreibenProgrammEnde;
extern QString StringVerarbeitungsStatus; // "neu" or "ändern"
extern bool BooelanDatenFestgeschrieben;
extern QString StringAbbruchSteuerung;
// Another instance of the program was running at start-up; decided once, then only read.
extern bool BooleanAndereInstanzLaeuft;

// Next primary keys
extern int IntegerSchluesselBuchungen;
extern int IntegerSchluesselKONTENPLAN_LIVE;
extern int IntegerSchluesselAUDITLOG;

// Hand-over values of the booking components
extern int IntegerLetzteBelegnummer;
extern QDate DateLetztesBuchungsdatum;
extern Money FloatFinKoTot;
extern int IntegerUebergabeKto;
extern QString StringUebergabeKtoBezeichnung;
extern int IntegerAenderungsschluesselMerker;

// The sort clauses of the booking lists; any other stored value is replaced by the default.
namespace Sortierungen {
inline const QString Schluessel = QStringLiteral("SCHLUESSEL");
inline const QString Beleg = QStringLiteral("BELEGNUMMER, DATUM, SCHLUESSEL");
inline const QString Datum = QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL");
inline const QString& Standard = Datum;
bool gueltig(const QString& s);
// s when it is one of the three, otherwise the default.
QString oderStandard(const QString& s);
} // namespace Sortierungen

// Every variable back to its start value (for tests and a fresh start).
void KontextZuruecksetzen();
