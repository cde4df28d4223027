/*
 * Tests the data module's maintenance services on a fresh empty database: the repair of transfer
 * pairings, the copying of account names into bookings, the write-back of the loaded club's
 * context, and the fiscal-year bounds taken from the stored month. Each test inserts rows with raw
 * SQL through the fixture helpers, calls one service, and then reads the result back with SQL.
 * paarung returns each booking's FINGEGENKTO by key.
 */
#include "DataConBasis.h"

#include "core/Wirtschaftsjahr.h"

#include <map>

class Dienste : public DataConTest {
protected:
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.IntegerAktJahr = 2024;
    }

    std::map<int, int> paarung()
    {
        std::map<int, int> out;
        db::Query& q = dc->Query_Help;
        q.close();
        EXPECT_TRUE(q.open(QStringLiteral("SELECT SCHLUESSEL, FINGEGENKTO FROM QORXQ_BUCHUNGEN")));
        for (q.first(); !q.eof(); q.next())
            out[q.fieldAt(0).asInteger()] = q.fieldAt(1).isNull() ? -1 : q.fieldAt(1).asInteger();
        q.close();
        return out;
    }

};

// After the repair, both rows of a pair hold the lower of their two keys, and a transfer without a
// mirror holds its own key. Rows the test marks as no transfer hold 0, whatever they held before.
TEST_F(Dienste, TransferRepairRebuildsThePairingOverAllClubs)
{
    // a simple pair; two identical transfers on one day; a missing mirror; one cent apart;
    // rows that are no transfer, whatever they held; a pair of another club and year
    buchung(1, "123456", 2024, "2024-03-01", 100, 101, "-50");
    buchung(2, "123456", 2024, "2024-03-01", 101, 100, "50");
    buchung(3, "123456", 2024, "2024-03-02", 100, 101, "-20", "Bar", "77");
    buchung(4, "123456", 2024, "2024-03-02", 100, 101, "-20", "Bar");
    buchung(5, "123456", 2024, "2024-03-02", 101, 100, "20", "Bar");
    buchung(6, "123456", 2024, "2024-03-02", 101, 100, "20", "Bar");
    buchung(7, "123456", 2024, "2024-03-03", 100, 102, "-10", "Ohne Gegenbuchung");
    buchung(8, "123456", 2024, "2024-03-04", 100, 101, "-10.00", "Cent");
    buchung(9, "123456", 2024, "2024-03-04", 101, 100, "10.01", "Cent");
    buchung(10, "123456", 2024, "2024-03-05", 100, 200, "15", "Beitrag", "10");
    buchung(11, "123456", 2024, "2024-03-05", 100, 999, "100", "Kontoeröffnung", "11");
    buchung(12, "654321", 2023, "2023-03-01", 101, 100, "-5", "Anderer Verein", "0");
    buchung(13, "654321", 2023, "2023-03-01", 100, 101, "5", "Anderer Verein", "0");
    ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, FINGEGENKTO) VALUES (14, 5)")));
    // a live row and a reversed one are no pair: the live ones pair, and the reversed ones
    buchung(15, "123456", 2024, "2024-03-06", 100, 101, "-30", "Storno");
    buchung(16, "123456", 2024, "2024-03-06", 101, 100, "30", "Storno");
    buchung(17, "123456", 2024, "2024-03-06", 100, 101, "-30", "Storno");
    buchung(18, "123456", 2024, "2024-03-06", 101, 100, "30", "Storno");
    // Rows 16 and 17 get a reversal key, so they count as reversed. That leaves 15 and 18 as the
    // live pair and 16 and 17 as the reversed pair.
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET STORNOSCHLUESSEL = SCHLUESSEL WHERE SCHLUESSEL IN (16, 17)")));

    // The indexes are switched on before the repair. The checks below show they stay on and that
    // the query is left closed.
    dc->Query_BUCHUNGEN.setIndexesActive(true);
    EXPECT_TRUE(dc->Finanzkontenumbuchungenkorregieren());
    // For example, 3 and 4 are identical, as are 5 and 6. They pair in key order, 3 with 5 and 4
    // with 6, and the old 77 is replaced. Rows 8 and 9 are a cent apart, so each keeps its own
    // key. Rows 12 and 13 belong to another club and year and still pair, since the repair covers
    // all clubs.
    const std::map<int, int> erwartet = {
        {1, 1}, {2, 1}, {3, 3}, {4, 4}, {5, 3}, {6, 4}, {7, 7}, {8, 8}, {9, 9}, {10, 0}, {11, 0}, {12, 12}, {13, 12}, {14, 0},
        {15, 15}, {16, 16}, {17, 16}, {18, 15}};
    EXPECT_EQ(paarung(), erwartet);
    EXPECT_TRUE(dc->Query_BUCHUNGEN.indexesActive());
    EXPECT_FALSE(dc->Query_BUCHUNGEN.active());
    // a second run changes nothing
    EXPECT_TRUE(dc->Finanzkontenumbuchungenkorregieren());
    EXPECT_EQ(paarung(), erwartet);
}

