/*
 * Tests for the help functions: opening help documents from the "Hilfe/" folder next to the
 * database, opening the video page named by the QOR_XQ_VIDEOSEITE environment variable, starting
 * the remote-support program, and the help window's buttons. Each test runs against a temporary
 * folder and wraps its calls in ui::RecordedStarts, and in ui::ScriptedMessages for the window, so
 * that starts and messages can be inspected. A help file exists only after liefern writes it, so
 * each test checks the missing case first, then the present one, and then a start made to fail
 * with succeeds = false.
 */
#include "app/Hilfe.h"
#include "app/Unit_System_Hilfe.h"
#include "core/Kontext.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Starten.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A data folder with the database's path in the context and, on request, files in "Hilfe/".
class HilfeTest : public ::testing::Test {
protected:
    // HOME is saved and pointed at the temporary folder, and the video variable is cleared, so the
    // surrounding environment cannot change the expectations. TearDown restores both.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Only the folder of this path matters here: the help folder is expected to be that folder
        // plus "/Hilfe/".
        k.StringDatenbank = m_dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        m_home = qgetenv("HOME");
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qunsetenv("QOR_XQ_VIDEOSEITE");
    }
    void TearDown() override
    {
        qputenv("HOME", m_home);
        qunsetenv("QOR_XQ_VIDEOSEITE");
    }

    // Creates Hilfe/ if needed and writes a bare PDF header under the given name, returning the
    // full path that later start records are compared with. Every name gets the same bytes,
    // including the support program, because the tests only need the file to exist.
    QString liefern(const QString& name)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("Hilfe")));
        const QString pfad = m_dir.filePath(QStringLiteral("Hilfe/") + name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        return pfad;
    }

    Kontext k;
    QTemporaryDir m_dir;
    QByteArray m_home;
};

} // namespace

TEST_F(HilfeTest, DokumentWirdAusDemHilfeordnerGeoeffnetOderAlsFehlendGenannt)
{
    EXPECT_EQ(hilfe::Hilfeordner(k), m_dir.path() + QStringLiteral("/Hilfe/"));
    {
        // The file is still absent, so the error must carry the full expected path and must
        // mention the installation.
        SCOPED_TRACE("missing: the message names the file and the installation, nothing is started");
        ui::RecordedStarts starts;
        const Ergebnis e = hilfe::DokumentOeffnen(k, hilfe::Handbuch);
        ASSERT_FALSE(e.ok());
        EXPECT_TRUE(e.meldung().contains(m_dir.path() + QStringLiteral("/Hilfe/QORXQHandbuch.pdf"))) << e.meldung().toStdString();
        EXPECT_TRUE(e.meldung().contains(QStringLiteral("Installation")));
        EXPECT_TRUE(starts->starts.empty());
    }
    // From here the handbook exists for the rest of the test.
    const QString pfad = liefern(hilfe::Handbuch);
    {
        SCOPED_TRACE("present: opened as a local file, no program named");
        ui::RecordedStarts starts;
        EXPECT_TRUE(hilfe::DokumentOeffnen(k, hilfe::Handbuch).ok());
        ASSERT_EQ(starts->starts.size(), 1u);
        EXPECT_EQ(starts->starts[0].url, QUrl::fromLocalFile(pfad));
        EXPECT_TRUE(starts->starts[0].program.isEmpty());
    }
    {
        SCOPED_TRACE("no viewer: said so");
        ui::RecordedStarts starts;
        // Makes the recorded start report failure, which must turn into an error with a message
        // rather than a success.
        starts->succeeds = false;
        const Ergebnis e = hilfe::DokumentOeffnen(k, hilfe::Handbuch);
        ASSERT_FALSE(e.ok());
        EXPECT_TRUE(e.meldung().contains(QStringLiteral("konnte nicht geöffnet werden")));
    }
}

TEST_F(HilfeTest, VideoseiteNurAlsHttpsAdresse)
{
    struct Fall {
        const char* einstellung; // nullptr: not set
        bool geoeffnet;
    };
    const Fall faelle[] = {
        {"https://www.example.org/lernvideos", true},
        {"  https://www.example.org/lernvideos?liste=1  ", true},
        {nullptr, false},
        {"", false},
        {"http://www.example.org/lernvideos", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"HTTPS://www.example.org/", true}, // the scheme is case-blind and comes back in lower case
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.einstellung ? f.einstellung : "(not set)");
        if (f.einstellung)
            qputenv("QOR_XQ_VIDEOSEITE", f.einstellung);
        else
            qunsetenv("QOR_XQ_VIDEOSEITE");
        // A fresh recorder for each case keeps the expected count at 0 or 1 instead of
        // accumulating across cases.
        ui::RecordedStarts starts;
        const Ergebnis e = hilfe::VideoseiteOeffnen();
        EXPECT_EQ(e.ok(), f.geoeffnet);
        ASSERT_EQ(starts->starts.size(), f.geoeffnet ? 1u : 0u);
        if (f.geoeffnet)
            EXPECT_EQ(starts->starts[0].url.scheme(), QStringLiteral("https"));
        else
            EXPECT_TRUE(e.meldung().contains(QStringLiteral("VIDEOSEITE"))) << e.meldung().toStdString();
    }
}

