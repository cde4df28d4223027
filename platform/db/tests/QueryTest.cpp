/*
 * Tests db::Query and db::Field against a real database: each field type and NULL through cached
 * updates, exact money values, rounding to whole numbers, text character sets and CHAR trimming,
 * and the checks of field definitions on open. Further tests cover text conversion and edit rules,
 * named parameters, indexes and filters kept in the client, listeners, append and cancel, and
 * database creation. Most tests use DbTest's table T or TypesTest's table TY. Rows are changed
 * with append or edit and post, then sent with applyUpdates(0) and read back through a second
 * query or scalar(). That way the tests see what the engine stored rather than the cache.
 */
#include "DbFixture.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

using db::FieldType;
using db::Value;

namespace {

// A table with a column of every type the layer reads.
class TypesTest : public DbTest {
protected:
    // TY is created on top of T, so the base SetUp must run first to get the database and
    // connection.
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(conn().executeScript(QStringLiteral(
            "CREATE TABLE TY (K INTEGER NOT NULL PRIMARY KEY, SI SMALLINT, BI BIGINT, V VARCHAR(20), C CHAR(10), "
            "M DECIMAL(14,4), N NUMERIC(18,4), F FLOAT, D DOUBLE PRECISION, DT DATE, TM TIME, TS TIMESTAMP)")))
            << conn().lastError().toStdString();
    }

    // Declares every TY column with its expected type, in column order. The filling loops set
    // values by position, so this order must match their value vectors. K is marked as the
    // required field. The sizes 20 and 10 match VARCHAR(20) and CHAR(10). Both DECIMAL(14,4) and
    // NUMERIC(18,4) are read as Money.
    std::unique_ptr<db::Query> typed()
    {
        auto q = std::make_unique<db::Query>(conn(), QStringLiteral("Query_TY"));
        q->defineFields({{QStringLiteral("K"), FieldType::Integer, 0, true},
                         {QStringLiteral("SI"), FieldType::Integer},
                         {QStringLiteral("BI"), FieldType::LargeInt},
                         {QStringLiteral("V"), FieldType::String, 20},
                         {QStringLiteral("C"), FieldType::FixedChar, 10},
                         {QStringLiteral("M"), FieldType::Money},
                         {QStringLiteral("N"), FieldType::Money},
                         {QStringLiteral("F"), FieldType::Single},
                         {QStringLiteral("D"), FieldType::Double},
                         {QStringLiteral("DT"), FieldType::Date},
                         {QStringLiteral("TM"), FieldType::Time},
                         {QStringLiteral("TS"), FieldType::Timestamp}});
        q->setSQL(QStringLiteral("SELECT * FROM TY ORDER BY K"));
        q->setUpdateTable(QStringLiteral("TY"), {QStringLiteral("K")});
        return q;
    }
};

} // namespace

TEST_F(TypesTest, EveryTypeAndNullComesBackAsWritten)
{
    // Values sit at the edges of each type: -32768 for SMALLINT, a value near the BIGINT limit,
    // and an 18-digit raw amount for NUMERIC(18,4). A leap day and times with milliseconds are
    // included too. The FLOAT column expects float(0.1) widened to double, because that is the
    // single-precision value it can hold.
    const std::vector<Value> full = {qint64(1), qint64(-32768), qint64(9000000000000000000LL), QStringLiteral("Grüße €"),
                                     QStringLiteral("ab"), Money::fromRaw(-1), Money::fromRaw(999999999999999999LL),
                                     double(float(0.1)), 0.1, QDate(2024, 2, 29), QTime(23, 59, 58, 123),
                                     QDateTime(QDate(1999, 12, 31), QTime(12, 0, 1, 500))};
    // The second row holds only NULLs, apart from its key 2.
    const std::vector<Value> nulls = [&] {
        std::vector<Value> n(full.size());
        n[0] = qint64(2);
        return n;
    }();
    {
        auto q = typed();
        ASSERT_TRUE(q->open()) << q->lastError().toStdString();
        for (const auto* row : {&full, &nulls}) {
            q->append();
            // Values are set by position, so full and nulls follow the order of typed()'s
            // definitions.
            for (int i = 0; i < q->fieldCount(); ++i)
                q->fieldAt(i).setValue((*row)[std::size_t(i)]);
            ASSERT_TRUE(q->post());
        }
        // Both posted rows go to the engine in one applyUpdates call.
        ASSERT_EQ(q->applyUpdates(0), 0) << q->lastError().toStdString();
    }
    // A fresh query, so the comparison below reads what the engine stored and not the cached rows.
    auto q = typed();
    ASSERT_TRUE(q->open());
    ASSERT_EQ(q->recordCount(), 2);
    for (const auto* row : {&full, &nulls}) {
        for (int i = 0; i < q->fieldCount(); ++i)
            EXPECT_EQ(q->fieldAt(i).value(), (*row)[std::size_t(i)]) << q->fieldAt(i).name().toStdString();
        q->next();
    }
    // NULL reads as zero, empty text and an invalid date
    q->last();
    EXPECT_TRUE(q->field(QStringLiteral("M")).isNull());
    EXPECT_EQ(q->field(QStringLiteral("M")).asMoney(), Money());
    EXPECT_EQ(q->field(QStringLiteral("SI")).asInteger(), 0);
    EXPECT_EQ(q->field(QStringLiteral("V")).asString(), QString());
    EXPECT_FALSE(q->field(QStringLiteral("DT")).asDate().isValid());
}

