/*
 * Tests the report preparation in berichte against a sample club. The tests cover the derived
 * amount columns and the club row, the period balances of the financial journals, the choice of
 * template by token, the load orders of the ledger and the statements, the account lists of the
 * dialogs, and the report data sources. The fixture builds a fresh club for each test and captures
 * messages instead of showing them. It books rows after passing them through beispiel::aufteilen
 * and reads single columns back through Query_Help. Expected amounts are written as text and
 * parsed. The case tables name only the columns that must hold a value, so every column left out
 * is checked to be empty.
 */
#include "reports/tests/Beispielverein.h"

#include "core/Steuerung.h"
#include "platform/report/Report.h"
#include "platform/ui/Meldungen.h"
#include "reports/Aufbereitung.h"
#include "reports/Datenquellen.h"
#include "reports/Vorlagen.h"

#include <gtest/gtest.h>
#include <map>

using beispiel::Buchung;
using beispiel::buchung;

namespace {

// Precondition: the text must be a valid amount, because the parse result is dereferenced
// directly.
Money betrag(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

class Aufbereitung : public ::testing::Test {
protected:
    // Messages are collected here instead of opening dialogs; several tests check afterwards that
    // nothing was shown.
    ui::ScriptedMessages meldungen;
    beispiel::Verein verein {false};

    // Every test stops at once, with the reason, when the sample club could not be built.
    void SetUp() override { ASSERT_TRUE(verein.gueltig()) << verein.fehler().toStdString(); }

    void buchen(std::vector<Buchung> b)
    {
        // Each booking passes through beispiel::aufteilen before it is booked.
        for (Buchung& x : b)
            beispiel::aufteilen(x);
        ASSERT_TRUE(verein.buchen(b)) << verein.fehler().toStdString();
    }

    // One column of one booking; nullopt for an empty value.
    std::optional<Money> geld(int key, const QString& spalte)
    {
        db::Query& q = verein.dc->Query_Help;
        q.close();
        // The column name is pasted into the SQL and only the key is bound, so callers pass fixed
        // column names only.
        q.setSQL(QStringLiteral("SELECT %1 FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = :K").arg(spalte));
        q.setParam(QStringLiteral("K"), qint64(key));
        EXPECT_TRUE(q.open()) << q.lastError().toStdString();
        std::optional<Money> v;
        // Both a missing row and a NULL value give nullopt, so an absent booking reads like an
        // empty column.
        if (!q.isEmpty() && !q.fieldAt(0).isNull())
            v = q.fieldAt(0).asMoney();
        // The query is closed again because the code under test also uses Query_Help; the first
        // test checks its rowsAffected.
        q.close();
        return v;
    }

    // The keys of the rows in Query_BUCHUNGEN, in its order.
    std::vector<int> schluessel()
    {
        std::vector<int> out;
        db::Query& q = verein.dc->Query_BUCHUNGEN;
        // The loop walks from the first row to eof, which leaves the cursor past the last row.
        for (q.first(); !q.eof(); q.next())
            out.push_back(verein.dc->Query_BUCHUNGENSCHLUESSEL->asInteger());
        return out;
    }
};

// These are the thirteen derived columns; each case of the first test is checked against all of
// them.
const QStringList kAbgeleitet = {
    QStringLiteral("BETRAG_UMBUCHUNG"), QStringLiteral("BETRAG_EROEFFNUNG"), QStringLiteral("BETRAG_ZUWACHS"),
    QStringLiteral("BETRAG_EINNAHMEN"), QStringLiteral("BETRAG_AUSGABEN"), QStringLiteral("I_BETRAG_EINNAHMEN"),
    QStringLiteral("I_BETRAG_AUSGABEN"), QStringLiteral("W_BETRAG_EINNAHMEN"), QStringLiteral("W_BETRAG_AUSGABEN"),
    QStringLiteral("V_BETRAG_EINNAHMEN"), QStringLiteral("V_BETRAG_AUSGABEN"), QStringLiteral("Z_BETRAG_EINNAHMEN"),
    QStringLiteral("Z_BETRAG_AUSGABEN")};

} // namespace

TEST_F(Aufbereitung, DerivedColumnsFollowTheCounterAccountAndTheSignOfEachAmount)
{
    const QDate d(2024, 5, 2);
    // The cases below bear out the arguments: key, account, date, counter account and amount.
    Buchung einnahme = buchung(1, 100, d, 250, "100");
    einnahme.anteilI = 60;
    einnahme.anteilW = 40;
    Buchung ausgabe = buchung(2, 100, d, 700, "-50");
    ausgabe.anteilW = 100;
    // A transfer between accounts 100 and 150 appears as two mirrored rows of -20 and +20. Each
    // row fills only BETRAG_UMBUCHUNG and BETRAG_ZUWACHS.
    Buchung hin = buchung(3, 100, d, 150, "-20");
    Buchung her = buchung(4, 150, d, 100, "20");
    // Counter account 999 on 01.01. is the opening booking, which fills only BETRAG_EROEFFNUNG.
    Buchung eroeffnung = buchung(5, 100, QDate(2024, 1, 1), 999, "1000");
    Buchung grenzen = buchung(6, 100, d, 998, "0");
    Buchung ohneGegenkonto = buchung(7, 100, d, 0, "5");
    // Keys 8 and 9 both carry storno 8: the reversed payment and its reversal. Both still get
    // their derived columns.
    Buchung storniert = buchung(8, 100, d, 200, "-30");
    storniert.anteilI = 100;
    storniert.storno = 8;
    Buchung stornobuchung = buchung(9, 100, d, 200, "30");
    stornobuchung.storno = 8;
    buchen({einnahme, ausgabe, hin, her, eroeffnung, grenzen, ohneGegenkonto, storniert, stornobuchung});
    // Left over from an earlier state of the rows: a sign that changed, the copied columns of
    // a reversal; and a row of another year that the pass must not touch.
    ASSERT_TRUE(verein.sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BETRAG_EINNAHMEN = 77, I_BETRAG_EINNAHMEN = 77, "
                                          "BETRAG_ZUWACHS = 77 WHERE SCHLUESSEL IN (2, 5, 7, 9)")));
    // This row is booked into the current year, then moved to 2023 with a stray BETRAG_AUSGABEN of
    // 1, which the pass must leave as it is.
    Buchung anderesJahr = buchung(10, 100, d, 250, "100");
    ASSERT_TRUE(verein.buchen({anderesJahr}));
    ASSERT_TRUE(verein.sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET JAHR = 2023, BETRAG_AUSGABEN = 1 WHERE SCHLUESSEL = 10")));

    const berichte::Ergebnis e = berichte::BuchungsdateiVervollstaendigen(*verein.dc, verein.k);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();

    using Werte = std::map<QString, const char*>;
    struct Fall {
        int key;
        const char* was;
        Werte werte; // every other derived column stays empty
    };
    // Worked example for key 1: a receipt of 100 split I 60 / W 40 gives income 100, I 60 and W
    // 40. The unused areas V and Z are written as 0, not left empty, and the increase is 100.
    const Fall faelle[] = {
        {1, "receipt split I 60 / W 40",
         {{"BETRAG_EINNAHMEN", "100"}, {"I_BETRAG_EINNAHMEN", "60"}, {"W_BETRAG_EINNAHMEN", "40"},
          {"V_BETRAG_EINNAHMEN", "0"}, {"Z_BETRAG_EINNAHMEN", "0"}, {"BETRAG_ZUWACHS", "100"}}},
        {2, "payment W 100, zero areas count as income",
         {{"BETRAG_AUSGABEN", "-50"}, {"W_BETRAG_AUSGABEN", "-50"}, {"I_BETRAG_EINNAHMEN", "0"},
          {"V_BETRAG_EINNAHMEN", "0"}, {"Z_BETRAG_EINNAHMEN", "0"}, {"BETRAG_ZUWACHS", "-50"}}},
        {3, "transfer row", {{"BETRAG_UMBUCHUNG", "-20"}, {"BETRAG_ZUWACHS", "-20"}}},
        {4, "its mirror row", {{"BETRAG_UMBUCHUNG", "20"}, {"BETRAG_ZUWACHS", "20"}}},
        {5, "opening booking", {{"BETRAG_EROEFFNUNG", "1000"}}},
        {6, "counter account 998, amount 0",
         {{"BETRAG_EINNAHMEN", "0"}, {"I_BETRAG_EINNAHMEN", "0"}, {"W_BETRAG_EINNAHMEN", "0"},
          {"V_BETRAG_EINNAHMEN", "0"}, {"Z_BETRAG_EINNAHMEN", "0"}, {"BETRAG_ZUWACHS", "0"}}},
        {7, "no counter account", {}},
        {8, "reversed payment",
         {{"BETRAG_AUSGABEN", "-30"}, {"I_BETRAG_AUSGABEN", "-30"}, {"W_BETRAG_EINNAHMEN", "0"},
          {"V_BETRAG_EINNAHMEN", "0"}, {"Z_BETRAG_EINNAHMEN", "0"}, {"BETRAG_ZUWACHS", "-30"}}},
        {9, "its reversal",
         {{"BETRAG_EINNAHMEN", "30"}, {"I_BETRAG_EINNAHMEN", "0"}, {"W_BETRAG_EINNAHMEN", "0"},
          {"V_BETRAG_EINNAHMEN", "0"}, {"Z_BETRAG_EINNAHMEN", "0"}, {"BETRAG_ZUWACHS", "30"}}},
        {10, "another year", {{"BETRAG_AUSGABEN", "1"}}},
    };
    // All 10 × 13 columns are compared. The 77s planted in keys 2, 5, 7 and 9 must therefore be
    // replaced or cleared; key 7, for example, ends with every derived column empty.
    for (const Fall& f : faelle) {
        for (const QString& spalte : kAbgeleitet) {
            const auto it = f.werte.find(spalte);
            const std::optional<Money> soll = it == f.werte.end() ? std::nullopt : std::optional<Money>(betrag(it->second));
            EXPECT_EQ(geld(f.key, spalte), soll) << f.was << ": " << spalte.toStdString();
        }
    }

    // The bookings of the club and year stay loaded, reversed ones included; the club rows
    // carry the working context, and the club data stand on the club's row.
    std::vector<int> geladen = schluessel();
    // The keys are sorted because only membership is checked here; key 10 of 2023 must be missing.
    std::sort(geladen.begin(), geladen.end());
    EXPECT_EQ(geladen, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    db::Query& v = verein.dc->Query_VEREIN_STAMM;
    ASSERT_FALSE(v.eof());
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMVEREINSNUMMER->asString(), beispiel::kVerein);
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMGELADEN->asString(), QStringLiteral("X"));
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMAKT_JAHR->asInteger(), 2024);
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();

    // A second pass finds nothing to write and changes nothing.
    ASSERT_TRUE(berichte::BuchungsdateiVervollstaendigen(*verein.dc, verein.k).ok);
    // On the second pass, the last statement through Query_Help affected no rows, so values that
    // are already correct are not written again.
    EXPECT_EQ(verein.dc->Query_Help.rowsAffected(), 0);
    // The values of the first pass remain in place.
    EXPECT_EQ(geld(1, QStringLiteral("I_BETRAG_EINNAHMEN")), betrag("60"));
}

