/*
 * Tests the SQL text helpers. parseParameters must turn :NAME placeholders into ? and collect the
 * names in order of appearance. splitScript must cut a script into statements at semicolons. Both
 * must leave colons and semicolons alone inside single-quoted literals, double-quoted identifiers,
 * line comments and block comments.
 */
#include "platform/db/SqlText.h"

#include <gtest/gtest.h>

using db::sqltext::parseParameters;
using db::sqltext::splitScript;

TEST(SqlText, NamedParametersBecomePositionalOutsideLiteralsAndComments)
{
    // Each case gives the input, the expected positional text and the expected names. The names
    // come out upper-cased (Jahr gives JAHR), and a repeat is kept as its own entry (:X and :x
    // give X twice). An unterminated literal swallows the rest of the text, so nothing after its
    // quote counts as a parameter.
    struct Case {
        const char* sql;
        const char* positional;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A", "SELECT * FROM T WHERE A = ?", {"A"}},
        {"WHERE A = :Jahr AND B = :VEREIN_NR", "WHERE A = ? AND B = ?", {"JAHR", "VEREIN_NR"}},
        {"WHERE A = :X OR B = :x", "WHERE A = ? OR B = ?", {"X", "X"}},
        {"WHERE T = ':KEIN' AND A = :JA", "WHERE T = ':KEIN' AND A = ?", {"JA"}},
        {"WHERE T = 'it''s :KEIN' AND A = :JA", "WHERE T = 'it''s :KEIN' AND A = ?", {"JA"}},
        {"SELECT \"a:B\" FROM T -- :KEIN\nWHERE A = :JA", "SELECT \"a:B\" FROM T -- :KEIN\nWHERE A = ?", {"JA"}},
        {"SELECT /* :KEIN */ 1 FROM T WHERE A=:JA", "SELECT /* :KEIN */ 1 FROM T WHERE A=?", {"JA"}},
        {"SELECT '10:30' FROM T", "SELECT '10:30' FROM T", {}},
        {"SELECT 1 FROM T WHERE A = ':unterminated", "SELECT 1 FROM T WHERE A = ':unterminated", {}},
    };
    for (const Case& c : cases) {
        const auto p = parseParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.positional, QString::fromUtf8(c.positional)) << c.sql;
        // QStringList comparison checks order and count, so a dropped or merged repeat fails here.
        EXPECT_EQ(p.names, c.names) << c.sql;
    }
}

TEST(SqlText, ScriptSplitsAtSemicolonsOutsideLiteralsAndDropsEmptyPieces)
{
    const QString script = QStringLiteral(
        "-- heading; with a semicolon\n"
        "CREATE TABLE T (A VARCHAR(10));\n"
        "INSERT INTO T VALUES ('a;b');  ;\n"
        "/* between; */\n"
        "INSERT INTO T VALUES ('it''s')");
    // Three pieces are expected. The heading comment stays with the CREATE statement. The blank
    // piece between the two semicolons after the first INSERT is dropped. The block comment is
    // kept in front of the last INSERT, which needs no closing semicolon.
    const QStringList s = splitScript(script);
    ASSERT_EQ(s.size(), 3) << s.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(s[0].endsWith(QStringLiteral("CREATE TABLE T (A VARCHAR(10))")));
    // Compared exactly, so each piece must come back trimmed of surrounding whitespace and without
    // its semicolon.
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO T VALUES ('a;b')"));
    EXPECT_TRUE(s[2].endsWith(QStringLiteral("INSERT INTO T VALUES ('it''s')")));
}
