/*
 * Tests opening an account and correcting a locked opening booking against a test database. SetUp
 * puts a club, year and user into the shared state k, creates three accounts and checks that the
 * fiscal year starts on 1 April 2024. Helper zeile reads chosen columns of one booking as one
 * '|'-joined string, so a whole row is checked in one expectation. buchungenOeffnen reopens the
 * shared bookings query for the club and year. gesperrteEroeffnung plants a locked opening booking
 * and leaves the query on it. Each test calls Kontoeroeffnung or Eroeffnung_Stornieren and then
 * checks the stored rows, the key counter, the account status and where the shared queries stand.
 */
#include "DataConBasis.h"

#include "core/Eroeffnung.h"
#include "core/Wirtschaftsjahr.h"

// gtest uses this overload when it prints a QString in a failure message, so a mismatch shows the
// text in quotes instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Eroeffnung : public DataConTest {
protected:
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        k.StringAktVereinsNummer = QStringLiteral("123456");
        // Club number, year and user name live in k, and the functions under test read them from
        // there; the opening booking's VEREINSNUMMER, JAHR and ANGELEGT_VON come back as these
        // values.
        k.IntegerAktJahr = 2024;
        k.StringBenutzerName = QStringLiteral("Erika Muster");
        // All three accounts carry April, and the fiscal-year start computed from them is 1 April
        // 2024, the date every opening booking below carries.
        konto(1, 2024, 101, "Girokonto", "April");
        konto(2, 2024, 104, "Barkasse", "April");
        konto(3, 2024, 200, "Beiträge", "April");
        // A fatal failure in SetUp stops gtest from running the test body, so no test runs without
        // a fiscal year.
        ASSERT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
        ASSERT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 4, 1));
    }

    // Columns of one booking, trimmed and joined by '|' (NULL as "-").
    QString zeile(int key, const QString& spalten)
    {
        QStringList teile;
        for (QString s : spalten.split(QLatin1Char(','))) {
            s = s.trimmed();
            // FLOAT shares are cast to INTEGER first, so a share of 60 reads "60" and not in a
            // floating-point spelling.
            if (s.endsWith(QLatin1String("_ANTEIL"))) // FLOAT
                s = QStringLiteral("CAST(%1 AS INTEGER)").arg(s);
            // Each column is cast to text and trimmed, and NULL becomes '-'. For example, BETRAG
            // and STORNOSCHLUESSEL of a row that was never reversed read "450.0000|-".
            teile << QStringLiteral("COALESCE(TRIM(CAST(%1 AS VARCHAR(60))), '-')").arg(s);
        }
        // The pieces are joined with SQL concatenation, so a single value comes back for the whole
        // list of columns.
        return wert(QStringLiteral("SELECT %1 FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %2")
                        .arg(teile.join(QStringLiteral(" || '|' || ")))
                        .arg(key));
    }

    void buchungenOeffnen()
    {
        // A reference to the shared query: the functions under test read its rows and its current
        // position, so reopening it here changes what they see.
        db::Query& q = dc->Query_BUCHUNGEN;
        q.close();
        // Ordered by key, so last() lands on the highest key and the row count covers only this
        // club and year.
        q.setSQL(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :V AND JAHR = :J ORDER BY SCHLUESSEL"));
        q.setParam(QStringLiteral("V"), k.StringAktVereinsNummer);
        q.setParam(QStringLiteral("J"), qint64(k.IntegerAktJahr));
        ASSERT_TRUE(q.open()) << q.lastError().toStdString();
    }

    // A locked opening booking of 500,00 on 101, key 10, as an earlier session left it.
    void gesperrteEroeffnung()
    {
        // The FESTGESCHRIEBEN stamps make the row locked. Counter account 999, its text and the
        // document number match what Kontoeroeffnung writes for account 101 in the first test.
        ASSERT_TRUE(sql(QStringLiteral(
            "INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, BEMERKUNG, FINANZKONTONUMMER, "
            "FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, BETRAG, ANGELEGT_VON, ANGELEGT_DATUM, "
            "ANGELEGT_ZEIT, FESTGESCHRIEBEN_VON, FESTGESCHRIEBEN_DATUM, FESTGESCHRIEBEN_ZEIT) VALUES (10, '123456', 2024, "
            "101001, '2024-04-01', 'Kontoeröffnung Konto: 101', 101, 'Girokonto', 999, 'Kontoeröffnung', 500, 'Alt', "
            "'2024-04-05', '10:00:00', 'Alt', '2024-06-01', '11:00:00')")));
        // The next free key is 11, so a correction writes the old state at 11 and its negation at
        // 12.
        k.IntegerSchluesselBuchungen = 11;
        buchungenOeffnen();
        // The query must stand on the opening booking, because Eroeffnung_Stornieren works on the
        // current row; the last test shows it refuses when the current row is not an opening
        // booking.
        ASSERT_TRUE(dc->Query_BUCHUNGEN.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(10))}));
        // The corrected amount is 45000 cents = 450,00, which row 10 must carry afterwards.
        k.FloatEroeffnungsbetrag = Money::fromCents(45000);
    }

    // Today in the yyyy-MM-dd form that zeile returns for DATE columns, because creation, lock and
    // change stamps take the current date.
    const QString heute = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
};

