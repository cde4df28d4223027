/*
 * Tests the startup helpers in start:: against files made in temporary folders: rewriting the
 * version file, reading and checking the account template, choosing the database path and counting
 * running instances. Each test writes its input with schreibe, calls one start:: function, and
 * checks either the returned value or the bytes read back with lies. Table cases carry a name that
 * is streamed into every expectation, so a failure says which case broke. The process test builds
 * a folder laid out like /proc, with comm, status, stat and environ files per numbered entry, and
 * points the counter at it instead of the real one.
 */
#include "core/Start.h"

#include "platform/base/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the whole file as raw bytes, so comparisons see exact line ends and unconverted bytes; on
// a file that cannot be opened, readAll gives an empty array.
QByteArray lies(const QString& p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Writes the bytes unchanged, with no text mode and so no line-end translation; WriteOnly
// truncates, so each call replaces whatever an earlier case left.
void schreibe(const QString& p, const QByteArray& b)
{
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}

} // namespace

// Trace of the second case: "VERSION=3350" yields the previous version "3350". The first line
// becomes VERSION=3570, and the later lines keep their bytes. Every line end is made CR LF, and a
// final CR LF is added where it was missing. A missing file is created with three default lines,
// while a first line without exactly four digits gives "0".
TEST(Versionsdatei, RecordsThePreviousVersionAndKeepsTheOtherLines)
{
    struct Case { const char* name; QByteArray vorher; const char* version; QByteArray nachher; };
    const Case cases[] = {
        {"missing file", QByteArray(), "0", "VERSION=3570\r\nDBCHARSET=UTF8\r\nBACKUP=ON\r\n"},
        {"3350 with other lines", "VERSION=3350\r\nDBCHARSET=UTF8\r\nBACKUP=OFF\r\nX=\xe4\x81\r\n", "3350",
         "VERSION=3570\r\nDBCHARSET=UTF8\r\nBACKUP=OFF\r\nX=\xe4\x81\r\n"},
        {"no line end at all", "VERSION=3400", "3400", "VERSION=3570\r\n"},
        {"no line end after the last line", "VERSION=3400\r\nA", "3400", "VERSION=3570\r\nA\r\n"},
        {"bare line feeds become CR LF", "VERSION=3401\nA\nB", "3401", "VERSION=3570\r\nA\r\nB\r\n"},
        {"carriage returns alone too", "VERSION=3402\rA\r\rB\r", "3402", "VERSION=3570\r\nA\r\n\r\nB\r\n"},
        {"mixed ends, bytes kept", "VERSION=3403\nX=\xe4\r\nY\n", "3403", "VERSION=3570\r\nX=\xe4\r\nY\r\n"},
        {"no four digits", "VERSION=35\r\nA\r\n", "0", "VERSION=3570\r\nA\r\n"},
        {"garbage in line 1", "Hallo\r\n", "0", "VERSION=3570\r\n"},
        {"letters", "VERSION=3a50\r\n", "0", "VERSION=3570\r\n"},
        {"empty file", "", "0", "VERSION=3570\r\n"},
    };
    // Each case gets a fresh QTemporaryDir, so no file from an earlier case is seen.
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("Kassenlotse.ini"));
        // Only "missing file" skips writing, so the function finds no file at all. "empty file"
        // writes zero bytes and gets back just the version line, not the three defaults.
        if (QByteArray(c.name) != "missing file")
            schreibe(p, c.vorher);
        const auto r = start::versionsdateiPruefen(p, QStringLiteral("3570"));
        EXPECT_EQ(r.vorherigeVersion, QString::fromLatin1(c.version)) << c.name;
        EXPECT_TRUE(r.fehler.isEmpty()) << c.name;
        EXPECT_EQ(lies(p), c.nachher) << c.name;
    }
}

