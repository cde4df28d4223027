/*
 * Tests the account view: the choice of sort clause and index from the stored setting, the texts
 * of the frame's labels, and what FinanzkontoWechseln builds from the bookings of the current
 * financial account, year and club. The fixture adds a club with the year 2024 and calls
 * FinanzkontoWechseln on the shared data context and k. The tests check the loaded rows, the
 * running balances it writes, how it picks an account when none is current and what it reports on
 * failure. Further cases cover the voucher proposal, the narrowed list that VerbuchungVorbereiten
 * leaves for entry, and the counter-account list.
 */
#include "bookings/Kontoansicht.h"
#include "bookings/tests/Buchungsbestand.h"

#include <gtest/gtest.h>

using namespace kontoansicht;

namespace {

class KontoansichtTest : public Buchungsbestand {
protected:
    void SetUp() override
    {
        Buchungsbestand::SetUp();
        verein(2024, false);
    }

    // Every case switches accounts through this call and inspects the returned Ergebnis for
    // success or a message.
    Ergebnis wechseln() { return kontoansicht::FinanzkontoWechseln(*dc, k); }
};

TEST(Sortierung, OnlyTheThreeClausesOrderTheViewAnyOtherTextOrdersByKey)
{
    struct Fall {
        QString gespeichert;
        QString klausel;
        QString index;
        QString text;
    };
    // Only the three Sortierungen values keep their own clause; an empty setting, a bare column
    // name and a text carrying a second SQL statement all fall back to the key clause and the
    // SCHLUESSEL index.
    const std::vector<Fall> faelle = {
        {Sortierungen::Datum, Sortierungen::Datum, QStringLiteral("DATUM"), QStringLiteral("Buchungen sortiert nach Buchungsdatum")},
        {Sortierungen::Beleg, Sortierungen::Beleg, QStringLiteral("BELEGNUMMER"), QStringLiteral("Buchungen sortiert nach Belegnummer")},
        {Sortierungen::Schluessel, Sortierungen::Schluessel, QStringLiteral("SCHLUESSEL"),
         QStringLiteral("Buchungen sortiert nach Erfassungsreihenfolge")},
        {QString(), Sortierungen::Schluessel, QStringLiteral("SCHLUESSEL"), QStringLiteral("Buchungen sortiert nach Erfassungsreihenfolge")},
        {QStringLiteral("DATUM"), Sortierungen::Schluessel, QStringLiteral("SCHLUESSEL"), QString()},
        {QStringLiteral("BETRAG DESC; DELETE FROM QORXQ_BUCHUNGEN"), Sortierungen::Schluessel, QStringLiteral("SCHLUESSEL"), QString()},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(sortklausel(f.gespeichert), f.klausel) << f.gespeichert.toStdString();
        EXPECT_EQ(sortindex(f.gespeichert).name, f.index) << f.gespeichert.toStdString();
        // The label text is compared only where the case names one.
        if (!f.text.isEmpty()) {
            EXPECT_EQ(sortindex(f.gespeichert).text, f.text);
        }
    }
}

TEST(Texte, AmountsAndLabelsOfTheFrame)
{
    // Each amount with its signed form and its form with thousands points: zero and positive
    // values get a plus only in the signed form.
    const std::vector<std::tuple<QString, QString, QString>> betraege = {
        {QStringLiteral("1000"), QStringLiteral("+1.000,00"), QStringLiteral("1.000,00")},
        {QStringLiteral("-12,5"), QStringLiteral("-12,50"), QStringLiteral("-12,50")},
        {QStringLiteral("0"), QStringLiteral("+0,00"), QStringLiteral("0,00")},
        {QStringLiteral("-1234567,89"), QStringLiteral("-1.234.567,89"), QStringLiteral("-1.234.567,89")},
    };
    for (const auto& [wert, vorzeichen, tausender] : betraege) {
        EXPECT_EQ(mitVorzeichen(*Money::parse(wert)), vorzeichen);
        EXPECT_EQ(mitTausenderpunkt(*Money::parse(wert)), tausender);
    }
    EXPECT_EQ(textSaldoGesamt(*Money::parse(QStringLiteral("1234,5"))), QStringLiteral("Gesamtsaldo über alle Buchungen: 1.234,50"));
    EXPECT_EQ(textSaldoGesamt(*Money::parse(QStringLiteral("-12"))), QStringLiteral("Gesamtsaldo über alle Buchungen: -12,00"));

    // A fiscal year from 1 July 2015 to 30 June 2016; the label names the year and both dates,
    // with two spaces before the bracket.
    Kontext k;
    k.IntegerAktJahr = 2015;
    k.WirtschaftsJahresbegin = QDate(2015, 7, 1);
    k.WirtschaftsJahresende = QDate(2016, 6, 30);
    k.IntegerAktFinKto = 110;
    k.StringAktFinKtoBez = QStringLiteral("Sparbuch");
    EXPECT_EQ(textBuchungsjahr(k), QStringLiteral("Buchungsjahr: 2015  (01.07.2015 - 30.06.2016)"));
    EXPECT_EQ(textFinKto(k), QStringLiteral("Finanzkonto: 110 Sparbuch"));
}

TEST_F(KontoansichtTest, TheYearLabelFollowsAFiscalYearStartingInJuly)
{
    // Here the dates come from the club's start month Juli instead of being set by hand as in the
    // test above.
    verein(2015, false, QStringLiteral("Juli"));
    EXPECT_EQ(textBuchungsjahr(k), QStringLiteral("Buchungsjahr: 2015  (01.07.2015 - 30.06.2016)"));
}

TEST_F(KontoansichtTest, TheViewHoldsTheLiveRowsOfTheAccountInTheSortOrder)
{
    // Only a, b and c are live rows of the current account in 2024 for the fixture's club; each of
    // the four rows below is left out for one reason.
    const int a = zeile({.beleg = 3, .datum = QDate(2024, 2, 1)});
    const int b = zeile({.beleg = 1, .datum = QDate(2024, 3, 1)});
    const int c = zeile({.beleg = 2, .datum = QDate(2024, 2, 1)});
    zeile({.beleg = 4, .storno = qint64(99)});                 // reversed
    zeile({.beleg = 5, .finanzkonto = 110});                   // other account
    zeile({.beleg = 6, .jahr = 2023});                         // other year
    zeile({.beleg = 7, .verein = QStringLiteral("654321")});   // other club
    const auto s = [](int key) { return QString::number(key); };
    struct Fall {
        QString sort;
        QStringList schluessel;
    };
    // Worked orders: by date, c and a share 1 Feb and come before b on 1 Mar, with c first; by
    // voucher 1, 2, 3 gives b, c, a; by key the insertion order a, b, c. BETRAG is no known
    // clause, so it orders by key.
    for (const Fall& f : {Fall{Sortierungen::Datum, {s(c), s(a), s(b)}}, Fall{Sortierungen::Beleg, {s(b), s(c), s(a)}},
                          Fall{Sortierungen::Schluessel, {s(a), s(b), s(c)}}, Fall{QStringLiteral("BETRAG"), {s(a), s(b), s(c)}}}) {
        k.StringAktSort = f.sort;
        ASSERT_TRUE(wechseln().ok());
        EXPECT_EQ(spalte(QStringLiteral("SCHLUESSEL")), f.schluessel) << f.sort.toStdString();
        EXPECT_EQ(dc->Query_BUCHUNGEN.recNo(), 3) << "the view ends on its last row";
        EXPECT_TRUE(dc->Query_BUCHUNGEN.indexesActive());
        // The active index is the one sortindex names for the setting, so BETRAG yields
        // SCHLUESSEL.
        EXPECT_EQ(dc->Query_BUCHUNGEN.indexName(), sortindex(f.sort).name);
    }
}

TEST_F(KontoansichtTest, RunningBalancesAreWrittenOnlyWhereTheyDiffer)
{
    // Balances add up in the view's order: 1000, then 1000 - 12,50 = 987,50, then 987,51; the
    // reversed 500 is skipped.
    zeile({.beleg = 1, .datum = QDate(2024, 1, 1), .betrag = QStringLiteral("1000")});
    zeile({.beleg = 2, .datum = QDate(2024, 2, 1), .betrag = QStringLiteral("-12,5")});
    zeile({.beleg = 3, .datum = QDate(2024, 3, 1), .betrag = QStringLiteral("0,01")});
    zeile({.beleg = 9, .datum = QDate(2024, 2, 15), .betrag = QStringLiteral("500"), .storno = qint64(5)});
    // From here the fixture counts writes to the bookings table, so the test can tell which
    // balances were rewritten.
    updatesZaehlen();

    ASSERT_TRUE(wechseln().ok());
    EXPECT_EQ(spalte(QStringLiteral("TOT_LINE")), (QStringList{QStringLiteral("1000,00"), QStringLiteral("987,50"), QStringLiteral("987,51")}));
    EXPECT_EQ(k.FloatFinKoTot, *Money::parse(QStringLiteral("987,51"))) << "reversed rows count for nothing";
    // None of the three live rows had a balance yet, so each is written once.
    EXPECT_EQ(updates(), 3);
    EXPECT_EQ(wert(QStringLiteral("SELECT TOT_LINE FROM QORXQ_BUCHUNGEN WHERE BELEGNUMMER = 3")), QStringLiteral("987,51"));

    // balances that are current: nothing is written
    ASSERT_TRUE(wechseln().ok());
    // A second switch with nothing changed writes no row.
    EXPECT_EQ(updates(), 3);

    // a back-dated booking: the rows after it only
    zeile({.beleg = 4, .datum = QDate(2024, 1, 20), .betrag = QStringLiteral("100")});
    ASSERT_TRUE(wechseln().ok());
    EXPECT_EQ(spalte(QStringLiteral("TOT_LINE")),
              (QStringList{QStringLiteral("1000,00"), QStringLiteral("1100,00"), QStringLiteral("1087,50"), QStringLiteral("1087,51")}));
    EXPECT_EQ(updates(), 3 + 3);
    // The writes are applied, not left pending in the query.
    EXPECT_FALSE(dc->Query_BUCHUNGEN.updatesPending());
}

TEST_F(KontoansichtTest, WithoutRowsTheLowestBookedFinancialAccountBecomesCurrent)
{
    // No row belongs to account 0, so the view picks the lowest financial account with a live
    // booking: 120 is reversed and 90 is not a financial account, which leaves 110.
    zeile({.finanzkonto = 110});
    zeile({.finanzkonto = 120, .storno = qint64(7)}); // reversed rows do not count
    zeile({.finanzkonto = 90});                        // no financial account
    k.IntegerAktFinKto = 0;
    k.StringAktFinKtoBez = QStringLiteral("alt");
    ASSERT_TRUE(wechseln().ok());
    EXPECT_EQ(k.IntegerAktFinKto, 110);
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Sparbuch"));
    EXPECT_EQ(spalte(QStringLiteral("FINANZKONTONUMMER")), QStringList{QStringLiteral("110")});
    // A year with live bookings gets no opening row.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 3) << "nothing written";
}

// The name comes from the chart; a chart that cannot be read is a fault, not an account without a name.
TEST_F(KontoansichtTest, AChartThatCannotBeReadForTheNameIsReported)
{
    zeile({.finanzkonto = 110});
    // Dropping the name column makes reading the chart fail after an account has been found.
    ausfuehren(QStringLiteral("ALTER TABLE QORXQ_KONTENPLAN_LIVE DROP KONTENBEZEICHNUNG"));
    k.IntegerAktFinKto = 0;
    k.StringAktFinKtoBez = QStringLiteral("alt");
    const Ergebnis e = wechseln();
    ASSERT_FALSE(e.ok());
    EXPECT_TRUE(e.meldung().startsWith(QStringLiteral("Der Kontenplan des Buchungsjahres konnte nicht gelesen werden."))) << e.meldung().toStdString();
    // On failure k keeps its earlier account and name.
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("alt"));
}