TEST_F(Eroeffnung, OpeningAnAccountWritesItsOpeningBookingAndStatus)
{
    // Two ordinary bookings with keys 5 and 6 fill the grid, so the new opening booking takes key
    // 7 after them.
    buchung(5, "123456", 2024, "2024-05-02", 104, 200, "20");
    buchung(6, "123456", 2024, "2024-05-03", 104, 200, "30");
    k.IntegerSchluesselBuchungen = 7;
    buchungenOeffnen();
    dc->Query_BUCHUNGEN.last(); // the booking grid stands on 6
    kontenplanOeffnen();
    // The chart is moved off its first row so the test can see that it is read again afterwards.
    dc->Query_KONTENPLAN_LIVE.last();

    k.IntegerUebergabeKto = 101;
    k.StringUebergabeKtoBezeichnung = QStringLiteral("Girokonto");
    // A trailing minus makes the input negative: "150,75-" is stored as -150.7500, in both BETRAG
    // and TOT_LINE.
    k.FloatEroeffnungsbetrag = *Money::parseEingabe(QStringLiteral("150,75-"));
    const Ergebnis r = Kontoeroeffnung(*dc, k);
    ASSERT_TRUE(r) << r.meldung().toStdString();

    // The document number 101001 and the remark both carry the account number 101, and the date is
    // the fiscal-year start from SetUp.
    EXPECT_EQ(zeile(7, QStringLiteral("VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, BETRAG, TOT_LINE, BEMERKUNG")),
              QStringLiteral("123456|2024|101001|2024-04-01|-150.7500|-150.7500|Kontoeröffnung Konto: 101"));
    EXPECT_EQ(zeile(7, QStringLiteral("FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG")),
              QStringLiteral("101|Girokonto|999|Kontoeröffnung"));
    EXPECT_EQ(zeile(7, QStringLiteral("I_ANTEIL, W_ANTEIL, Z_ANTEIL, V_ANTEIL, I_BETRAG, W_BETRAG, Z_BETRAG, V_BETRAG")),
              QStringLiteral("0|0|0|0|0.0000|0.0000|0.0000|0.0000"));
    // A new opening booking is neither reversed, changed nor locked.
    EXPECT_EQ(zeile(7, QStringLiteral("FINGEGENKTO, STORNOSCHLUESSEL, GEAENDERT_VON, FESTGESCHRIEBEN_VON, FESTGESCHRIEBEN_DATUM")),
              QStringLiteral("-|-|-|-|-"));
    EXPECT_EQ(zeile(7, QStringLiteral("ANGELEGT_VON, ANGELEGT_DATUM")), QStringLiteral("Erika Muster|") + heute);
    // Exactly one key is used, so the counter moves from 7 to 8.
    EXPECT_EQ(k.IntegerSchluesselBuchungen, 8);
    EXPECT_EQ(wert(QStringLiteral("SELECT STATUS FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 101")), QStringLiteral("eröffnet"));
    // Only the opened account gets the status; account 104 keeps NULL.
    EXPECT_EQ(wert(QStringLiteral("SELECT COALESCE(STATUS, '-') FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 104")),
              QStringLiteral("-"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), 0);

    // both shared queries read again: the chart on its first row, the bookings where they were
    EXPECT_EQ(dc->Query_KONTENPLAN_LIVE.recNo(), 1);
    EXPECT_EQ(dc->Query_KONTENPLAN_LIVESTATUS->asString(), QStringLiteral("eröffnet"));
    EXPECT_EQ(dc->Query_BUCHUNGEN.recordCount(), 3);
    EXPECT_EQ(dc->Query_BUCHUNGENSCHLUESSEL->asInteger(), 6);
}

