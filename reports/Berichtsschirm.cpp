/*
 * Provides the toolbar buttons and the shared logic of the two report screens. Berichtsschirm owns
 * the data sets and a report built over all of them. leisteBauen and vorschauBauen create the
 * toolbar and preview under the window given to the constructor; both must have run before any
 * click handler or ladenUndZeigen, which use frxPreviewMain and the buttons. ladenUndZeigen
 * prepares a template and records the sort order the data sets had at that moment; the designer
 * gesture on "drucken" brings that order back while the designer is open. Print, PDF and export
 * work on the prepared report, and the page and zoom buttons pass straight on to the preview.
 */
#include "reports/Berichtsschirm.h"

#include "core/Kontext.h"
#include "platform/report/Designer.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "reports/Designerzugang.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "reports/Unit_System_Bericht_Export.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A custom Window colour is only painted when the widget fills its own background, so both are set
// together.
void faerben(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

QWidget* trennlinie(QWidget* parent)
{
    auto* linie = new QFrame(parent);
    linie->setFrameShape(QFrame::VLine);
    linie->setFrameShadow(QFrame::Plain);
    // At 60 pixels the line sits inside the 70-pixel button panel.
    linie->setFixedHeight(60);
    return linie;
}

} // namespace

TBerichtsknopf::TBerichtsknopf(const QString& name, const QString& caption, const QIcon& icon, QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setIcon(icon);
    setIconSize(QSize(28, 28));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    // Tab focus alone means a mouse click does not take the focus from another widget.
    setFocusPolicy(Qt::TabFocus);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    setFont(f);
    // two lines under the icon; wide enough for the longest word of the caption
    const QFontMetrics fm(f);
    int breit = 0;
    // The width needed is that of the widest single word, since the caption is broken onto lines
    // under the icon.
    for (const QString& wort : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        breit = std::max(breit, fm.horizontalAdvance(wort));
    QString zweizeilig = caption;
    // Only the first space becomes a line break. Example: "erste Seite" becomes "erste" over
    // "Seite". A caption with no space, or with its only space at the start, stays on one line.
    if (const int mitte = static_cast<int>(caption.indexOf(QLatin1Char(' '))); mitte > 0)
        zweizeilig[mitte] = QLatin1Char('\n');
    setText(zweizeilig);
    // Width is the widest word plus 10 pixels but never less than 65; the height is fixed at 69.
    setFixedSize(std::max(65, breit + 10), 69);
}

void TBerichtsknopf::mousePressEvent(QMouseEvent* e)
{
    // The gesture is taken only when a handler is set; without one, even the designer gesture
    // presses the button as usual.
    if (mausGedrueckt && designerzugang::istGeste(e->button(), e->buttons(), e->modifiers())) {
        // the gesture is no press: the button does not go down and gives no click
        e->accept();
        mausGedrueckt(e->button(), e->buttons(), e->modifiers());
        return;
    }
    QToolButton::mousePressEvent(e);
}

void TBerichtsknopf::keyPressEvent(QKeyEvent* e)
{
    // Keys that leistentaste does not handle get the normal tool button behaviour.
    if (!ui::leistentaste<TBerichtsknopf>(this, e->key(), e->isAutoRepeat()))
        QToolButton::keyPressEvent(e);
}

void TBerichtsknopf::paintEvent(QPaintEvent* e)
{
    QToolButton::paintEvent(e);
    // The focus frame is painted over the finished button, so it is only drawn while the button
    // has the focus.
    if (hasFocus()) {
        QPainter p(this);
        ui::fokusrahmen(this, p, ui::DarkRed);
    }
}

// m_bericht is built from m_quellen.alle(), which works because m_quellen is declared before
// m_bericht; DesignerOeffnen starts out calling report::openDesigner.
Berichtsschirm::Berichtsschirm(TForm_DataCon& dc, const Kontext& k, bool mitBuchungen, QWidget* fenster)
    : DesignerOeffnen([](report::Report& r, QWidget* parent) { report::openDesigner(r, parent); })
    , m_dc(dc)
    , m_k(k)
    , m_fenster(fenster)
    , m_quellen(dc, mitBuchungen)
    , m_bericht(m_quellen.alle())
{
}

TBerichtsknopf* Berichtsschirm::knopf(QWidget* panel, const char* name, const QString& caption, int icon)
{
    // The int icon is taken as a QStyle standard pixmap and looked up in the window's style.
    auto* b = new TBerichtsknopf(QString::fromLatin1(name), caption,
                                 m_fenster->style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)), panel);
    return b;
}

