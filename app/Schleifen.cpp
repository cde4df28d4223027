// The loops over StringAbbruchSteuerung, apart from the main window so that they are used
// without one.
#include "app/Schleifen.h"

#include "core/Dialoge.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"

#include <QCoreApplication>

namespace schleifen {
namespace {

// Exact comparison with the shared control token; the loops below pass control between dialogs
// only through this one field of the context.
bool ist(const Kontext& k, const QString& token) { return k.StringAbbruchSteuerung == token; }

} // namespace

void Vereinsschleife(Kontext& k)
{
    // Not seeded here: the caller sets the first token. A token none of the branches knows ends
    // the loop as cancelled in the first pass.
    while (!ist(k, Token::System_Verein_wechslen_Verein_laden) && !ist(k, Token::System_Verein_wechslen_Abbrechen)) {
        bool beantwortet = false;
        if (ist(k, Token::System_Verein_wechseln)) {
            dialoge::zeigeModal(k, Fenster::Form_System_Verein_wechseln);
            beantwortet = true;
        }
        // The checks are not chained with else: when the club dialog leaves
        // "System_Verein_wechslen_Neuen_Verein_Registrieren", the registration dialog follows in
        // the same pass.
        if (ist(k, Token::System_Verein_wechslen_Neuen_Verein_Registrieren)) {
            dialoge::zeigeModal(k, Fenster::Form_System_Registrier);
            // Back to the club dialog after registering, whatever the registration dialog left.
            k.StringAbbruchSteuerung = Token::System_Verein_wechseln;
            beantwortet = true;
        }
        if (ist(k, Token::System_Verein_wechslen_Passwort_aendern)) {
            dialoge::zeigeModal(k, Fenster::Form_System_Pass_aendern);
            k.StringAbbruchSteuerung = Token::System_Verein_wechseln;
            beantwortet = true;
        }
        // No branch matched, as when a dialog leaves an unknown or empty token: treated as cancel,
        // so the loop cannot repeat forever.
        if (!beantwortet)
            k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Abbrechen;
    }
}

void Finanzkontoschleife(Kontext& k, const std::function<void()>& nachKontenplan)
{
    // Seeded here, so the selection dialog always opens first.
    k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
    while (!ist(k, Token::FinKto_Wechsel_Kto_Bebuchen) && !ist(k, Token::FinKto_Wechsel_Abbrechen)) {
        bool beantwortet = false;
        if (ist(k, Token::FinKto_Wechsel_Finanzkonto_Auswaehlen)) {
            dialoge::titelSetzen(Fenster::Form_Buchung_FinKto_Wechsel, QStringLiteral("Finanzkonto auswählen"));
            // Lets the new title be painted before the modal dialog takes over; afterwards the
            // title goes back to "Finanzkonto wechseln" for other callers.
            QCoreApplication::processEvents();
            dialoge::zeigeModal(k, Fenster::Form_Buchung_FinKto_Wechsel);
            dialoge::titelSetzen(Fenster::Form_Buchung_FinKto_Wechsel, QStringLiteral("Finanzkonto wechseln"));
            beantwortet = true;
        }
        if (ist(k, Token::FinKto_Wechsel_Kontenplan_Anpassen)) {
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Anpassen);
            if (nachKontenplan)
                nachKontenplan();
            // The chart dialog may ask to show the chart; that token is kept so the
            // Kontenplan_anzeigen branch below runs in the same pass, otherwise selection follows.
            if (!ist(k, Token::Kontenplan_anzeigen))
                k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
            beantwortet = true;
        }
        if (ist(k, Token::FinKto_Wechsel_Kto_Eroeffnen)) {
            k.StringStatusEroeffnen = QStringLiteral("Eröffnung");
            // Whatever the opening dialog leaves, the next pass shows the selection dialog again.
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Eroeffnen);
            k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
            beantwortet = true;
        }
        if (ist(k, Token::Kontenplan_anzeigen)) {
            // The chart is shown through the free report dialog, then control returns to
            // selection.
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
    k.StringAbbruchSteuerung = Token::Konto_Auswaelen;
    // Besides taking over an account or cancelling, ending the chart management from within this
    // loop also ends it.
    while (!ist(k, Token::Konto_Auswaelen_Kto_Uebernahme) && !ist(k, Token::Konto_Auswaelen_Abbrechen)
           && !ist(k, Token::Kontenplan_verwalten_beenden)) {
        bool beantwortet = false;
        if (ist(k, Token::Konto_Auswaelen)) {
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Auswaehlen);
            beantwortet = true;
        }
        if (ist(k, Token::Konto_Auswaelen_Kto_Eroeffnen)) {
            // Each step of the struct may be empty, as with the default argument, so every call is
            // guarded.
            if (s.gitterAktiv)
                s.gitterAktiv(false);
            k.StringStatusEroeffnen = QStringLiteral("Eröffnung");
            dialoge::zeigeModal(k, Fenster::Form_Buchung_Konto_Eroeffnen);
            // Reset between the two gitterAktiv calls, so the grid link is back on before the
            // selection dialog reopens.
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
            // Same rule as in the financial-account loop: a request to show the chart survives
            // into the Kontenplan_anzeigen branch of this pass.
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
    // The only end token; any token the two branches do not know is turned into it.
    while (!ist(k, Token::Kontenplan_verwalten_beenden)) {
        bool beantwortet = false;
        // The token is not reset here: if the chart dialog leaves "Kontenplan_verwalten", the
        // dialog opens again in the next pass.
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
    // Seeded by the caller with "Neues_Jahr_anlegen" or "Jahr_wechseln"; a year dialog may leave
    // the other token, and that dialog then follows in the next pass.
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
