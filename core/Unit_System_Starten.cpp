/*
 * Builds the two small frameless windows shown at start-up and during long work, and the read-only
 * change-log window. The splash is centred on the screen when it is built. The please-wait window
 * is centred on its parent's window each time zeigen shows it. Both small windows get their look
 * from baue: a white panel with a dark red strip at the top right and a dark red message.
 * zentrieren picks the area they are centred in.
 */
#include "core/Unit_System_Starten.h"

#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

TForm_System_Geduld* Form_System_Geduld = nullptr;
TForm_System_Aenderungsprotokoll* Form_System_Aenderungsprotokoll = nullptr;

namespace {

// White window with the dark red title bar at the top right and a dark red text below.
void baue(QWidget* w, int width, int height, const QString& text, const QString& textName, Qt::Alignment align)
{
    w->setFixedSize(width, height);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);

    QLabel* bar = ui::plainLabel(QStringLiteral("QOR Kassenlotse"), w, QStringLiteral("TextTitel"));
    bar->setFont(ui::arial(16));
    bar->setAlignment(Qt::AlignCenter);
    bar->setAutoFillBackground(true);
    QPalette bp = bar->palette();
    bp.setColor(QPalette::Window, ui::DarkRed);
    bp.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(bp);
    // The strip is 242 by 34 pixels and aligned to the right edge, so on the 600-wide splash it
    // starts at x = 358.
    bar->setGeometry(width - 242, 0, 242, 34);

    QLabel* label = ui::plainLabel(text, w, textName);
    label->setFont(ui::arial(18));
    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, ui::DarkRed);
    label->setPalette(lp);
    label->setAlignment(align | Qt::AlignVCenter);
    // The text is inset 12 pixels on each side and starts 4 pixels under the strip; on the 96-high
    // splash the text area is 576 by 52.
    label->setGeometry(12, 38, width - 24, height - 44);
}

void zentrieren(QWidget* w, const QWidget* ueber)
{
    // The reference widget is used only when it is visible and wider than 10 pixels; otherwise the
    // primary screen's available area, without reserved panels, is used.
    QRect area = ueber && ueber->isVisible() && ueber->width() > 10 ? ueber->frameGeometry()
                                                                   : QGuiApplication::primaryScreen()->availableGeometry();
    // The top-left corner is the area's centre minus half the window. On a 1920 by 1040 area at
    // (0,0), QRect::center gives (959,519), so the 600 by 96 splash goes to (659,471).
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

TForm_System_Starten::TForm_System_Starten(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_System_Starten"));
    baue(this, 600, 96, QStringLiteral("Bitte haben Sie Geduld, das Programm wird gestartet..."), QStringLiteral("TextStart"),
         Qt::AlignHCenter);
    zentrieren(this, nullptr);
}

TForm_System_Geduld::TForm_System_Geduld(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_System_Geduld"));
    baue(this, 597, 92, QStringLiteral("Die Verarbeitung läuft, bitte haben Sie Geduld..."), QStringLiteral("TextGeduld"),
         Qt::AlignLeft);
}

void TForm_System_Geduld::zeigen()
{
    // The window is centred anew on every call, on the parent's top-level window, so it follows a
    // main window that has moved.
    zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
    show();
    raise();
    // Lets the window paint before the caller starts work that blocks the event loop.
    QApplication::processEvents();
}

TForm_System_Aenderungsprotokoll::TForm_System_Aenderungsprotokoll(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form_System_Aenderungsprotokoll"));
    setWindowTitle(QStringLiteral("QOR Kassenlotse - Änderungsprotokoll"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("MemoAenderungsprotokoll"));
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral(
        "Version 3.57\n"
        "- Kassenlotse für Linux: Datenbank Firebird, Berichte, Datensicherung und Konvertierung.\n"
        "- Anwendungspasswörter werden nur noch als Prüfwert gespeichert.\n"
        "- Umbuchungen werden beim Wiederherstellen einer Sicherung neu zugeordnet.\n"));
    layout->addWidget(text);
}