// Each case stores a raw count of ten-thousandths in M. For example, 12345678900 is 1234567.8900,
// and its literal is "1234567.89".
TEST_F(TypesTest, MoneyKeepsEveryTenThousandthThatADoubleWouldLose)
{
    // raw ten-thousandths; the literal is what the engine compares against
    const struct {
        qint64 raw;
        const char* literal;
    } cases[] = {
        {-1, "-0.0001"},
        {1, "0.0001"},
        {1000, "0.1"},
        {-100, "-0.01"},
        {700, "0.07"},
        {12345678900, "1234567.89"},
        {99999999999999, "9999999999.9999"},
        {999999999999999, "99999999999.9999"},
        {-999999999999999, "-99999999999.9999"},
        {90071992547409930, "9007199254740.9930"}, // past 2^53: a double cannot tell its neighbours apart
        {90071992547409931, "9007199254740.9931"},
    };
    {
        auto q = typed();
        ASSERT_TRUE(q->open());
        int k = 1;
        for (const auto& c : cases) {
            q->append();
            q->field(QStringLiteral("K")).setInteger(k++);
            q->field(QStringLiteral("M")).setMoney(Money::fromRaw(c.raw));
            ASSERT_TRUE(q->post());
        }
        ASSERT_EQ(q->applyUpdates(0), 0) << q->lastError().toStdString();
    }
    int k = 1;
    for (const auto& c : cases) {
        // The engine compares M with the decimal literal itself. A stored value off by even one
        // ten-thousandth matches no row, and scalar then returns an empty Value that fails the
        // comparison.
        const Value stored = scalar(QStringLiteral("SELECT M FROM TY WHERE K = %1 AND M = %2").arg(k).arg(QLatin1String(c.literal)));
        EXPECT_EQ(stored, Value(Money::fromRaw(c.raw))) << c.literal;
        ++k;
    }
    // and through a parameter
    db::Query p(conn());
    p.setSQL(QStringLiteral("SELECT K FROM TY WHERE M = :M"));
    // Row 11 differs from row 10 by a single ten-thousandth. Only row 11 matches, so the bound
    // Money parameter reaches the engine exactly.
    p.setParam(QStringLiteral("M"), Money::fromRaw(90071992547409931));
    ASSERT_TRUE(p.open());
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_EQ(p.fieldAt(0).asInteger(), 11);
}

// An amount or a floating value read as a whole number rounds as amounts round to cents: half to
// even, so that 2,50 never becomes 3 where 2,5 cents become 2.
TEST_F(TypesTest, WholeNumbersRoundHalfToEvenLikeTheCents)
{
    const struct {
        const char* wert;
        int ganz;
    } cases[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"-3.5", -4}, {"2.5001", 3}, {"0.4999", 0}, {"7", 7}};
    QStringList zeilen;
    for (const auto& c : cases)
        zeilen << QStringLiteral("INSERT INTO TY (K, M, D) VALUES (%1, %2, %2)").arg(zeilen.size() + 1).arg(QLatin1String(c.wert));
    ASSERT_TRUE(conn().executeScript(zeilen.join(QLatin1Char(';')))) << conn().lastError().toStdString();
    auto q = typed();
    ASSERT_TRUE(q->open());
    // The rows come back in key order, which is the order of cases. For example, 2.5 becomes 2,
    // 3.5 becomes 4 and 2.5001 becomes 3, for the Money and the double reads alike.
    for (const auto& c : cases) {
        EXPECT_EQ(q->field(QStringLiteral("M")).asInteger(), c.ganz) << c.wert;
        EXPECT_EQ(q->field(QStringLiteral("M")).asLargeInt(), c.ganz) << c.wert;
        EXPECT_EQ(q->field(QStringLiteral("D")).asInteger(), c.ganz) << c.wert;
        q->next();
    }
}

TEST_F(TypesTest, CharIsTrimmedAndTextSurvivesTheWin1252Columns)
{
    // The second text uses only characters that Windows-1252 holds outside ASCII. The third text
    // has leading blanks, which must survive because only trailing padding is dropped.
    const QString texts[] = {QStringLiteral("ÄÖÜäöüß"), QStringLiteral("5 € – „gut“ … ‰"), QStringLiteral("  führend"),
                             QStringLiteral("x")};
    {
        auto q = typed();
        ASSERT_TRUE(q->open());
        int k = 1;
        for (const QString& t : texts) {
            q->append();
            q->field(QStringLiteral("K")).setInteger(k++);
            q->field(QStringLiteral("V")).setString(t);
            // C has size 10, so a longer text is cut to ten characters when it is set. The
            // left(10) expectation below relies on that.
            q->field(QStringLiteral("C")).setString(t);
            ASSERT_TRUE(q->post());
        }
        ASSERT_EQ(q->applyUpdates(0), 0) << q->lastError().toStdString();
    }
    auto q = typed();
    ASSERT_TRUE(q->open());
    for (const QString& t : texts) {
        EXPECT_EQ(q->field(QStringLiteral("V")).asString(), t);
        EXPECT_EQ(q->field(QStringLiteral("C")).asString(), t.left(10)); // no padding blanks
        q->next();
    }
    // one byte per character in the table: the engine stored Windows-1252, not UTF-8
    EXPECT_EQ(scalar(QStringLiteral("SELECT OCTET_LENGTH(V) FROM TY WHERE K = 2")), Value(qint64(texts[1].size())));
    // the padded CHAR value compares equal to the trimmed text
    EXPECT_EQ(scalar(QStringLiteral("SELECT K FROM TY WHERE C = 'x'")), Value(qint64(4)));
}