// vorlagedateiLesen returns either all rows or a message naming the first bad line; both outcomes
// are checked here.
TEST(Vorlagedatei, ReadsEveryLineOrNamesTheBadOne)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("KONTENVORLAGE.XQS"));
    QByteArray gut;
    // i from 0 to 119 gives accounts 100 to 219. Below 200 a row is a Finanzkonto with short F,
    // and from 200 on it has area A, so rows[119] is account 219.
    for (int i = 0; i < 120; ++i)
        gut += QByteArray("Andere Vereine\t2\t") + QByteArray::number(100 + i)
            + (100 + i < 200 ? "\tKonto M\xfcller\tFinanzkonto\tFxyz\r\n" : "\tKonto M\xfcller\tAusgaben zuteilbar\tAxyz\r\n");
    // These two rows supply club types and area counts that the reader demands (see the
    // missing-type test), so each bad file below fails only on its bad line.
    const QByteArray andere = "Andere Vereine\t4\t100\tKasse\tFinanzkonto\tF\r\nHeidegildeverein\t2\t100\tKasse\tFinanzkonto\tF\r\n";
    // The trailing blank line adds no row: 120 + 2 = 122.
    schreibe(p, gut + andere + "\r\n");
    auto r = start::vorlagedateiLesen(p);
    ASSERT_TRUE(std::holds_alternative<std::vector<start::Vorlagezeile>>(r));
    const auto& rows = std::get<std::vector<start::Vorlagezeile>>(r);
    ASSERT_EQ(rows.size(), 122u);
    EXPECT_EQ(rows[0].kontenbezeichnung, QStringLiteral("Konto Müller"));
    EXPECT_EQ(rows[0].bereichKurz, QStringLiteral("F"));
    EXPECT_EQ(rows[119].kontonummer, 219);

    // nr defaults to 3 because the bad line follows one good line and one blank line, and blank
    // lines still count. The duplicate 999 case fails on its second line, 4.
    struct Case { QByteArray zeile; const char* teil; int nr = 3; };
    const Case bad[] = {
        {"Andere Vereine\tzwei\t100\tKasse\tFinanzkonto\tF", "Vereinsbereiche"},
        {"Andere Vereine\t2\t\tKasse\tFinanzkonto\tF", "Kontonummer"},
        {"Andere Vereine\t2\t1000\tKasse\tFinanzkonto\tF", "Kontonummer"},
        {"Andere Vereine\t2\t100\tKasse", "sechs"},
        {"Andere Vereine\t2\t100\tEine Bezeichnung mit viel zu vielen Zeichen\tFinanzkonto\tF", "Kontenbezeichnung"},
        {"Andere Vereine\t3\t100\tKasse\tFinanzkonto\tF", "Vereinsbereiche"},
        {"Andere Vereine\t2\t100\tKasse\tFinanzkonto\t", "Kürzel"},
        // what a chart must be
        {"Andere Vereine\t2\t100\tZweite Kasse\tFinanzkonto\tF", "Das Konto 100 steht schon einmal"},
        {"Andere Vereine\t2\t150\tKasse\tFinanzkonto\tA", "ist ein Finanzkonto (100 bis 199)"},
        {"Andere Vereine\t2\t700\tMiete\tAusgaben zuteilbar\tF", "\"F\" gehört nur zu Finanzkonten"},
        {"Andere Vereine\t2\t700\tMiete\tAusgaben zuteilbar\tQ", "\"Q\" ist kein Kürzel"},
        {"Andere Vereine\t2\t700\tMiete\tAusgaben zuteilbar\tS", "nur zum Konto 999"},
        {"Andere Vereine\t2\t999\tSonder\tSonderkonto\tA", "Das Konto 999 trägt das Kürzel \"S\""},
        {"Andere Vereine\t2\t450\tZweck\tEinnahmen Zweckbetrieb\tZ", "nur in Vereinen mit vier"},
        {"Andere Vereine\t2\t999\tSonderkonto\tSonderkonto\tS\r\nAndere Vereine\t2\t999\tNoch eins\tSonderkonto\tS",
         "Das Konto 999 steht schon einmal", 4},
        {"Andere Vereine\t2\t700\tMie\x01te\tAusgaben zuteilbar\tA", "Kontenbezeichnung enthält ein Steuerzeichen"},
        {"Andere \x7fVereine\t2\t700\tMiete\tAusgaben zuteilbar\tA", "Vereinsart enthält ein Steuerzeichen"},
        // more fields than the format has, as fewer
        {"Andere Vereine\t2\t700\tMiete\tAusgaben zuteilbar\tA\tI", "Die Zeile hat 7 Felder"},
        {"Andere Vereine\t2\t700\tMiete\tAusgaben zuteilbar\tA\t", "Die Zeile hat 7 Felder"},
        {"Andere Vereine\t2\t700\tMiete\tAusgaben zuteilbar\tA" + QByteArray(100000, '\t'), "Die Zeile hat 100006 Felder"},
        // a file in UTF-8 with a character the database has no place for
        {"Andere Vereine\t2\t700\tMiete Fr\xc5\x91hlich\tAusgaben zuteilbar\tA",
         "Die Kontenbezeichnung enthält das Zeichen \"\xc5\x91\", das die Datenbank nicht speichern kann."},
    };
    for (const auto& c : bad) {
        schreibe(p, "Andere Vereine\t2\t100\tKasse\tFinanzkonto\tF\r\n\r\n" + c.zeile + "\r\n" + andere);
        r = start::vorlagedateiLesen(p);
        ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.zeile.constData();
        const QString msg = std::get<QString>(r);
        // Every message must name its line as "Zeile N:" and contain the case's phrase.
        EXPECT_TRUE(msg.contains(QStringLiteral("Zeile %1:").arg(c.nr))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.teil))) << msg.toStdString();
    }
}

