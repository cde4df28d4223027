// The program on a fresh data folder shows the club creation at its first start; SIGTERM,
// SIGINT and SIGHUP end it, with the signal's code, nothing written and a sound database.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The process holds the database file open: the engine has attached it.
bool angemeldet(qint64 pid, const QString& datenbank)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == datenbank)
            return true;
    return false;
}

// The main thread sleeps: the start is done and a dialog waits for the user.
bool wartet(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    const qsizetype zu = s.lastIndexOf(')');
    return zu > 0 && zu + 2 < s.size() && s.at(zu + 2) == 'S';
}

// What the process does, for the failure message.
std::string zustand(qint64 pid, const QString& datenbank)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    const QByteArray w = wchan.open(QIODevice::ReadOnly) ? wchan.readAll() : QByteArray("?");
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    const QByteArray s = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray("?");
    return "attached=" + std::to_string(angemeldet(pid, datenbank)) + " wchan=" + w.toStdString() + " stat=" + s.toStdString();
}

qint64 zahl(db::Connection& c, const QString& sql)
{
    db::Query q(c);
    if (!q.open(sql) || q.isEmpty())
        return -1;
    return q.fieldAt(0).asLargeInt();
}

TEST(Signalende, JedesSignalBeendetDasProgrammMitOffenemDialogSauber)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    ASSERT_FALSE(gfix.isEmpty()) << "gfix (firebird3.0-utils) is missing";

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        const QString datenbank = ordner.filePath(QStringLiteral("QOR_XQ_X.IB"));
        ASSERT_TRUE(testdb::copyEmptyDatabase(ordner.filePath(QStringLiteral("QOR_XQ_X_INST.IB"))));
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("QOR_TEST_SOURCE_DIR")) + QStringLiteral("/core/data/KONTENVORLAGE.XQS"),
                                ordner.filePath(QStringLiteral("KONTENVORLAGE.XQS"))));

        // a lock folder of its own, shared by the program and gfix only
        QTemporaryDir sperren;
        ASSERT_TRUE(sperren.isValid());
        QProcess programm;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), sperren.path());
        env.insert(QStringLiteral("QOR_XQ_DATA_DIR"), ordner.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        programm.setProcessEnvironment(env);
        programm.setProcessChannelMode(QProcess::MergedChannels);
        programm.start(QStringLiteral(QOR_PROGRAM), {});
        ASSERT_TRUE(programm.waitForStarted(10000)) << programm.errorString().toStdString();
        const qint64 pid = programm.processId();

        // attached, then asleep for half a second in a row: the club creation is open
        QElapsedTimer start;
        start.start();
        int ruhig = 0;
        while (ruhig < 5 && start.elapsed() < 60000 && programm.state() == QProcess::Running) {
            QThread::msleep(100);
            ruhig = angemeldet(pid, datenbank) && wartet(pid) ? ruhig + 1 : 0;
        }
        ASSERT_EQ(ruhig, 5) << zustand(pid, datenbank) << "\n" << programm.readAll().toStdString();

        ASSERT_EQ(::kill(pid_t(pid), signal), 0);
        // only to catch a hang: how quickly it ends is the benchmark's matter
        ASSERT_TRUE(programm.waitForFinished(60000)) << "still running a minute after the signal";
        // ended by the program itself, not by the signal's default action
        EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programm.exitCode(), 128 + signal);

        QProcess pruefung;
        pruefung.setProcessEnvironment(env);
        pruefung.setProcessChannelMode(QProcess::MergedChannels);
        pruefung.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), datenbank});
        ASSERT_TRUE(pruefung.waitForFinished(60000));
        const QByteArray ausgabe = pruefung.readAll();
        EXPECT_EQ(pruefung.exitCode(), 0) << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.trimmed().isEmpty()) << ausgabe.toStdString();

        // nothing of a club was written; the start-up's template import is complete
        db::Connection c;
        ASSERT_TRUE(c.open({datenbank})) << c.lastError().toStdString();
        EXPECT_EQ(zahl(c, QStringLiteral("SELECT COUNT(*) FROM QORXQ_VEREIN_STAMM")), 0);
        EXPECT_EQ(zahl(c, QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE")), 0);
        EXPECT_GT(zahl(c, QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_VORLAGE")), 0);
    }
}

} // namespace