TEST_F(TypesTest, TextThatWin1252CannotHoldIsRefusedByTheEngineAndNothingIsWritten)
{
    auto q = typed();
    ASSERT_TRUE(q->open());
    q->append();
    q->field(QStringLiteral("K")).setInteger(1);
    // The first row is valid on its own. The second holds characters that Windows-1252 cannot
    // store.
    ASSERT_TRUE(q->post());
    q->append();
    q->field(QStringLiteral("K")).setInteger(2);
    q->field(QStringLiteral("V")).setString(QStringLiteral("Ω ✓"));
    ASSERT_TRUE(q->post());
    // One row is refused. COUNT(*) is 0, so the valid first row was not written either. Both
    // changes stay in the cache, as changeCount shows.
    EXPECT_EQ(q->applyUpdates(0), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TY")), Value(qint64(0)));
    EXPECT_EQ(q->changeCount(), 2);
    EXPECT_TRUE(q->errorText().startsWith(QStringLiteral("Die Änderungen konnten nicht gespeichert werden"))) << q->errorText().toStdString();
}

TEST_F(TypesTest, FieldDefinitionsRefuseAStatementThatDoesNotDeliverThem)
{
    struct Case {
        const char* sql;
        const char* field;
    } cases[] = {
        {"SELECT K, SI, BI, V, C, N, F, D, DT, TM, TS FROM TY", "M"},   // a column missing
        {"SELECT K, SI, BI, V, C, D AS M, N, F, D, DT, TM, TS FROM TY", "M"}, // DOUBLE PRECISION as money
        {"SELECT K, SI, BI, V, C, M, N, D AS F, D, DT, TM, TS FROM TY", "F"}, // DOUBLE as FLOAT
        {"SELECT BI AS K, SI, BI, V, C, M, N, F, D, DT, TM, TS FROM TY", "K"}, // BIGINT as Integer
        {"SELECT K, SI, BI, V, C, M, N, F, D, TS AS DT, TM, TS FROM TY", "DT"}, // TIMESTAMP as DATE
        {"SELECT K, SI, BI, V, C, CAST(M AS DECIMAL(14,2)) AS M, N, F, D, DT, TM, TS FROM TY", "M"}, // two places
    };
    // Each case delivers one column with a missing name, a narrower type, another type or a
    // different scale. The open fails, leaves the query inactive, and names that column in
    // lastError. errorText puts the German reading sentence and "Grund: " in front of lastError.
    for (const Case& c : cases) {
        auto q = typed();
        EXPECT_FALSE(q->open(QString::fromUtf8(c.sql))) << c.sql;
        EXPECT_FALSE(q->active());
        EXPECT_TRUE(q->lastError().contains(QLatin1String(c.field))) << q->lastError().toStdString();
        EXPECT_EQ(q->errorText(), QStringLiteral("Die Daten konnten nicht gelesen werden.\r\rGrund: ") + q->lastError());
    }
    // widening reads are allowed, extra columns ignored
    auto q = typed();
    // The extra column EXTRA does not stop the open.
    EXPECT_TRUE(q->open(QStringLiteral("SELECT TY.*, 1 AS EXTRA FROM TY"))) << q->lastError().toStdString();
    auto wide = std::make_unique<db::Query>(conn());
    // Reading the INTEGER K as LargeInt and the FLOAT F as Double widens the values, so the open
    // succeeds.
    wide->defineFields({{QStringLiteral("K"), FieldType::LargeInt}, {QStringLiteral("F"), FieldType::Double}});
    EXPECT_TRUE(wide->open(QStringLiteral("SELECT K, F FROM TY"))) << wide->lastError().toStdString();
}

TEST_F(DbTest, FieldsConvertTextWithTheFixedFormatsAndThrowOnProgrammingErrors)
{
    auto q = tableQuery();
    q->defineFields({{QStringLiteral("K"), FieldType::Integer, 0, true},
                     {QStringLiteral("NAME"), FieldType::String, 20},
                     {QStringLiteral("CODE"), FieldType::String, 5},
                     {QStringLiteral("BETRAG"), FieldType::Money},
                     {QStringLiteral("DATUM"), FieldType::Date}});
    ASSERT_TRUE(q->open());
    db::Field& betrag = q->field(QStringLiteral("BETRAG"));
    // BETRAG holds 1.5, which is shown with two decimals and a decimal comma. DATUM is shown as
    // day.month.year.
    EXPECT_EQ(betrag.asString(), QStringLiteral("1,50"));
    EXPECT_EQ(q->field(QStringLiteral("DATUM")).asString(), QStringLiteral("10.01.2024"));
    // Setting a field outside edit or insert state throws rather than returning false.
    EXPECT_THROW(betrag.setString(QStringLiteral("2,00")), db::Error); // not in edit state
    EXPECT_THROW(q->field(QStringLiteral("GIBTSNICHT")), db::Error);
    // findField returns null for an unknown name, while field() throws.
    EXPECT_EQ(q->findField(QStringLiteral("gibtsnicht")), nullptr);
    q->edit();
    // The dot separates thousands and the comma the decimals, so 1.234,5678 is raw 12345678.
    betrag.setString(QStringLiteral("1.234,5678"));
    EXPECT_EQ(betrag.asMoney(), Money::fromRaw(12345678));
    // Day and month are accepted without leading zeros.
    q->field(QStringLiteral("DATUM")).setString(QStringLiteral("1.2.2024"));
    EXPECT_EQ(q->field(QStringLiteral("DATUM")).asDate(), QDate(2024, 2, 1));
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("ein Name, der länger ist als zwanzig"));
    // The text is cut to NAME's defined size of 20 characters.
    EXPECT_EQ(q->field(QStringLiteral("NAME")).asString(), QStringLiteral("ein Name, der länger"));
    // Text that is no number, a fraction for an Integer and an impossible date each throw.
    EXPECT_THROW(betrag.setString(QStringLiteral("zwölf")), db::Error);
    EXPECT_THROW(q->field(QStringLiteral("K")).setString(QStringLiteral("1,5")), db::Error);
    EXPECT_THROW(q->field(QStringLiteral("DATUM")).setString(QStringLiteral("31.02.2024")), db::Error);
    // a required field left empty: post refuses, the row stays in edit
    q->field(QStringLiteral("K")).clear();
    EXPECT_FALSE(q->post());
    EXPECT_EQ(q->lastError(), QStringLiteral("Das Feld \"K\" muss einen Wert haben."));
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    // next() tries to post the edited row. The refused post turns into an exception, and the row
    // stays in edit.
    EXPECT_THROW(q->next(), db::Error); // moving posts, and the post is refused
    q->cancel();
    // cancel restores the value K had before the edit.
    EXPECT_EQ(q->field(QStringLiteral("K")).asInteger(), 1);
}

