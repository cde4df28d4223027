/*
 * Tests Finanzkonten_Laden over the KontenFixture club. It checks which financial accounts are
 * listed, the opening status written back for each, which row the list stands on afterwards, and
 * that a year without accounts still yields an open, empty list. The helper liste reads the loaded
 * query into one comparable string.
 */
#include "bookings/tests/KontenFixture.h"

#include "bookings/Finanzkonten.h"

namespace {

class Finanzkonten : public KontenFixture {
protected:
    // The listed accounts with their status, "101:eröffnet,102:...".
    QString liste()
    {
        QStringList out;
        db::Query& q = dc->Query_KONTENPLAN_LIVE;
        // Walking the list moves the cursor, so the current row is kept and restored; otherwise
        // the row a later check expects would be lost to the walk.
        const int zeile = q.recNo();
        for (q.first(); !q.eof(); q.next())
            out << QString::number(dc->Query_KONTENPLAN_LIVEKONTONUMMER->asInteger()) + QLatin1Char(':')
                       + dc->Query_KONTENPLAN_LIVESTATUS->asString();
        q.setRecNo(zeile);
        return out.join(QLatin1Char(','));
    }
};

TEST_F(Finanzkonten, TheOpeningStatusIsRecomputedFromTheYearsOpeningBookings)
{
    buchung(1, "123456", 2024, "2024-01-01", 101, 999, "100");
    buchung(2, "123456", 2024, "2024-01-01", 102, 999, "50");
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET STORNOSCHLUESSEL = 2 WHERE SCHLUESSEL = 2"))); // reversed still counts
    buchung(3, "123456", 2024, "2024-02-01", 104, 200, "10");  // bookings, but no opening
    buchung(4, "123456", 2023, "2023-01-01", 150, 999, "10");  // opened the year before
    buchung(5, "654321", 2024, "2024-01-01", 150, 999, "10");  // opened in another club
    // an opening that was deleted since the status was written
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET STATUS = 'eröffnet' WHERE KONTONUMMER = 104")));

    // 101 and 102 count as opened through their 2024 bookings against 999, the reversed one
    // included. 104 is reset although its status was set. 150's openings lie in 2023 and in
    // another club, so they do not count.
    const Ergebnis r = Finanzkonten_Laden(*dc, k);
    ASSERT_TRUE(r) << r.meldung().toStdString();
    EXPECT_EQ(liste(), QStringLiteral("101:eröffnet,102:eröffnet,104:nicht eröffnet,150:nicht eröffnet"));
    // 200 is a ledger account: it is left out of the list, and its status stays null, which
    // status() shows as "-".
    for (const auto& [konto, erwartet] : {std::pair{101, "eröffnet"}, std::pair{102, "eröffnet"}, std::pair{104, "nicht eröffnet"},
                                         std::pair{150, "nicht eröffnet"}, std::pair{200, "-"}})
        EXPECT_EQ(status(konto), QString::fromUtf8(erwartet)) << konto;
    // The recomputed status is applied without pending updates. The helper query for bookings is
    // closed again, and no change-log row is written.
    EXPECT_FALSE(dc->Query_KONTENPLAN_LIVE.updatesPending());
    EXPECT_FALSE(dc->Query_BUCHUNGEN_FINKTO.active());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), 0);
}

TEST_F(Finanzkonten, TheListStandsOnTheCurrentAccount)
{
    const struct {
        int aktuell;
        int erwartet;
    } faelle[] = {{0, 101}, {99, 101}, {104, 104}, {150, 150}, {103, 150}};
    for (const auto& f : faelle) {
        k.IntegerAktFinKto = f.aktuell;
        ASSERT_TRUE(Finanzkonten_Laden(*dc, k));
        EXPECT_EQ(dc->Query_KONTENPLAN_LIVEKONTONUMMER->asInteger(), f.erwartet) << f.aktuell;
    }
}

TEST_F(Finanzkonten, AYearWithoutFinancialAccountsGivesAnEmptyList)
{
    // 2025 has no chart rows in the fixture; the query must still be active, only empty.
    k.IntegerAktJahr = 2025;
    ASSERT_TRUE(Finanzkonten_Laden(*dc, k));
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.active());
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.isEmpty());
}

} // namespace