// KontenbezeichnungenNachtragen copies the current chart names of club 123456 for 2024 into the
// financial and counter account name fields of that year's bookings. The 2023 booking keeps "alt".
TEST_F(Dienste, AccountNamesAreCopiedIntoTheYearsBookings)
{
    konto(1, 2024, 100, "Kasse");
    konto(2, 2024, 200, "Beiträge");
    konto(3, 2023, 100, "Kasse 2023");
    konto(4, 2024, 999, "Eröffnungsbilanz");
    buchung(1, "123456", 2024, "2024-03-01", 100, 200, "12");
    buchung(2, "123456", 2024, "2024-03-01", 100, 999, "12");
    buchung(3, "123456", 2024, "2024-03-01", 100, 300, "12"); // no chart row for 300
    buchung(4, "123456", 2023, "2023-03-01", 100, 200, "12");
    // Every name is set to "alt" first, so each copied name shows up.
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FINANZKONTO_BEZEICHNUNG = 'alt', GEGENKONTOBEZEICHNUNG = 'alt'")));
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET KONTENBEZEICHNUNG = 'Handkasse' WHERE SCHLUESSEL = 1")));
    EXPECT_TRUE(dc->KontenbezeichnungenNachtragen());
    auto namen = [this](int key) {
        return wert(QStringLiteral("SELECT FINANZKONTO_BEZEICHNUNG || '|' || GEGENKONTOBEZEICHNUNG FROM QORXQ_BUCHUNGEN "
                                   "WHERE SCHLUESSEL = %1").arg(key));
    };
    EXPECT_EQ(namen(1), QStringLiteral("Handkasse|Beiträge"));
    EXPECT_EQ(namen(2), QStringLiteral("Handkasse|Eröffnungsbilanz"));
    // The counter account 300 has no chart row. The result is not NULL, so its name field holds an
    // empty text.
    EXPECT_EQ(namen(3), QStringLiteral("Handkasse|"));
    EXPECT_EQ(namen(4), QStringLiteral("alt|alt"));

    // The transaction that wrote each row's version: a row that is not written keeps it.
    auto versionen = [this] {
        QStringList v;
        db::Query& q = dc->Query_Help;
        q.close();
        // RDB$RECORD_VERSION changes only when a row is written. A second run with no new names
        // must write no row.
        EXPECT_TRUE(q.open(QStringLiteral("SELECT RDB$RECORD_VERSION FROM QORXQ_BUCHUNGEN ORDER BY SCHLUESSEL")));
        for (q.first(); !q.eof(); q.next())
            v << q.fieldAt(0).asString();
        q.close();
        return v.join(QLatin1Char(','));
    };
    const QString vorher = versionen();
    EXPECT_TRUE(dc->KontenbezeichnungenNachtragen());
    EXPECT_EQ(versionen(), vorher);
    // a renamed counter account: only its booking is written
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET KONTENBEZEICHNUNG = 'Spenden' WHERE SCHLUESSEL = 2")));
    EXPECT_TRUE(dc->KontenbezeichnungenNachtragen());
    EXPECT_EQ(namen(1), QStringLiteral("Handkasse|Spenden"));
    const QStringList alt = vorher.split(QLatin1Char(',')), neu = versionen().split(QLatin1Char(','));
    ASSERT_EQ(neu.size(), 4);
    EXPECT_NE(neu[0], alt[0]);
    EXPECT_EQ(neu.mid(1), alt.mid(1));
}

