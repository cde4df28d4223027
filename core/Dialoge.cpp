// The dialog seam: the modal dialogs by their instance names.
#include "core/Dialoge.h"

#include "core/Kontext.h"
#include "core/Steuerung.h"

namespace dialoge {
namespace {

// Function-local statics, so the tables are built on first use whatever the start-up order of
// static objects elsewhere.
std::map<QString, Anzeige>& anzeigen()
{
    static std::map<QString, Anzeige> t;
    return t;
}

std::map<QString, std::function<void(const QString&)>>& titel()
{
    static std::map<QString, std::function<void(const QString&)>> t;
    return t;
}

} // namespace

void zeigeModal(Kontext& k, const QString& instanz)
{
    const auto it = anzeigen().find(instanz);
    // Copied: a dialog's script may replace its own entry while it runs.
    const Anzeige anzeige = it != anzeigen().end() ? it->second : Anzeige();
    // A dialog that is entered and returns true is done. One that is missing or returns false
    // falls back to the default token. That token is written into StringAbbruchSteuerung only when
    // the dialog has one.
    if (anzeige && anzeige())
        return;
    const QString standard = standardAntwort(instanz);
    if (!standard.isEmpty())
        k.StringAbbruchSteuerung = standard;
}

void eintragen(const QString& instanz, Anzeige anzeige)
{
    if (anzeige)
        anzeigen()[instanz] = std::move(anzeige);
    else
        anzeigen().erase(instanz);
}

bool vorhanden(const QString& instanz) { return anzeigen().count(instanz) > 0; }

QString standardAntwort(const QString& instanz)
{
    // Dialogs missing from this table, such as Form_System_Hilfe, leave no token.
    static const std::map<QString, QString> standard = {
        {Fenster::Form_System_Registrier, Token::System_Registrier_Abgebrochen},
        {Fenster::Form_System_Verein_wechseln, Token::System_Verein_wechslen_Abbrechen},
        {Fenster::Form_Buchung_FinKto_Wechsel, Token::FinKto_Wechsel_Abbrechen},
        {Fenster::Form_Buchung_Konto_Anpassen, Token::Kontenplan_verwalten_beenden},
        {Fenster::Form_Buchung_Konto_Eroeffnen, Token::Konto_Eroeffnen_Abbrechen},
        {Fenster::Form_Buchung_Konto_Auswaehlen, Token::Konto_Auswaelen_Abbrechen},
        {Fenster::Form_Buchung_Buchungsbestaetigung, Token::Buchungsbestaetigung_Abgebrochen},
        {Fenster::Form_System_Neues_Jahr, Token::Jahr_Abbrechen},
        {Fenster::Form_System_Jahr_wechseln, Token::Jahr_Abbrechen},
    };
    const auto it = standard.find(instanz);
    return it != standard.end() ? it->second : QString();
}

void titelEintragen(const QString& instanz, std::function<void(const QString&)> setzen)
{
    if (setzen)
        titel()[instanz] = std::move(setzen);
    else
        titel().erase(instanz);
}

void titelSetzen(const QString& instanz, const QString& text)
{
    // A title for a dialog without an entry is dropped without effect.
    const auto it = titel().find(instanz);
    if (it != titel().end())
        it->second(text);
}

// Copies both tables at construction; the destructor assigns the copies back, discarding every
// entry made or removed in between.
Ersetzung::Ersetzung()
    : m_anzeigen(anzeigen())
    , m_titel(titel())
{
}

Ersetzung::~Ersetzung()
{
    anzeigen() = m_anzeigen;
    titel() = m_titel;
}

} // namespace dialoge
