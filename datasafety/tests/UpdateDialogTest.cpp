/*
 * These tests drive the update dialog against UpdateDienst, which provides a test server, a setup
 * file and signing keys. Each test shows the dialog and presses install or cancel. They check the
 * server requests, the recorded messages, whether the setup file was started, and
 * StringAbbruchSteuerung, which turns into the quit token only after a verified, started update. A
 * cancelled download leaves its partial file, and the next try must replace it. A wrong signature
 * deletes the file, and a download error only reports failure.
 */
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "datasafety/Unit_System_Update.h"
#include "datasafety/tests/UpdateDienst.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Expected message when the download, the check or the start fails.
const QString fehlgeschlagen = QStringLiteral("Das Update konnte nicht heruntergeladen werden, bitte versuchen Sie es erneut");
// Expected message once the setup has been started.
const QString gestartet = QStringLiteral(
    "Der Kassenlotse wird nun geschlossen, und die Installation des Updates gestartet.\r\r"
    "Es kann vorkommen, dass Ihr Virenscanner oder Ihre Firewall die automatische Installation des Updates verhindert. "
    "Sie können das Update auch im Downloadbereich unserer Internetseite herunterladen: https://www.example.org/download");

class UpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        k.StringDatenbank = dienst.ordner.filePath(QStringLiteral("QOR_XQ_X.IB"));
        // Preset, so a test can see whether the dialog changed it.
        k.StringAbbruchSteuerung = QStringLiteral("vorher");
        update::Einrichtung e = dienst.einrichtung();
        e.downloadbereich = QStringLiteral("https://www.example.org/download");
        einstellungen = std::make_unique<UpdateEinstellungen>(e);
        dialog = std::make_unique<TForm_System_Update>(k);
        // Serves a validly signed setup unless a test replaces it.
        dienst.setup(dienst.setupSkript());
    }
    void TearDown() override
    {
        dialog.reset();
        einstellungen.reset();
    }

    // Shows the dialog as its caller does and presses "Update herunterladen und installieren".
    void installieren()
    {
        dialog->show();
        ASSERT_TRUE(dialog->RectangleBackground1->isVisible());
        ASSERT_FALSE(dialog->RectangleBackground2->isVisible());
        dialog->CornerButtonInstallieren->click();
        EXPECT_FALSE(dialog->isVisible());
    }

    QByteArray setupInhalt() const
    {
        QFile f(dienst.ordner.filePath(QStringLiteral("Update/SETUP_QOR_XQ.EXE")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    UpdateDienst dienst;
    Kontext k;
    std::unique_ptr<UpdateEinstellungen> einstellungen;
    std::unique_ptr<TForm_System_Update> dialog;
    // Records the messages the dialog shows.
    ui::ScriptedMessages meldungen;
};

// Cancelling at the offer sends no request, shows no message and leaves the token unchanged.
TEST_F(UpdateDialogTest, AngebotNichtAngenommenLaedtNichts)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("QOR Kassenlotse - Updateprüfung"));
    EXPECT_EQ(dialog->size(), QSize(640, 204));
    dialog->show();
    EXPECT_TRUE(dialog->RectangleBackground1->isVisible());
    EXPECT_FALSE(dialog->RectangleBackground2->isVisible());
    EXPECT_EQ(dialog->CornerButtonInstallieren->text(), QStringLiteral("Update herunterladen und installieren"));
    dialog->CornerButtonAbbrechen->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dienst.server.anfragen().isEmpty());
    EXPECT_TRUE(meldungen->texts().isEmpty());
    EXPECT_EQ(k.StringAbbruchSteuerung, QStringLiteral("vorher"));
}

TEST_F(UpdateDialogTest, GeprueftesUpdateWirdGestartetUndDasProgrammSollEnden)
{
    installieren();
    EXPECT_EQ(meldungen->texts(), QStringList{gestartet});
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Update_Programm_Beenden);
    EXPECT_TRUE(dienst.gestartet());
    const auto hilfe = dialog->PanelHilfe->paragraphs();
    ASSERT_EQ(hilfe.size(), 2);
    EXPECT_TRUE(hilfe[1]->text().endsWith(QLatin1String("https://www.example.org/download")));
}