TEST_F(HilfeTest, FernwartungStartetDasProgrammOhneShellUndOhneArgumente)
{
    {
        ui::RecordedStarts starts;
        const Ergebnis e = hilfe::FernwartungStarten(k);
        ASSERT_FALSE(e.ok());
        EXPECT_TRUE(e.meldung().contains(m_dir.path() + QStringLiteral("/Hilfe/QOR_Support.exe"))) << e.meldung().toStdString();
        EXPECT_TRUE(starts->starts.empty());
    }
    const QString pfad = liefern(hilfe::Fernwartungsprogramm);
    {
        ui::RecordedStarts starts;
        EXPECT_TRUE(hilfe::FernwartungStarten(k).ok());
        ASSERT_EQ(starts->starts.size(), 1u);
        // The program is started directly by its path, with an empty argument list and the help
        // folder as working directory.
        EXPECT_EQ(starts->starts[0].program, pfad);
        EXPECT_TRUE(starts->starts[0].arguments.isEmpty());
        EXPECT_EQ(starts->starts[0].workingDirectory, hilfe::Hilfeordner(k));
    }
    {
        ui::RecordedStarts starts;
        starts->succeeds = false;
        const Ergebnis e = hilfe::FernwartungStarten(k);
        ASSERT_FALSE(e.ok());
        EXPECT_TRUE(e.meldung().contains(QStringLiteral("konnte nicht gestartet werden")));
    }
}

TEST_F(HilfeTest, HilfefensterOeffnetJeKnopfSeinDokument)
{
    TForm_System_Hilfe fenster(k);
    EXPECT_EQ(fenster.objectName(), QStringLiteral("Form_System_Hilfe"));
    EXPECT_EQ(fenster.size(), QSize(799, 650));
    EXPECT_EQ(fenster.TextUeberschrift->text(), QStringLiteral("Hilfefunktionen im QOR Kassenlotse"));
    struct Fall {
        QPushButton* knopf;
        QString datei;
    };
    const Fall faelle[] = {
        {fenster.CornerButtonBuchungsverarbeitung, hilfe::Buchungen},
        {fenster.CornerButtonKontenplan, hilfe::Kontenplan},
        {fenster.CornerButtonHandbuch, hilfe::Handbuch},
    };
    // For each button, the first click without the file must show exactly one message naming the
    // file and start nothing. After liefern, a second click must open the file's URL and show no
    // message.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei.toStdString());
        {
            ui::ScriptedMessages meldungen;
            ui::RecordedStarts starts;
            f.knopf->click();
            EXPECT_TRUE(starts->starts.empty());
            ASSERT_EQ(meldungen->texts().size(), 1);
            EXPECT_TRUE(meldungen->lastText().contains(f.datei));
        }
        const QString pfad = liefern(f.datei);
        ui::ScriptedMessages meldungen;
        ui::RecordedStarts starts;
        f.knopf->click();
        EXPECT_TRUE(meldungen->texts().isEmpty());
        ASSERT_EQ(starts->starts.size(), 1u);
        EXPECT_EQ(starts->starts[0].url, QUrl::fromLocalFile(pfad));
    }
    {
        SCOPED_TRACE("video page");
        // Set only for this block; TearDown clears it again.
        qputenv("QOR_XQ_VIDEOSEITE", "https://www.example.org/lernvideos");
        ui::ScriptedMessages meldungen;
        ui::RecordedStarts starts;
        fenster.CornerButtonVideo->click();
        EXPECT_TRUE(meldungen->texts().isEmpty());
        ASSERT_EQ(starts->starts.size(), 1u);
        EXPECT_EQ(starts->starts[0].url, QUrl(QStringLiteral("https://www.example.org/lernvideos")));
    }
    fenster.show();
    ASSERT_TRUE(fenster.isVisible());
    // The Beenden button must hide the window it belongs to.
    fenster.CornerButtonBeenden->click();
    EXPECT_FALSE(fenster.isVisible());
}
