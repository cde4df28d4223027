// The working state of the program (current club, year, account and dialog answers).
#pragma once

#include "core/Ergebnis.h"
#include "platform/base/Money.h"

#include <QDate>
#include <QString>

// The parts of the working context, by what belongs together. An operation that needs only
// one part may take just that part.

// Club, year and account being worked on
struct AktuellerVerein {
    QString StringAktVereinsNummer;
    QString StringAktVereinsname;
    int IntegerAktJahr = 0;
    int IntegerAktFinKto = 0; // below 100: no financial account chosen
    QString StringAktFinKtoBez;
    QString StringAktSort; // one of the three sort clauses (see Sortierungen below)
    bool BooelanVierBereiche = false;
};

// Fiscal year
struct Wirtschaftsjahresgrenzen {
    QDate WirtschaftsJahresbegin;
    QDate WirtschaftsJahresende;
    QString StringWirtschaftsJahrMonat;
};

// Paths, versions and user; folders end with '/'
struct Pfade {
    QString StringInstallationspfad;
    QString StringDatenbank;
    QString StringBerichtsPfad;
    QString StringAktVersion = QStringLiteral("3570");
    QString StringVorgerigeVersion = QStringLiteral("0"); // or what the version file recorded
    QString StringBenutzerName;
};

// Mode flags
struct Modusschalter {
    bool BooleanAuditLogSchreiben = false;
    bool BooleanDatenbanktreiberNachinstallieren = false;
    bool BooleanFestschreibenProgrammEnde = false;
    QString StringVerarbeitungsStatus; // "neu" or "ändern"
    bool BooelanDatenFestgeschrieben = false;
    QString StringAbbruchSteuerung;
    // Another instance of the program was running at start-up; decided once, then only read.
    bool BooleanAndereInstanzLaeuft = false;
};

// Next primary keys
struct Schluesselzaehler {
    int IntegerSchluesselBuchungen = 0;
    int IntegerSchluesselKONTENPLAN_LIVE = 0;
    int IntegerSchluesselAUDITLOG = 0;
};

// Hand-over values between a component and its caller
struct Uebergabewerte {
    // Of the booking components
    int IntegerLetzteBelegnummer = 0;
    QDate DateLetztesBuchungsdatum;
    Money FloatFinKoTot;
    int IntegerUebergabeKto = 0;
    QString StringUebergabeKtoBezeichnung;
    int IntegerAenderungsschluesselMerker = 0;

    // Of the opening-balance dialog, the delete dialog and the report-export dialog
    Money FloatEroeffnungsbetrag;
    QString StringStatusEroeffnen; // "Eröffnung", "Ändern" or "Stornierung"
    bool BooleanLoeschungDurchgefuehrt = false;
    QString String_Export_Auswahl;
};

// The working context that the windows and operations share. The program owns one instance
// and hands it by reference to the data module, every window and every operation that needs
// it; tests make their own. Used on the user-interface thread only.
struct Kontext : AktuellerVerein,
                 Wirtschaftsjahresgrenzen,
                 Pfade,
                 Modusschalter,
                 Schluesselzaehler,
                 Uebergabewerte {};

class TForm_DataCon;

// The current financial account: its number and its name change only together, so that the
// band and the next booking never show one account's number with another's name. Below 100
// no account is chosen, and there is no name.
void AktFinKtoSetzen(AktuellerVerein& k, int konto, const QString& bezeichnung);
// The same with the account's name from the chart of the current club and year; an account
// without a chart row has no name. Only a failed read is an error, and then no account is
// chosen.
Ergebnis AktFinKtoAusKontenplan(TForm_DataCon& dc, Kontext& k, int konto);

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
