/*
 * A modal dialog that offers an update and, once it is accepted, swaps its offer panel for a
 * progress panel in the same grid cell and runs the download synchronously through
 * update::herunterladen. The progress callbacks move the bar and pump the event loop, so the
 * cancel button, Escape and the window's close still reach the dialog while the download blocks.
 * m_laedt marks a running download and m_abgebrochen, read on each progress callback, stops it.
 * After a checked download the setup program is started and the context token is set so the main
 * program ends; each path through DownloadUpdate ends with reject.
 */
#include "datasafety/Unit_System_Update.h"

#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "datasafety/Update.h"
#include "platform/base/Einstellungen.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <limits>

TForm_System_Update* Form_System_Update = nullptr;

namespace {

const QString fehlgeschlagen = QStringLiteral("Das Update konnte nicht heruntergeladen werden, bitte versuchen Sie es erneut");
const QString virenscanner = QStringLiteral(
    "Achtung: Es kann vorkommen, dass Ihr Virenscanner oder Ihre Firewall die automatische Installation des Updates "
    "verhindert.");

// The folder of the open database, with a trailing slash, is where the update folder goes; with no
// database the default data folder is used.
QString datenordner(const Kontext& k)
{
    if (k.StringDatenbank.isEmpty())
        return paths::defaultDataFolder();
    return paths::withSlash(QFileInfo(k.StringDatenbank).absolutePath());
}

// A frame with a white background; setAutoFillBackground is what makes the Window colour of the
// palette actually be painted.
QFrame* panel(QWidget* parent, const QString& name)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p->setPalette(pal);
    return p;
}

} // namespace

