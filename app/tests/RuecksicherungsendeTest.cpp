// A signal during the restore of a large year ends the program within 5 seconds: the restore
// stops and rolls back, the year stays as it was and the database sound. The test starts
// itself a second time as the program that restores.
#include "platform/ui_db/Anwendung.h"
#include "app/Signale.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "datasafety/Datensicherung.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "datasafety/bench/Bestand.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Meldungen.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr int kJahr = 2023;
constexpr int kBuchungen = 61227;
const char* const kKind = "--ruecksichern";

// The program's part: the data module on the folder's database, the signals as the main block
// sets them, and the restore dialog restoring the year from the file.
int ruecksichern(const QString& ordner, const QString& datei)
{
    ui::ScriptedMessages meldungen;
    meldungen->onPrompt = [](const ui::Prompt& p) {
        std::printf("Meldung: %s\n", qPrintable(p.text));
        std::fflush(stdout);
    };
    Kontext k;
    k.StringDatenbank = ordner + QStringLiteral("/QOR_XQ_X.IB");
    Form_DataCon = new TForm_DataCon(k);
    const auto ende = [](int signal) { signale::beenden(*Form_DataCon, signal, nullptr); };
    if (!signale::installieren(ende))
        return 2;
    Form_DataCon->Datenbankeinrichten_Schluessellesen();
    if (!Form_DataCon->FDConnection_QORXQ.isOpen() || !signale::installieren(ende))
        return 2;
    k.StringAktVereinsNummer = QStringLiteral("123456");
    k.StringAktVereinsname = QStringLiteral("Turnverein Müller & Söhne e.V.");
    k.IntegerAktJahr = kJahr;
    k.StringBenutzerName = QStringLiteral("Erika Kassenwart");
    Form_System_Geduld = new TForm_System_Geduld;
    auto* dialog = new TForm_System_Datensicherung(*Form_DataCon, k);

    QTimer::singleShot(0, dialog, [dialog, datei] {
        QTimer::singleShot(0, dialog, [dialog, datei] {
            dialog->Inhaltladen(datei);
            std::printf("Ruecksicherung beginnt\n");
            std::fflush(stdout);
            dialog->Datenherstellen(datei);
            std::printf("Ruecksicherung zu Ende\n");
            std::fflush(stdout);
        });
        dialog->exec();
    });
    const int ergebnis = QApplication::exec();
    delete dialog;
    delete Form_System_Geduld;
    delete Form_DataCon;
    return ergebnis;
}

// What the year holds, compact enough to compare: per table the rows, a sum and the keys.
QStringList stand(db::Connection& c)
{
    QStringList out;
    const char* abfragen[] = {
        "SELECT COUNT(*), SUM(BETRAG), MIN(SCHLUESSEL), MAX(SCHLUESSEL), SUM(CHAR_LENGTH(BEMERKUNG)) FROM QORXQ_BUCHUNGEN "
        "WHERE JAHR = 2023",
        "SELECT COUNT(*), MIN(SCHLUESSEL), MAX(SCHLUESSEL) FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2023",
        "SELECT COUNT(*), MIN(SCHLUESSEL), MAX(SCHLUESSEL) FROM QORXQ_AUDITLOG WHERE JAHR = 2023",
    };
    for (const char* sql : abfragen) {
        db::Query q(c);
        if (!q.open(QString::fromLatin1(sql)))
            return {q.lastError()};
        QStringList z;
        for (int i = 0; i < q.fieldCount(); ++i)
            z << q.fieldAt(i).asString();
        out << z.join(QLatin1Char('|'));
    }
    return out;
}

bool sql(db::Connection& c, const QString& text)
{
    db::Query q(c);
    return q.execSQL(text);
}

TEST(Ruecksicherungsende, EinSignalBeendetEineLangeRuecksicherungUndDasJahrBleibtWieEsWar)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    ASSERT_FALSE(gfix.isEmpty()) << "gfix (firebird3.0-utils) is missing";

    bestand::Bestand b(kJahr, 1, kBuchungen);
    ASSERT_TRUE(b.gueltig()) << b.fehler.toStdString();
    const QString datei = b.ordner.filePath(QStringLiteral("Sicherung.XQS"));
    Ergebnis e = datensicherung::Datensichern(*b.dc, b.k);
    if (e)
        e = datensicherung::Dateikopieren(b.k, datei);
    ASSERT_TRUE(e.ok()) << e.meldung().toStdString();
    // The year changes after the backup, so that a restore that went through would show.
    db::Connection& c = b.dc->FDConnection_QORXQ;
    ASSERT_TRUE(sql(c, QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 AND MOD(SCHLUESSEL, 100) = 0")));
    ASSERT_TRUE(sql(c, QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BEMERKUNG = 'nach der Sicherung' WHERE SCHLUESSEL = 1")));
    const QStringList vorher = stand(c);
    c.close();

    QProcess programm;
    programm.setProcessChannelMode(QProcess::MergedChannels);
    programm.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kKind), b.ordner.path(), datei});
    ASSERT_TRUE(programm.waitForStarted(10000)) << programm.errorString().toStdString();
    QByteArray ausgabe;
    while (!ausgabe.contains("Ruecksicherung beginnt") && programm.state() == QProcess::Running)
        if (programm.waitForReadyRead(30000))
            ausgabe += programm.readAll();
    ASSERT_TRUE(ausgabe.contains("Ruecksicherung beginnt")) << ausgabe.toStdString();
    // well into the work: the file is read, the year is being written
    QThread::msleep(1200);

    QElapsedTimer ende;
    ende.start();
    ASSERT_EQ(::kill(pid_t(programm.processId()), SIGTERM), 0);
    const bool beendet = programm.waitForFinished(5000);
    const qint64 dauer = ende.elapsed();
    ausgabe += programm.readAll();
    if (!beendet) {
        programm.kill();
        programm.waitForFinished();
    }
    ASSERT_TRUE(beendet) << "still running 5 s after the signal\n" << ausgabe.toStdString();
    EXPECT_LT(dauer, 5000);
    EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programm.exitCode(), 128 + SIGTERM) << ausgabe.toStdString();
    // stopped, not done: no message holds the end up
    EXPECT_FALSE(ausgabe.contains("Meldung:")) << ausgabe.toStdString();

    QProcess pruefung;
    pruefung.setProcessChannelMode(QProcess::MergedChannels);
    pruefung.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), b.k.StringDatenbank});
    ASSERT_TRUE(pruefung.waitForFinished(60000));
    const QByteArray befund = pruefung.readAll();
    EXPECT_EQ(pruefung.exitCode(), 0) << befund.toStdString();
    EXPECT_TRUE(befund.trimmed().isEmpty()) << befund.toStdString();

    ASSERT_TRUE(c.open({b.k.StringDatenbank})) << c.lastError().toStdString();
    EXPECT_EQ(stand(c), vorher);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAnwendung app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kKind) == 0)
        return ruecksichern(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