TEST_F(Aufbereitung, AYearWithoutBookingsStillPlacesTheClubData)
{
    const berichte::Ergebnis e = berichte::BuchungsdateiVervollstaendigen(*verein.dc, verein.k);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    // The journal query must be open even when it has no rows.
    EXPECT_TRUE(verein.dc->Query_BUCHUNGEN.active());
    EXPECT_TRUE(verein.dc->Query_BUCHUNGEN.isEmpty());
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMVEREINSNUMMER->asString(), beispiel::kVerein);
}

TEST(Vorlagenwahl, TheTokenAndTheNumberOfAreasNameTheTemplate)
{
    struct Fall {
        const QString& token;
        const char* zwei;
        const char* vier;
    };
    // The "_0_" tokens name the same file for two and four areas; the "_X_" tokens differ only in
    // the digit.
    const Fall faelle[] = {
        {Token::Journal_Sach_X_Einzel, "Journal_Sach_2_Einzel.fr3", "Journal_Sach_4_Einzel.fr3"},
        {Token::Journal_Sach_0_Einzel, "Journal_Sach_0_Einzel.fr3", "Journal_Sach_0_Einzel.fr3"},
        {Token::Journal_Sach_X_Gesamt, "Journal_Sach_2_Gesamt.fr3", "Journal_Sach_4_Gesamt.fr3"},
        {Token::Journal_Sach_0_Gesamt, "Journal_Sach_0_Gesamt.fr3", "Journal_Sach_0_Gesamt.fr3"},
        {Token::Salden_Sach_X_Gesamt, "Salden_Sach_2_Gesamt.fr3", "Salden_Sach_4_Gesamt.fr3"},
        {Token::Salden_Sach_0_Gesamt, "Salden_Sach_0_Gesamt.fr3", "Salden_Sach_0_Gesamt.fr3"},
        {Token::Journal_Finanz_X_Einzel, "Journal_Finanz_2_Einzel.fr3", "Journal_Finanz_4_Einzel.fr3"},
        {Token::Journal_Finanz_X_Einzel_mit_Salden, "Journal_Finanz_2_Einzel_mit_Salden.fr3", "Journal_Finanz_4_Einzel_mit_Salden.fr3"},
        {Token::Journal_Finanz_0_Einzel, "Journal_Finanz_0_Einzel.fr3", "Journal_Finanz_0_Einzel.fr3"},
        {Token::Journal_Finanz_0_Einzel_mit_Salden, "Journal_Finanz_0_Einzel_mit_Salden.fr3", "Journal_Finanz_0_Einzel_mit_Salden.fr3"},
        {Token::Journal_Finanz_X_Gesamt, "Journal_Finanz_2_Gesamt.fr3", "Journal_Finanz_4_Gesamt.fr3"},
        {Token::Journal_Finanz_X_Gesamt_mit_Salden, "Journal_Finanz_2_Gesamt_mit_Salden.fr3", "Journal_Finanz_4_Gesamt_mit_Salden.fr3"},
        {Token::Journal_Finanz_0_Gesamt, "Journal_Finanz_0_Gesamt.fr3", "Journal_Finanz_0_Gesamt.fr3"},
        {Token::Journal_Finanz_0_Gesamt_mit_Salden, "Journal_Finanz_0_Gesamt_mit_Salden.fr3", "Journal_Finanz_0_Gesamt_mit_Salden.fr3"},
        {Token::Salden_Finanz_X_Gesamt, "Salden_Finanz_2_Gesamt.fr3", "Salden_Finanz_4_Gesamt.fr3"},
        {Token::Salden_Finanz_0_Gesamt, "Salden_Finanz_0_Gesamt.fr3", "Salden_Finanz_0_Gesamt.fr3"},
    };
    QStringList gewaehlt;
    for (const Fall& f : faelle) {
        EXPECT_EQ(vorlagen::nachToken(f.token, false), QString::fromLatin1(f.zwei)) << f.token.toStdString();
        EXPECT_EQ(vorlagen::nachToken(f.token, true), QString::fromLatin1(f.vier)) << f.token.toStdString();
        // This gathers every chosen name, 32 entries with repeats, for the comparison with the
        // catalogue below.
        gewaehlt << *vorlagen::nachToken(f.token, false) << *vorlagen::nachToken(f.token, true);
    }
    // Text that does not match one of the sixteen tokens exactly yields nullopt, including the
    // Abbruch token, a file name, a relative path and a lowercase spelling.
    for (const QString& kein : {Token::Abbruch, QString(), QStringLiteral("Journal_Sach_X_Einzel.fr3"),
                                QStringLiteral("../Journal_Sach_X_Einzel"), QStringLiteral("journal_sach_x_einzel")})
        EXPECT_FALSE(vorlagen::nachToken(kein, true)) << kein.toStdString();
    EXPECT_EQ(vorlagen::GuV(true), QStringLiteral("Abschluss_GuV_4.fr3"));
    EXPECT_EQ(vorlagen::GuV(false), QStringLiteral("Abschluss_GuV_2.fr3"));

    // The catalogue: thirty names, each chosen by a token or a runner, each shipped.
    const QStringList& alle = vorlagen::alle();
    // There are thirty names, and all thirty are distinct.
    EXPECT_EQ(alle.size(), 30);
    EXPECT_EQ(QSet<QString>(alle.begin(), alle.end()).size(), 30);
    gewaehlt << vorlagen::Leer << vorlagen::Kontenplan << vorlagen::Hauptbuch << vorlagen::Vermoegen << vorlagen::GuV(true)
             << vorlagen::GuV(false);
    // The sets are compared for equality. Every catalogue name is reached by a token or a fixed
    // runner, and every chosen name appears in the catalogue.
    EXPECT_EQ(QSet<QString>(gewaehlt.begin(), gewaehlt.end()), QSet<QString>(alle.begin(), alle.end()));
    // The templates are looked up in the data/Berichte folder under the directory given by
    // QOR_TEST_BINARY_DIR, so the runner of the test must set that variable.
    const QString ordner = qEnvironmentVariable("QOR_TEST_BINARY_DIR") + QStringLiteral("/data/Berichte/");
    for (const QString& name : alle)
        EXPECT_TRUE(QFile::exists(ordner + name)) << name.toStdString();
}

