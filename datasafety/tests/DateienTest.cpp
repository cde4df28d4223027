// The slot rule of the rolling backup and the copy to a destination; files only, no database
// (the copy test lowers the file size limit of the process for a moment, and mounts small file
// systems where the machine allows it).
#include "core/Kontext.h"
#include "datasafety/Datensicherung.h"
#include "tests/support/KleinesDateisystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kKopierfehler = QStringLiteral(
    "Bei der Datensicherung ist ein Problem aufgetreten. Eventuell steht nicht genügend Speicherplatz zur Verfügung um die "
    "Datei zu speichern. Bitte versuchen Sie die Datensicherung nochmals auf einem anderen Pfad durchzuführen.");

class Dateien : public ::testing::Test {
protected:
    QTemporaryDir ordner;
    Kontext k;

    void SetUp() override
    {
        ASSERT_TRUE(ordner.isValid());
        // The database path only fixes the data folder: backupdatei and temporaerdatei are derived
        // from it, so slot 7 becomes Backup/123456_7 beside it. The database file itself is never
        // created in these tests.
        k.StringDatenbank = ordner.filePath(QStringLiteral("QOR_XQ_X.IB"));
        k.StringAktVereinsNummer = QStringLiteral("123456");
        // mkdir fails if the folder already exists. The slot tests write into Backup directly, so
        // it must exist from the start.
        ASSERT_TRUE(QDir(ordner.path()).mkdir(QStringLiteral("Backup")));
    }

    // The flush comes before setFileTime. Otherwise buffered bytes written by close would set the
    // modification time again and undo the age a slot case depends on. A failing ASSERT ends only
    // this helper, not the calling test.
    static void schreiben(const QString& pfad, const QByteArray& inhalt, const QDateTime& zeit = QDateTime())
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
        ASSERT_EQ(f.write(inhalt), inhalt.size());
        ASSERT_TRUE(f.flush());
        if (zeit.isValid()) {
            ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
        }
        f.close();
    }

    static QByteArray lesen(const QString& pfad)
    {
        QFile f(pfad);
        // A missing file reads as "<fehlt>", not as empty. A vanished target then never matches
        // expected content by accident, yet two missing files still compare equal.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }
};

// Seconds after an even-second base time, by slot; missing: the slot has no file.
using Zeiten = std::function<std::optional<int>(int platz)>;

// One case of the slot rule. zeiten gives the age offset of each slot's file, and erwartet is the
// slot naechsterBackupplatz must return.
struct Platzfall {
    const char* name;
    Zeiten zeiten;
    int erwartet;
};

