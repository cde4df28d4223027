// An ending signal during long work ends the program with the signal's code and leaves
// everything as it was: the database as before and sound, the files the work would replace
// unchanged, no temporary file left. The work runs in a second process (this executable started
// again); the signal comes at the first and at the last of the work's questions whether to go
// on, so that it meets the work before and after it has written.
#include "app/tests/Arbeitsende.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using arbeitsende::Arbeit;

// Enough bookings for a few dozen questions in every work.
constexpr int kBuchungen = 6000;
// Only to catch a hang; the work ends within seconds.
constexpr int kGrenze = 60000;

struct Lauf {
    bool beendet = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray ausgabe;
};

Lauf laufen(const QStringList& argumente)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), argumente);
    Lauf l;
    if (!p.waitForStarted(kGrenze)) {
        l.ausgabe = p.errorString().toUtf8();
        return l;
    }
    l.beendet = p.waitForFinished(kGrenze);
    if (!l.beendet) {
        p.kill();
        p.waitForFinished();
    }
    l.status = p.exitStatus();
    l.code = p.exitCode();
    l.ausgabe = p.readAll();
    return l;
}

std::string zeilen(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// gfix's findings on the folder's database; empty when it is sound.
QString befund(const QString& ordner)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        return QStringLiteral("gfix (firebird3.0-utils) is missing");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), ordner + QStringLiteral("/QOR_XQ_X.IB")});
    if (!p.waitForFinished(kGrenze))
        return QStringLiteral("gfix does not end");
    const QString ausgabe = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitCode() == 0 ? ausgabe : QStringLiteral("exit %1 %2").arg(p.exitCode()).arg(ausgabe);
}

TEST(Arbeitsende, EinSignalBeendetJedeLangeArbeitUndAllesBleibtWieEsWar)
{
    static const arbeitsende::Vorrat vorrat(kBuchungen);
    ASSERT_TRUE(vorrat.fehler().isEmpty()) << vorrat.fehler().toStdString();

    struct Fall {
        Arbeit arbeit;
        int signal;
    };
    const Fall faelle[] = {
        {Arbeit::Sicherung, SIGTERM},      {Arbeit::Export, SIGHUP},       {Arbeit::Festschreiben, SIGINT},
        {Arbeit::Ruecksicherung, SIGTERM}, {Arbeit::NeuesJahr, SIGTERM},   {Arbeit::JahrLoeschen, SIGINT},
        {Arbeit::VereinLoeschen, SIGHUP},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(arbeitsende::name(f.arbeit).toStdString());

        // Without a signal the work runs to its end and changes something; it says how often
        // it asked whether to go on.
        QTemporaryDir ganz;
        ASSERT_TRUE(vorrat.kopieren(ganz.path()));
        const std::string standVorher = zeilen(arbeitsende::stand(ganz.path()));
        const std::string dateienVorher = zeilen(arbeitsende::dateien(ganz.path()));
        const Lauf ohne = laufen(arbeitsende::argumente(f.arbeit, ganz.path(), 0, 0));
        ASSERT_TRUE(ohne.beendet) << ohne.ausgabe.toStdString();
        ASSERT_EQ(ohne.code, 0) << ohne.ausgabe.toStdString();
        EXPECT_TRUE(zeilen(arbeitsende::stand(ganz.path())) != standVorher
                    || zeilen(arbeitsende::dateien(ganz.path())) != dateienVorher)
            << ohne.ausgabe.toStdString();
        const int fragen = arbeitsende::fragen(ohne.ausgabe);
        ASSERT_GE(fragen, 3) << ohne.ausgabe.toStdString();

        for (const int frage : {1, fragen}) {
            SCOPED_TRACE(frage);
            QTemporaryDir ordner;
            ASSERT_TRUE(vorrat.kopieren(ordner.path()));
            const Lauf l = laufen(arbeitsende::argumente(f.arbeit, ordner.path(), frage, f.signal));
            ASSERT_TRUE(l.beendet) << "still running a minute after the signal\n" << l.ausgabe.toStdString();
            // ended by the program itself, not by the signal's default action
            EXPECT_EQ(l.status, QProcess::NormalExit);
            EXPECT_EQ(l.code, 128 + f.signal) << l.ausgabe.toStdString();
            // stopped, not done: no message holds the end up
            EXPECT_FALSE(l.ausgabe.contains("Meldung:")) << l.ausgabe.toStdString();
            EXPECT_EQ(befund(ordner.path()).toStdString(), "");
            EXPECT_EQ(zeilen(arbeitsende::stand(ordner.path())), standVorher);
            EXPECT_EQ(zeilen(arbeitsende::dateien(ordner.path())), dateienVorher);
        }
    }
}