TEST_F(Aufbereitung, PeriodBalancesOfAJournalThatStartsLater)
{
    // Account 100 in the calendar year 2024; a reversed pair on 01.03. counts nowhere.
    std::vector<Buchung> b = {
        buchung(1, 100, QDate(2024, 1, 1), 999, "1000"),  buchung(2, 100, QDate(2024, 2, 10), 200, "200"),
        buchung(3, 100, QDate(2024, 3, 14), 400, "-50"),   buchung(4, 100, QDate(2024, 3, 15), 200, "25"),
        buchung(5, 100, QDate(2024, 4, 20), 400, "-10"),   buchung(6, 100, QDate(2024, 5, 2), 200, "70"),
        buchung(7, 100, QDate(2024, 3, 1), 400, "-999"),   buchung(8, 100, QDate(2024, 3, 1), 400, "999"),
        buchung(9, 110, QDate(2024, 1, 1), 999, "300"),    buchung(10, 110, QDate(2024, 4, 1), 200, "40"),
    };
    // b[6] and b[7] are keys 7 and 8. Both are marked with storno 7, so the ±999 pair on 01.03. is
    // left out of every sum.
    b[6].storno = 7;
    b[7].storno = 7;
    buchen(b);
    // Every row starts at 5, so the rows that the pass leaves alone can be recognised afterwards.
    ASSERT_TRUE(verein.sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET TOT_LINE = 5, TOT_TOTAL = 5")));
    const berichte::Zeitraum z {QDate(2024, 3, 15), QDate(2024, 4, 30)};

    const berichte::Ergebnis e = berichte::FinanzJournalAlleKonten(*verein.dc, verein.k, z, true);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    // With details the token carries "X"; without them it carries "0". The token is also left in
    // StringAbbruchSteuerung, where the runners of the report frame look for it.
    EXPECT_EQ(e.token, Token::Journal_Finanz_X_Gesamt_mit_Salden);
    EXPECT_EQ(verein.k.StringAbbruchSteuerung, Token::Journal_Finanz_X_Gesamt_mit_Salden);
    EXPECT_EQ(berichte::Zeitraumtext(z), QStringLiteral("15.03.2024 bis 30.04.2024"));

    // Worked example for account 100. Before 15.03. the balance is 1000 + 200 − 50 = 1150, which
    // is TOT_LINE. Through 30.04. it adds 25 − 10 and reaches 1165, which is TOT_TOTAL. For
    // account 110, the opening of 300 plus 40 on 01.04. gives 300 and 340.
    struct Soll {
        int key;
        const char* totLine;
        const char* totTotal;
    };
    // Rows of the period get the balances; rows outside it and reversed rows keep theirs.
    for (const Soll& s : {Soll {4, "1150", "1165"}, Soll {5, "1150", "1165"}, Soll {10, "300", "340"}, Soll {3, "5", "5"},
                          Soll {6, "5", "5"}, Soll {7, "5", "5"}, Soll {8, "5", "5"}}) {
        EXPECT_EQ(geld(s.key, QStringLiteral("TOT_LINE")), betrag(s.totLine)) << s.key;
        EXPECT_EQ(geld(s.key, QStringLiteral("TOT_TOTAL")), betrag(s.totTotal)) << s.key;
    }
    // The journal holds the period's rows by account, then by date; the club row the period.
    EXPECT_EQ(schluessel(), (std::vector<int> {4, 5, 10}));
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMVEREINSNUMMER->asString(), beispiel::kVerein);
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMDEFCHAR1->asString(), QStringLiteral("15.03.2024 bis 30.04.2024"));
    EXPECT_FALSE(verein.dc->Query_BUCHUNGEN.indexesActive());

    // The marked account alone, without details; from the fiscal-year start no balances.
    berichte::Ergebnis k = berichte::FinanzJournalKonto(*verein.dc, verein.k, {QDate(2024, 4, 1), QDate(2024, 12, 31)}, 110, false);
    EXPECT_EQ(k.token, Token::Journal_Finanz_0_Einzel_mit_Salden);
    EXPECT_EQ(schluessel(), (std::vector<int> {10}));
    EXPECT_EQ(geld(10, QStringLiteral("TOT_LINE")), betrag("300"));
    EXPECT_EQ(geld(10, QStringLiteral("TOT_TOTAL")), betrag("340"));
    // From 01.01., the start of the fiscal year, the token has no "_mit_Salden", and key 1 keeps
    // the planted 5.
    k = berichte::FinanzJournalKonto(*verein.dc, verein.k, {QDate(2024, 1, 1), QDate(2024, 3, 14)}, 100, true);
    EXPECT_EQ(k.token, Token::Journal_Finanz_X_Einzel);
    EXPECT_EQ(schluessel(), (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(geld(1, QStringLiteral("TOT_LINE")), betrag("5"));
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMDEFCHAR1->asString(), QStringLiteral("01.01.2024 bis 14.03.2024"));

    // The balance list runs from the fiscal-year start; no balances are written.
    k = berichte::FinanzSaldenliste(*verein.dc, verein.k, QDate(2024, 3, 31), true);
    EXPECT_EQ(k.token, Token::Salden_Finanz_X_Gesamt);
    EXPECT_EQ(schluessel(), (std::vector<int> {1, 2, 3, 4, 9}));
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMDEFCHAR1->asString(), QStringLiteral("01.01.2024 bis 31.03.2024"));
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
}

