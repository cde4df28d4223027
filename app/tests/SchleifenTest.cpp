/*
 * Runs the program's dialog loops against scripted answers and checks which dialogs each loop
 * shows, in what order, and which token it leaves in the context. The table-driven tests pass
 * their cases to pruefe. For each case, pruefe gives a fresh Kontext seeded with a token, builds a
 * Drehbuch from that case's answers, and runs the loop. Callbacks handed into a loop are counted
 * across all cases of one test and checked once at the end. One test registers functions for two
 * dialog names directly, to see the title and the opening mode while those dialogs show. Two
 * static asserts pin the edges of Buchungsgitterbreite.
 */
#include "app/Schleifen.h"
#include "app/tests/Drehbuch.h"
#include "app/Unit_Master.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One scripted run. name labels failures through SCOPED_TRACE, antworten is handed to the
// Drehbuch, erwartet is compared with the dialogs it records as shown, and ende is the token the
// context must hold once the loop returns.
struct Fall {
    const char* name;
    QString saat; // empty: the loop seeds itself
    Antworten antworten;
    std::vector<QString> erwartet;
    QString ende;
};

using namespace Fenster;

// Lauf is any callable taking the Kontext, so each test can pass the loop with its own extra
// arguments or step callbacks.
template <class Lauf>
void pruefe(const std::vector<Fall>& faelle, Lauf lauf)
{
    // Each case gets its own Kontext and Drehbuch, so neither the seeded token nor the recorded
    // dialogs carry over to the next case.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Kontext k;
        // The seed goes into the context before the script and the loop exist, because it is the
        // token the loop reads first; an empty QString leaves the choice to the loop.
        k.StringAbbruchSteuerung = f.saat;
        Drehbuch buch(k, f.antworten);
        lauf(k);
        // Order matters: the expected list has one entry per showing, so a dialog opened twice
        // appears twice, as in the chooser, preview, chooser, preview, chooser case.
        EXPECT_EQ(buch.gezeigt, f.erwartet);
        EXPECT_EQ(k.StringAbbruchSteuerung, f.ende);
        // Catches answers the loop never asked for, for example a dialog that was meant to be
        // shown a second time but was not.
        EXPECT_TRUE(buch.alleVerbraucht());
    }
}

// An empty QString passed as a dialog's answer.
const QString keins; // a dialog that leaves the token as it is

} // namespace

// The cases that answer the choice dialog twice show it twice, with the other dialog in between.
// Seeding with the creation token starts at the registration dialog, and even its cancel leads on
// to the choice. Jahr_Aufrufen is a token the club loop does not handle, so the loop ends with the
// choice's cancel. With an empty script no dialog is recorded, and the end token is still the
// cancel.
TEST(Vereinsschleife, JederTokenFuehrtZumRichtigenDialog)
{
    pruefe({{"club chosen", Token::System_Verein_wechseln,
             {{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}}},
             {Form_System_Verein_wechseln}, Token::System_Verein_wechslen_Verein_laden},
            {"choice cancelled", Token::System_Verein_wechseln,
             {{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Abbrechen}}},
             {Form_System_Verein_wechseln}, Token::System_Verein_wechslen_Abbrechen},
            {"new club from the choice, then the choice again", Token::System_Verein_wechseln,
             {{Form_System_Verein_wechseln,
               {Token::System_Verein_wechslen_Neuen_Verein_Registrieren, Token::System_Verein_wechslen_Verein_laden}},
              {Form_System_Registrier, {Token::System_Registrier_Erfolgreich}}},
             {Form_System_Verein_wechseln, Form_System_Registrier, Form_System_Verein_wechseln},
             Token::System_Verein_wechslen_Verein_laden},
            {"password dialog, then the choice again", Token::System_Verein_wechseln,
             {{Form_System_Verein_wechseln,
               {Token::System_Verein_wechslen_Passwort_aendern, Token::System_Verein_wechslen_Abbrechen}},
              {Form_System_Pass_aendern, {keins}}},
             {Form_System_Verein_wechseln, Form_System_Pass_aendern, Form_System_Verein_wechseln},
             Token::System_Verein_wechslen_Abbrechen},
            {"seeded with the creation: creation first, a cancelled creation still opens the choice",
             Token::System_Verein_wechslen_Neuen_Verein_Registrieren,
             {{Form_System_Registrier, {Token::System_Registrier_Abgebrochen}},
              {Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}}},
             {Form_System_Registrier, Form_System_Verein_wechseln}, Token::System_Verein_wechslen_Verein_laden},
            {"an answer the loop does not know ends it as cancelled", Token::System_Verein_wechseln,
             {{Form_System_Verein_wechseln, {Token::Jahr_Aufrufen}}}, {Form_System_Verein_wechseln},
             Token::System_Verein_wechslen_Abbrechen},
            {"a club choice that does not exist answers with its cancel", Token::System_Verein_wechseln, {}, {},
             Token::System_Verein_wechslen_Abbrechen}},
           [](Kontext& k) { schleifen::Vereinsschleife(k); });
}

