/*
 * Checks win1252 on the characters that it maps into 0x80..0x9F, on round trips and on characters
 * that the code page has no place for. It also checks the textfile functions. writeLines must
 * write CR LF and honour owner-only rights. readLines and splitLines must split at each kind of
 * line end, and readLinesAnyEnd must fall back to Windows-1252. A failed write must keep the old
 * file. writeAll must write all files or none, and must roll back files already replaced when a
 * later rename fails.
 */
#include "platform/base/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Win1252, MapsTheBytesThatLatin1GetsWrong)
{
    struct Case { const char* utf8; QByteArray bytes; };
    const Case cases[] = {
        {"€", QByteArray("\x80", 1)},
        {"„", QByteArray("\x84", 1)},
        {"Š", QByteArray("\x8a", 1)},
        {"Ÿ", QByteArray("\x9f", 1)},
        {"Jürgen", QByteArray("J\xfcrgen")},
        {"ß", QByteArray("\xdf")},
    };
    // Each case must encode with ok true and decode back to the same text.
    for (const auto& c : cases) {
        const QString s = QString::fromUtf8(c.utf8);
        bool ok = false;
        EXPECT_EQ(win1252::encode(s, &ok), c.bytes) << c.utf8;
        EXPECT_TRUE(ok);
        EXPECT_EQ(win1252::decode(c.bytes), s);
    }
    // ok starts out true, so the test sees encode() set it to false when it turns U+0100 into '?'.
    bool ok = true;
    EXPECT_EQ(win1252::encode(QStringLiteral("a\u0100b"), &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
    // Only the first character that cannot be encoded comes back, not the rest of the text.
    EXPECT_EQ(win1252::firstUnencodable(QStringLiteral("x→y")), QChar(0x2192));
    EXPECT_TRUE(win1252::canEncode(QStringLiteral("Grüße €")));
}

TEST(TextFile, WritesCrLfAndReadsLinesWithoutCr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BENUTZER.XQS"));
    ASSERT_TRUE(textfile::writeLines(path, {QStringLiteral("Jürgen")}, true));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared byte for byte, so the line end and the absence of any byte order
    // mark are both fixed.
    EXPECT_EQ(f.readAll(), QByteArray("\x4a\xfc\x72\x67\x65\x6e\x0d\x0a"));
    // ownerOnly leaves neither group nor others any read right.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    // a file without a final line end, and lines with and without CR
    QFile g(dir.filePath(QStringLiteral("x.txt")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // "zwei\n" ends on a lone LF, and the following "\r\n" makes an empty line once its CR is
    // stripped; "drei" has no line end and still counts.
    g.write("eins\r\nzwei\n\r\ndrei");
    g.close();
    EXPECT_EQ(*textfile::readLines(g.fileName()),
              (QStringList{QStringLiteral("eins"), QStringLiteral("zwei"), QString(), QStringLiteral("drei")}));
    // A missing file gives nullopt, not an empty list.
    EXPECT_FALSE(textfile::readLines(dir.filePath(QStringLiteral("fehlt"))).has_value());
}

TEST(TextFile, SplitsLinesAtEveryKindOfLineEnd)
{
    using L = QList<QByteArray>;
    struct Case { QByteArray bytes; L lines; };
    // A CR followed by another CR ends a line and then an empty one, while LF then CR LF gives one
    // empty line. A final line end adds no empty line, and empty input gives no lines at all.
    const Case cases[] = {
        {"", L{}},
        {"a", L{"a"}},
        {"a\r\nb\r\n", L{"a", "b"}},
        {"a\nb", L{"a", "b"}},
        {"a\rb\r", L{"a", "b"}},
        {"a\r\rb", L{"a", "", "b"}},
        {"a\n\r\nb\r", L{"a", "", "b"}},
        {"\r\n", L{""}},
        {"x\xe4\x81\ry", L{"x\xe4\x81", "y"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textfile::splitLines(c.bytes), c.lines) << c.bytes.toHex().constData();

    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("KONTENVORLAGE.XQS")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A lone byte that is not valid UTF-8 makes readLinesAnyEnd() read the file as Windows-1252,
    // with CR alone as the line end.
    f.write("M\xfcller\rKasse\r");
    f.close();
    EXPECT_EQ(*textfile::readLinesAnyEnd(f.fileName()), (QStringList{QStringLiteral("Müller"), QStringLiteral("Kasse")}));
    EXPECT_FALSE(textfile::readLinesAnyEnd(dir.filePath(QStringLiteral("fehlt"))).has_value());
}

TEST(TextFile, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kassenlotse.ini"));
    ASSERT_TRUE(textfile::writeLines(path, {QStringLiteral("VERSION=3570")}));
    QString error;
    // The character cannot be encoded, so the write must fail before the old file is touched.
    EXPECT_FALSE(textfile::writeLines(path, {QStringLiteral("\u4e2d")}, false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(*textfile::readLines(path), QStringList{QStringLiteral("VERSION=3570")});
    // Exactly one file in the folder means that no temporary file was left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(TextFile, WritesSeveralFilesAllOrNone)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("Bild.bmp")), b = dir.filePath(QStringLiteral("Bild_2.bmp")),
                  c = dir.filePath(QStringLiteral("Bild_3.bmp"));
    ASSERT_TRUE(textfile::writeBytes(a, "alt"));
    auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); };
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
    };

    // The third content cannot be made: the first two are not left behind, the old file stays.
    std::vector<int> asked;
    QString error;
    // The callback fails at the third index with its own reason, which must reach error unchanged.
    EXPECT_FALSE(textfile::writeAll({a, b, c}, [&](int i, QByteArray& content, QString* why) {
        asked.push_back(i);
        content = QByteArray("neu ") + QByteArray::number(i);
        if (i == 2)
            *why = QStringLiteral("Seite 3 fehlt.");
        return i != 2;
    }, true, &error));
    // All three indexes were asked, one after another; the two contents already written are
    // dropped when the third fails.
    EXPECT_EQ(asked, (std::vector<int> {0, 1, 2}));
    EXPECT_EQ(error, QStringLiteral("Seite 3 fehlt."));
    EXPECT_EQ(read(a), QByteArray("alt"));
    EXPECT_EQ(files(), QStringList {QStringLiteral("Bild.bmp")});

    // A folder under the name of a later file: nothing is written at all.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Bild_2.bmp")));
    asked.clear();
    auto numbered = [&](int i, QByteArray& content, QString*) {
        asked.push_back(i);
        content = QByteArray("neu ") + QByteArray::number(i);
        return true;
    };
    EXPECT_FALSE(textfile::writeAll({a, b}, numbered, true, &error));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(error, QStringLiteral("Die Datei %1 kann nicht geschrieben werden: Das ist ein Ordner").arg(b));
    EXPECT_EQ(read(a), QByteArray("alt"));
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Bild_2.bmp")));

    // A folder appears under the second name while the pages are made: the first file was
    // already replaced when its rename fails, and gets its old content back.
    ASSERT_TRUE(textfile::writeBytes(b, "alt b"));
    asked.clear();
    EXPECT_FALSE(textfile::writeAll({a, b, c}, [&](int i, QByteArray& content, QString* why) {
        if (i == 2) {
            QFile::remove(b);
            QDir(dir.path()).mkdir(QStringLiteral("Bild_2.bmp"));
        }
        return numbered(i, content, why);
    }, true, &error));
    EXPECT_EQ(error, QStringLiteral("Die Datei %1 kann nicht geschrieben werden: Das ist ein Ordner").arg(b));
    EXPECT_EQ(read(a), QByteArray("alt"));
    EXPECT_FALSE(QFile::exists(c));
    EXPECT_EQ(files(), (QStringList {QStringLiteral("Bild.bmp"), QStringLiteral("Bild_2.bmp")}));
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Bild_2.bmp")));

    // Success: every file holds its content, and no temporary file is left.
    EXPECT_TRUE(textfile::writeAll({a, b, c}, numbered, true, &error)) << error.toStdString();
    EXPECT_EQ(read(a), QByteArray("neu 0"));
    EXPECT_EQ(read(b), QByteArray("neu 1"));
    EXPECT_EQ(read(c), QByteArray("neu 2"));
    EXPECT_EQ(files().size(), 3);
}