// The same work in this process, stopped at each of its questions in turn until it runs to
// its end: every stop leaves the data, the files and the context as they were.
TEST(Arbeitsende, JederHaltLaesstAllesWieEsWar)
{
    static const arbeitsende::Vorrat vorrat(1200);
    ASSERT_TRUE(vorrat.fehler().isEmpty()) << vorrat.fehler().toStdString();
    ui::ScriptedMessages meldungen;
    for (int i = 0; i <= int(Arbeit::VereinLoeschen); ++i) {
        const Arbeit arbeit = Arbeit(i);
        SCOPED_TRACE(arbeitsende::name(arbeit).toStdString());
        QTemporaryDir ordner;
        ASSERT_TRUE(vorrat.kopieren(ordner.path()));
        Kontext k;
        k.StringDatenbank = ordner.filePath(QStringLiteral("QOR_XQ_X.IB"));
        TForm_DataCon dc(k);
        dc.Datenbankeinrichten_Schluessellesen();
        ASSERT_TRUE(dc.FDConnection_QORXQ.isOpen());
        ASSERT_TRUE(arbeitsende::vereinLaden(dc, k));
        const auto kontext = [&k] {
            return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                .arg(k.StringAktVereinsNummer)
                .arg(k.IntegerAktJahr)
                .arg(k.IntegerAktFinKto)
                .arg(k.WirtschaftsJahresbegin.toString(Qt::ISODate))
                .arg(k.IntegerSchluesselBuchungen)
                .arg(k.IntegerSchluesselKONTENPLAN_LIVE)
                .arg(k.IntegerSchluesselAUDITLOG)
                .toStdString();
        };
        const std::string standVorher = zeilen(arbeitsende::stand(ordner.path()));
        const std::string dateienVorher = zeilen(arbeitsende::dateien(ordner.path()));
        const std::string kontextVorher = kontext();
        for (int halt = 1;; ++halt) {
            SCOPED_TRACE(halt);
            int gefragt = 0;
            const Ergebnis e = arbeitsende::ohneFenster(arbeit, dc, k, ordner.path(), [&] { return ++gefragt < halt; });
            if (gefragt < halt) {
                // not stopped: the whole work, which changes something
                EXPECT_TRUE(e.ok()) << e.meldung().toStdString();
                EXPECT_TRUE(zeilen(arbeitsende::stand(ordner.path())) != standVorher
                            || zeilen(arbeitsende::dateien(ordner.path())) != dateienVorher);
                EXPECT_GE(halt, 3);
                break;
            }
            EXPECT_FALSE(e.ok());
            EXPECT_EQ(zeilen(arbeitsende::stand(ordner.path())), standVorher);
            EXPECT_EQ(zeilen(arbeitsende::dateien(ordner.path())), dateienVorher);
            EXPECT_EQ(kontext(), kontextVorher);
            ASSERT_LT(halt, 1000);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return arbeitsende::hauptblock(argc, argv, [](int& n, char** a) {
        ::testing::InitGoogleTest(&n, a);
        return RUN_ALL_TESTS();
    });
}