// The first case seeds Token::Abbruch and still gets the chooser, so the seed does not decide
// whether it opens. The counter is shared by all seven cases and is checked after pruefe returns.
TEST(Finanzkontoschleife, JederTokenFuehrtZumRichtigenDialog)
{
    int kontenplanBesuche = 0;
    pruefe({{"account taken", Token::Abbruch, {{Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Kto_Bebuchen}}},
             {Form_Buchung_FinKto_Wechsel}, Token::FinKto_Wechsel_Kto_Bebuchen},
            {"chooser cancelled", QString(), {{Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Abbrechen}}},
             {Form_Buchung_FinKto_Wechsel}, Token::FinKto_Wechsel_Abbrechen},
            {"chart dialog, then the chooser again",
             QString(),
             {{Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Kontenplan_Anpassen, Token::FinKto_Wechsel_Kto_Bebuchen}},
              {Form_Buchung_Konto_Anpassen, {Token::Kontenplan_verwalten_beenden}}},
             {Form_Buchung_FinKto_Wechsel, Form_Buchung_Konto_Anpassen, Form_Buchung_FinKto_Wechsel},
             Token::FinKto_Wechsel_Kto_Bebuchen},
            {"chart dialog asks for the preview: preview, then the chooser",
             QString(),
             {{Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Kontenplan_Anpassen, Token::FinKto_Wechsel_Abbrechen}},
              {Form_Buchung_Konto_Anpassen, {Token::Kontenplan_anzeigen}},
              {Form_Journal_Drucken_Frei_1, {keins}}},
             {Form_Buchung_FinKto_Wechsel, Form_Buchung_Konto_Anpassen, Form_Journal_Drucken_Frei_1, Form_Buchung_FinKto_Wechsel},
             Token::FinKto_Wechsel_Abbrechen},
            {"preview from the chooser never ends the loop",
             QString(),
             {{Form_Buchung_FinKto_Wechsel, {Token::Kontenplan_anzeigen, Token::Kontenplan_anzeigen, Token::FinKto_Wechsel_Kto_Bebuchen}},
              {Form_Journal_Drucken_Frei_1, {keins, keins}}},
             {Form_Buchung_FinKto_Wechsel, Form_Journal_Drucken_Frei_1, Form_Buchung_FinKto_Wechsel,
              Form_Journal_Drucken_Frei_1, Form_Buchung_FinKto_Wechsel},
             Token::FinKto_Wechsel_Kto_Bebuchen},
            {"opening dialog, then the chooser again",
             QString(),
             {{Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Kto_Eroeffnen, Token::FinKto_Wechsel_Kto_Bebuchen}},
              {Form_Buchung_Konto_Eroeffnen, {Token::Konto_Eroeffnen_Abbrechen}}},
             {Form_Buchung_FinKto_Wechsel, Form_Buchung_Konto_Eroeffnen, Form_Buchung_FinKto_Wechsel},
             Token::FinKto_Wechsel_Kto_Bebuchen},
            {"a chooser that does not exist answers with its cancel", QString(), {}, {}, Token::FinKto_Wechsel_Abbrechen}},
           [&](Kontext& k) { schleifen::Finanzkontoschleife(k, [&] { ++kontenplanBesuche; }); });
    // Two cases show the chart dialog once each, and no other case shows it, so the callback count
    // equals the number of chart-dialog showings across the whole table.
    EXPECT_EQ(kontenplanBesuche, 2);
}

