#include "core/Kontext.h"

QString StringAktVereinsNummer;
QString StringAktVereinsname;
int IntegerAktJahr = 0;
int IntegerAktFinKto = 0;
QString StringAktFinKtoBez;
QString StringAktSort;
bool BooelanVierBereiche = false;

QDate WirtschaftsJahresbegin;
QDate WirtschaftsJahresende;
QString StringWirtschaftsJahrMonat;

QString StringInstallationspfad;
QString StringDatenbank;
QString StringBerichtsPfad;
QString StringAktVersion = QStringLiteral("3570");
QString StringVorgerigeVersion = QStringLiteral("0");
QString StringBenutzerName;

bool BooleanAuditLogSchreiben = false;
bool BooleanDatenbanktreiberNachinstallieren = false;
bool BooleanFestschreibenProgrammEnde = false;
QString StringVerarbeitungsStatus;
bool BooelanDatenFestgeschrieben = false;
QString StringAbbruchSteuerung;
bool BooleanAndereInstanzLaeuft = false;

int IntegerSchluesselBuchungen = 0;
int IntegerSchluesselKONTENPLAN_LIVE = 0;
int IntegerSchluesselAUDITLOG = 0;

int IntegerLetzteBelegnummer = 0;
QDate DateLetztesBuchungsdatum;
Money FloatFinKoTot;
int IntegerUebergabeKto = 0;
QString StringUebergabeKtoBezeichnung;
int IntegerAenderungsschluesselMerker = 0;

namespace Sortierungen {
bool gueltig(const QString& s) { return s == Schluessel || s == Beleg || s == Datum; }
QString oderStandard(const QString& s) { return gueltig(s) ? s : Standard; }
} // namespace Sortierungen

void KontextZuruecksetzen()
{
    StringAktVereinsNummer.clear();
    StringAktVereinsname.clear();
    IntegerAktJahr = 0;
    IntegerAktFinKto = 0;
    StringAktFinKtoBez.clear();
    StringAktSort.clear();
    BooelanVierBereiche = false;
    WirtschaftsJahresbegin = QDate();
    WirtschaftsJahresende = QDate();
    StringWirtschaftsJahrMonat.clear();
    StringInstallationspfad.clear();
    StringDatenbank.clear();
    StringBerichtsPfad.clear();
    StringAktVersion = QStringLiteral("3570");
    StringVorgerigeVersion = QStringLiteral("0");
    StringBenutzerName.clear();
    BooleanAuditLogSchreiben = false;
    BooleanDatenbanktreiberNachinstallieren = false;
    BooleanFestschreibenProgrammEnde = false;
    StringVerarbeitungsStatus.clear();
    BooelanDatenFestgeschrieben = false;
    StringAbbruchSteuerung.clear();
    BooleanAndereInstanzLaeuft = false;
    IntegerSchluesselBuchungen = 0;
    IntegerSchluesselKONTENPLAN_LIVE = 0;
    IntegerSchluesselAUDITLOG = 0;
    IntegerLetzteBelegnummer = 0;
    DateLetztesBuchungsdatum = QDate();
    FloatFinKoTot = Money();
    IntegerUebergabeKto = 0;
    StringUebergabeKtoBezeichnung.clear();
    IntegerAenderungsschluesselMerker = 0;
}