// Editors save in UTF-8 today; such a file reads as it was written, with or without the byte
// order mark, as does the same file in Windows-1252.
TEST(Vorlagedatei, ReadsUtf8AndWindows1252Alike)
{
    // The same five lines, written in three encodings, must give the same rows; the names with
    // non-ASCII characters show whether decoding chose right.
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("KONTENVORLAGE.XQS"));
    const QString zeilen = QStringLiteral(
        "Heidegildeverein\t2\t100\tKasse\tFinanzkonto\tF\r\nAndere Vereine\t2\t100\tKasse\tFinanzkonto\tF\r\n"
        "Andere Vereine\t4\t100\tKasse\tFinanzkonto\tF\r\n"
        "Andere Vereine\t4\t200\tSpenden für Jugendförderung\tEinnahmen ideell\tI\r\n"
        "Andere Vereine\t4\t600\tGebühren (€ 5)\tAusgaben zuteilbar\tA\r\n");
    struct Case { const char* name; QByteArray inhalt; };
    const Case cases[] = {
        {"UTF-8", zeilen.toUtf8()},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF" + zeilen.toUtf8()},
        {"Windows-1252", win1252::encode(zeilen)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        schreibe(p, c.inhalt);
        const auto r = start::vorlagedateiLesen(p);
        // gtest builds the streamed text only on failure, so get<QString> runs only when the
        // variant holds the message.
        ASSERT_TRUE(std::holds_alternative<std::vector<start::Vorlagezeile>>(r)) << std::get<QString>(r).toStdString();
        const auto& rows = std::get<std::vector<start::Vorlagezeile>>(r);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].vereinsart.toStdString(), "Heidegildeverein");
        EXPECT_EQ(rows[3].kontenbezeichnung.toStdString(), "Spenden für Jugendförderung");
        EXPECT_EQ(rows[4].kontenbezeichnung.toStdString(), "Gebühren (€ 5)");
    }
}

TEST(Vorlagedatei, TheShippedTemplatesKeepEveryRuleOfAChart)
{
    // The source folder comes from QOR_TEST_SOURCE_DIR. If it is unset, the path starts at
    // "/core/data" and the read fails the assertion.
    const auto r = start::vorlagedateiLesen(QString::fromLocal8Bit(qgetenv("QOR_TEST_SOURCE_DIR"))
                                            + QStringLiteral("/core/data/KONTENVORLAGE.XQS"));
    ASSERT_TRUE(std::holds_alternative<std::vector<start::Vorlagezeile>>(r)) << std::get<QString>(r).toStdString();
    const auto& rows = std::get<std::vector<start::Vorlagezeile>>(r);
    // Accounts below 200 must carry F and account 999 must carry S. Other accounts are not checked
    // here.
    for (const start::Vorlagezeile& z : rows)
        if (z.kontonummer == 999 || z.kontonummer < 200) {
            EXPECT_EQ(z.bereichKurz, z.kontonummer == 999 ? QStringLiteral("S") : QStringLiteral("F")) << z.kontonummer;
        }
}