TEST_F(KontoansichtTest, AYearWithoutBookingsOpensTheLowestFinancialAccountWithZero)
{
    // Neither row counts for 2024: 250 is a ledger number and the 100 row lies in 2023, so the
    // year has no financial bookings and the chart's lowest financial account, 100, is opened.
    zeile({.finanzkonto = 250});         // a ledger number is no financial account
    zeile({.finanzkonto = 100, .jahr = 2023});
    k.IntegerAktFinKto = 0;
    k.StringAktFinKtoBez.clear();
    // The opening row takes the key counter's current value as its key.
    const int schluessel = k.IntegerSchluesselBuchungen;
    ASSERT_TRUE(wechseln().ok());
    EXPECT_EQ(k.IntegerAktFinKto, 100);
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Girokonto"));
    EXPECT_EQ(k.FloatFinKoTot, Money());
    // The view holds only the new opening row: voucher 100 followed by 001, the first day of the
    // fiscal year, amount and balance 0,00, counter account 999 and the account's name from the
    // chart.
    ASSERT_EQ(dc->Query_BUCHUNGEN.recordCount(), 1);
    const auto feld = [this](const char* name) { return dc->Query_BUCHUNGEN.field(QString::fromLatin1(name)).asString(); };
    EXPECT_EQ(feld("SCHLUESSEL"), QString::number(schluessel));
    EXPECT_EQ(feld("BELEGNUMMER"), QStringLiteral("100001"));
    EXPECT_EQ(feld("DATUM"), QStringLiteral("01.01.2024"));
    EXPECT_EQ(feld("BETRAG"), QStringLiteral("0,00"));
    EXPECT_EQ(feld("BEMERKUNG"), QStringLiteral("Kontoeröffnung Konto: 100"));
    EXPECT_EQ(feld("FINANZKONTO_BEZEICHNUNG"), QStringLiteral("Girokonto"));
    EXPECT_EQ(feld("GEGENKONTONUMMER"), QStringLiteral("999"));
    EXPECT_EQ(feld("GEGENKONTOBEZEICHNUNG"), QStringLiteral("Kontoeröffnung"));
    EXPECT_EQ(feld("ANGELEGT_VON"), QStringLiteral("Erika"));
    EXPECT_EQ(feld("JAHR"), QStringLiteral("2024"));
    EXPECT_EQ(feld("VEREINSNUMMER"), Verein);
    EXPECT_EQ(feld("TOT_LINE"), QStringLiteral("0,00"));
    // Opening the account also marks it opened in the chart, with no audit entry.
    EXPECT_EQ(wert(QStringLiteral("SELECT STATUS FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2024 AND KONTONUMMER = 100")),
              QStringLiteral("eröffnet"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), 0);
}

