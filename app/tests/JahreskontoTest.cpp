// The financial account's name after every way into a year: it belongs to the account's number.
#include "app/tests/Drehbuch.h"
#include "app/Unit_Master.h"
#include "app/tests/MasterAufbau.h"
#include "app/Unit_System_ProgrammEnde.h"
#include "bookings/Buchen.h"
#include "bookings/Unit_Buchung_FinKto_Wechsel.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "clubs/Unit_System_Jahr_wechseln.h"
#include "clubs/Unit_System_Neues_Jahr.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "platform/ui/Meldungen.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

// Readable texts in the failure reports.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The main window as after the program's start-up, with the real year dialogs and the real
// financial-account chooser at hand.
class Jahreskonto : public MasterAufbau {};

} // namespace

// Each case rebuilds the fixture, seeds the years 2023 and 2024 with account names that differ
// from year to year, and leaves a stale account name in the context. It then takes one way into a
// year and checks four things: the year, the account, the account band and the names stored by the
// next transfer. A wrong name can come from the old year or from another club, and these cases
// catch both.
TEST_F(Jahreskonto, InEveryWayIntoAYearTheAccountsNameBelongsToItsNumber)
{
    // The six ways are: a plain club load, a new year with the chooser cancelled, a year switch
    // with an account picked, a cancelled switch, a switch whose chooser is cancelled, and
    // deleting the only booking of the current account.
    enum class Weg { VereinLaden, NeuesJahr, JahrWechseln, JahrWechselnAbgebrochen, KontowahlAbgebrochen, EroeffnungGeloescht };
    struct Fall {
        const char* name;
        Weg weg;
        int vorher;   // the account current before, in 2023
        int jahr;     // the year and account the way ends in
        int konto;
    };
    // The club number is used for the seed rows, the club record and the working context alike, so
    // all of them point at one club.
    const QString nr = QStringLiteral("10001");
    // the accounts are named differently in every year; 107 holds only its opening booking
    const std::map<int, std::map<int, QString>> namen = {
        {2023, {{101, QStringLiteral("Girokonto")}, {104, QStringLiteral("Barkasse")}, {107, QStringLiteral("Vereinskasse")}}},
        {2024, {{101, QStringLiteral("Girokonto Sparkasse")}, {104, QStringLiteral("Handkasse")}}},
        {2025, {{101, QStringLiteral("Girokonto Sparkasse")}, {104, QStringLiteral("Handkasse")}}}};
    // at() throws for a year or account missing from namen, so a case that expects an unnamed pair
    // fails loudly. The 2025 entry has no seed rows behind it; it holds the names the new-year way
    // is expected to carry over from 2024.
    const auto name = [&](int jahr, int konto) { return namen.at(jahr).at(konto); };

    // Example: "year switch" starts on 101 in 2023 and ends on 104 in 2024, so the band must read
    // "Handkasse", not the 2023 name "Barkasse". The last case starts on 107, whose only booking
    // is the opening one, and is expected to end on 101.
    for (const Fall& f : std::vector<Fall>{{"club load", Weg::VereinLaden, 104, 2023, 104},
                                           {"new year, chooser cancelled", Weg::NeuesJahr, 104, 2025, 101},
                                           {"year switch", Weg::JahrWechseln, 101, 2024, 104},
                                           {"year switch cancelled", Weg::JahrWechselnAbgebrochen, 104, 2023, 101},
                                           {"year opened, chooser cancelled", Weg::KontowahlAbgebrochen, 104, 2024, 101},
                                           {"opening booking deleted", Weg::EroeffnungGeloescht, 107, 2023, 101}}) {
        // The trace names the failing case, because all six run in one test body.
        SCOPED_TRACE(f.name);
        // TearDown before SetUp gives each case a fresh copy of the empty database and a new main
        // window; SetUp also restarts m_schluessel at 1.
        TearDown();
        SetUp();
        // The scripted messages live for one case, so answers queued in one case cannot reach the
        // next.
        ui::ScriptedMessages meldungen;
        // f.vorher is stored as the club's last account, which is what the load starts from.
        verein(nr, QStringLiteral("Turnverein"), 2023, f.vorher);
        for (int jahr : {2023, 2024}) {
            for (const auto& [konto, bezeichnung] : namen.at(jahr)) {
                // Each account of the year gets an opened chart row and an opening booking
                // (voucher 1, counter account 999, amount 50) that stores that year's name, so
                // every year has its own name on record.
                ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                               "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, STATUS, GEAENDERT_VON) "
                                               "VALUES (:K, :N, :J, :KTO, :NAME, 'F', '2', 'eröffnet', 'Januar')"),
                                {{QStringLiteral("K"), qint64(m_schluessel++)},
                                 {QStringLiteral("N"), nr},
                                 {QStringLiteral("J"), qint64(jahr)},
                                 {QStringLiteral("KTO"), qint64(konto)},
                                 {QStringLiteral("NAME"), bezeichnung}}));
                // The booking on the first of January makes the account count as booked in that
                // year; the stored name is the one that year's chart holds.
                ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, JAHR, VEREINSNUMMER, BELEGNUMMER, DATUM, "
                                               "FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, "
                                               "BETRAG) VALUES (:K, :J, :N, 1, :D, :F, :B, 999, 'Kontoeröffnung', 50)"),
                                {{QStringLiteral("K"), qint64(m_schluessel++)},
                                 {QStringLiteral("J"), qint64(jahr)},
                                 {QStringLiteral("N"), nr},
                                 {QStringLiteral("D"), QDate(jahr, 1, 1)},
                                 {QStringLiteral("F"), qint64(konto)},
                                 {QStringLiteral("B"), bezeichnung}}));
            }
            // 999 is the counter account of the opening bookings, written once per year as area
            // 'S' with no status.
            ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                           "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, GEAENDERT_VON) "
                                           "VALUES (:K, :N, :J, 999, 'Kontoeröffnung', 'S', '2', 'Januar')"),
                            {{QStringLiteral("K"), qint64(m_schluessel++)}, {QStringLiteral("N"), nr}, {QStringLiteral("J"), qint64(jahr)}}));
        }
        // The program's key counters start after the seeded keys, so its own inserts cannot reuse
        // a key the seed already took.
        k.IntegerSchluesselBuchungen = k.IntegerSchluesselKONTENPLAN_LIVE = m_schluessel;
        // what the previously loaded club left behind
        waehlen(nr, QStringLiteral("Turnverein"), 2023, f.vorher);
        // If a load kept this text, the band check further down would fail and expose the stale
        // name.
        k.StringAktFinKtoBez = QStringLiteral("Name eines anderen Vereins");
        master->Verein_aufrufen();
        // The load has to land on the stored account before the way under test starts.
        ASSERT_EQ(k.IntegerAktFinKto, f.vorher);

        // These dialogs are built by the test and driven from the Drehbuch callbacks; they have
        // master as parent and live until the end of the case.
        TForm_System_Neues_Jahr neuesJahr(*Form_DataCon, k, master);
        TForm_System_Jahr_wechseln jahrWechseln(*Form_DataCon, k, master);
        TForm_Buchung_FinKto_Wechsel kontowahl(*Form_DataCon, k, master);
        // Shows the year dialog, selects the entry whose text is exactly the year, and opens it.
        // An ASSERT inside the lambda only leaves the lambda, not the test.
        const auto jahrOeffnen = [&](int jahr) {
            jahrWechseln.FormShow();
            const auto treffer = jahrWechseln.ListBoxBuchungsjahre->findItems(QString::number(jahr), Qt::MatchExactly);
            ASSERT_EQ(treffer.size(), 1);
            jahrWechseln.ListBoxBuchungsjahre->setCurrentItem(treffer.front());
            jahrWechseln.CornerButtonJahroeffnenClick();
        };
        // Every branch is expected to finish on tab 1; the checks after the switch hold for all
        // six cases.
        switch (f.weg) {
        case Weg::VereinLaden:
            break;
        case Weg::NeuesJahr: {
            // Tab 3 is activated first, as a user reaches the year buttons there.
            master->MenuControl(3);
            // An empty answer leaves the dialog to the callback; the chooser is cancelled by its
            // token, so the account must come from the program's own fallback.
            Drehbuch buch(k, Antworten{{Fenster::Form_System_Neues_Jahr, {QString()}},
                                       {Fenster::Form_System_Jahr_wechseln, {QString()}},
                                       {Fenster::Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Abbrechen}}});
            // The dialog is expected to propose the year after the newest one, 2025 after 2024,
            // and to have the balances box checked after OK.
            buch.beimZeigen(Fenster::Form_System_Neues_Jahr, [&] {
                neuesJahr.FormShow();
                ASSERT_EQ(neuesJahr.EditNeuesJahr->text(), QStringLiteral("2025"));
                neuesJahr.CornerButtonOKClick();
                ASSERT_TRUE(neuesJahr.CheckBoxSalden->isChecked());
                neuesJahr.CornerButton1Click();
            });
            buch.beimZeigen(Fenster::Form_System_Jahr_wechseln, [&] { jahrOeffnen(2025); });
            fenster.SpeedButtonBuchungsjahrNeu->click();
            // All scripted answers must have been taken; a skipped dialog would leave one over.
            EXPECT_TRUE(buch.alleVerbraucht());
            break;
        }
        case Weg::JahrWechseln:
        case Weg::KontowahlAbgebrochen: {
            master->MenuControl(3);
            // The two cases share one script; only the chooser's answer differs, a pick or a
            // cancel.
            const bool gewaehlt = f.weg == Weg::JahrWechseln;
            Drehbuch buch(k, Antworten{{Fenster::Form_System_Jahr_wechseln, {QString()}},
                                       {Fenster::Form_Buchung_FinKto_Wechsel, {gewaehlt ? QString() : Token::FinKto_Wechsel_Abbrechen}}});
            buch.beimZeigen(Fenster::Form_System_Jahr_wechseln, [&] { jahrOeffnen(f.jahr); });
            if (gewaehlt)
                buch.beimZeigen(Fenster::Form_Buchung_FinKto_Wechsel, [&] {
                    kontowahl.show();
                    // Moving the chart query onto the wanted account makes the Bebuchen click take
                    // that row.
                    ASSERT_TRUE(Form_DataCon->Query_KONTENPLAN_LIVE.locate({QStringLiteral("KONTONUMMER")}, {db::Value(qint64(f.konto))}));
                    kontowahl.CornerButtonBebuchenClick();
                });
            fenster.SpeedButtonBuchungsjahrWechseln->click();
            EXPECT_TRUE(buch.alleVerbraucht());
            break;
        }
        // After a cancelled switch the tab stays on 3; MenuControl(1) returns to the booking tab
        // so the shared checks apply.
        case Weg::JahrWechselnAbgebrochen: {
            master->MenuControl(3);
            Drehbuch buch(k, Antworten{{Fenster::Form_System_Jahr_wechseln, {QString()}}});
            buch.beimZeigen(Fenster::Form_System_Jahr_wechseln, [&] {
                jahrWechseln.FormShow();
                jahrWechseln.CornerButtonAbbrechenClick();
            });
            fenster.SpeedButtonBuchungsjahrWechseln->click();
            EXPECT_EQ(aktiverReiter(), 3);
            master->MenuControl(1);
            break;
        }
        case Weg::EroeffnungGeloescht:
            // The delete question is answered yes. The call is expected to return false while the
            // account still falls back to 101 in 2023.
            meldungen->answerQuestion(true);
            EXPECT_FALSE(fenster.FFrame_Buchung_Frame_Haupt->Buchung_Loeschen());
            break;
        }

        EXPECT_EQ(aktiverReiter(), 1);
        ASSERT_EQ(k.IntegerAktJahr, f.jahr);
        ASSERT_EQ(k.IntegerAktFinKto, f.konto);
        // The band must show the account of the year the way ends in, with that year's name.
        EXPECT_EQ(sicht.TextFinKto->text(),
                  QStringLiteral("Finanzkonto: %1 %2").arg(f.konto).arg(name(f.jahr, f.konto)));

        // the next booking, a transfer, stores the shown account's name on both of its rows
        const int gegen = f.konto == 101 ? 104 : 101;
        // The input is given as typed text: a decimal comma and a day.month.year date in the year
        // the way ended in.
        buchen::Eingabe e;
        e.Beleg = QStringLiteral("2");
        e.Datum = QStringLiteral("01.03.%1").arg(f.jahr);
        e.Betrag = QStringLiteral("-5,00");
        e.Gegenkonto = QString::number(gegen);
        e.Bemerkung = QStringLiteral("Umbuchung");
        // The status "neu" marks this as a new entry for the check and the write.
        k.StringVerarbeitungsStatus = QStringLiteral("neu");
        buchen::Buchung b;
        ASSERT_TRUE(buchen::BuchungPruefen(*Form_DataCon, k, e, b).ok());
        const Ergebnis r = buchen::BuchungSchreiben(*Form_DataCon, k, b);
        // On failure the result's message is printed with the assertion.
        ASSERT_TRUE(r) << r.meldung().toStdString();
        db::Query& h = Form_DataCon->Query_Help;
        h.close();
        // Ordering by key puts the shown account's row first and the counter row second.
        h.setSQL(QStringLiteral("SELECT FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTOBEZEICHNUNG FROM QORXQ_BUCHUNGEN "
                                "WHERE JAHR = :J AND BEMERKUNG = 'Umbuchung' ORDER BY SCHLUESSEL"));
        h.setParam(QStringLiteral("J"), qint64(f.jahr));
        ASSERT_TRUE(h.open());
        std::vector<std::tuple<int, QString, QString>> zeilen;
        for (h.first(); !h.eof(); h.next())
            zeilen.emplace_back(h.fieldAt(0).asInteger(), h.fieldAt(1).asString(), h.fieldAt(2).asString());
        h.close();
        // Each row stores its own account's name and the other account's name, both from the same
        // year; a name left over from another year or club breaks the comparison.
        EXPECT_EQ(zeilen, (std::vector<std::tuple<int, QString, QString>>{
                              {f.konto, name(f.jahr, f.konto), name(f.jahr, gegen)},
                              {gegen, name(f.jahr, gegen), name(f.jahr, f.konto)}}));
    }
}