TEST_F(DbTest, ParametersAreBoundByNameAndNeverPartOfTheText)
{
    db::Query q(conn());
    q.setSQL(QStringLiteral("SELECT K FROM T WHERE (NAME = :N OR CODE = :N) AND NAME <> ':N' AND K >= :AB ORDER BY K"));
    // Each name is listed once, in order of first appearance. ':N' inside quotes is text, not a
    // parameter.
    EXPECT_EQ(q.paramNames(), (QStringList{QStringLiteral("N"), QStringLiteral("AB")}));
    // Setting a name that the statement does not use throws.
    EXPECT_THROW(q.setParam(QStringLiteral("X"), qint64(1)), db::Error);
    // The lower-case "n" sets the parameter N.
    q.setParam(QStringLiteral("n"), QStringLiteral("B"));
    q.setParam(QStringLiteral("AB"), qint64(1));
    ASSERT_TRUE(q.open()) << q.lastError().toStdString();
    // Only row 2 matches, through its CODE 'B', since no NAME equals 'B'.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldAt(0).asInteger(), 2);

    // a value that looks like SQL stays a value
    db::Query v(conn());
    v.setSQL(QStringLiteral("SELECT COUNT(*) FROM T WHERE NAME = :N"));
    for (const QString& text : {QStringLiteral("x' OR 'a'='a"), QStringLiteral("');DELETE FROM T;--")}) {
        v.close();
        v.setParam(QStringLiteral("N"), text);
        ASSERT_TRUE(v.open()) << v.lastError().toStdString();
        // Both texts match no NAME, and count() confirms that all three rows are still there.
        EXPECT_EQ(v.fieldAt(0).asLargeInt(), 0);
    }
    EXPECT_EQ(count(), 3);
    // replacing the statement forgets the values
    q.setSQL(QStringLiteral("SELECT COUNT(*) FROM T WHERE NAME IS NOT DISTINCT FROM :N"));
    ASSERT_TRUE(q.open());
    // Whatever N now holds, no row matches, because no NAME in T is NULL or equals the old value
    // 'B'.
    EXPECT_EQ(q.fieldAt(0).asLargeInt(), 0);
    // statements without result take parameters too
    db::Query help(conn());
    help.setSQL(QStringLiteral("UPDATE T SET NAME = :NAME WHERE K = :K"));
    help.setParam(QStringLiteral("NAME"), QStringLiteral("Zwölf"));
    help.setParam(QStringLiteral("K"), qint64(2));
    ASSERT_TRUE(help.execSQL()) << help.lastError().toStdString();
    EXPECT_EQ(help.rowsAffected(), 1);
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwölf"), QStringLiteral("Drei")}));
}