// Works without a Drehbuch. The title setter and both dialog bodies are registered by name, and
// each body sets the token itself and returns true.
TEST(Finanzkontoschleife, TitelUndEroeffnungsmodusWaehrendDerDialoge)
{
    Kontext k;
    QString titel = QStringLiteral("Finanzkonto wechseln");
    QString titelBeimZeigen, modusBeimZeigen;
    dialoge::Ersetzung ersetzung;
    // Every title the loop gives the chooser lands in titel, so the check at the end sees the
    // title after the loop has finished.
    dialoge::titelEintragen(Form_Buchung_FinKto_Wechsel, [&](const QString& t) { titel = t; });
    int wahl = 0;
    dialoge::eintragen(Form_Buchung_FinKto_Wechsel, [&] {
        titelBeimZeigen = titel;
        // The first showing answers with the opening and the second with booking, so the loop
        // shows the chooser twice and the opening dialog once in between.
        k.StringAbbruchSteuerung = ++wahl == 1 ? Token::FinKto_Wechsel_Kto_Eroeffnen : Token::FinKto_Wechsel_Kto_Bebuchen;
        return true;
    });
    dialoge::eintragen(Form_Buchung_Konto_Eroeffnen, [&] {
        // Records the opening mode the loop put into the context before this dialog was shown.
        modusBeimZeigen = k.StringStatusEroeffnen;
        k.StringAbbruchSteuerung = Token::Konto_Eroeffnen_Abbrechen;
        return true;
    });
    schleifen::Finanzkontoschleife(k);
    EXPECT_EQ(titelBeimZeigen, QStringLiteral("Finanzkonto auswählen"));
    EXPECT_EQ(titel, QStringLiteral("Finanzkonto wechseln"));
    EXPECT_EQ(modusBeimZeigen, QStringLiteral("Eröffnung"));
}

// Gegenkontoschritte carries three callbacks in this order: grid on or off, before the chart,
// after the chart. Each one appends a label, so the whole table leaves one combined trace.
TEST(Gegenkontoschleife, JederTokenFuehrtZumRichtigenDialog)
{
    std::vector<QString> schritte;
    schleifen::Gegenkontoschritte s{[&](bool an) { schritte.push_back(an ? QStringLiteral("Gitter an") : QStringLiteral("Gitter aus")); },
                                    [&] { schritte.push_back(QStringLiteral("vor Kontenplan")); },
                                    [&] { schritte.push_back(QStringLiteral("nach Kontenplan")); }};
    // As with the chooser, a seed of Token::Abbruch still opens the picker first. Both the chart
    // dialog and the preview return to the picker, and an empty script ends with the picker's
    // cancel.
    pruefe({{"account taken", Token::Abbruch, {{Form_Buchung_Konto_Auswaehlen, {Token::Konto_Auswaelen_Kto_Uebernahme}}},
             {Form_Buchung_Konto_Auswaehlen}, Token::Konto_Auswaelen_Kto_Uebernahme},
            {"picker cancelled", QString(), {{Form_Buchung_Konto_Auswaehlen, {Token::Konto_Auswaelen_Abbrechen}}},
             {Form_Buchung_Konto_Auswaehlen}, Token::Konto_Auswaelen_Abbrechen},
            {"opening dialog, then the picker again",
             QString(),
             {{Form_Buchung_Konto_Auswaehlen, {Token::Konto_Auswaelen_Kto_Eroeffnen, Token::Konto_Auswaelen_Kto_Uebernahme}},
              {Form_Buchung_Konto_Eroeffnen, {Token::Konto_Eroeffnen_Abbrechen}}},
             {Form_Buchung_Konto_Auswaehlen, Form_Buchung_Konto_Eroeffnen, Form_Buchung_Konto_Auswaehlen},
             Token::Konto_Auswaelen_Kto_Uebernahme},
            {"preview, then the picker again",
             QString(),
             {{Form_Buchung_Konto_Auswaehlen, {Token::Kontenplan_anzeigen, Token::Konto_Auswaelen_Abbrechen}},
              {Form_Journal_Drucken_Frei_1, {keins}}},
             {Form_Buchung_Konto_Auswaehlen, Form_Journal_Drucken_Frei_1, Form_Buchung_Konto_Auswaehlen},
             Token::Konto_Auswaelen_Abbrechen},
            {"chart dialog, then the picker again",
             QString(),
             {{Form_Buchung_Konto_Auswaehlen, {Token::Kontenplan_verwalten, Token::Konto_Auswaelen_Kto_Uebernahme}},
              {Form_Buchung_Konto_Anpassen, {Token::Kontenplan_verwalten_beenden}}},
             {Form_Buchung_Konto_Auswaehlen, Form_Buchung_Konto_Anpassen, Form_Buchung_Konto_Auswaehlen},
             Token::Konto_Auswaelen_Kto_Uebernahme},
            {"chart dialog asks for the preview: preview, then the picker",
             QString(),
             {{Form_Buchung_Konto_Auswaehlen, {Token::Kontenplan_verwalten, Token::Konto_Auswaelen_Abbrechen}},
              {Form_Buchung_Konto_Anpassen, {Token::Kontenplan_anzeigen}},
              {Form_Journal_Drucken_Frei_1, {keins}}},
             {Form_Buchung_Konto_Auswaehlen, Form_Buchung_Konto_Anpassen, Form_Journal_Drucken_Frei_1, Form_Buchung_Konto_Auswaehlen},
             Token::Konto_Auswaelen_Abbrechen},
            {"a picker that does not exist answers with its cancel", QString(), {}, {}, Token::Konto_Auswaelen_Abbrechen}},
           [&](Kontext& k) { schleifen::Gegenkontoschleife(k, s); });
    // One case shows the opening dialog and two show the chart dialog, which matches one off/on
    // pair followed by two before/after pairs. The preview-only case adds nothing to this list.
    const std::vector<QString> erwartet = {QStringLiteral("Gitter aus"), QStringLiteral("Gitter an"),
                                           QStringLiteral("vor Kontenplan"), QStringLiteral("nach Kontenplan"),
                                           QStringLiteral("vor Kontenplan"), QStringLiteral("nach Kontenplan")};
    EXPECT_EQ(schritte, erwartet);
}

