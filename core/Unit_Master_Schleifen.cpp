// The dialog seam and the loops over StringAbbruchSteuerung, apart from the window so that
// they are used without one.
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_Master.h"

#include <QCoreApplication>



namespace dialoge {
namespace {

// The table of entered dialog displays, keyed by instance name and held in a function-local
// static, so it is built on first use from anywhere.
std::map<QString, Anzeige>& anzeigen()
{
    static std::map<QString, Anzeige> t;
    return t;
}

// Title setters are kept in a table apart from the displays, so a title can be entered for a
// dialog whether its display is entered or not.
std::map<QString, std::function<void(const QString&)>>& titel()
{
    static std::map<QString, std::function<void(const QString&)>> t;
    return t;
}

} // namespace

// When the entry shows the dialog and returns true, the token is whatever the dialog left. With no
// entry, an empty one, or false, the default token is written instead: Form_System_Jahr_wechseln
// leaves Jahr_Abbrechen and Jahresschleife ends. Dialogs without a default leave
// StringAbbruchSteuerung untouched, and the calling loop decides.
void zeigeModal(Kontext& k, const QString& instanz)
{
    const auto it = anzeigen().find(instanz);
    // Copied: a dialog's script may replace its own entry while it runs.
    const Anzeige anzeige = it != anzeigen().end() ? it->second : Anzeige();
    if (anzeige && anzeige())
        return;
    const QString standard = standardAntwort(instanz);
    if (!standard.isEmpty())
        k.StringAbbruchSteuerung = standard;
}

// Erasing makes vorhanden() false and sends later zeigeModal calls to the default token.
void eintragen(const QString& instanz, Anzeige anzeige)
{
    if (anzeige)
        anzeigen()[instanz] = std::move(anzeige);
    else
        anzeigen().erase(instanz);
}

// Only displays count here; an entered title setter alone does not.
bool vorhanden(const QString& instanz) { return anzeigen().count(instanz) > 0; }

QString standardAntwort(const QString& instanz)
{
    // Only these eight dialogs have a default; any other name yields an empty string. In
    // Vereinsschleife, Finanzkontoschleife and Gegenkontoschleife, the loop overwrites the default
    // left by Registrier, Konto_Anpassen and Konto_Eroeffnen. In Kontenplanschleife, the default
    // of Konto_Anpassen is what ends the loop.
    static const std::map<QString, QString> standard = {
        {Fenster::Form_System_Registrier, Token::System_Registrier_Abgebrochen},
        {Fenster::Form_System_Verein_wechseln, Token::System_Verein_wechslen_Abbrechen},
        {Fenster::Form_Buchung_FinKto_Wechsel, Token::FinKto_Wechsel_Abbrechen},
        {Fenster::Form_Buchung_Konto_Anpassen, Token::Kontenplan_verwalten_beenden},
        {Fenster::Form_Buchung_Konto_Eroeffnen, Token::Konto_Eroeffnen_Abbrechen},
        {Fenster::Form_Buchung_Konto_Auswaehlen, Token::Konto_Auswaelen_Abbrechen},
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

// A dialog with no entered setter gets no title, with no error.
void titelSetzen(const QString& instanz, const QString& text)
{
    const auto it = titel().find(instanz);
    if (it != titel().end())
        it->second(text);
}

// Both tables are copied when the object is made.
Ersetzung::Ersetzung()
    : m_anzeigen(anzeigen())
    , m_titel(titel())
{
}

// Assigning the copies back drops every entry added while the object lived and restores any that
// were replaced or removed.
Ersetzung::~Ersetzung()
{
    anzeigen() = m_anzeigen;
    titel() = m_titel;
}

} // namespace dialoge


namespace schleifen {
namespace {

// An exact string compare against the single shared control token.
bool ist(const Kontext& k, const QString& token) { return k.StringAbbruchSteuerung == token; }

} // namespace

void Vereinsschleife(Kontext& k)
{
    // The branches are tested in order, so an answer can run a later branch in the same pass. For
    // example, the club dialog answers ..._Passwort_aendern, the password dialog follows at once,
    // and the token goes back to System_Verein_wechseln, so the club dialog shows again on the
    // next pass.
    while (!ist(k, Token::System_Verein_wechslen_Verein_laden) && !ist(k, Token::System_Verein_wechslen_Abbrechen)) {
        bool beantwortet = false;
        if (ist(k, Token::System_Verein_wechseln)) {
            dialoge::zeigeModal(k, Fenster::Form_System_Verein_wechseln);
            beantwortet = true;
        }
        if (ist(k, Token::System_Verein_wechslen_Neuen_Verein_Registrieren)) {
            dialoge::zeigeModal(k, Fenster::Form_System_Registrier);
            k.StringAbbruchSteuerung = Token::System_Verein_wechseln;
            beantwortet = true;
        }
        if (ist(k, Token::System_Verein_wechslen_Passwort_aendern)) {
            dialoge::zeigeModal(k, Fenster::Form_System_Pass_aendern);
            k.StringAbbruchSteuerung = Token::System_Verein_wechseln;
            beantwortet = true;
        }
        // No branch matched, for example a seed or an answer this loop does not know, so the loop
        // ends as cancelled rather than spinning.
        if (!beantwortet)
            k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Abbrechen;
    }
}

void Finanzkontoschleife(Kontext& k, const std::function<void()>& nachKontenplan)
{
    // Seeding here means the caller's earlier token never reaches this loop.
    k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
    while (!ist(k, Token::FinKto_Wechsel_Kto_Bebuchen) && !ist(k, Token::FinKto_Wechsel_Abbrechen)) {
        bool beantwortet = false;
        if (ist(k, Token::FinKto_Wechsel_Finanzkonto_Auswaehlen)) {
            // The selection title holds only for this showing and is set back to "Finanzkonto
            // wechseln" whatever the dialog answered.
            dialoge::titelSetzen(Fenster::Form_Buchung_FinKto_Wechsel, QStringLiteral("Finanzkonto auswählen"));
            // Lets pending events such as the title change be handled before the dialog is shown.
            QCoreApplication::processEvents();
            dialoge::zeigeModal(k, Fenster::Form_Buchung_FinKto_Wechsel);
            dialoge::titelSetzen(Fenster::Form_Buchung_FinKto_Wechsel, QStringLiteral("Finanzkonto wechseln"));
            beantwortet = true;
        }
        if (ist(k, Token::FinKto_Wechsel_Kontenplan_Anpassen)) {
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Anpassen);
            // nachKontenplan runs after every visit, even when the chart dialog was not shown.
            if (nachKontenplan)
                nachKontenplan();
            // A Kontenplan_anzeigen answer is kept, so the print branch below runs in this same
            // pass. Any other answer, including its default, returns to selection.
            if (!ist(k, Token::Kontenplan_anzeigen))
                k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
            beantwortet = true;
        }
        if (ist(k, Token::FinKto_Wechsel_Kto_Eroeffnen)) {
            // The opening dialog is shown in "Eröffnung" state. Whatever it answers, selection
            // follows.
            k.StringStatusEroeffnen = QStringLiteral("Eröffnung");
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Eroeffnen);
            k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
            beantwortet = true;
        }
        if (ist(k, Token::Kontenplan_anzeigen)) {
            dialoge::zeigeModal(k, Fenster::Form_Journal_Drucken_Frei_1);
            k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
            beantwortet = true;
        }
        if (!beantwortet)
            k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Abbrechen;
    }
}

void Gegenkontoschleife(Kontext& k, const Gegenkontoschritte& s)
{
    // Kontenplan_verwalten_beenden ends this loop only when the selection dialog leaves it. After
    // the chart dialog the token is reset to Konto_Auswaelen unless the chart is to be printed.
    k.StringAbbruchSteuerung = Token::Konto_Auswaelen;
    while (!ist(k, Token::Konto_Auswaelen_Kto_Uebernahme) && !ist(k, Token::Konto_Auswaelen_Abbrechen)
           && !ist(k, Token::Kontenplan_verwalten_beenden)) {
        bool beantwortet = false;
        if (ist(k, Token::Konto_Auswaelen)) {
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Auswaehlen);
            beantwortet = true;
        }
        if (ist(k, Token::Konto_Auswaelen_Kto_Eroeffnen)) {
            // The grid link is switched off and back on around the opening dialog even when no
            // dialog display is entered. Each of the three steps is skipped when empty.
            if (s.gitterAktiv)
                s.gitterAktiv(false);
            k.StringStatusEroeffnen = QStringLiteral("Eröffnung");
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Eroeffnen);
            k.StringAbbruchSteuerung = Token::Konto_Auswaelen;
            if (s.gitterAktiv)
                s.gitterAktiv(true);
            beantwortet = true;
        }
        if (ist(k, Token::Kontenplan_anzeigen)) {
            dialoge::zeigeModal(k, Fenster::Form_Journal_Drucken_Frei_1);
            k.StringAbbruchSteuerung = Token::Konto_Auswaelen;
            beantwortet = true;
        }
        if (ist(k, Token::Kontenplan_verwalten)) {
            if (s.vorKontenplan)
                s.vorKontenplan();
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Anpassen);
            if (s.nachKontenplan)
                s.nachKontenplan();
            if (!ist(k, Token::Kontenplan_anzeigen))
                k.StringAbbruchSteuerung = Token::Konto_Auswaelen;
            beantwortet = true;
        }
        if (!beantwortet)
            k.StringAbbruchSteuerung = Token::Konto_Auswaelen_Abbrechen;
    }
}

