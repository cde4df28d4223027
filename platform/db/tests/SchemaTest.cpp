// The table layout of the shipped empty database and of the old-form fixture.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Lists the column names of a table in the order Connection::columns returns them; the tests
// compare whole lists, so order counts.
QStringList columnNames(db::Connection& c, const QString& table)
{
    QStringList out;
    for (const auto& col : c.columns(table))
        out << col.name;
    return out;
}

// The twenty amount columns that close the booking table, in table order; they are also the
// columns checked for their numeric type further down.
QStringList moneyColumns()
{
    return QStringList{"BETRAG", "BETRAG_EINNAHMEN", "BETRAG_AUSGABEN", "I_BETRAG", "I_BETRAG_EINNAHMEN", "I_BETRAG_AUSGABEN",
                       "V_BETRAG", "V_BETRAG_EINNAHMEN", "V_BETRAG_AUSGABEN", "W_BETRAG", "W_BETRAG_EINNAHMEN", "W_BETRAG_AUSGABEN",
                       "Z_BETRAG", "Z_BETRAG_EINNAHMEN", "Z_BETRAG_AUSGABEN", "TOT_LINE", "TOT_TOTAL", "BETRAG_UMBUCHUNG",
                       "BETRAG_EROEFFNUNG", "BETRAG_ZUWACHS"};
}

// The 25 booking columns common to both forms. The new form adds VERSION after them and the twenty
// amount columns after that, giving 46; the old form has only the head and the amounts, giving 45.
const QStringList kBookingHead{"SCHLUESSEL", "JAHR", "VEREINSNUMMER", "BELEGNUMMER", "DATUM", "BEMERKUNG", "FINANZKONTONUMMER",
                               "FINANZKONTO_BEZEICHNUNG", "GEGENKONTONUMMER", "GEGENKONTOBEZEICHNUNG", "I_ANTEIL", "W_ANTEIL",
                               "Z_ANTEIL", "V_ANTEIL", "FINGEGENKTO", "ANGELEGT_VON", "ANGELEGT_DATUM", "ANGELEGT_ZEIT",
                               "GEAENDERT_VON", "GEAENDERT_DATUM", "GEAENDERT_ZEIT", "FESTGESCHRIEBEN_VON",
                               "FESTGESCHRIEBEN_DATUM", "FESTGESCHRIEBEN_ZEIT", "STORNOSCHLUESSEL"};

} // namespace

TEST(Schema, TheEmptyDatabaseHoldsTheFiveTablesInTheirColumnOrder)
{
    testdb::TestDatabase t;
    // Stops the test when the database could not be made, printing the reason instead of failing
    // on every check below.
    ASSERT_TRUE(t.isValid()) << t.error().toStdString();
    db::Connection& c = t.connection();
    // Compared as a list, so the expected alphabetical order is part of what is checked.
    EXPECT_EQ(c.tables(), (QStringList{"QORXQ_AUDITLOG", "QORXQ_BUCHUNGEN", "QORXQ_KONTENPLAN_LIVE", "QORXQ_KONTENPLAN_VORLAGE",
                                       "QORXQ_VEREIN_STAMM"}));
    EXPECT_EQ(columnNames(c, "QORXQ_BUCHUNGEN"), kBookingHead + QStringList{"VERSION"} + moneyColumns());
    // Names are compared character for character exactly as the database reports them.
    EXPECT_EQ(columnNames(c, "QORXQ_KONTENPLAN_VORLAGE"),
              (QStringList{"SCHLUESSEL", "VEREINSART", "ANZAHL_VEREINSBERICHE", "KONTONUMMER", "KONTENBEZEICHNUNG",
                           "VEREINSBEREICH_LANG", "VEREINSBEREICH_KURZ"}));
    EXPECT_EQ(columnNames(c, "QORXQ_KONTENPLAN_LIVE"),
              (QStringList{"SCHLUESSEL", "VEREINSNUMMER", "JAHR", "KONTONUMMER", "KONTENBEZEICHNUNG", "VEREINSBEREICH_LANG",
                           "VEREINSBEREICH_KURZ", "ANZAHL_BEREICHE", "STATUS", "ANGELEGT_VON", "ANGELEGT_DATUM", "ANGELEGT_ZEIT",
                           "GEAENDERT_VON", "GEAENDERT_DATUM", "GEAENDERT_ZEIT"}));
    const QStringList audit = columnNames(c, "QORXQ_AUDITLOG");
    // The audit table is checked only by its count and by samples. mid(12, 4) takes indexes 12 to
    // 15, and index 3 must carry its exact spelling, which differs from the VEREINSNUMMER of the
    // other tables.
    ASSERT_EQ(audit.size(), 19);
    EXPECT_EQ(audit.mid(12, 4), (QStringList{"FELDINHALT4", "FELDNAME5", "FELDNAME6", "FELDINHALT5"}));
    EXPECT_EQ(audit[3], "VEREINNUMMER");
    const QStringList club = columnNames(c, "QORXQ_VEREIN_STAMM");
    ASSERT_EQ(club.size(), 40);
    EXPECT_EQ(club.front(), "VEREINSNUMMER");
    // mid(27, 5) covers indexes 27 to 31 of the 40 club columns.
    EXPECT_EQ(club.mid(27, 5), (QStringList{"DEFFLOAT1", "DEFFLOAT2", "DEFFLOAT3", "DEFFLOAT4", "DEFFLOAT5"}));
    EXPECT_EQ(club.back(), "VEREINSNAME");

    // types as the start-up asks for them
    const auto name = c.columnInfo("QORXQ_VEREIN_STAMM", "VEREINSNAME");
    // columnInfo yields an empty result for an unknown column. The ASSERT keeps the dereferences
    // below from running when the column is missing.
    ASSERT_TRUE(name);
    EXPECT_EQ(name->sqlType, "VARCHAR");
    EXPECT_EQ(name->length, 70);
    // Twenty-one columns: each of the twenty amounts plus VERSION must be DECIMAL(14,4) held as
    // 64-bit integer storage. Streaming the name shows which column failed.
    for (const QString& m : moneyColumns() + QStringList{"VERSION"}) {
        const auto info = c.columnInfo("QORXQ_BUCHUNGEN", m);
        ASSERT_TRUE(info) << m.toStdString();
        EXPECT_TRUE(info->int64Storage && info->scale == 4 && info->sqlType == "DECIMAL" && info->precision == 14) << m.toStdString();
    }
    const auto text = c.columnInfo("QORXQ_BUCHUNGEN", "BEMERKUNG");
    EXPECT_EQ(text->sqlType, "CHAR");
    EXPECT_EQ(text->length, 30);
    EXPECT_EQ(c.columnInfo("QORXQ_BUCHUNGEN", "I_ANTEIL")->sqlType, "FLOAT");
    EXPECT_EQ(c.columnInfo("QORXQ_VEREIN_STAMM", "DEFFLOAT3")->sqlType, "FLOAT");
    EXPECT_FALSE(c.columnInfo("QORXQ_KONTENPLAN_LIVE", "JAHR")->nullable);
    EXPECT_TRUE(c.columnInfo("QORXQ_KONTENPLAN_LIVE", "STATUS")->nullable);
    // An unknown column gives an empty result rather than an error.
    EXPECT_FALSE(c.columnInfo("QORXQ_BUCHUNGEN", "GIBTSNICHT"));

    // nothing in it, and the text columns hold Windows-1252
    db::Query q(c);
    // One query answers both questions: adding the two counts gives 0 only when both tables are
    // empty. RDB$DATABASE is Firebird's one-row system table, and TRIM strips the padding of its
    // fixed-width character set name.
    ASSERT_TRUE(q.open("SELECT (SELECT COUNT(*) FROM QORXQ_BUCHUNGEN) + (SELECT COUNT(*) FROM QORXQ_VEREIN_STAMM), "
                       "TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"));
    EXPECT_EQ(q.fieldAt(0).asLargeInt(), 0);
    EXPECT_EQ(q.fieldAt(1).asString(), "WIN1252");
}

