#include "platform/base/Dateifehler.h"
#include "platform/base/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

TEST(FileErrors, CommonReasonsReadInGermanTheOthersKeepTheSystemText)
{
    struct Case { int number; const char* reason; };
    const Case cases[] = {
        {ENOENT, "Datei oder Ordner nicht vorhanden"},
        {EACCES, "Keine Berechtigung"},
        {EPERM, "Keine Berechtigung"},
        {EISDIR, "Das ist ein Ordner"},
        {ENOSPC, "Der Datenträger ist voll"},
        {EFBIG, "Die Datei ist für den Datenträger zu groß"},
        {EROFS, "Das Dateisystem ist schreibgeschützt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileerrors::reason(c.number), QString::fromUtf8(c.reason)) << c.number;
    EXPECT_EQ(fileerrors::reason(EMFILE), qt_error_string(EMFILE));
    EXPECT_FALSE(fileerrors::reason(EMFILE).isEmpty());
}

TEST(FileErrors, ReadsTheFailureOfAQFile)
{
    QTemporaryDir dir;
    QFile missing(dir.filePath(QStringLiteral("fehlt/x.txt")));
    ASSERT_FALSE(missing.open(QIODevice::WriteOnly));
    EXPECT_EQ(fileerrors::reason(missing), QStringLiteral("Datei oder Ordner nicht vorhanden"));

    QFile folder(dir.path());
    ASSERT_FALSE(folder.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileerrors::reason(folder), QStringLiteral("Das ist ein Ordner"));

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
        EXPECT_FALSE(textfile::writeBytes(path, "x", true, &error));
        EXPECT_EQ(error, QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, QString::fromUtf8(c.reason)));
    }
}