TEST_F(Eroeffnung, AFailedOpeningWritesNeitherBookingNorStatus)
{
    buchung(5, "123456", 2024, "2024-05-02", 104, 200, "20");
    // Key 5 is already in use, so the insert of the opening booking fails.
    k.IntegerSchluesselBuchungen = 5; // taken already: the insert fails
    k.IntegerUebergabeKto = 101;
    k.FloatEroeffnungsbetrag = Money::fromCents(100);
    EXPECT_FALSE(Kontoeroeffnung(*dc, k));
    // Booking and status are written together or not at all: the failed insert leaves one row and
    // no status on 101.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT COALESCE(STATUS, '-') FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 101")),
              QStringLiteral("-"));
}

TEST_F(Eroeffnung, CorrectingALockedOpeningKeepsTheOldStateAsReversedPair)
{
    gesperrteEroeffnung();
    const Ergebnis r = Eroeffnung_Stornieren(*dc, k);
    ASSERT_TRUE(r) << r.meldung().toStdString();

    const QString spalten = QStringLiteral("BETRAG, STORNOSCHLUESSEL, BELEGNUMMER, DATUM, BEMERKUNG, FINANZKONTONUMMER, "
                                           "GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, JAHR, VEREINSNUMMER");
    const QString stempel = QStringLiteral("ANGELEGT_VON, ANGELEGT_DATUM, FESTGESCHRIEBEN_VON, FESTGESCHRIEBEN_DATUM, "
                                           "GEAENDERT_VON, GEAENDERT_DATUM");
    // The tail that R, A and B share: document number, date, remark, accounts, year and club.
    const QString gleich = QStringLiteral("|101001|2024-04-01|Kontoeröffnung Konto: 101|101|999|Kontoeröffnung|2024|123456");
    // R keeps its key and texts and gets the new amount, created and locked now
    EXPECT_EQ(zeile(10, spalten), QStringLiteral("450.0000|-") + gleich);
    EXPECT_EQ(zeile(10, stempel), QStringLiteral("Erika Muster|%1|Erika Muster|%1|-|-").arg(heute));
    // A: the old state, reversed by its own key, with R's earlier stamps, changed now
    EXPECT_EQ(zeile(11, spalten), QStringLiteral("500.0000|11") + gleich);
    // A copies the old row's creation and lock stamps and gets a change stamp of today, while R
    // gets fresh creation and lock stamps.
    EXPECT_EQ(zeile(11, stempel), QStringLiteral("Alt|2024-04-05|Alt|2024-06-01|Erika Muster|") + heute);
    // B: the negation, pointing to A, created and locked now
    EXPECT_EQ(zeile(12, spalten), QStringLiteral("-500.0000|11") + gleich);
    EXPECT_EQ(zeile(12, stempel), QStringLiteral("Erika Muster|%1|Erika Muster|%1|-|-").arg(heute));
    // A carries the planted row's split unchanged: a share and split amount of zero, and no total
    // line.
    EXPECT_EQ(zeile(11, QStringLiteral("I_ANTEIL, I_BETRAG, TOT_LINE")), QStringLiteral("0|0.0000|-"));

    // Two new keys are taken, so the counter moves from 11 to 13.
    EXPECT_EQ(k.IntegerSchluesselBuchungen, 13);
    // the lists that hide reversed rows show R alone
    EXPECT_EQ(wert(QStringLiteral("SELECT CAST(LIST(SCHLUESSEL || ':' || BETRAG) AS VARCHAR(100)) FROM QORXQ_BUCHUNGEN "
                                  "WHERE STORNOSCHLUESSEL IS NULL")),
              QStringLiteral("10:450.0000"));
    // Nothing stays cached unwritten, and the reread query holds all three rows 10, 11 and 12.
    EXPECT_FALSE(dc->Query_BUCHUNGEN.updatesPending());
    EXPECT_EQ(dc->Query_BUCHUNGEN.recordCount(), 3);
    // the insert handler is back
    ASSERT_TRUE(dc->Query_BUCHUNGEN.afterInsert);
}