void Kontenplanschleife(Kontext& k, const std::function<void()>& nachKontenplan)
{
    k.StringAbbruchSteuerung = Token::Kontenplan_verwalten;
    while (!ist(k, Token::Kontenplan_verwalten_beenden)) {
        bool beantwortet = false;
        // The chart dialog's own answer drives the loop. Kontenplan_verwalten shows it again.
        // Kontenplan_anzeigen prints the chart below and comes back here. Its default or any other
        // answer ends the loop on the next pass.
        if (ist(k, Token::Kontenplan_verwalten)) {
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Anpassen);
            if (nachKontenplan)
                nachKontenplan();
            beantwortet = true;
        }
        if (ist(k, Token::Kontenplan_anzeigen)) {
            dialoge::zeigeModal(k, Fenster::Form_Journal_Drucken_Frei_1);
            k.StringAbbruchSteuerung = Token::Kontenplan_verwalten;
            beantwortet = true;
        }
        if (!beantwortet)
            k.StringAbbruchSteuerung = Token::Kontenplan_verwalten_beenden;
    }
}

void Jahresschleife(Kontext& k)
{
    // The caller seeds Neues_Jahr_anlegen or Jahr_wechseln. A new-year dialog answering
    // Jahr_wechseln opens the change dialog in the same pass. Both dialogs default to
    // Jahr_Abbrechen.
    while (!ist(k, Token::Jahr_Abbrechen) && !ist(k, Token::Jahr_Aufrufen)) {
        bool beantwortet = false;
        if (ist(k, Token::Neues_Jahr_anlegen)) {
            dialoge::zeigeModal(k, Fenster::Form_System_Neues_Jahr);
            beantwortet = true;
        }
        if (ist(k, Token::Jahr_wechseln)) {
            dialoge::zeigeModal(k, Fenster::Form_System_Jahr_wechseln);
            beantwortet = true;
        }
        if (!beantwortet)
            k.StringAbbruchSteuerung = Token::Jahr_Abbrechen;
    }
}

} // namespace schleifen