// Files of other programs end their lines in any manner; a file that lacks an offered template
// would leave club creation without a chart.
TEST(Vorlagedatei, ReadsEveryLineEndAndRefusesAMissingClubType)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("KONTENVORLAGE.XQS"));
    const QByteArray zeilen[] = {"Heidegildeverein\t2\t100\tKasse\tFinanzkonto\tF", "Andere Vereine\t2\t100\tKasse\tFinanzkonto\tF",
                                 "Andere Vereine\t4\t100\tKasse\tFinanzkonto\tF", "Andere Vereine\t4\t200\tBeitr\xe4ge\tEinnahmen\tI"};
    // The same four lines ended by CR alone, LF alone or CR LF must each give four rows.
    for (const char* ende : {"\r", "\n", "\r\n"}) {
        QByteArray b;
        for (const QByteArray& z : zeilen)
            b += z + ende;
        schreibe(p, b);
        const auto r = start::vorlagedateiLesen(p);
        ASSERT_TRUE(std::holds_alternative<std::vector<start::Vorlagezeile>>(r)) << QByteArray(ende).toHex().constData();
        const auto& rows = std::get<std::vector<start::Vorlagezeile>>(r);
        ASSERT_EQ(rows.size(), 4u);
        // The single non-ASCII byte in the last line must decode to this name, so a Windows-1252
        // file with any line end reads alike.
        EXPECT_EQ(rows[3].kontenbezeichnung, QStringLiteral("Beiträge"));
        EXPECT_EQ(rows[3].bereichKurz, QStringLiteral("I"));
    }

    // fehlen lists the club type and area combinations the message must name. "blank lines only"
    // checks just two of the three, as the test only looks for those.
    struct Case { const char* name; QByteArray inhalt; QStringList fehlen; };
    const Case cases[] = {
        {"empty file", "", {"\"Heidegildeverein\" mit 2", "\"Andere Vereine\" mit 2", "\"Andere Vereine\" mit 4"}},
        {"blank lines only", "\r\n\r\n", {"\"Heidegildeverein\" mit 2", "\"Andere Vereine\" mit 4"}},
        {"no four areas", zeilen[0] + "\r\n" + zeilen[1] + "\r\n", {"\"Andere Vereine\" mit 4"}},
        {"no Heidegilde", zeilen[1] + "\n" + zeilen[2] + "\n", {"\"Heidegildeverein\" mit 2"}},
    };
    for (const auto& c : cases) {
        schreibe(p, c.inhalt);
        const auto r = start::vorlagedateiLesen(p);
        ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.name;
        const QString msg = std::get<QString>(r);
        EXPECT_TRUE(msg.contains(QStringLiteral("bleiben erhalten"))) << c.name;
        for (const QString& f : c.fehlen)
            EXPECT_TRUE(msg.contains(f + QStringLiteral(" Vereinsbereichen"))) << c.name << " " << msg.toStdString();
        // When one combination is missing, "Vereinsbereichen" occurs once, so the message names
        // only what is absent.
        if (c.fehlen.size() == 1) {
            EXPECT_EQ(msg.count(QStringLiteral("Vereinsbereichen")), 1) << c.name;
        }
    }
}