TEST_F(Eroeffnung, TheReversedPairOfAnOpeningWithAStoredSplitAddsUpToZeroInEveryArea)
{
    // old data can carry a split on an opening booking
    gesperrteEroeffnung();
    // The split 60/40 with 300,01 + 199,99 = 500,00 adds up to the booking's amount.
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET I_ANTEIL = 60, W_ANTEIL = 40, I_BETRAG = 300.01, W_BETRAG = 199.99 "
                                   "WHERE SCHLUESSEL = 10")));
    // Reopened after the direct UPDATE so the cached row carries the split, then placed back on
    // key 10.
    buchungenOeffnen();
    ASSERT_TRUE(dc->Query_BUCHUNGEN.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(10))}));
    ASSERT_TRUE(Eroeffnung_Stornieren(*dc, k));
    const QString split = QStringLiteral("I_ANTEIL, W_ANTEIL, I_BETRAG, W_BETRAG, Z_BETRAG, V_BETRAG");
    EXPECT_EQ(zeile(11, split), QStringLiteral("60|40|300.0100|199.9900|0.0000|0.0000"));
    // B negates the split amounts but keeps the shares, so in each area the pair sums to zero:
    // 300,01 - 300,01 and 199,99 - 199,99.
    EXPECT_EQ(zeile(12, split), QStringLiteral("60|40|-300.0100|-199.9900|0.0000|0.0000"));
    EXPECT_EQ(wert(QStringLiteral("SELECT SUM(I_BETRAG) || '|' || SUM(W_BETRAG) FROM QORXQ_BUCHUNGEN WHERE STORNOSCHLUESSEL = 11")),
              QStringLiteral("0.0000|0.0000"));
}

TEST_F(Eroeffnung, ALockWithoutUserNameIsStampedSystem)
{
    // a name of blanks is none: a lock stamped with it would read as no lock
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        // Emptied on each pass so that the planted key 10 can be inserted again.
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN")));
        k.StringBenutzerName = name;
        gesperrteEroeffnung();
        ASSERT_TRUE(Eroeffnung_Stornieren(*dc, k));
        EXPECT_EQ(zeile(10, QStringLiteral("FESTGESCHRIEBEN_VON")), QStringLiteral("System")) << name.toStdString();
        EXPECT_EQ(zeile(12, QStringLiteral("FESTGESCHRIEBEN_VON")), QStringLiteral("System")) << name.toStdString();
        // Only the rows written now get the fallback stamp; A keeps the lock stamp of the old row.
        EXPECT_EQ(zeile(11, QStringLiteral("FESTGESCHRIEBEN_VON")), QStringLiteral("Alt")) << name.toStdString();
    }
}

TEST_F(Eroeffnung, AFailedCorrectionWritesNoneOfTheThreeRows)
{
    gesperrteEroeffnung();
    // The negation B would take key 12, which is taken now, so the third write fails after R and
    // A.
    buchung(12, "123456", 2024, "2024-05-02", 104, 200, "20"); // the key the negation would take
    buchungenOeffnen();
    ASSERT_TRUE(dc->Query_BUCHUNGEN.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(10))}));

    const Ergebnis r = Eroeffnung_Stornieren(*dc, k);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.meldung().startsWith(QStringLiteral("Die Eröffnungsbuchung konnte nicht korrigiert werden.")));
    // Only rows 10 and 12 remain, and R keeps its old amount and lock, so none of the three writes
    // stays.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 2);
    EXPECT_EQ(zeile(10, QStringLiteral("BETRAG, FESTGESCHRIEBEN_VON")), QStringLiteral("500.0000|Alt"));
    // No key is used on failure, so the counter stays at 11.
    EXPECT_EQ(k.IntegerSchluesselBuchungen, 11);
    // the cache is the stored state again, and new rows get their stamps from the handler
    EXPECT_EQ(dc->Query_BUCHUNGEN.recordCount(), 2);
    EXPECT_FALSE(dc->Query_BUCHUNGEN.updatesPending());
    ASSERT_TRUE(dc->Query_BUCHUNGEN.afterInsert);
}

TEST_F(Eroeffnung, OnlyAnOpeningBookingCanBeCorrected)
{
    // A locked booking that is not an opening booking, with the lock stamp as its last argument.
    buchung(5, "123456", 2024, "2024-05-02", 104, 200, "20", "Beitrag", "NULL", "'Alt'");
    k.IntegerSchluesselBuchungen = 6;
    buchungenOeffnen();
    EXPECT_FALSE(Eroeffnung_Stornieren(*dc, k));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 1);
    // A closed query has no current row, and the correction is refused as well.
    dc->Query_BUCHUNGEN.close();
    EXPECT_FALSE(Eroeffnung_Stornieren(*dc, k));
}

} // namespace