QWidget* Berichtsschirm::leisteBauen(const Zusatz& nachExport, const Zusatz& amEnde)
{
    // The 75-pixel black strip holds the 70-pixel coloured panel with a 5-pixel bottom margin, so
    // 5 pixels of black show as a line under the buttons.
    RectangleMenuBottom = new QWidget(m_fenster);
    RectangleMenuBottom->setObjectName(QStringLiteral("RectangleMenuBottom"));
    RectangleMenuBottom->setFixedHeight(75);
    faerben(RectangleMenuBottom, Qt::black);
    auto* unten = new QVBoxLayout(RectangleMenuBottom);
    unten->setContentsMargins(0, 0, 0, 5);
    RectangleMenuTop = new QWidget(RectangleMenuBottom);
    RectangleMenuTop->setObjectName(QStringLiteral("RectangleMenuTop"));
    RectangleMenuTop->setFixedHeight(70);
    faerben(RectangleMenuTop, QColor(0xFA, 0xF0, 0xE6));
    unten->addWidget(RectangleMenuTop);
    auto* reihe = new QHBoxLayout(RectangleMenuTop);
    reihe->setContentsMargins(4, 0, 4, 0);
    reihe->setSpacing(2);
    QWidget* p = RectangleMenuTop;

    SpeedButtonDrucken = knopf(p, "SpeedButtonDrucken", QStringLiteral("drucken"), QStyle::SP_DialogSaveButton);
    SpeedButtonPDF = knopf(p, "SpeedButtonPDF", QStringLiteral("PDF erstellen"), QStyle::SP_FileIcon);
    SpeedButtonXPS = knopf(p, "SpeedButtonXPS", QStringLiteral("Bericht exportieren"), QStyle::SP_DriveFDIcon);
    for (QWidget* b : {SpeedButtonDrucken, SpeedButtonPDF, SpeedButtonXPS})
        reihe->addWidget(b);
    // The optional hooks add their widgets at two fixed places: after the three output buttons and
    // after the zoom group.
    if (nachExport)
        nachExport(p, reihe);
    reihe->addWidget(trennlinie(p));
    SpeedButtonErste = knopf(p, "SpeedButtonErste", QStringLiteral("erste Seite"), QStyle::SP_MediaSkipBackward);
    SpeedButtonVorherige = knopf(p, "SpeedButtonVorherige", QStringLiteral("vorherige Seite"), QStyle::SP_MediaSeekBackward);
    SpeedButtonNaechste = knopf(p, "SpeedButtonNaechste", QStringLiteral("nächste Seite"), QStyle::SP_MediaSeekForward);
    SpeedButtonLetzte = knopf(p, "SpeedButtonLetzte", QStringLiteral("letzte Seite"), QStyle::SP_MediaSkipForward);
    for (QWidget* b : {SpeedButtonErste, SpeedButtonVorherige, SpeedButtonNaechste, SpeedButtonLetzte})
        reihe->addWidget(b);
    reihe->addWidget(trennlinie(p));
    SpeedButton100Proz = knopf(p, "SpeedButton100Proz", QStringLiteral("Ansicht 100%"), QStyle::SP_FileDialogContentsView);
    SpeedButtonGroesser = knopf(p, "SpeedButtonGroesser", QStringLiteral("Ansicht vergößern"), QStyle::SP_ArrowUp);
    SpeedButtonVerkleinern = knopf(p, "SpeedButtonVerkleinern", QStringLiteral("Ansicht verkleinern"), QStyle::SP_ArrowDown);
    SpeedButtonGanzeSeite = knopf(p, "SpeedButtonGanzeSeite", QStringLiteral("Ansicht ganze Seite"), QStyle::SP_FileDialogDetailedView);
    SpeedButtonVolleBreite = knopf(p, "SpeedButtonVolleBreite", QStringLiteral("Ansicht Seitenbreite"), QStyle::SP_FileDialogListView);
    for (QWidget* b : {SpeedButton100Proz, SpeedButtonGroesser, SpeedButtonVerkleinern, SpeedButtonGanzeSeite, SpeedButtonVolleBreite})
        reihe->addWidget(b);
    if (amEnde)
        amEnde(p, reihe);
    // The stretch after all buttons keeps them packed to the left.
    reihe->addStretch(1);

    // Handlers that throw nothing: every failure below is shown as a message.
    auto klick = [](TBerichtsknopf* b, std::function<void()> f) { ui::verbinden(b, &QToolButton::clicked, b, std::move(f)); };
    klick(SpeedButtonDrucken, [this] { SpeedButtonDruckenClick(); });
    klick(SpeedButtonPDF, [this] { SpeedButtonPDFClick(); });
    klick(SpeedButtonXPS, [this] { SpeedButtonXPSClick(); });
    klick(SpeedButtonErste, [this] { SpeedButtonErsteClick(); });
    klick(SpeedButtonVorherige, [this] { SpeedButtonVorherigeClick(); });
    klick(SpeedButtonNaechste, [this] { SpeedButtonNaechsteClick(); });
    klick(SpeedButtonLetzte, [this] { SpeedButtonLetzteClick(); });
    klick(SpeedButton100Proz, [this] { SpeedButton100ProzClick(); });
    klick(SpeedButtonGroesser, [this] { SpeedButtonGroesserClick(); });
    klick(SpeedButtonVerkleinern, [this] { SpeedButtonVerkleinernClick(); });
    klick(SpeedButtonGanzeSeite, [this] { SpeedButtonGanzeSeiteClick(); });
    klick(SpeedButtonVolleBreite, [this] { SpeedButtonVolleBreiteClick(); });
    // Only "drucken" gets the mouse-down handler; on the other buttons the gesture is an ordinary
    // press.
    SpeedButtonDrucken->mausGedrueckt = [this](Qt::MouseButton b, Qt::MouseButtons bs, Qt::KeyboardModifiers m) {
        SpeedButtonDruckenMouseDown(b, bs, m);
    };
    return RectangleMenuBottom;
}