// StammdatenZurueckschreiben writes year, financial account and sort order into the row of the
// current club and marks that row loaded. The other clubs lose their mark but keep their other
// fields.
TEST_F(Dienste, ClubRowsKeepTheContextOfTheLoadedClubOnly)
{
    for (const char* nr : {"111111", "222222", "333333"})
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, GELADEN, AKT_JAHR, "
                                       "AKT_FINKO, AKT_SORT) VALUES ('%1', '', '0', 'X', 2020, 100, 'SCHLUESSEL')")
                            .arg(QLatin1String(nr))));
    k.StringAktVereinsNummer = QStringLiteral("222222");
    k.IntegerAktJahr = 2024;
    k.IntegerAktFinKto = 104;
    k.StringAktSort = QStringLiteral("BELEGNUMMER, DATUM, SCHLUESSEL");
    EXPECT_TRUE(dc->StammdatenZurueckschreiben());
    auto zeile = [this](const char* nr) {
        // COALESCE turns a cleared GELADEN mark into an empty text in the joined string.
        return wert(QStringLiteral("SELECT COALESCE(GELADEN, '') || '|' || AKT_JAHR || '|' || AKT_FINKO || '|' || AKT_SORT FROM "
                                   "QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = '%1'").arg(QLatin1String(nr)));
    };
    EXPECT_EQ(zeile("111111"), QStringLiteral("|2020|100|SCHLUESSEL"));
    EXPECT_EQ(zeile("222222"), QStringLiteral("X|2024|104|BELEGNUMMER, DATUM, SCHLUESSEL"));
    EXPECT_EQ(zeile("333333"), QStringLiteral("|2020|100|SCHLUESSEL"));
    EXPECT_FALSE(dc->Query_VEREIN_STAMM.updatesPending());
}

// JahresAnfang_JahresEnde_Setzen reads the month from the chart's GEAENDERT_VON. With no chart
// rows it uses January and the calendar year.
TEST_F(Dienste, FiscalYearBoundsFollowTheStoredMonth)
{
    // no chart rows: January, nothing written
    EXPECT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
    EXPECT_EQ(k.StringWirtschaftsJahrMonat, QStringLiteral("Januar"));
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 1, 1));
    EXPECT_EQ(k.WirtschaftsJahresende, QDate(2024, 12, 31));

    // converted data with an empty month: the first computation writes January into every row
    konto(1, 2024, 100, "Kasse");
    konto(2, 2024, 200, "Beiträge");
    // Chart rows with an empty month get Januar written into them.
    EXPECT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE GEAENDERT_VON = 'Januar'")), 2);

    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET GEAENDERT_VON = 'April'")));
    EXPECT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
    // With April, the fiscal year runs from 1.4.2024 to 31.3.2025. DatumErmittlen therefore places
    // day 15 of month 3 in 2025, before the year's end.
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 4, 1));
    EXPECT_EQ(k.WirtschaftsJahresende, QDate(2025, 3, 31));
    EXPECT_EQ(wirtschaftsjahr::DatumErmittlen(k, QStringLiteral("15"), QStringLiteral("3")), QDate(2025, 3, 15));

    // a name that is no month leaves the bounds
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET GEAENDERT_VON = 'Lenzing'")));
    // An unknown month name is copied into the context, but the bounds keep their April values.
    EXPECT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 4, 1));
    EXPECT_EQ(k.StringWirtschaftsJahrMonat, QStringLiteral("Lenzing"));
}

TEST_F(Dienste, TransferRepairOfOneClubLeavesTheOthersAloneAndAStopWritesNothing)
{
    buchung(1, "123456", 2024, "2024-03-01", 100, 101, "-50", "Umbuchung", "0");
    buchung(2, "123456", 2024, "2024-03-01", 101, 100, "50", "Umbuchung", "0");
    buchung(3, "123456", 2024, "2024-03-05", 100, 200, "15", "Beitrag", "3");
    // a pairing the repair would change, in another club
    buchung(4, "654321", 2023, "2023-03-01", 101, 100, "-5", "Anderer Verein", "77");
    buchung(5, "654321", 2023, "2023-03-01", 100, 101, "5", "Anderer Verein", "77");
    const std::map<int, int> vorher = paarung();

    // A callback that returns false makes the call return false and leaves every pairing as it
    // was.
    EXPECT_FALSE(dc->Finanzkontenumbuchungenkorregieren(QStringLiteral("123456"), [] { return false; }));
    EXPECT_EQ(paarung(), vorher);

    // Limited to club 123456, the repair pairs 1 with 2 and sets 3 to 0. The other club keeps its
    // 77.
    EXPECT_TRUE(dc->Finanzkontenumbuchungenkorregieren(QStringLiteral("123456")));
    EXPECT_EQ(paarung(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 0}, {4, 77}, {5, 77}}));
}