TEST_F(KontoansichtTest, AChartWithoutFinancialAccountsIsReportedAndNothingIsWritten)
{
    // Year 2025 is set up without financial accounts; the switch must fail before writing a
    // booking or a status.
    verein(2025, false, QStringLiteral("Januar"), false);
    k.IntegerAktFinKto = 0;
    const Ergebnis e = wechseln();
    ASSERT_FALSE(e.ok());
    EXPECT_TRUE(e.meldung().contains(QStringLiteral("kein Finanzkonto"))) << e.meldung().toStdString();
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE JAHR = 2025")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2025 AND STATUS = 'eröffnet'")), 0);
}

TEST(Belegvorschlag, ContinuesTheSeriesOfTheAccount)
{
    // Each case lists rows as voucher, account and date in view order; the proposal is the next
    // voucher with the date of the row it continues.
    const QDate d1(2024, 1, 1), d2(2024, 2, 2), d3(2024, 3, 3);
    struct Fall {
        const char* name;
        std::vector<Belegzeile> zeilen;
        int beleg;
        QDate datum;
    };
    // Rules the cases fix for account 100: 100xxx, the account number itself and a small number
    // such as 42 belong to its series, 101xxx does not. From the last row the proposal walks back
    // to the nearest row of the series (100017 gives 100018 with its date); when no row qualifies
    // it continues the first row (101004 gives 101005); with no rows it is 1 with no date.
    const std::vector<Fall> faelle = {
        {"walk back to the account's series", {{100017, 100, d1}, {101004, 100, d2}, {101005, 100, d3}}, 100018, d1},
        {"no row of the series: the first row", {{101004, 100, d1}, {101005, 100, d2}}, 101005, d1},
        {"last row of the series: no walk", {{101000, 100, d1}, {100200, 100, d2}}, 100201, d2},
        {"small numbers", {{100017, 100, d1}, {42, 100, d2}}, 43, d2},
        {"the account number itself matches", {{100, 100, d1}, {101005, 100, d2}}, 101, d1},
        {"no rows", {}, 1, QDate()},
    };
    for (const Fall& f : faelle) {
        const Belegvorschlag v = belegvorschlag(f.zeilen);
        EXPECT_EQ(v.beleg, f.beleg) << f.name;
        EXPECT_EQ(v.datum, f.datum) << f.name;
    }
}