TForm_System_Update::TForm_System_Update(Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_k(k)
{
    setObjectName(QStringLiteral("Form_System_Update"));
    setWindowTitle(QStringLiteral("QOR Kassenlotse - Updateprüfung"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(640, 204);
    // Both panels go into cell 0,0 of this grid and lie on top of each other; only one of them is
    // visible at a time.
    auto* flaeche = new QGridLayout(this);
    flaeche->setContentsMargins(0, 0, 0, 0);

    RectangleBackground1 = panel(this, QStringLiteral("RectangleBackground1"));
    auto* angebot = new QVBoxLayout(RectangleBackground1);
    angebot->setContentsMargins(20, 14, 20, 14);
    TextAngebot = ui::plainLabel(QStringLiteral("Es liegt eine Update für den QOR Kassenlotse vor.\n"
                                                "Um sicherzustellen, dass da Programm korrekt arbeitet, empfehlen wir Ihnen "
                                                "dringend das Update zu installieren.\n"
                                                "Möchten Sie das Update jetzt herunterladen und installieren ?"),
                                 RectangleBackground1, QStringLiteral("TextAngebot"));
    TextAngebot->setFont(ui::arial(14));
    TextAngebot->setWordWrap(true);
    TextAngebot->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    angebot->addWidget(TextAngebot, 1);
    auto* knoepfe = new QHBoxLayout();
    CornerButtonInstallieren = ui::cornerButton(QStringLiteral("Update herunterladen und installieren"),
                                                QStringLiteral("CornerButtonInstallieren"), RectangleBackground1, 280);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Update nicht installieren"), QStringLiteral("CornerButtonAbbrechen"),
                                             RectangleBackground1, 280);
    knoepfe->addWidget(CornerButtonInstallieren);
    knoepfe->addStretch(1);
    knoepfe->addWidget(CornerButtonAbbrechen);
    angebot->addLayout(knoepfe);
    flaeche->addWidget(RectangleBackground1, 0, 0);

    RectangleBackground2 = panel(this, QStringLiteral("RectangleBackground2"));
    auto* zeile = new QHBoxLayout(RectangleBackground2);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    auto* links = new QWidget(RectangleBackground2);
    auto* spalte = new QVBoxLayout(links);
    spalte->setContentsMargins(20, 20, 20, 20);
    TextDownload = ui::plainLabel(QStringLiteral("Das Programm Update wird heruntergeladen, bitte haben Sie Geduld ... "), links,
                                  QStringLiteral("TextDownload"));
    TextDownload->setFont(ui::arial(11));
    TextDownload->setWordWrap(true);
    QPalette rot = TextDownload->palette();
    rot.setColor(QPalette::WindowText, ui::DarkRed);
    TextDownload->setPalette(rot);
    spalte->addWidget(TextDownload);
    spalte->addSpacing(10);
    ProgressBarUpdate = new QProgressBar(links);
    ProgressBarUpdate->setObjectName(QStringLiteral("ProgressBarUpdate"));
    ProgressBarUpdate->setOrientation(Qt::Horizontal);
    ProgressBarUpdate->setTextVisible(false);
    spalte->addWidget(ProgressBarUpdate);
    spalte->addStretch(1);
    CornerButton_Abbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButton_Abbrechen"), links, 160);
    spalte->addWidget(CornerButton_Abbrechen);
    zeile->addWidget(links, 1);
    // The note about virus scanners is always shown; the sentence about the download area is added
    // only when a download area is configured.
    QStringList hilfe{virenscanner};
    if (const QString satz = update::downloadbereichSatz(update::Einrichtung::lesen()); !satz.isEmpty())
        hilfe << satz;
    PanelHilfe = new ui::HelpPanel(QStringLiteral("Programmupdate"), hilfe, 260, RectangleBackground2);
    zeile->addWidget(PanelHilfe);
    flaeche->addWidget(RectangleBackground2, 0, 0);
    // The progress panel stays hidden until the user chooses to install.
    RectangleBackground2->setVisible(false);

    ui::verbinden(CornerButtonInstallieren, &QPushButton::clicked, this, &TForm_System_Update::CornerButtonInstallierenClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_System_Update::CornerButtonAbbrechenClick);
    ui::verbinden(CornerButton_Abbrechen, &QPushButton::clicked, this, &TForm_System_Update::CornerButton_AbbrechenClick);
}

void TForm_System_Update::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows caused by the program reset the dialog; spontaneous shows from the window system,
    // such as restoring a minimized window, keep the current panel and progress.
    if (!e->spontaneous())
        FormShow();
}

// Puts the dialog back to its offer state: offer panel visible, bar at 0 and the cancel flag
// cleared, so an earlier cancel does not stop the next download at once.
void TForm_System_Update::FormShow()
{
    RectangleBackground2->setVisible(false);
    RectangleBackground1->setVisible(true);
    ProgressBarUpdate->setValue(0);
    m_abgebrochen = false;
}

void TForm_System_Update::CornerButtonAbbrechenClick() { QDialog::reject(); }

void TForm_System_Update::CornerButtonInstallierenClick()
{
    // The progress callbacks pump events, so a second click can arrive while a download runs; this
    // guard keeps a second download from starting inside the first.
    if (m_laedt)
        return;
    RectangleBackground1->setVisible(false);
    RectangleBackground2->setVisible(true);
    // Lets the panel switch be painted before DownloadUpdate blocks the event loop.
    QApplication::processEvents();
    DownloadUpdate();
}

void TForm_System_Update::CornerButton_AbbrechenClick()
{
    // The flag must be set before the dialog closes: the download only stops when the next
    // progress callback reads it and returns false.
    m_abgebrochen = true;
    QDialog::reject();
}

// Escape and the window's close call reject; during a download they take the cancel path so the
// flag is set, otherwise the dialog just closes.
void TForm_System_Update::reject()
{
    if (m_laedt)
        CornerButton_AbbrechenClick();
    else
        QDialog::reject();
}

void TForm_System_Update::IdHTTP1WorkBegin(qint64 erwartet)
{
    if (erwartet > 0) {
        // Scales the size down to fit the bar's int maximum. Example: 5,000,000,000 bytes gives
        // 5,000,000,000 / 2,147,483,647 + 1 = 3, so the maximum becomes 1,666,666,666. A size of 0
        // or less leaves the divisor as DownloadUpdate set it, 1.
        m_teiler = erwartet / std::numeric_limits<int>::max() + 1;
        ProgressBarUpdate->setMaximum(int(erwartet / m_teiler));
    }
    ProgressBarUpdate->setValue(0);
}

bool TForm_System_Update::IdHTTP1Work(qint64 bisher)
{
    // Runs on each progress report from the blocking download; processing events here is what lets
    // clicks and the bar repaint through.
    QApplication::processEvents();
    // The clamp keeps the value within int even when more arrives than the expected size.
    ProgressBarUpdate->setValue(int(std::min<qint64>(bisher / m_teiler, std::numeric_limits<int>::max())));
    return !m_abgebrochen;
}

void TForm_System_Update::IdHTTP1WorkEnd() { ProgressBarUpdate->setValue(0); }

void TForm_System_Update::DownloadUpdate()
{
    m_laedt = true;
    m_abgebrochen = false;
    // Reset for each download so a divisor from an earlier, larger download does not shrink the
    // next one's bar.
    m_teiler = 1;
    const update::Einrichtung einrichtung = update::Einrichtung::lesen();
    const net::Fortschritt fortschritt{[this](qint64 n) { IdHTTP1WorkBegin(n); },
                                       [this](qint64 n) { return IdHTTP1Work(n); }, [this] { IdHTTP1WorkEnd(); }};
    // Blocks until the download and its signature check are done, were refused or were cancelled.
    const update::Ladeergebnis r = update::herunterladen(einrichtung, datenordner(m_k), fortschritt);
    // Cleared before the messages, so a reject from here on closes the dialog the normal way
    // instead of going through the cancel path.
    m_laedt = false;

    // Only a download whose signature was checked starts the setup program; a refused, failed or
    // cancelled download all get the same failure message.
    if (r.ladung == update::Ladung::Geprueft) {
        QString text = QStringLiteral("Der Kassenlotse wird nun geschlossen, und die Installation des Updates gestartet.\r\r"
                                      "Es kann vorkommen, dass Ihr Virenscanner oder Ihre Firewall die automatische "
                                      "Installation des Updates verhindert.");
        if (const QString satz = update::downloadbereichSatz(einrichtung); !satz.isEmpty())
            text += QLatin1Char(' ') + satz;
        ui::message(text);
        // The token is set only when the setup program really started; otherwise it stays as it
        // was and the program keeps running.
        if (update::starten(r.datei))
            m_k.StringAbbruchSteuerung = Token::System_Update_Programm_Beenden;
        else
            ui::message(QStringLiteral("Das Update konnte nicht gestartet werden, bitte versuchen Sie es erneut"));
    } else {
        ui::message(fehlgeschlagen);
    }
    // Closes the dialog whichever way the download ended, after the user has read the message.
    QDialog::reject();
}