TEST_F(Aufbereitung, AFailedWriteOfThePeriodTextLeavesAbbruch)
{
    buchen({buchung(1, 100, QDate(2024, 1, 1), 999, "10")});
    // A check constraint that admits only 'alt' or NULL makes writing the period text into
    // DEFCHAR1 fail.
    ASSERT_TRUE(verein.sql(QStringLiteral("ALTER TABLE QORXQ_VEREIN_STAMM ADD CONSTRAINT NUR_ALT CHECK (DEFCHAR1 IS NULL OR DEFCHAR1 = 'alt')")));
    const berichte::Zeitraum z {QDate(2024, 1, 1), QDate(2024, 6, 30)};
    // Both a financial journal and a ledger balance list write the period text, so both must
    // report this failure in the same way.
    for (const berichte::Ergebnis& e : {berichte::FinanzJournalAlleKonten(*verein.dc, verein.k, z, true),
                                        berichte::SachSaldenliste(*verein.dc, verein.k, z.bis, false)}) {
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.token, Token::Abbruch);
        EXPECT_TRUE(e.fehler.startsWith(QStringLiteral("Der Zeitraum des Berichts kann nicht gespeichert werden.\r\rGrund: ")))
            << e.fehler.toStdString();
    }
    // The failure also leaves the Abbruch token in the working context.
    EXPECT_EQ(verein.k.StringAbbruchSteuerung, Token::Abbruch);
    // A club that has no row gets nothing written, which is no failure.
    Kontext fremd = verein.k;
    fremd.StringAktVereinsNummer = QStringLiteral("999999");
    // No row exists for club 999999, so no update meets the constraint and the run succeeds with
    // the "0" token, since details are off.
    EXPECT_EQ(berichte::FinanzJournalAlleKonten(*verein.dc, fremd, z, false).token, Token::Journal_Finanz_0_Gesamt);
}