// The server stalls after 128 KiB of a file larger than 512 KiB. A 10 ms timer waits until the
// progress bar reaches exactly that amount, notes the bar's maximum and the shown page, and then
// cancels. The partial file is kept and not started, and the second try must replace it with the
// full file.
TEST_F(UpdateDialogTest, AbbrechenWaehrendDesDownloadsDerZweiteVersuchLoeschtDenTeil)
{
    QByteArray gross = dienst.setupSkript() + QByteArray(512 * 1024, '#');
    dienst.setup(gross);
    dienst.server.setze(UpdateDienst::Downloadpfad, HttpTestServer::Antwort(200, gross).stocken(128 * 1024));
    int maximum = 0;
    bool fortschrittSichtbar = false;
    QTimer klick;
    QObject::connect(&klick, &QTimer::timeout, [&] {
        // once everything the server sends before it stalls has come
        if (dialog->ProgressBarUpdate->value() == 128 * 1024) {
            maximum = dialog->ProgressBarUpdate->maximum();
            fortschrittSichtbar = dialog->RectangleBackground2->isVisible() && !dialog->RectangleBackground1->isVisible();
            dialog->CornerButton_Abbrechen->click();
        }
    });
    klick.start(10);
    installieren();
    klick.stop();
    EXPECT_EQ(maximum, gross.size());
    EXPECT_TRUE(fortschrittSichtbar);
    EXPECT_EQ(meldungen->texts(), QStringList{fehlgeschlagen});
    EXPECT_EQ(k.StringAbbruchSteuerung, QStringLiteral("vorher"));
    EXPECT_EQ(setupInhalt(), gross.left(128 * 1024));
    EXPECT_TRUE(dienst.nichtGestartet());

    meldungen->clear();
    // Serves the full file again for the second try.
    dienst.setup(gross);
    installieren();
    EXPECT_EQ(meldungen->texts(), QStringList{gestartet});
    EXPECT_EQ(setupInhalt(), gross);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Update_Programm_Beenden);
    EXPECT_TRUE(dienst.gestartet());
}

// Three bad signatures: one for other content, one made with a foreign key, and an empty one. In
// every case the file must be deleted, must never be started, and the failure message must appear.
TEST_F(UpdateDialogTest, FalschOderFremdSigniertWirdGeloeschtUndNieGestartet)
{
    const QByteArray skript = dienst.setupSkript();
    const std::pair<const char*, QByteArray> faelle[] = {
        {"signature of another file", dienst.herausgeber.signieren("anders")},
        {"signed with a foreign key", dienst.fremd.signieren(skript)},
        {"no signature", QByteArray()},
    };
    for (const auto& [name, signatur] : faelle) {
        SCOPED_TRACE(name);
        meldungen->clear();
        dienst.setup(skript, signatur);
        installieren();
        EXPECT_EQ(meldungen->texts(), QStringList{fehlgeschlagen});
        EXPECT_EQ(k.StringAbbruchSteuerung, QStringLiteral("vorher"));
        EXPECT_FALSE(QFileInfo::exists(dienst.ordner.filePath(QStringLiteral("Update/SETUP_QOR_XQ.EXE"))));
        EXPECT_TRUE(dienst.nichtGestartet());
    }
}

// Without a download route on the server, only the failure message appears and the token stays as
// it was.
TEST_F(UpdateDialogTest, DownloadfehlerMeldetFehlschlag)
{
    dienst.server.entferne(UpdateDienst::Downloadpfad);
    installieren();
    EXPECT_EQ(meldungen->texts(), QStringList{fehlgeschlagen});
    EXPECT_EQ(k.StringAbbruchSteuerung, QStringLiteral("vorher"));
}

} // namespace
