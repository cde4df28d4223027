/*
 * Checks the one-line user-name file that benutzer::schreiben writes and benutzer::lesen reads.
 * Both take only the database path, and the file is looked for as BENUTZER.XQS in that path's
 * directory. The tests compare raw bytes on disk, so any change of encoding or line end shows up.
 * They also pin down that a missing file reads as an empty name, that only the first line is read,
 * and that a name outside the code page fails with a message while the old file stays.
 */
#include "clubs/Benutzer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives a marker unlike every expected
// value, so it fails the comparison instead of passing as empty.
QByteArray inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

TEST(Benutzerdatei, OneLineInWindows1252WithCrLf)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
    ASSERT_TRUE(benutzer::schreiben(db, QStringLiteral("Jürgen")));
    EXPECT_EQ(inhalt(dir.filePath(QStringLiteral("BENUTZER.XQS"))), QByteArray::fromHex("4AFC7267656E0D0A"));
    EXPECT_EQ(benutzer::lesen(db), QStringLiteral("Jürgen"));

    // A second write replaces the whole file rather than appending to it.
    ASSERT_TRUE(benutzer::schreiben(db, QStringLiteral("Anna Schmidt €")));
    EXPECT_EQ(inhalt(dir.filePath(QStringLiteral("BENUTZER.XQS"))), QByteArray("Anna Schmidt \x80\r\n"));
}

TEST(Benutzerdatei, MissingFileMeansNoName)
{
    QTemporaryDir dir;
    EXPECT_EQ(benutzer::lesen(dir.filePath(QStringLiteral("QOR_XQ_X.IB"))), QString());
}

TEST(Benutzerdatei, ReadsTheFirstLineWithoutItsLineEnd)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("BENUTZER.XQS")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("G\xE4nsel\r\nzweite Zeile\r\n");
    f.close();
    EXPECT_EQ(benutzer::lesen(dir.filePath(QStringLiteral("QOR_XQ_X.IB"))), QStringLiteral("Gänsel"));
}

TEST(Benutzerdatei, NameOutsideTheCodePageKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
    ASSERT_TRUE(benutzer::schreiben(db, QStringLiteral("Alt")));
    QString fehler;
    EXPECT_FALSE(benutzer::schreiben(db, QStringLiteral("Łukasz"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(inhalt(dir.filePath(QStringLiteral("BENUTZER.XQS"))), QByteArray("Alt\r\n"));
}

} // namespace