// Taken together, the cases state the rule. The first slot with no file wins, even a gap before
// later files. If every slot is filled, the slot after the newest file wins, wrapping to 1. Ages
// are compared in two-second steps. The cases are built for 25 slots.
TEST_F(Dateien, DerNaechstePlatzIstDerErsteFreieSonstDerNachDemNeuesten)
{
    // The base lies on an even second, so offsets of 90 and 91 seconds fall in the same two-second
    // step (45), while multiples of 10 fall in distinct steps.
    const QDateTime basis(QDate(2026, 11, 2), QTime(10, 0, 0));
    // Traces: with files in 1 to 3 the answer is 4. With 1 and 3 to 6 it is 2, the gap. With 1 to
    // 9 at 1010 to 1090 s and 10 to 25 at 100 to 250 s, 9 is newest, giving 10. With slot 9 at 91
    // s and slot 10 at 90 s, the two do not count as different ages, and 25 at 240 s is newest,
    // giving 1.
    const std::vector<Platzfall> faelle = {
        {"kein Platz belegt", [](int) { return std::nullopt; }, 1},
        {"drei belegt", [](int n) { return n <= 3 ? std::optional<int>(n * 10) : std::nullopt; }, 4},
        {"ein gelöschter wird zuerst gefüllt", [](int n) { return n != 2 && n <= 6 ? std::optional<int>(n * 10) : std::nullopt; }, 2},
        {"24 belegt", [](int n) { return n <= 24 ? std::optional<int>(n * 10) : std::nullopt; }, 25},
        // slots 10 to 25 are from the previous round, so older than 1 to 9
        {"Platz 9 am neuesten", [](int n) { return std::optional<int>(n <= 9 ? 1000 + n * 10 : n * 10); }, 10},
        {"Platz 25 am neuesten", [](int n) { return std::optional<int>(n * 10); }, 1},
        {"Platz 1 am neuesten", [](int n) { return std::optional<int>(n == 1 ? 1000 : n * 10); }, 2},
        // one second older, but in the same two-second step: not older
        {"gleiche Zweisekundenstufe", [](int n) { return std::optional<int>(n == 9 ? 91 : n <= 9 ? n * 10 : 90 + (n - 10) * 10); }, 1},
        {"alle gleich alt", [](int) { return std::optional<int>(0); }, 1},
    };
    for (const Platzfall& f : faelle) {
        SCOPED_TRACE(f.name);
        // All cases share one Backup folder, so it is emptied first. The other club's file is then
        // set 5000 s after the base, newer than any case's file. The cases only hold if the rule
        // ignores it, and "kein Platz belegt" still expects 1 beside it.
        QDir backup(ordner.filePath(QStringLiteral("Backup")));
        for (const QString& alt : backup.entryList(QDir::Files))
            backup.remove(alt);
        // another club's slots are no concern of this one
        schreiben(backup.filePath(QStringLiteral("654321_1")), "x", basis.addSecs(5000));
        // Slots for which zeiten returns nothing get no file, which is how gaps are made.
        for (int n = 1; n <= datensicherung::Backupplaetze; ++n)
            if (const auto s = f.zeiten(n))
                schreiben(datensicherung::backupdatei(k, n), "x", basis.addSecs(*s));
        EXPECT_EQ(datensicherung::naechsterBackupplatz(k), f.erwartet);
    }
    EXPECT_EQ(datensicherung::backupdatei(k, 7), ordner.filePath(QStringLiteral("Backup/123456_7")));
}