QWidget* Berichtsschirm::vorschauBauen()
{
    // The preview is given the prepared report at once, before any template has been loaded.
    frxPreviewMain = new report::Preview(m_fenster);
    frxPreviewMain->setObjectName(QStringLiteral("frxPreviewMain"));
    frxPreviewMain->setReport(m_bericht.prepared());
    return frxPreviewMain;
}

void Berichtsschirm::ladenUndZeigen(const QString& pfad)
{
    // A faulty template has been named in a message; the preview then shows an empty report.
    m_bericht.loadAndPrepare(pfad);
    // The order is recorded right after preparing, so it is the order the shown pages were read
    // in.
    m_gezeigteOrdnung = m_quellen.ordnung();
    frxPreviewMain->setReport(m_bericht.prepared());
}

QString Berichtsschirm::vorschlag(const QString& endung) const
{
    // The proposed name is the template's file name without its last suffix, or "Bericht" when
    // there is no template; it always lies in the home folder. Example: a template named Journal
    // with endung "pdf" gives the home path plus "/Journal.pdf".
    QString name = QFileInfo(m_bericht.path()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("Bericht");
    return QDir::homePath() + QLatin1Char('/') + name + QLatin1Char('.') + endung;
}

void Berichtsschirm::SpeedButtonDruckenClick() { report::printWithDialog(*m_bericht.prepared(), m_fenster); }

void Berichtsschirm::SpeedButtonDruckenMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // The steps run in order: remember the current order, switch to the shown one, open the
    // designer, switch back, then show the report again.
    designerzugang::SpeedButtonDruckenMouseDown(button, buttons, modifiers, m_fenster, [this] {
        // The designer prepares the template again, for its preview and on every save: over
        // the rows in the order the shown report read them, not in the booking view's order
        // that the runners switch back on after showing.
        const Berichtsdatenquellen::Ordnung jetzt = m_quellen.ordnung();
        // Switching back runs in its own ohneAusnahme call, separate from the designer step; jetzt
        // is captured by reference and used before this lambda returns.
        ui::ohneAusnahme([this] {
            m_quellen.ordnungSetzen(m_gezeigteOrdnung);
            // An empty DesignerOeffnen turns the gesture into only the order switching and a fresh
            // preview.
            if (DesignerOeffnen)
                DesignerOeffnen(m_bericht, m_fenster);
        });
        ui::ohneAusnahme([this, &jetzt] { m_quellen.ordnungSetzen(jetzt); });
        // a saved template has been prepared anew
        frxPreviewMain->setReport(m_bericht.prepared());
    });
}

