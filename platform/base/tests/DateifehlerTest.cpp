/*
 * Checks that fileerrors::reason() turns errno values and failed QFile operations into fixed
 * German reasons, and leaves the system's text for codes it does not know. It also checks that the
 * textfile writers put that reason into their messages. This covers a missing folder, a folder in
 * place of a file, and a small file system from KleinesDateisystem that is either full or mounted
 * read-only. In those cases the old file must survive and no partial file may be left behind.
 */
#include "platform/base/Dateifehler.h"
#include "platform/base/Win1252.h"
#include "tests/support/KleinesDateisystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

TEST(FileErrors, CommonReasonsReadInGermanTheOthersKeepTheSystemText)
{
    // EACCES and EPERM share one reason; the reader of the message need not tell them apart.
    struct Case { int number; const char* reason; };
    const Case cases[] = {
        {ENOENT, "Datei oder Ordner nicht vorhanden"},
        {ENOTDIR, "Ein Teil des Pfades ist kein Ordner"},
        {ENAMETOOLONG, "Der Pfad ist zu lang"},
        {EACCES, "Keine Berechtigung"},
        {EPERM, "Keine Berechtigung"},
        {EISDIR, "Das ist ein Ordner"},
        {ENOSPC, "Der Datenträger ist voll"},
        {EDQUOT, "Der zugeteilte Speicherplatz auf dem Datenträger ist aufgebraucht"},
        {EFBIG, "Die Datei ist für den Datenträger zu groß"},
        {EROFS, "Das Dateisystem ist schreibgeschützt"},
        {EIO, "Der Datenträger meldet einen Lese- oder Schreibfehler"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileerrors::reason(c.number), QString::fromUtf8(c.reason)) << c.number;
    // EMFILE has no German text, so it must come out exactly as qt_error_string gives it, and
    // never empty.
    EXPECT_EQ(fileerrors::reason(EMFILE), qt_error_string(EMFILE));
    EXPECT_FALSE(fileerrors::reason(EMFILE).isEmpty());
}

TEST(FileErrors, ReadsTheFailureOfAQFile)
{
    QTemporaryDir dir;
    // The folder "fehlt" does not exist, so the open fails before any file is touched.
    QFile missing(dir.filePath(QStringLiteral("fehlt/x.txt")));
    ASSERT_FALSE(missing.open(QIODevice::WriteOnly));
    EXPECT_EQ(fileerrors::reason(missing), QStringLiteral("Datei oder Ordner nicht vorhanden"));

    // A QFile on a folder cannot be opened for reading, which must read as the folder reason and
    // not as a generic failure.
    QFile folder(dir.path());
    ASSERT_FALSE(folder.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileerrors::reason(folder), QStringLiteral("Das ist ein Ordner"));

    // Opening /dev/full works, but every write fails with ENOSPC; Unbuffered makes the write
    // itself fail rather than a later flush.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(full.write("x"), -1);
    EXPECT_EQ(fileerrors::reason(full), QStringLiteral("Der Datenträger ist voll"));
}

TEST(FileErrors, TextFileMessagesGiveTheGermanReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Ordner")));
    struct Case { const char* name; const char* reason; };
    const Case cases[] = {
        {"fehlt/Journal.csv", "Datei oder Ordner nicht vorhanden"},
        {"Ordner", "Das ist ein Ordner"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        QString error;
        // ownerOnly is set to go the same way as the writers that use mode 0600.
        EXPECT_FALSE(textfile::writeBytes(path, "x", true, &error));
        EXPECT_EQ(error, QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, QString::fromUtf8(c.reason)));
    }
}

// A write that fills the disk half way leaves Qt without a reason; the writers still name it.
TEST(FileErrors, WritersNameAFullOrReadOnlyDisk)
{
    struct Case { const char* name; bool readOnly; const char* reason; };
    const Case cases[] = {
        {"full", false, "Der Datenträger ist voll"},
        {"read-only", true, "Das Dateisystem ist schreibgeschützt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 64k file system; when it cannot be set up here, the test is skipped with the reason it
        // gives.
        KleinesDateisystem fs("64k", c.readOnly);
        if (!fs.ok())
            GTEST_SKIP() << fs.grund().toStdString();
        const QString path = fs.pfad(QStringLiteral("Sicherung.XQS"));
        if (!c.readOnly) {
            // The old content "alt" is written first so that its survival can be checked after the
            // failed write.
            ASSERT_TRUE(textfile::writeBytes(path, "alt", true));
        }
        QString error;
        // 256 KiB cannot fit into 64k, so the write runs out of space partway through.
        EXPECT_FALSE(textfile::writeBytes(path, QByteArray(256 * 1024, 'x'), true, &error));
        EXPECT_EQ(error.toStdString(),
                  QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, QString::fromUtf8(c.reason)).toStdString());
        // the old file stays whole, and nothing half written is left beside it
        EXPECT_EQ(fs.dateien(), c.readOnly ? QStringList() : QStringList{QStringLiteral("Sicherung.XQS")});
        if (!c.readOnly) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("alt"));
        }
    }
}