TEST_F(Dateien, DieKopieErsetztDasZielUndIstNurFuerDenEigentuemerLesbar)
{
    const QString ziel = ordner.filePath(QStringLiteral("Sicherung.XQS"));
    schreiben(ziel, "alt");
    // The old target is opened to group and others. Owner-only access afterwards then proves the
    // copy set the permissions and did not keep the old file's.
    QFile::setPermissions(ziel, QFile::permissions(ziel) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    // The CRLF ending must arrive byte for byte, so no line-ending conversion may happen on the
    // way.
    schreiben(datensicherung::temporaerdatei(k), "neu\r\n");

    const Ergebnis e = datensicherung::Dateikopieren(k, ziel);
    ASSERT_TRUE(e.ok()) << e.meldung().toStdString();
    EXPECT_EQ(lesen(ziel), QByteArray("neu\r\n"));
    EXPECT_EQ(QFile::permissions(ziel) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                          | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_FALSE(QFile::exists(datensicherung::temporaerdatei(k)));
    // The database file is never created, so the target must be the only file left. That means the
    // temporary file is gone and no intermediate file remains.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList{QStringLiteral("Sicherung.XQS")});
}

TEST_F(Dateien, EinGetoeteterKopierschrittLaesstNebenDemZielNichtsUndDerNaechsteStartRaeumtAuf)
{
    const QString ziel = ordner.filePath(QStringLiteral("Sicherung.XQS"));
    schreiben(ziel, "alt");
    // The copy must ask its callback at least twice before finishing. If it finishes first, the
    // child leaves with exit code 4 and the test fails.
    schreiben(datensicherung::temporaerdatei(k), QByteArray(64 * 1024, 'x'));
    // Hidden files are listed too, so an intermediate file with a leading dot would also count as
    // new.
    const QStringList vorher = QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    // While it copies, nothing new is to be seen beside the destination; then it is killed.
    const pid_t kind = ::fork();
    // The child runs the copy, and the callback checks the folder on every call. Any new entry
    // ends the child with code 3, and the second call kills it with SIGKILL, so nothing in the
    // copy can clean up. _exit skips the exit handlers and destructors the child shares with the
    // test process.
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        int fragen = 0;
        (void)datensicherung::Dateikopieren(k, ziel, [&] {
            if (QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name) != vorher)
                ::_exit(3);
            if (++fragen == 2)
                ::raise(SIGKILL);
            return true;
        });
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    // Only a death by SIGKILL passes. The exit code in the message tells whether a new file was
    // seen (3) or the copy ended too early (4).
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), vorher);
    EXPECT_EQ(lesen(ziel), QByteArray("alt"));

    // What a killed run of an earlier version or on a file system without unnamed files left.
    struct Rest {
        const char* name;
        bool geht;
    };
    // The cases expect this. XQ_DATENSICHERUNG.XQ and XQ_FORTSCHRITT.XQ are removed outright. A
    // name with a dotted six-character suffix is removed only if the file it extends exists in the
    // same folder, so Fremd.XQS.aaaaaa and Backup/notiz.txt.Ab12Cd stay. Files without a suffix,
    // such as the settings file, XQ_UEBERGABE.XQ, XQ_RUECKMELDUNG.XQ and slot 3, stay as well.
    const Rest reste[] = {
        {"XQ_DATENSICHERUNG.XQ", true},          // the converter's result, or an old run's
        {"XQ_DATENSICHERUNG.XQ.k3Jx9Q", true},
        {"XQ_FORTSCHRITT.XQ", true},
        {"XQ_RUECKMELDUNG.XQ.a1b2c3", true},
        {"Kassenlotse.ini", false},
        {"Kassenlotse.ini.Zz0099", true},
        {"Sicherung.XQS.aaaaaa", true},           // beside a file of the data folder
        {"Fremd.XQS.aaaaaa", false},              // beside none
        {"XQ_UEBERGABE.XQ", false},
        {"XQ_RUECKMELDUNG.XQ", false},
        {"Backup/123456_3", false},
        {"Backup/123456_3.Ab12Cd", true},
        {"Backup/notiz.txt.Ab12Cd", false},
    };
    // Every name is written, base files included. Each suffixed rest therefore has its base beside
    // it exactly when that base appears in the list.
    for (const Rest& r : reste)
        schreiben(ordner.filePath(QString::fromLatin1(r.name)), "x");
    datensicherung::ResteEntfernen(k);
    for (const Rest& r : reste)
        EXPECT_EQ(QFile::exists(ordner.filePath(QString::fromLatin1(r.name))), !r.geht) << r.name;
    EXPECT_EQ(lesen(ziel), QByteArray("alt"));
}

// Lowers the process's file size limit, so that a write beyond it fails as on a full disk.
class Groessengrenze {
public:
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the
    // process. Only the soft limit is lowered, and the old limits are kept so the destructor can
    // restore them.
    explicit Groessengrenze(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_vorher);
        rlimit r = m_vorher;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~Groessengrenze() { setrlimit(RLIMIT_FSIZE, &m_vorher); }

private:
    rlimit m_vorher{};
};

// One failure case. ziel is relative to the case's temporary folder, or to the small file system
// when dateisystem is set. grund is a text the failure message must contain, and nurOhneRoot skips
// the case for the superuser. grenze applies a 16 KiB file size limit during the copy.
struct Kopierfall {
    const char* name;
    const char* ziel;   // in the temporary folder
    std::function<void(QTemporaryDir&)> vorbereiten;
    const char* grund;  // part of the reason
    bool nurOhneRoot = false;
    bool grenze = false;
    const char* dateisystem = nullptr; // the size of a file system of its own that holds the target
    bool nurLesen = false;             // that file system is mounted read-only
};