TEST_F(KontoansichtTest, TheNarrowedListStartsAtTheTwentiethRowFromTheEndWithTies)
{
    // 25 rows in voucher order; the 20th and 21st from the end share voucher 17, the 22nd has 16
    std::vector<int> belege = {13, 14, 15, 16, 17, 17};
    // Voucher and date rise together, the date being 1 Jan plus the voucher in days, so voucher
    // order and date order agree.
    for (int b = 18; b <= 36; ++b)
        belege.push_back(b);
    ASSERT_EQ(belege.size(), 25u);
    for (int b : belege)
        zeile({.beleg = b, .datum = QDate(2024, 1, 1).addDays(b)});
    struct Fall {
        QString sort;
        int zeilen;
    };
    // By voucher or by date, the 20th row from the end ties with the 21st on voucher 17 and the
    // list keeps both, 21 rows; by key there is no tie, so it starts at exactly the 20th.
    for (const Fall& f : {Fall{Sortierungen::Beleg, 21}, Fall{Sortierungen::Datum, 21}, Fall{Sortierungen::Schluessel, 20}}) {
        k.StringAktSort = f.sort;
        ASSERT_TRUE(wechseln().ok());
        ASSERT_TRUE(kontoansicht::VerbuchungVorbereiten(*dc, k).ok());
        EXPECT_EQ(dc->Query_BUCHUNGEN.recordCount(), f.zeilen) << f.sort.toStdString();
        EXPECT_EQ(dc->Query_BUCHUNGEN.recNo(), f.zeilen);
        // The last voucher 36 plus one, with that row's date, 1 Jan plus 36 days.
        EXPECT_EQ(k.IntegerLetzteBelegnummer, 37);
        EXPECT_EQ(k.DateLetztesBuchungsdatum, QDate(2024, 1, 1).addDays(36));
    }

    // fewer than 20 rows: all of them
    k.IntegerAktFinKto = 110;
    // Account 110 has only the rows 110001 and 5, far under twenty, so nothing is cut.
    zeile({.beleg = 110001, .finanzkonto = 110});
    zeile({.beleg = 5, .finanzkonto = 110});
    ASSERT_TRUE(wechseln().ok());
    ASSERT_TRUE(kontoansicht::VerbuchungVorbereiten(*dc, k).ok());
    EXPECT_EQ(dc->Query_BUCHUNGEN.recordCount(), 2);
}

