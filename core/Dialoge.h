// The dialog seam: how a window shows a modal dialog of another subsystem.
#pragma once

#include <QString>
#include <functional>
#include <map>

struct Kontext;

// The instance names of the modal dialogs, as the dialog seam knows them.
namespace Fenster {
inline const QString Form_System_Registrier = QStringLiteral("Form_System_Registrier");
inline const QString Form_System_Update = QStringLiteral("Form_System_Update");
inline const QString Form_System_Verein_wechseln = QStringLiteral("Form_System_Verein_wechseln");
inline const QString Form_System_Pass_aendern = QStringLiteral("Form_System_Pass_aendern");
inline const QString Form_Buchung_Konto_Eroeffnen = QStringLiteral("Form_Buchung_Konto_Eroeffnen");
inline const QString Form_Buchung_Konto_Anpassen = QStringLiteral("Form_Buchung_Konto_Anpassen");
inline const QString Form_Buchung_FinKto_Wechsel = QStringLiteral("Form_Buchung_FinKto_Wechsel");
inline const QString Form_Buchung_Konto_Auswaehlen = QStringLiteral("Form_Buchung_Konto_Auswaehlen");
inline const QString Form_Buchung_Buchungsbestaetigung = QStringLiteral("Form_Buchung_Buchungsbestaetigung");
inline const QString Form_Buchung_Sortieren = QStringLiteral("Form_Buchung_Sortieren");
inline const QString Form_Journal_Drucken_Frei_1 = QStringLiteral("Form_Journal_Drucken_Frei_1");
inline const QString Form_System_Neues_Jahr = QStringLiteral("Form_System_Neues_Jahr");
inline const QString Form_System_Jahr_wechseln = QStringLiteral("Form_System_Jahr_wechseln");
inline const QString Form_System_Eroefnung_Aktualisieren = QStringLiteral("Form_System_Eroefnung_Aktualisieren");
inline const QString Form_System_loeschen_Verein_Jahr = QStringLiteral("Form_System_loeschen_Verein_Jahr");
inline const QString Form_System_Wirtschaftsjahr = QStringLiteral("Form_System_Wirtschaftsjahr");
inline const QString Form_System_Datensicherung = QStringLiteral("Form_System_Datensicherung");
inline const QString Form_System_Hilfe = QStringLiteral("Form_System_Hilfe");
inline const QString Form_System_ProgrammEnde = QStringLiteral("Form_System_ProgrammEnde");
} // namespace Fenster

// Every modal dialog of the loops is shown through here, by its instance name, so that a
// window can show another subsystem's dialog without knowing it; the program enters the
// dialogs at start-up. A dialog that is not entered (not built yet, or not created) answers as
// if it had been shown and closed at once: with the default token it writes when it is shown.
namespace dialoge {

// Shows the dialog; false when it could not be shown.
using Anzeige = std::function<bool()>;

void zeigeModal(Kontext& k, const QString& instanz);
void eintragen(const QString& instanz, Anzeige anzeige); // an empty one removes the entry
bool vorhanden(const QString& instanz);
// The token a dialog leaves when it is closed without a choice; empty for dialogs that leave none.
QString standardAntwort(const QString& instanz);

// The title of a dialog that the loops set before and after showing it.
void titelEintragen(const QString& instanz, std::function<void(const QString&)> setzen);
void titelSetzen(const QString& instanz, const QString& titel);

// Keeps the entries as they are and puts them back when it ends (for tests that script dialogs).
class Ersetzung {
public:
    Ersetzung();
    ~Ersetzung();
    Ersetzung(const Ersetzung&) = delete;
    Ersetzung& operator=(const Ersetzung&) = delete;

private:
    std::map<QString, Anzeige> m_anzeigen;
    std::map<QString, std::function<void(const QString&)>> m_titel;
};

} // namespace dialoge