// A preview returns to the chart dialog rather than ending the loop. Only
// Kontenplan_verwalten_beenden, or a chart dialog absent from the script, ends it.
TEST(Kontenplanschleife, VorschauOeffnetDenKontenplanWieder)
{
    int nachKontenplan = 0;
    pruefe({{"chart dialog left", QString(), {{Form_Buchung_Konto_Anpassen, {Token::Kontenplan_verwalten_beenden}}},
             {Form_Buchung_Konto_Anpassen}, Token::Kontenplan_verwalten_beenden},
            {"preview, then the chart dialog again",
             QString(),
             {{Form_Buchung_Konto_Anpassen, {Token::Kontenplan_anzeigen, Token::Kontenplan_verwalten_beenden}},
              {Form_Journal_Drucken_Frei_1, {keins}}},
             {Form_Buchung_Konto_Anpassen, Form_Journal_Drucken_Frei_1, Form_Buchung_Konto_Anpassen},
             Token::Kontenplan_verwalten_beenden},
            {"a chart dialog that does not exist ends the loop", QString(), {}, {}, Token::Kontenplan_verwalten_beenden}},
           [&](Kontext& k) { schleifen::Kontenplanschleife(k, [&] { ++nachKontenplan; }); });
    // The three cases show the chart dialog three times in all (1 + 2 + 0), and the callback is
    // expected four times, one more than those showings.
    EXPECT_EQ(nachKontenplan, 4);
}

// The new-year and switch dialogs hand over to each other through their tokens, so a run can go
// from the switch to the new year and back. Only Jahr_Aufrufen or Jahr_Abbrechen leaves the loop.
// Without any year dialog in the script, the loop answers Jahr_Abbrechen.
TEST(Jahresschleife, JederTokenFuehrtZumRichtigenDialog)
{
    pruefe({{"new year, then the switch opens it", Token::Neues_Jahr_anlegen,
             {{Form_System_Neues_Jahr, {Token::Jahr_wechseln}}, {Form_System_Jahr_wechseln, {Token::Jahr_Aufrufen}}},
             {Form_System_Neues_Jahr, Form_System_Jahr_wechseln}, Token::Jahr_Aufrufen},
            {"new year left", Token::Neues_Jahr_anlegen, {{Form_System_Neues_Jahr, {Token::Jahr_Abbrechen}}},
             {Form_System_Neues_Jahr}, Token::Jahr_Abbrechen},
            {"switch asks for a new year", Token::Jahr_wechseln,
             {{Form_System_Jahr_wechseln, {Token::Neues_Jahr_anlegen, Token::Jahr_Aufrufen}},
              {Form_System_Neues_Jahr, {Token::Jahr_wechseln}}},
             {Form_System_Jahr_wechseln, Form_System_Neues_Jahr, Form_System_Jahr_wechseln}, Token::Jahr_Aufrufen},
            {"switch left", Token::Jahr_wechseln, {{Form_System_Jahr_wechseln, {Token::Jahr_Abbrechen}}},
             {Form_System_Jahr_wechseln}, Token::Jahr_Abbrechen},
            {"year dialogs that do not exist answer with their cancel", Token::Neues_Jahr_anlegen, {}, {},
             Token::Jahr_Abbrechen}},
           [](Kontext& k) { schleifen::Jahresschleife(k); });
}

// Evaluated at compile time, so Buchungsgitterbreite has to be constexpr. With true, an input of
// 1191 gives 1180 (11 less) while 1190 gives 1185 (5 less), so the result changes between those
// two inputs.
static_assert(Buchungsgitterbreite(1191, true) == 1180 && Buchungsgitterbreite(1190, true) == 1185);
// With false the same change lies 180 lower: 1011 gives 1000 and 1010 gives 1005.
static_assert(Buchungsgitterbreite(1011, false) == 1000 && Buchungsgitterbreite(1010, false) == 1005);
