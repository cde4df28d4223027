// The dialog seam and the loops over StringAbbruchSteuerung, apart from the window so that
// they are used without one.
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_Master.h"

#include <QCoreApplication>

QString StringStatusEroeffnen;


namespace dialoge {
namespace {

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

void zeigeModal(const QString& instanz)
{
    const auto it = anzeigen().find(instanz);
    // Copied: a dialog's script may replace its own entry while it runs.
    const Anzeige anzeige = it != anzeigen().end() ? it->second : Anzeige();
    if (anzeige && anzeige())
        return;
    const QString standard = standardAntwort(instanz);
    if (!standard.isEmpty())
        StringAbbruchSteuerung = standard;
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

void titelSetzen(const QString& instanz, const QString& text)
{
    const auto it = titel().find(instanz);
    if (it != titel().end())
        it->second(text);
}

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


namespace schleifen {
namespace {

bool ist(const QString& token) { return StringAbbruchSteuerung == token; }

} // namespace

void Vereinsschleife()
{
    while (!ist(Token::System_Verein_wechslen_Verein_laden) && !ist(Token::System_Verein_wechslen_Abbrechen)) {
        bool beantwortet = false;
        if (ist(Token::System_Verein_wechseln)) {
            dialoge::zeigeModal(Fenster::Form_System_Verein_wechseln);
            beantwortet = true;
        }
        if (ist(Token::System_Verein_wechslen_Neuen_Verein_Registrieren)) {
            dialoge::zeigeModal(Fenster::Form_System_Registrier);
            StringAbbruchSteuerung = Token::System_Verein_wechseln;
            beantwortet = true;
        }
        if (ist(Token::System_Verein_wechslen_Passwort_aendern)) {
            dialoge::zeigeModal(Fenster::Form_System_Pass_aendern);
            StringAbbruchSteuerung = Token::System_Verein_wechseln;
            beantwortet = true;
        }
        if (!beantwortet)
            StringAbbruchSteuerung = Token::System_Verein_wechslen_Abbrechen;
    }
}

void Finanzkontoschleife(const std::function<void()>& nachKontenplan)
{
    StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
    while (!ist(Token::FinKto_Wechsel_Kto_Bebuchen) && !ist(Token::FinKto_Wechsel_Abbrechen)) {
        bool beantwortet = false;
        if (ist(Token::FinKto_Wechsel_Finanzkonto_Auswaehlen)) {
            dialoge::titelSetzen(Fenster::Form_Buchung_FinKto_Wechsel, QStringLiteral("Finanzkonto auswählen"));
            QCoreApplication::processEvents();
            dialoge::zeigeModal(Fenster::Form_Buchung_FinKto_Wechsel);
            dialoge::titelSetzen(Fenster::Form_Buchung_FinKto_Wechsel, QStringLiteral("Finanzkonto wechseln"));
            beantwortet = true;
        }
        if (ist(Token::FinKto_Wechsel_Kontenplan_Anpassen)) {
            dialoge::zeigeModal(Fenster::Form_Buchung_Konto_Anpassen);
            if (nachKontenplan)
                nachKontenplan();
            if (!ist(Token::Kontenplan_anzeigen))
                StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
            beantwortet = true;
        }
        if (ist(Token::FinKto_Wechsel_Kto_Eroeffnen)) {
            StringStatusEroeffnen = QStringLiteral("Eröffnung");
            dialoge::zeigeModal(Fenster::Form_Buchung_Konto_Eroeffnen);
            StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
            beantwortet = true;
        }
        if (ist(Token::Kontenplan_anzeigen)) {
            dialoge::zeigeModal(Fenster::Form_Journal_Drucken_Frei_1);
            StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
            beantwortet = true;
        }
        if (!beantwortet)
            StringAbbruchSteuerung = Token::FinKto_Wechsel_Abbrechen;
    }
}

void Gegenkontoschleife(const Gegenkontoschritte& s)
{
    StringAbbruchSteuerung = Token::Konto_Auswaelen;
    while (!ist(Token::Konto_Auswaelen_Kto_Uebernahme) && !ist(Token::Konto_Auswaelen_Abbrechen)
           && !ist(Token::Kontenplan_verwalten_beenden)) {
        bool beantwortet = false;
        if (ist(Token::Konto_Auswaelen)) {
            dialoge::zeigeModal(Fenster::Form_Buchung_Konto_Auswaehlen);
            beantwortet = true;
        }
        if (ist(Token::Konto_Auswaelen_Kto_Eroeffnen)) {
            if (s.gitterAktiv)
                s.gitterAktiv(false);
            StringStatusEroeffnen = QStringLiteral("Eröffnung");
            dialoge::zeigeModal(Fenster::Form_Buchung_Konto_Eroeffnen);
            StringAbbruchSteuerung = Token::Konto_Auswaelen;
            if (s.gitterAktiv)
                s.gitterAktiv(true);
            beantwortet = true;
        }
        if (ist(Token::Kontenplan_anzeigen)) {
            dialoge::zeigeModal(Fenster::Form_Journal_Drucken_Frei_1);
            StringAbbruchSteuerung = Token::Konto_Auswaelen;
            beantwortet = true;
        }
        if (ist(Token::Kontenplan_verwalten)) {
            if (s.vorKontenplan)
                s.vorKontenplan();
            dialoge::zeigeModal(Fenster::Form_Buchung_Konto_Anpassen);
            if (s.nachKontenplan)
                s.nachKontenplan();
            if (!ist(Token::Kontenplan_anzeigen))
                StringAbbruchSteuerung = Token::Konto_Auswaelen;
            beantwortet = true;
        }
        if (!beantwortet)
            StringAbbruchSteuerung = Token::Konto_Auswaelen_Abbrechen;
    }
}

void Kontenplanschleife(const std::function<void()>& nachKontenplan)
{
    StringAbbruchSteuerung = Token::Kontenplan_verwalten;
    while (!ist(Token::Kontenplan_verwalten_beenden)) {
        bool beantwortet = false;
        if (ist(Token::Kontenplan_verwalten)) {
            dialoge::zeigeModal(Fenster::Form_Buchung_Konto_Anpassen);
            if (nachKontenplan)
                nachKontenplan();
            beantwortet = true;
        }
        if (ist(Token::Kontenplan_anzeigen)) {
            dialoge::zeigeModal(Fenster::Form_Journal_Drucken_Frei_1);
            StringAbbruchSteuerung = Token::Kontenplan_verwalten;
            beantwortet = true;
        }
        if (!beantwortet)
            StringAbbruchSteuerung = Token::Kontenplan_verwalten_beenden;
    }
}

void Jahresschleife()
{
    while (!ist(Token::Jahr_Abbrechen) && !ist(Token::Jahr_Aufrufen)) {
        bool beantwortet = false;
        if (ist(Token::Neues_Jahr_anlegen)) {
            dialoge::zeigeModal(Fenster::Form_System_Neues_Jahr);
            beantwortet = true;
        }
        if (ist(Token::Jahr_wechseln)) {
            dialoge::zeigeModal(Fenster::Form_System_Jahr_wechseln);
            beantwortet = true;
        }
        if (!beantwortet)
            StringAbbruchSteuerung = Token::Jahr_Abbrechen;
    }
}

} // namespace schleifen