TEST_F(KontoansichtTest, TheProposalWalksBackOverTransferRowsOfAnotherSeries)
{
    k.StringAktSort = Sortierungen::Beleg;
    // In voucher order the last two rows are 101xxx transfers to 110, so the proposal walks back
    // to 100017 and gives 100018 with its date, 17 April.
    zeile({.beleg = 100001, .datum = QDate(2024, 1, 1), .gegenkonto = 999});
    zeile({.beleg = 100017, .datum = QDate(2024, 4, 17)});
    zeile({.beleg = 101004, .datum = QDate(2024, 5, 4), .gegenkonto = 110});
    zeile({.beleg = 101005, .datum = QDate(2024, 5, 5), .gegenkonto = 110});
    ASSERT_TRUE(wechseln().ok());
    ASSERT_TRUE(kontoansicht::VerbuchungVorbereiten(*dc, k).ok());
    EXPECT_EQ(k.IntegerLetzteBelegnummer, 100018);
    EXPECT_EQ(k.DateLetztesBuchungsdatum, QDate(2024, 4, 17));
    EXPECT_EQ(dc->Query_BUCHUNGENBELEGNUMMER->asInteger(), 101005) << "the list stands on its last row";
}

TEST_F(KontoansichtTest, TheCounterAccountListIsTheChartWithoutTheCurrentAccount)
{
    k.IntegerAktFinKto = 110;
    // Loads the chart query for picking a counter account; the current financial account 110 is
    // left out, the rest stays in number order.
    ASSERT_TRUE(gegenkontenLaden(*dc, k).ok());
    QStringList konten;
    for (dc->Query_KONTENPLAN_LIVE.first(); !dc->Query_KONTENPLAN_LIVE.eof(); dc->Query_KONTENPLAN_LIVE.next())
        konten << dc->Query_KONTENPLAN_LIVEKONTONUMMER->asString();
    EXPECT_EQ(konten, (QStringList{QStringLiteral("100"), QStringLiteral("120"), QStringLiteral("200"), QStringLiteral("300"),
                                   QStringLiteral("650"), QStringLiteral("999")}));
}

} // namespace