// The program's folder is used only where the database really is.
TEST(Datenbankpfad, TheDataFolderStaysUnlessTheDatabaseIsBesideTheProgram)
{
    // The program folder wins only when the live database file lies there and not in the data
    // folder. A copy with _INST beside the program does not count, and one in the data folder
    // keeps the data folder.
    struct Case { const char* name; QStringList daten; QStringList programm; bool beimProgramm; };
    const Case cases[] = {
        {"nothing anywhere", {}, {}, false},
        {"database in the data folder", {"QOR_XQ_X.IB"}, {"QOR_XQ_X.IB"}, false},
        {"shipped database in the data folder", {"QOR_XQ_X_INST.IB"}, {"QOR_XQ_X.IB"}, false},
        {"only beside the program", {}, {"QOR_XQ_X.IB"}, true},
        {"only the shipped one beside the program", {}, {"QOR_XQ_X_INST.IB"}, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir daten, programm;
        for (const QString& f : c.daten)
            schreibe(daten.filePath(f), "x");
        for (const QString& f : c.programm)
            schreibe(programm.filePath(f), "x");
        // Both folders end in a slash, since the expected result is the folder string followed
        // directly by the file name.
        const QString d = daten.path() + QLatin1Char('/'), pr = programm.path() + QLatin1Char('/');
        EXPECT_EQ(start::datenbankpfad(d, pr), (c.beimProgramm ? pr : d) + QStringLiteral("QOR_XQ_X.IB")) << c.name;
    }
}

TEST(Prozesse, CountsProgramsOfTheSameUserByNamePrefix)
{
    QTemporaryDir proc;
    QDir d(proc.path());
    struct P { const char* name; int uid; };
    // user 1000 runs the first three, user 1001 the two after them
    const P procs[] = {{"QOR_XQ_30", 1000}, {"qor_xq_30", 1000}, {"QOR_X", 1000}, {"QOR_XQ_30", 1001}, {"QOR_XQ_KONV", 1001},
                       {"bash", 1000}, {"QOR_XQ_KONV", 1000}};
    // Entries are numbered from 100 in the order of procs, so pid 106 is the QOR_XQ_KONV of user
    // 1000.
    int pid = 100;
    for (const P& p : procs) {
        d.mkpath(QString::number(pid));
        schreibe(d.filePath(QString::number(pid) + QStringLiteral("/comm")), QByteArray(p.name) + "\n");
        // The Uid line repeats the user in its first two fields, then two zeros.
        schreibe(d.filePath(QString::number(pid) + QStringLiteral("/status")),
                 "Name:\t" + QByteArray(p.name) + "\nUmask:\t0022\nUid:\t" + QByteArray::number(p.uid) + "\t"
                     + QByteArray::number(p.uid) + "\t0\t0\n");
        ++pid;
    }
    // an ended, not yet reaped instance does not count
    d.mkpath(QStringLiteral("200"));
    schreibe(d.filePath(QStringLiteral("200/comm")), "QOR_XQ_30\n");
    schreibe(d.filePath(QStringLiteral("200/status")), "Uid:\t1000\t1000\t1000\t1000\n");
    // Entry 200 has state Z and must not count. Entry 100 gets a stat with state S, so a present
    // stat with a live state still counts.
    schreibe(d.filePath(QStringLiteral("200/stat")), "200 (QOR_XQ_30) Z 1 200 200 0 -1\n");
    schreibe(d.filePath(QStringLiteral("100/stat")), "100 (QOR_XQ_30) S 1 100 100 0 -1\n");
    // a process whose owner cannot be read is nobody's
    d.mkpath(QStringLiteral("300"));
    schreibe(d.filePath(QStringLiteral("300/comm")), "QOR_XQ_30\n");
    // Like 300, "self" has no status file and adds nothing to the counts below.
    d.mkpath(QStringLiteral("self"));
    schreibe(d.filePath(QStringLiteral("self/comm")), "QOR_XQ_30\n");
    // a copy on a data folder of its own (a test's, say) is no other instance of this one
    d.mkpath(QStringLiteral("400"));
    schreibe(d.filePath(QStringLiteral("400/comm")), "QOR_XQ_30\n");
    schreibe(d.filePath(QStringLiteral("400/status")), "Uid:\t1000\t1000\t1000\t1000\n");
    // The explicit length of 46 keeps the NUL bytes that separate the variables; without it, the
    // char* constructor would stop at the first NUL.
    schreibe(d.filePath(QStringLiteral("400/environ")), QByteArray("HOME=/home/k\0QOR_XQ_DATA_DIR=/tmp/test\0LANG=de", 46));
    // With no data folder given, entry 400, which names one in its environ, is left out.
    const QByteArray ohne;
    // For user 1000, entries 100, 101 and 106 count, so the prefix match ignores case. QOR_X is
    // shorter than the prefix, and bash does not match. User 1001 has 103 and 104.
    EXPECT_EQ(start::zaehleProzesse(QStringLiteral("QOR_XQ"), proc.path(), 1000, ohne), 3);
    EXPECT_EQ(start::zaehleProzesse(QStringLiteral("QOR_XQ"), proc.path(), 1001, ohne), 2);
    EXPECT_EQ(start::zaehleProzesse(QStringLiteral("QOR_XQ"), proc.path(), 1002, ohne), 0);
    // A folder that does not exist gives 0 rather than an error.
    EXPECT_EQ(start::zaehleProzesse(QStringLiteral("QOR_XQ"), proc.filePath(QStringLiteral("fehlt")), 1000, ohne), 0);
    // With /tmp/test only entry 400 matches. /tmp/tes gives 0, so the whole value is compared, not
    // a prefix.
    EXPECT_EQ(start::zaehleProzesse(QStringLiteral("QOR_XQ"), proc.path(), 1000, QByteArray("/tmp/test")), 1);
    EXPECT_EQ(start::zaehleProzesse(QStringLiteral("QOR_XQ"), proc.path(), 1000, QByteArray("/tmp/tes")), 0);
    // without a user: the one running this program, so this very test process counts
    EXPECT_GE(start::zaehleProzesse(QStringLiteral("startup_files"), QStringLiteral("/proc")), 1);
}