TEST_F(Aufbereitung, TheGeneralLedgerShowsReversedRowsTheStatementsDoNot)
{
    std::vector<Buchung> b = {
        buchung(1, 110, QDate(2024, 1, 1), 999, "100"), buchung(2, 100, QDate(2024, 1, 1), 999, "50"),
        buchung(3, 100, QDate(2024, 2, 1), 400, "-20"), buchung(4, 100, QDate(2024, 1, 15), 200, "30"),
        buchung(5, 110, QDate(2024, 1, 20), 200, "-999"), buchung(6, 110, QDate(2024, 1, 20), 200, "999"),
        buchung(7, 110, QDate(2024, 1, 10), 200, "5"),
    };
    b[2].beleg = 1; // ordered before the opening voucher 2 in the ledger
    b[4].storno = 5;
    b[5].storno = 5;
    buchen(b);
    Kontext& r = verein.k;
    ASSERT_TRUE(berichte::HauptbuchLaden(*verein.dc, r).ok);
    // The rows of account 100 come first, with key 3 ahead of key 2 because of its voucher 1. The
    // reversed pair 5 and 6 is present in the ledger.
    EXPECT_EQ(schluessel(), (std::vector<int> {3, 2, 4, 1, 5, 6, 7}));
    ASSERT_TRUE(berichte::GuVLaden(*verein.dc, r).ok);
    // The profit-and-loss load drops the reversed pair 5 and 6.
    EXPECT_EQ(schluessel(), (std::vector<int> {1, 2, 7, 4, 3}));
    ASSERT_TRUE(berichte::VermoegenLaden(*verein.dc, r).ok);
    // The asset statement also leaves out 5 and 6, in an order of its own.
    EXPECT_EQ(schluessel(), (std::vector<int> {2, 4, 3, 1, 7}));
    // Only the three fixed orders reach the statement; anything else is the default order.
    r.StringAktSort = QStringLiteral("SCHLUESSEL");
    ASSERT_TRUE(berichte::GuVLaden(*verein.dc, r).ok);
    EXPECT_EQ(schluessel(), (std::vector<int> {1, 2, 3, 4, 7}));
    // An order text that carries a second statement is not one of the fixed orders. The load falls
    // back to the default order, and all five rows are still there afterwards.
    r.StringAktSort = QStringLiteral("SCHLUESSEL DESC; DELETE FROM QORXQ_BUCHUNGEN");
    ASSERT_TRUE(berichte::GuVLaden(*verein.dc, r).ok);
    EXPECT_EQ(schluessel(), (std::vector<int> {1, 2, 7, 4, 3}));
    EXPECT_FALSE(verein.dc->Query_BUCHUNGEN.indexesActive());

    // The chart of accounts loads in exactly the order of the sample's own account list.
    ASSERT_TRUE(berichte::KontenplanLaden(*verein.dc, r).ok);
    std::vector<int> konten;
    for (verein.dc->Query_KONTENPLAN_LIVE.first(); !verein.dc->Query_KONTENPLAN_LIVE.eof(); verein.dc->Query_KONTENPLAN_LIVE.next())
        konten.push_back(verein.dc->Query_KONTENPLAN_LIVEKONTONUMMER->asInteger());
    std::vector<int> soll;
    for (const beispiel::Konto& k : beispiel::kontenplan(false))
        soll.push_back(k.nummer);
    EXPECT_EQ(konten, soll);

    // The account lists of the dialogs: financial accounts with reversed rows, ledger accounts without.
    ASSERT_TRUE(berichte::FinanzkontenauswahlLaden(*verein.dc, r).ok);
    // Two financial accounts, 100 and 110, have bookings.
    EXPECT_EQ(verein.dc->Query_BUCHUNGEN_FINKTO.recordCount(), 2);
    ASSERT_TRUE(berichte::SachkontenauswahlLaden(*verein.dc, r).ok);
    // Two ledger accounts count, the counter accounts 200 and 400; the counter account 999 of the
    // openings is not in the list.
    EXPECT_EQ(verein.dc->Query_BUCHUNGEN_SACHKONTO.recordCount(), 2);
    // Marking key 3, the only row on counter account 400, as reversed removes 400 from the ledger
    // list.
    ASSERT_TRUE(verein.sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET STORNOSCHLUESSEL = 3 WHERE SCHLUESSEL = 3")));
    ASSERT_TRUE(berichte::SachkontenauswahlLaden(*verein.dc, r).ok);
    EXPECT_EQ(verein.dc->Query_BUCHUNGEN_SACHKONTO.recordCount(), 1);
}

TEST_F(Aufbereitung, ClubDataReachTemplatesWithoutTheStoredPassword)
{
    ASSERT_TRUE(berichte::BuchungsdateiVervollstaendigen(*verein.dc, verein.k).ok);
    Berichtsdatenquellen quellen(*verein.dc);
    const std::vector<report::FieldInfo> felder = quellen.Vereinsdaten.fields();
    // The club data set exposes forty fields. VERSION_RES is among them but prints empty in every
    // row below.
    ASSERT_EQ(felder.size(), 40u);
    EXPECT_EQ(felder.front().name, QStringLiteral("VEREINSNAME"));
    EXPECT_EQ(felder[3].name, QStringLiteral("VERSION_RES"));
    EXPECT_EQ(felder.back().name, QStringLiteral("GESPERRT"));

    // A minimal template in the report text format: a title with three club fields, then one
    // detail line per club row, sorted by VEREINSNUMMER.
    const QString text = QStringLiteral(
        "report version=1\n"
        "title height=10\n"
        " text x=0 y=0 w=100 h=5 text=\"[Vereinsdaten.VEREINSNAME]|[Vereinsdaten.VERSION_RES]|[Vereinsdaten.AKT_JAHR]\"\n"
        "data dataset=Vereinsdaten sort=VEREINSNUMMER\n"
        " detail height=5\n"
        "  text x=0 y=0 w=100 h=5 text=\"[Vereinsdaten.VEREINSNUMMER]:[Vereinsdaten.VERSION_RES]\"\n");
    report::Report bericht(quellen.alle());
    ASSERT_TRUE(bericht.loadText(text, QStringLiteral("probe.fr3")));
    // Switched off, the club data set is still found; its open query is read.
    ASSERT_TRUE(bericht.prepare()) << bericht.error().toStdString();
    QStringList gesehen;
    for (const report::PreparedObject& o : bericht.prepared()->pages.at(0).objects)
        gesehen << o.text;
    // The title uses the club's row with VERSION_RES empty. Two detail rows follow, "0815" sorted
    // ahead of the sample club, each with an empty VERSION_RES.
    EXPECT_EQ(gesehen, (QStringList {beispiel::kVereinsname + QStringLiteral("||2024"), QStringLiteral("0815:"),
                                     beispiel::kVerein + QLatin1Char(':')}));
    // The cursor is back on the club's row.
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMVEREINSNUMMER->asString(), beispiel::kVerein);

    // A closed query opens only while its data set is switched on.
    verein.dc->Query_VEREIN_STAMM.close();
    // Switched off, the closed query stays closed, and prepare still succeeds.
    ASSERT_TRUE(bericht.prepare());
    EXPECT_FALSE(verein.dc->Query_VEREIN_STAMM.active());
    // Switching the data sets on allows the open, so the next prepare opens the query.
    quellen.verbinden(true);
    ASSERT_TRUE(bericht.prepare());
    EXPECT_TRUE(verein.dc->Query_VEREIN_STAMM.active());
    EXPECT_TRUE(quellen.Buchungen.enabled() && quellen.Kontenplan.enabled() && quellen.Vereinsdaten.enabled());
    // Switching off again leaves Buchungen on, while Kontenplan and Vereinsdaten go off and may no
    // longer open their queries.
    quellen.verbinden(false);
    EXPECT_TRUE(quellen.Buchungen.enabled());
    EXPECT_FALSE(quellen.Kontenplan.enabled() || quellen.Vereinsdaten.openAllowed());
}
