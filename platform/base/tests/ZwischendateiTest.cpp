/*
 * These tests check a file written beside its target that stays out of the folder listing while it
 * is written, replaces the target only when einsetzen() is called, and disappears otherwise. They
 * also check unbenannteDatei, which gives a file descriptor with no name at all, and
 * restEntfernen, which deletes only leftovers named after a known target. Every test works in a
 * fresh QTemporaryDir and judges the outcome by listing that folder and reading back files.
 */
#include "platform/base/Dateifehler.h"
#include "platform/base/Zwischendatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ZwischendateiTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString pfad(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Hidden and system entries are listed too, so a leftover whose name starts with a dot would
    // still make a test fail.
    QStringList dateien() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }
    QByteArray inhalt(const QString& p) const
    {
        QFile f(p);
        // A missing file yields "(fehlt)", which never equals an expected content, so it fails the
        // comparison instead of matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
    }
};

} // namespace

TEST_F(ZwischendateiTest, HatKeinenNamenBisSieAnDieStelleDesZielsTritt)
{
    const QString ziel = pfad(QStringLiteral("Kassenlotse.ini"));
    {
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alt\r\n");
    }
    {
        Zwischendatei z(ziel);
        ASSERT_TRUE(z.offen()) << fileerrors::reason(z.fehler()).toStdString();
        ASSERT_EQ(fileerrors::writeFd(z.handle(), QByteArray("neu\r\n")), 0);
        // While writing, the listing must show only the old target, so the new data has no name of
        // its own yet.
        EXPECT_EQ(dateien(), QStringList{QStringLiteral("Kassenlotse.ini")}) << "nothing to be seen while it is written";
        EXPECT_EQ(inhalt(ziel), QByteArray("alt\r\n"));
        // einsetzen() returns 0 on success; the target holds the new bytes only from this point
        // on.
        ASSERT_EQ(z.einsetzen(), 0);
        EXPECT_EQ(inhalt(ziel), QByteArray("neu\r\n"));
    }
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("Kassenlotse.ini")});
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(ziel).constData(), &st), 0);
    // The file put in place is expected to be readable and writable by its owner only, mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Not put in place: gone, and the target as it was.
    {
        // Destroyed without einsetzen(), the written data is dropped and the target keeps its
        // earlier content.
        Zwischendatei z(ziel);
        ASSERT_TRUE(z.offen());
        ASSERT_EQ(fileerrors::writeFd(z.handle(), QByteArray("verworfen")), 0);
    }
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("Kassenlotse.ini")});
    EXPECT_EQ(inhalt(ziel), QByteArray("neu\r\n"));

    // With a missing parent folder the file cannot be made: offen() is false, fehler() gives the
    // errno ENOENT, and einsetzen() then fails with a nonzero result.
    Zwischendatei ohneOrdner(pfad(QStringLiteral("fehlt/datei")));
    EXPECT_FALSE(ohneOrdner.offen());
    EXPECT_EQ(ohneOrdner.fehler(), ENOENT);
    EXPECT_NE(ohneOrdner.einsetzen(), 0);
}

TEST_F(ZwischendateiTest, EinGetoeteterSchreiberHinterlaesstNichts)
{
    const QString ziel = pfad(QStringLiteral("XQ_DATENSICHERUNG.XQ"));
    // The first pass writes through the Zwischendatei handle and the second through the unnamed
    // file, each in its own child process.
    for (const bool benannt : {false, true}) {
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            // Killed in the middle of writing: a Zwischendatei for the target, an unnamed file beside it.
            Zwischendatei z(ziel);
            const int u = unbenannteDatei(ziel);
            // Exit code 1 marks a setup failure and 2 a child that outlived SIGKILL; either makes
            // the WTERMSIG check below fail and print the status. _exit skips atexit handlers and
            // stdio flushing in the child.
            if (!z.offen() || u < 0 || fileerrors::writeFd(benannt ? u : z.handle(), QByteArray(100000, 'x')) != 0)
                ::_exit(1);
            ::raise(SIGKILL);
            ::_exit(2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // No destructor ran in the killed child, yet the folder must be empty, because the target
        // itself was never created.
        EXPECT_EQ(dateien(), QStringList()) << benannt;
    }
}

TEST_F(ZwischendateiTest, EineUnbenannteDateiBleibtOhneNamen)
{
    const QString ziel = pfad(QStringLiteral("XQ_DATENSICHERUNG.XQ"));
    const int fd = unbenannteDatei(ziel);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fileerrors::writeFd(fd, QByteArray("Buchungen\r\n")), 0);
    EXPECT_EQ(dateien(), QStringList());
    // The zeroed buffer ends the text with a zero byte, so QByteArray(puffer) stops after the 11
    // bytes of "Buchungen\r\n" (9 letters plus CR and LF).
    char puffer[32] = {};
    EXPECT_EQ(::pread(fd, puffer, sizeof puffer, 0), 11);
    EXPECT_EQ(QByteArray(puffer), QByteArray("Buchungen\r\n"));
    ::close(fd);
    // A missing folder gives -1 rather than a descriptor.
    EXPECT_EQ(unbenannteDatei(pfad(QStringLiteral("fehlt/datei"))), -1);
}

TEST_F(ZwischendateiTest, RestEntfernenNimmtNurWasEinGetoeteterSchreiberHinterliess)
{
    struct Fall {
        const char* name;
        bool rest;
    };
    // rest marks the names restEntfernen must delete: a target name accepted by istZiel, a dot and
    // exactly six letters or digits. Five or seven characters, a '-', or a base that istZiel
    // rejects are kept.
    const Fall faelle[] = {
        {"XQ_DATENSICHERUNG.XQ.aB3xY9", true},
        {"XQ_DATENSICHERUNG.XQ.000000", true},
        {"XQ_DATENSICHERUNG.XQ", false},
        {"XQ_DATENSICHERUNG.XQ.aB3xY", false},
        {"XQ_DATENSICHERUNG.XQ.aB3xY90", false},
        {"XQ_DATENSICHERUNG.XQ.aB-xY9", false},
        {"XQ_DATENSICHERUNG.XQS.aB3xY9", false},
        {"Sicherung.XQS.aB3xY9", false},
        {"BENUTZER.XQS.Qw12Er", true},
    };
    for (const Fall& f : faelle) {
        QFile d(pfad(QString::fromLatin1(f.name)));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    }
    const auto istZiel = [](const QString& ziel) {
        return ziel == QLatin1String("XQ_DATENSICHERUNG.XQ") || ziel == QLatin1String("BENUTZER.XQS");
    };
    // It returns how many files it removed, here the three marked ones.
    EXPECT_EQ(restEntfernen(dir.path(), istZiel), 3);
    for (const Fall& f : faelle) {
        EXPECT_EQ(QFile::exists(pfad(QString::fromLatin1(f.name))), !f.rest) << f.name;
        // istZwischenname is tied to one target, so the BENUTZER.XQS leftover counts only for its
        // own target and not for this one.
        EXPECT_EQ(istZwischenname(QString::fromLatin1(f.name), QStringLiteral("XQ_DATENSICHERUNG.XQ")),
                  f.rest && QByteArray(f.name).startsWith("XQ_DATENSICHERUNG.XQ."))
            << f.name;
    }
    // A folder that does not exist removes nothing and yields 0.
    EXPECT_EQ(restEntfernen(pfad(QStringLiteral("fehlt")), istZiel), 0);
}