TEST(Schema, TheOldFormFixtureHasDoubleAmountsNoWorkColumnAndTheNarrowClubName)
{
    // Form::Old builds the fixture with the older layout and its rows, instead of the empty
    // shipped database.
    testdb::TestDatabase t(testdb::TestDatabase::Form::Old);
    ASSERT_TRUE(t.isValid()) << t.error().toStdString();
    db::Connection& c = t.connection();
    EXPECT_EQ(columnNames(c, "QORXQ_BUCHUNGEN"), kBookingHead + moneyColumns());
    // 30 characters here against the 70 of the empty database.
    EXPECT_EQ(c.columnInfo("QORXQ_VEREIN_STAMM", "VEREINSNAME")->length, 30);
    const auto betrag = c.columnInfo("QORXQ_BUCHUNGEN", "BETRAG");
    EXPECT_EQ(betrag->sqlType, "DOUBLE PRECISION");
    EXPECT_FALSE(betrag->int64Storage);

    // the bookings cannot be opened as money; read as doubles they show the inexact amounts
    db::Query money(c);
    // Declaring BETRAG as Money makes open fail on the DOUBLE PRECISION column, and the test
    // expects the error text to name that column.
    money.defineFields({{"SCHLUESSEL", db::FieldType::Integer}, {"BETRAG", db::FieldType::Money}});
    EXPECT_FALSE(money.open("SELECT * FROM QORXQ_BUCHUNGEN"));
    EXPECT_TRUE(money.lastError().contains("BETRAG"));
    db::Query raw(c);
    // A single row of four figures: distinct clubs, all rows, rows with FINGEGENKTO above zero,
    // and BETRAG of key 7. MAX over that one non-null value returns it unchanged.
    ASSERT_TRUE(raw.open("SELECT COUNT(DISTINCT VEREINSNUMMER), COUNT(*), SUM(IIF(FINGEGENKTO > 0, 1, 0)), "
                         "MAX(IIF(SCHLUESSEL = 7, BETRAG, NULL)) FROM QORXQ_BUCHUNGEN"));
    EXPECT_EQ(raw.fieldAt(0).asInteger(), 2);
    EXPECT_EQ(raw.fieldAt(1).asInteger(), 11);
    EXPECT_EQ(raw.fieldAt(2).asInteger(), 4);
    // Multiplying by 100 and comparing exactly shows that the stored double does not come out at
    // -7.0.
    EXPECT_NE(raw.fieldAt(3).asFloat() * 100, -7.0); // -0,07 as a double is not exact
}