TEST_F(DbTest, IndexesOrderTheRowsAndAnAppendedRowTakesItsPlace)
{
    auto q = tableQuery();
    // An index can span several fields, separated by ';' with blanks allowed.
    q->addIndex(QStringLiteral("DATUM"), QStringLiteral("DATUM; K"));
    q->addIndex(QStringLiteral("CODE"), QStringLiteral("CODE"));
    q->setIndexName(QStringLiteral("DATUM"));
    q->setIndexesActive(false);
    // With indexes off, the rows come in the statement's order, by K.
    ASSERT_TRUE(q->open());
    EXPECT_EQ(names(*q), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));

    q->setRecNo(1); // "Eins"
    // DATUM order: Drei with a NULL date, then Zwei on 05.01, then Eins on 10.01. Eins stays
    // current and moves to position 3.
    q->setIndexesActive(true);
    EXPECT_EQ(q->field(QStringLiteral("NAME")).asString(), QStringLiteral("Eins")); // the same row stays current
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(names(*q), (QStringList{QStringLiteral("Drei"), QStringLiteral("Zwei"), QStringLiteral("Eins")})); // NULL first

    q->append();
    q->field(QStringLiteral("K")).setInteger(4);
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("Vier"));
    q->field(QStringLiteral("DATUM")).setDate(QDate(2024, 1, 7));
    EXPECT_EQ(q->recNo(), 4); // at the end while it is being entered
    ASSERT_TRUE(q->post());
    // Vier, dated 07.01, is placed between Zwei and Eins once it is posted.
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(names(*q), (QStringList{QStringLiteral("Drei"), QStringLiteral("Zwei"), QStringLiteral("Vier"), QStringLiteral("Eins")}));

    // switched off: the statement's order, the appended row at the end
    q->setIndexesActive(false);
    // With indexes off again, the rows are in fetch order, and the appended row comes last.
    EXPECT_EQ(names(*q), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei"), QStringLiteral("Vier")}));
    q->setIndexesActive(true);

    // an edited key moves its row
    ASSERT_TRUE(q->locate({QStringLiteral("NAME")}, {QStringLiteral("Eins")}));
    q->edit();
    q->field(QStringLiteral("DATUM")).setDate(QDate(2023, 12, 31));
    q->next(); // moving posts
    // Eins now dated 31.12.2023 sorts after the NULL date and before Zwei.
    EXPECT_EQ(names(*q), (QStringList{QStringLiteral("Drei"), QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Vier")}));
    EXPECT_THROW(q->setIndexName(QStringLiteral("GIBTSNICHT")), db::Error);
}

TEST_F(DbTest, RowsOfEqualKeysKeepFetchAndAppendOrder)
{
    // All rows share one date, so the DATUM index alone cannot order them.
    ASSERT_TRUE(conn().executeScript(QStringLiteral("UPDATE T SET DATUM = '2024-01-01'")));
    auto q = tableQuery(QStringLiteral("SELECT * FROM T ORDER BY K DESC"));
    q->addIndex(QStringLiteral("DATUM"), QStringLiteral("DATUM"));
    q->setIndexName(QStringLiteral("DATUM"));
    ASSERT_TRUE(q->open());
    for (int k : {5, 4}) {
        q->append();
        q->field(QStringLiteral("K")).setInteger(k);
        q->field(QStringLiteral("NAME")).setString(QString::number(k));
        q->field(QStringLiteral("DATUM")).setDate(QDate(2024, 1, 1));
        ASSERT_TRUE(q->post());
    }
    // Rows of equal DATUM keep the statement's order (K descending), and appended rows follow in
    // append order, so 5 comes before 4.
    EXPECT_EQ(names(*q), (QStringList{QStringLiteral("Drei"), QStringLiteral("Zwei"), QStringLiteral("Eins"), QStringLiteral("5"),
                                      QStringLiteral("4")}));
}

TEST_F(DbTest, FilterLocateAndRecNoWorkOnTheRowsShown)
{
    auto q = tableQuery();
    ASSERT_TRUE(q->open());
    // The filter hides Zwei, the row with K = 2.
    q->setFilter([](const db::Record& r) { return r.asInteger(QStringLiteral("K")) != 2; });
    q->setFiltered(true);
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(names(*q), (QStringList{QStringLiteral("Eins"), QStringLiteral("Drei")}));
    // Hidden rows cannot be found. Matching respects case unless the third argument is true.
    EXPECT_FALSE(q->locate({QStringLiteral("NAME")}, {QStringLiteral("Zwei")}));
    EXPECT_FALSE(q->locate({QStringLiteral("NAME")}, {QStringLiteral("drei")}));
    EXPECT_TRUE(q->locate({QStringLiteral("NAME")}, {QStringLiteral("drei")}, true));
    // Record numbers count only the shown rows, so Drei is row 2 while filtered and row 3 when
    // unfiltered.
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_TRUE(q->locate({QStringLiteral("K"), QStringLiteral("CODE")}, {qint64(1), QStringLiteral("A")}));
    EXPECT_EQ(q->recNo(), 1);
    // The text "1,5" is converted to Money before it is compared with BETRAG.
    EXPECT_TRUE(q->locate({QStringLiteral("BETRAG")}, {QStringLiteral("1,5")})); // converted to the field's type
    q->setRecNo(2);
    EXPECT_EQ(q->field(QStringLiteral("NAME")).asString(), QStringLiteral("Drei"));
    q->setFiltered(false);
    // Turning the filter off keeps the same row current.
    EXPECT_EQ(q->field(QStringLiteral("NAME")).asString(), QStringLiteral("Drei"));
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(q->recordCount(), 3);

    // navigation ends
    q->last();
    EXPECT_FALSE(q->eof());
    q->next();
    // Moving past the last row sets eof. prior() on the first row stays on row 1.
    EXPECT_TRUE(q->eof());
    q->first();
    EXPECT_TRUE(q->bof());
    q->prior();
    EXPECT_EQ(q->recNo(), 1);
}

TEST_F(DbTest, ListenersHearTheQueryUnlessControlsAreDisabled)
{
    auto q = tableQuery();
    std::vector<db::QueryEvent> heard;
    const int id = q->addListener([&](db::QueryEvent e) { heard.push_back(e); });
    ASSERT_TRUE(q->open());
    EXPECT_EQ(heard, std::vector<db::QueryEvent>{db::QueryEvent::Opened});
    heard.clear();
    // The calls nest. The listener hears nothing until every disableControls has been matched by
    // an enableControls.
    q->disableControls();
    q->disableControls();
    q->next();
    q->enableControls();
    EXPECT_TRUE(heard.empty());
    q->enableControls();
    // The move made while controls were disabled is reported once, as RowsChanged, on the last
    // enableControls.
    EXPECT_EQ(heard, std::vector<db::QueryEvent>{db::QueryEvent::RowsChanged});
    heard.clear();
    q->removeListener(id);
    q->close();
    // Once removed, the listener hears nothing from close().
    EXPECT_TRUE(heard.empty());
}

TEST_F(DbTest, CancelOfAnAppendDiscardsTheRowAndEditOfAnEmptyResultAppends)
{
    auto q = tableQuery();
    int inserted = 0;
    // The hook runs on every new row, both for append and for the edit of an empty result below.
    // On the first call it sets K to 101.
    q->afterInsert = [&](db::Query& self) {
        ++inserted;
        self.field(QStringLiteral("K")).setInteger(100 + inserted);
    };
    ASSERT_TRUE(q->open());
    q->append();
    // The row being inserted already counts. cancel removes it and leaves no update pending.
    EXPECT_EQ(q->recordCount(), 4);
    q->cancel();
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(inserted, 1);

    ASSERT_TRUE(q->open(QStringLiteral("SELECT * FROM T WHERE K > 99")));
    // The result is empty, so edit starts an insert. The hook runs a second time and sets K to
    // 102.
    q->edit();
    EXPECT_EQ(q->state(), db::DataSetState::Insert);
    EXPECT_EQ(q->field(QStringLiteral("K")).asInteger(), 102);
    q->cancel();
    EXPECT_TRUE(q->isEmpty());
}

// Texts of WIN1252 and UTF8 columns, through views, joins and expressions, come out as written;
// a table made anew with other character sets is read with those.
TEST_F(DbTest, TextColumnsOfEveryCharacterSetComeOutAsWritten)
{
    // W and C take the database's default character set, while U is declared UTF8.
    ASSERT_TRUE(conn().executeScript(QStringLiteral(
        "CREATE TABLE U (K INTEGER NOT NULL PRIMARY KEY, W VARCHAR(8), C CHAR(6), U VARCHAR(8) CHARACTER SET UTF8);"
        "INSERT INTO U VALUES (1, '€ „x“', 'Ä', 'Ω ✓');"
        "CREATE VIEW UV AS SELECT K, W, U FROM U;")))
        << conn().lastError().toStdString();
    const QString w = QStringLiteral("€ „x“"), u = QStringLiteral("Ω ✓");
    struct Case { const char* sql; std::vector<std::pair<const char*, QString>> felder; };
    // Each case reads the columns through a view, a join or expressions. UPPER leaves € and the
    // quotation marks as they are.
    const Case cases[] = {
        {"SELECT * FROM U", {{"W", w}, {"C", QStringLiteral("Ä")}, {"U", u}}},
        {"SELECT * FROM UV", {{"W", w}, {"U", u}}},
        {"SELECT A.W AS AW, B.U AS BU FROM U A JOIN U B ON B.K = A.K", {{"AW", w}, {"BU", u}}},
        {"SELECT W || '!' AS WU, UPPER(W) AS G, 'ü' AS L FROM U", {{"WU", w + QStringLiteral("!")}, {"G", QStringLiteral("€ „X“")}, {"L", QStringLiteral("ü")}}},
    };
    for (const auto& c : cases) {
        db::Query q(conn());
        ASSERT_TRUE(q.open(QString::fromUtf8(c.sql))) << c.sql << ": " << q.lastError().toStdString();
        for (const auto& [name, text] : c.felder)
            EXPECT_EQ(q.field(QLatin1String(name)).asString(), text) << c.sql << " " << name;
    }
    // the size of a field without definitions is the column's number of characters
    db::Query q(conn());
    ASSERT_TRUE(q.open(QStringLiteral("SELECT W, C, U FROM U")));
    // The UTF8 column reports 8, its number of characters and not of bytes.
    EXPECT_EQ(q.field(QStringLiteral("W")).size(), 8);
    EXPECT_EQ(q.field(QStringLiteral("C")).size(), 6);
    EXPECT_EQ(q.field(QStringLiteral("U")).size(), 8);
    q.close();

    // made anew under the same name: W holds UTF8 now, U WIN1252
    db::Query ddl(conn());
    for (const char* sql : {"DROP VIEW UV", "DROP TABLE U",
                            "CREATE TABLE U (K INTEGER NOT NULL PRIMARY KEY, W VARCHAR(8) CHARACTER SET UTF8, U VARCHAR(8))",
                            "INSERT INTO U VALUES (1, 'Ω ✓', '€ „x“')"})
        ASSERT_TRUE(ddl.execSQL(QString::fromUtf8(sql))) << sql << ": " << ddl.lastError().toStdString();
    // The same query object reopens the table under the same name. It reads with the new character
    // sets, so nothing it knew from the earlier open is reused.
    ASSERT_TRUE(q.open(QStringLiteral("SELECT W, U FROM U")));
    EXPECT_EQ(q.field(QStringLiteral("W")).asString(), u);
    EXPECT_EQ(q.field(QStringLiteral("U")).asString(), w);
}

// The cache hands out the very texts the engine gives for a WIN1252 column and for its cast to
// UTF8 (every byte, the empty text apart from NULL, CHAR without its padding), before and after
// they are written back through parameters.
TEST_F(DbTest, CachedTextsAreTheEnginesTextsBeforeAndAfterWritingBack)
{
    ASSERT_TRUE(conn().executeScript(QStringLiteral(
        "CREATE TABLE X (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(256), C CHAR(256));"
        // every byte, the five the code page leaves unassigned too
        "INSERT INTO X VALUES (100, CAST(x'%1' AS VARCHAR(256) CHARACTER SET WIN1252), "
        "  CAST(x'%1' AS VARCHAR(256) CHARACTER SET WIN1252));").arg([] {
            QByteArray all;
            for (int b = 0; b < 256; ++b)
                all += char(b);
            return QString::fromLatin1(all.toHex());
        }())))
        << conn().lastError().toStdString();
    // The list contains an empty text apart from NULL (nullopt), texts with leading and trailing
    // blanks, and a single letter. The keys 0 to 7 follow this order.
    const std::optional<QString> texts[] = {
        QStringLiteral("Grüße aus Köln"), QStringLiteral("ÄÖÜäöüß"),
        QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"), QStringLiteral(" ¡ÿ×÷"),
        QString(""), std::nullopt, QStringLiteral("  Blanks  "), QStringLiteral("x"),
    };
    db::Query w(conn());
    w.setSQL(QStringLiteral("INSERT INTO X (K, V, C) VALUES (:K, :V, :C)"));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const Value v = texts[i] ? Value(*texts[i]) : Value();
        w.setParam(QStringLiteral("K"), qint64(i));
        w.setParam(QStringLiteral("V"), v);
        w.setParam(QStringLiteral("C"), v);
        ASSERT_TRUE(w.execSQL()) << i << ": " << w.lastError().toStdString();
    }
    // Removes only trailing blanks. CHAR values come back this way.
    const auto trimmed = [](QString t) { return t.remove(QRegularExpression(QStringLiteral(" +$"))); };
    // vTrimmed: V holds what was read from C
    auto check = [&](const char* round, bool vTrimmed) {
        db::Query q(conn());
        ASSERT_TRUE(q.open(QStringLiteral("SELECT K, V, C, CAST(V AS VARCHAR(256) CHARACTER SET UTF8) AS VU, "
                                          "CAST(C AS CHAR(256) CHARACTER SET UTF8) AS CU FROM X ORDER BY K")))
            << q.lastError().toStdString();
        // The eight written rows plus row 100.
        ASSERT_EQ(q.recordCount(), int(std::size(texts)) + 1);
        for (; !q.eof(); q.next()) {
            const int k = q.field(QStringLiteral("K")).asInteger();
            // Each value read from a column must equal the engine's own cast of that column to
            // UTF8, down to an empty text versus NULL.
            for (const auto& [raw, cast] : {std::pair{"V", "VU"}, std::pair{"C", "CU"}}) {
                const Value a = q.field(QLatin1String(raw)).value(), b = q.field(QLatin1String(cast)).value();
                ASSERT_EQ(a, b) << round << " " << k << " " << raw;
                if (const auto* s = std::get_if<QString>(&a)) {
                    EXPECT_EQ(s->isNull(), std::get<QString>(b).isNull()) << round << " " << k << " " << raw;
                }
                if (k < 100) {
                    // In the first round V must be the text as written. C, and V after writing
                    // back, hold the text without trailing blanks. Row 100 is only compared with
                    // its cast.
                    const Value want = !texts[k] ? Value() : Value(*raw == 'V' && !vTrimmed ? *texts[k] : trimmed(*texts[k]));
                    EXPECT_EQ(a, want) << round << " " << k << " " << raw;
                }
            }
        }
    };
    check("gelesen", false);
    // written back swapped: V takes C's text and C takes V's
    auto q = std::make_unique<db::Query>(conn(), QStringLiteral("Query_X"));
    q->setSQL(QStringLiteral("SELECT K, V, C FROM X ORDER BY K"));
    q->setUpdateTable(QStringLiteral("X"), {QStringLiteral("K")});
    q->setCachedUpdates(true);
    ASSERT_TRUE(q->open());
    for (; !q->eof(); q->next()) {
        // Each row is posted twice, first with C set to "-" and then with V's old text.
        // applyUpdates therefore writes only the last state.
        const Value v = q->field(QStringLiteral("V")).value(), c = q->field(QStringLiteral("C")).value();
        q->edit();
        q->field(QStringLiteral("V")).setValue(c);
        q->field(QStringLiteral("C")).setValue(QStringLiteral("-"));
        ASSERT_TRUE(q->post());
        q->edit();
        q->field(QStringLiteral("C")).setValue(v);
        ASSERT_TRUE(q->post());
    }
    ASSERT_EQ(q->applyUpdates(0), 0) << q->lastError().toStdString();
    q->commitUpdates();
    q->close();
    check("zurückgeschrieben", true);
}

// The cache keeps a text that many rows share once; changing it in one row changes no other.
TEST_F(DbTest, RowsSharingATextAreEditedOneByOne)
{
    db::Query w(conn());
    ASSERT_TRUE(w.execSQL(QStringLiteral("DELETE FROM T")));
    for (int k = 1; k <= 300; ++k) {
        w.setSQL(QStringLiteral("INSERT INTO T (K, NAME, CODE) VALUES (:K, :N, :C)"));
        w.setParam(QStringLiteral("K"), qint64(k));
        // NAME: one of three; CODE: a text of its own in every row
        w.setParam(QStringLiteral("N"), QStringLiteral("Kasse %1").arg(k % 3));
        w.setParam(QStringLiteral("C"), QStringLiteral("C%1").arg(k));
        ASSERT_TRUE(w.execSQL()) << w.lastError().toStdString();
    }
    auto q = tableQuery();
    ASSERT_TRUE(q->open());
    ASSERT_EQ(q->recordCount(), 300);
    // every tenth row gets another name, every seventh the name it has (no change)
    for (q->first(); !q->eof(); q->next()) {
        const int k = q->field(QStringLiteral("K")).asInteger();
        if (k % 10 == 0 || k % 7 == 0) {
            q->edit();
            q->field(QStringLiteral("NAME")).setString(k % 10 == 0 ? QStringLiteral("Bank") : QStringLiteral("Kasse %1").arg(k % 3));
            ASSERT_TRUE(q->post());
        }
    }
    // Only the 30 rows with a multiple of 10 as key change. Setting the name a row already has is
    // not counted as a change.
    EXPECT_EQ(q->changeCount(), 30);
    for (q->first(); !q->eof(); q->next()) {
        const int k = q->field(QStringLiteral("K")).asInteger();
        const QString name = k % 10 == 0 ? QStringLiteral("Bank") : QStringLiteral("Kasse %1").arg(k % 3);
        ASSERT_EQ(q->field(QStringLiteral("NAME")).asString(), name) << k;
        // oldValue is the fetched name in every row, including the edited ones.
        ASSERT_EQ(q->field(QStringLiteral("NAME")).oldValue(), Value(QStringLiteral("Kasse %1").arg(k % 3))) << k;
        ASSERT_EQ(q->field(QStringLiteral("CODE")).asString(), QStringLiteral("C%1").arg(k)) << k;
    }
    ASSERT_EQ(q->applyUpdates(0), 0) << q->lastError().toStdString();
    q->commitUpdates();
    EXPECT_EQ(count(QStringLiteral("WHERE NAME = 'Bank'")), 30);
    // The keys 10, 40, …, 280 leave "Kasse 1" for "Bank": 10 of its 100 rows.
    EXPECT_EQ(count(QStringLiteral("WHERE NAME = 'Kasse 1'")), 100 - 10);
    // ordered by the shared text: rows of equal names keep their fetch order
    q->addIndex(QStringLiteral("N"), QStringLiteral("NAME;K"));
    q->setIndexName(QStringLiteral("N"));
    q->first();
    EXPECT_EQ(q->field(QStringLiteral("NAME")).asString(), QStringLiteral("Bank"));
    // Bank sorts before every "Kasse" name. Among equal names the lowest key comes first, here 10.
    EXPECT_EQ(q->field(QStringLiteral("K")).asInteger(), 10);
    q->last();
    EXPECT_EQ(q->field(QStringLiteral("NAME")).asString(), QStringLiteral("Kasse 2"));
    // 299 is the highest key whose name is "Kasse 2" and that was not renamed.
    EXPECT_EQ(q->field(QStringLiteral("K")).asInteger(), 299);
}

TEST(Connection, CreatedDatabasesAreOwnerOnlyAndFailuresCarryTheEnginesReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("neu.fdb"));
    QString error;
    ASSERT_TRUE(db::Connection::createDatabase(path, &error)) << error.toStdString();
    // The new file has none of the read or write bits for group or others.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                               | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    db::Connection c;
    EXPECT_FALSE(c.open({dir.filePath(QStringLiteral("fehlt.fdb"))}));
    EXPECT_FALSE(c.lastError().isEmpty());
    ASSERT_TRUE(c.open({path}));
    // A new database has no tables.
    EXPECT_TRUE(c.tables().isEmpty());
    EXPECT_FALSE(c.executeScript(QStringLiteral("CREATE TABLE A (X INTEGER); CREATE TABLE A (Y INTEGER)")));
    // The second CREATE TABLE A fails, and the error quotes the statement that failed.
    EXPECT_TRUE(c.lastError().contains(QLatin1String("CREATE TABLE A (Y INTEGER)")));
}