void Berichtsschirm::SpeedButtonPDFClick()
{
    report::exportWithDialog(*m_bericht.prepared(), report::ExportFormat::Pdf, vorschlag(report::extension(report::ExportFormat::Pdf)));
}

void Berichtsschirm::SpeedButtonXPSClick()
{
    // Without the chooser form nothing is exported.
    if (!Form_System_Bericht_Export)
        return;
    // The chooser leaves its answer in the context's String_Export_Auswahl; an answer that matches
    // no entry below, such as after cancelling, exports nothing.
    Form_System_Bericht_Export->exec();
    struct Wahl {
        const char* antwort;
        report::ExportFormat format;
    };
    // The answers are compared exactly, so "xml" in lower case would not match.
    static const Wahl wahlen[] = {{"XML", report::ExportFormat::Xml}, {"RTF", report::ExportFormat::Rtf},
                                  {"CSV", report::ExportFormat::Csv}, {"TXT", report::ExportFormat::Text},
                                  {"JPG", report::ExportFormat::Jpeg}, {"BMP", report::ExportFormat::Bmp},
                                  {"HTML", report::ExportFormat::Html}};
    for (const Wahl& w : wahlen) {
        if (m_k.String_Export_Auswahl == QLatin1String(w.antwort)) {
            report::exportWithDialog(*m_bericht.prepared(), w.format, vorschlag(report::extension(w.format)));
            return;
        }
    }
}

// These page and zoom handlers only forward to the preview and need vorschauBauen to have run
// first.
void Berichtsschirm::SpeedButtonErsteClick() { frxPreviewMain->firstPage(); }
void Berichtsschirm::SpeedButtonVorherigeClick() { frxPreviewMain->previousPage(); }
void Berichtsschirm::SpeedButtonNaechsteClick() { frxPreviewMain->nextPage(); }
void Berichtsschirm::SpeedButtonLetzteClick() { frxPreviewMain->lastPage(); }
void Berichtsschirm::SpeedButton100ProzClick() { frxPreviewMain->zoomActualSize(); }
void Berichtsschirm::SpeedButtonGroesserClick() { frxPreviewMain->zoomIn(); }
void Berichtsschirm::SpeedButtonVerkleinernClick() { frxPreviewMain->zoomOut(); }
void Berichtsschirm::SpeedButtonGanzeSeiteClick() { frxPreviewMain->zoomWholePage(); }
void Berichtsschirm::SpeedButtonVolleBreiteClick() { frxPreviewMain->zoomPageWidth(); }