TEST_F(Dateien, EineMisslungeneKopieLaesstDasAlteZielUndKeineZwischendatei)
{
    // Both "voll" cases copy a 64 KiB file. One hits the 16 KiB process limit, the other a 32k
    // file system that cannot hold it next to the old target. In "kein Schreibrecht" the folder
    // keeps read and search rights only, so the old target can be read but nothing new can be
    // created beside it.
    const std::vector<Kopierfall> faelle = {
        {"Ordner fehlt", "fehlt/Sicherung.XQS", [](QTemporaryDir&) {}, "Datei oder Ordner nicht vorhanden"},
        {"Ziel ist ein Ordner", "Ordner", [](QTemporaryDir& d) { QDir(d.path()).mkdir(QStringLiteral("Ordner")); },
         "Das ist ein Ordner"},
        {"Datenträger voll", "Sicherung.XQS", [](QTemporaryDir&) {}, "zu groß", false, true},
        {"kleiner Datenträger voll", "Sicherung.XQS", [](QTemporaryDir&) {}, "Der Datenträger ist voll", false, false, "32k"},
        {"Datenträger schreibgeschützt", "Sicherung.XQS", [](QTemporaryDir&) {}, "Das Dateisystem ist schreibgeschützt", false,
         false, "32k", true},
        {"kein Schreibrecht im Ordner", "nurlesen/Sicherung.XQS",
         [](QTemporaryDir& d) {
             QDir(d.path()).mkdir(QStringLiteral("nurlesen"));
             schreiben(d.filePath(QStringLiteral("nurlesen/Sicherung.XQS")), "alt");
             QFile::setPermissions(d.filePath(QStringLiteral("nurlesen")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         "Keine Berechtigung", true},
    };
    for (const Kopierfall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The superuser is not stopped by permission bits, so the permission case could not fail.
        if (f.nurOhneRoot && ::geteuid() == 0)
            continue; // the owner of everything may write anywhere
        QTemporaryDir d;
        ASSERT_TRUE(d.isValid());
        std::optional<KleinesDateisystem> fs;
        if (f.dateisystem) {
            fs.emplace(f.dateisystem, f.nurLesen);
            // A small file system may not be mountable on this machine. The case is then reported
            // as skipped on standard output instead of failing.
            if (!fs->ok()) {
                std::cout << "skipped: " << fs->grund().toStdString() << "\n";
                continue;
            }
        }
        const QString ziel = fs ? fs->pfad(QString::fromUtf8(f.ziel)) : d.filePath(QString::fromUtf8(f.ziel));
        // Every case has an old Sicherung.XQS in its folder. On a writable small file system the
        // target itself gets "alt" first. On a read-only one it cannot be written and stays
        // missing.
        schreiben(d.filePath(QStringLiteral("Sicherung.XQS")), "alt");
        if (fs && !f.nurLesen)
            schreiben(ziel, "alt");
        f.vorbereiten(d);
        // The listing of the target's folder taken here must be unchanged afterwards, proving that
        // no intermediate file stays beside the target.
        const QStringList vorher = QDir(QFileInfo(ziel).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QByteArray alt = lesen(ziel);
        // The temporary file lives in the fixture's data folder, not in the case's folder. That
        // keeps it out of the listing taken just above.
        schreiben(datensicherung::temporaerdatei(k), QByteArray(64 * 1024, 'x'));

        Ergebnis e;
        {
            // The size limit covers only the copy. It is undone at the closing brace, before the
            // test reads files or restores rights.
            std::optional<Groessengrenze> g;
            if (f.grenze)
                g.emplace(16 * 1024);
            e = datensicherung::Dateikopieren(k, ziel);
        }
        // Owner write is given back so the temporary folder can delete the read-only folder's
        // contents when it is destroyed. For the other cases the folder does not exist and the
        // call has no effect.
        QFile::setPermissions(d.filePath(QStringLiteral("nurlesen")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_FALSE(e.ok());
        EXPECT_TRUE(e.meldung().startsWith(kKopierfehler)) << e.meldung().toStdString();
        EXPECT_TRUE(e.meldung().contains(ziel)) << e.meldung().toStdString();
        EXPECT_TRUE(e.meldung().contains(QString::fromUtf8(f.grund))) << e.meldung().toStdString();
        // The target must be unchanged, even when "unchanged" means still missing ("<fehlt>").
        EXPECT_EQ(lesen(ziel), alt);
        EXPECT_EQ(QDir(QFileInfo(ziel).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
        EXPECT_FALSE(QFile::exists(datensicherung::temporaerdatei(k)));
    }
}

} // namespace
