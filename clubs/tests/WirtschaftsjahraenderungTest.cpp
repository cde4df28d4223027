/*
 * Tests wirtschaftsjahr::WirtschaftsjahrAendern directly on club 123456 in 2024, using the
 * DataConTest helpers to write accounts and bookings and read them back. Each test calls
 * JahresAnfang_JahresEnde_Setzen first, so the context holds the current year bounds before the
 * change. A change must move bookings into the new fiscal year and stamp the new month on the
 * chart rows. A refusal or a database failure must leave dates, chart and context unchanged.
 */
#include "core/tests/DataConBasis.h"

#include "clubs/Wirtschaftsjahraenderung.h"
#include "core/Wirtschaftsjahr.h"

// The change of the start month for a club with a chart and bookings in 2024.
class Wirtschaftsjahraenderung : public DataConTest {
protected:
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.IntegerAktJahr = 2024;
    }
};

// With April, the fiscal year 2024 runs from 01.04.2024 to 31.03.2025. So 15.02.2024 moves to
// 15.02.2025, 10.05.2024 stays, and the opening booking moves from 01.01.2024 to the new start,
// 01.04.2024. The booking filed under 2023 is not touched.
TEST_F(Wirtschaftsjahraenderung, ChangingTheStartMonthRedatesTheYear)
{
    konto(1, 2024, 100, "Kasse", "Januar");
    konto(2, 2024, 200, "Beiträge", "Januar");
    buchung(1, "123456", 2024, "2024-01-01", 100, 999, "100", "Kontoeröffnung");
    buchung(2, "123456", 2024, "2024-02-15", 100, 200, "10", "Beitrag");
    buchung(3, "123456", 2024, "2024-05-10", 100, 200, "10", "Beitrag");
    buchung(4, "123456", 2023, "2023-02-15", 100, 200, "10", "Vorjahr");
    EXPECT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
    const Ergebnis r = wirtschaftsjahr::WirtschaftsjahrAendern(*dc, k, QStringLiteral("April"));
    ASSERT_TRUE(r) << r.meldung().toStdString();
    EXPECT_EQ(datum(1), QStringLiteral("01.04.2024"));
    EXPECT_EQ(datum(2), QStringLiteral("15.02.2025"));
    EXPECT_EQ(datum(3), QStringLiteral("10.05.2024"));
    EXPECT_EQ(datum(4), QStringLiteral("15.02.2023"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE GEAENDERT_VON = 'April'")), 2);
    EXPECT_EQ(k.WirtschaftsJahresende, QDate(2025, 3, 31));
    // Only the chart rows get the month. The bookings' GEAENDERT_VON stays NULL.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE GEAENDERT_VON IS NOT NULL")), 0);

    // the empty entry stores nothing usable: the year goes back to the calendar year
    EXPECT_TRUE(wirtschaftsjahr::WirtschaftsjahrAendern(*dc, k, QString()));
    EXPECT_EQ(k.StringWirtschaftsJahrMonat, QStringLiteral("Januar"));
    EXPECT_EQ(datum(2), QStringLiteral("15.02.2024"));
    EXPECT_EQ(datum(1), QStringLiteral("01.01.2024"));
}

TEST_F(Wirtschaftsjahraenderung, ChangingTheStartMonthIsRefusedBeforeAnythingIsWritten)
{
    // fest fills the booking's lock column, either 'Kassenwart' or NULL. teil is the text the
    // refusal must contain.
    struct Case { const char* name; const char* datum; const char* angezeigt; const char* fest; const char* monat; const char* teil; };
    const Case cases[] = {
        {"a locked booking, even a reversed one", "2024-05-10", "10.05.2024", "'Kassenwart'", "April", "festgeschriebene"},
        {"29 February has no place in the new year", "2024-02-29", "29.02.2024", "NULL", "April", "29.02.2024"},
    };
    // Both tables are emptied every round, while the keys keep counting up so they never repeat.
    int key = 1;
    for (const auto& c : cases) {
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN")));
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_KONTENPLAN_LIVE")));
        konto(key++, 2024, 100, "Kasse", "Januar");
        buchung(key++, "123456", 2024, c.datum, 100, 200, "10", "Beitrag", "NULL", c.fest);
        // Both bookings are marked as reversed. The locked one must still be refused, and in the
        // other case the 29 February is what refuses the change.
        ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET STORNOSCHLUESSEL = 1")));
        EXPECT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
        const Ergebnis r = wirtschaftsjahr::WirtschaftsjahrAendern(*dc, k, QString::fromUtf8(c.monat));
        EXPECT_FALSE(r) << c.name;
        EXPECT_TRUE(r.meldung().contains(QString::fromUtf8(c.teil))) << c.name << r.meldung().toStdString();
        // The chart still carries "Januar", the booking date is unchanged and the context month is
        // unchanged, so the refusal happened before anything was written.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE GEAENDERT_VON = 'Januar'")), 1) << c.name;
        EXPECT_EQ(wert(QStringLiteral("SELECT DATUM FROM QORXQ_BUCHUNGEN")), QString::fromLatin1(c.angezeigt)) << c.name;
        EXPECT_EQ(k.StringWirtschaftsJahrMonat, QStringLiteral("Januar")) << c.name;
    }
}

// A re-dating the database refuses takes the month back with it: nothing of the change stays.
TEST_F(Wirtschaftsjahraenderung, AFailedRedatingWritesNothing)
{
    konto(1, 2024, 100, "Kasse", "Januar");
    konto(2, 2024, 200, "Beiträge", "Januar");
    buchung(1, "123456", 2024, "2024-01-01", 100, 999, "100", "Kontoeröffnung");
    buchung(2, "123456", 2024, "2024-02-15", 100, 200, "10", "Beitrag");
    // The constraint rejects any date from 2025 on, so moving 15.02.2024 to 15.02.2025 fails
    // inside the database.
    ASSERT_TRUE(sql(QStringLiteral("ALTER TABLE QORXQ_BUCHUNGEN ADD CONSTRAINT NUR_2024 CHECK (DATUM < '2025-01-01')")));
    EXPECT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));

    const Ergebnis r = wirtschaftsjahr::WirtschaftsjahrAendern(*dc, k, QStringLiteral("April"));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.meldung().startsWith(QStringLiteral("Das Wirtschaftsjahr wurde nicht geändert, es wurde nichts gespeichert.")))
        << r.meldung().toStdString();
    EXPECT_TRUE(r.meldung().contains(QLatin1String("NUR_2024"))) << r.meldung().toStdString();
    // The month on the chart rows, both dates and the context's month and year start are all as
    // before.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE GEAENDERT_VON = 'Januar'")), 2);
    EXPECT_EQ(datum(1), QStringLiteral("01.01.2024"));
    EXPECT_EQ(datum(2), QStringLiteral("15.02.2024"));
    EXPECT_EQ(k.StringWirtschaftsJahrMonat, QStringLiteral("Januar"));
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 1, 1));
    EXPECT_TRUE(meldungen->shown.empty());
}
