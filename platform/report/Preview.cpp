/*
 * Shows a prepared report in a widget: a scroll area paints the pages stacked vertically, a tree
 * lists the outline, and a label shows page and zoom. Preview owns the report through a shared
 * pointer and hands PageView a raw pointer to it, so the view must be given the new pointer
 * whenever the report is replaced. Every position comes from one layout: page i's top is kGap + i
 * * (page height + kGap) pixels, and a millimetre's pixel size is the logical DPI over 25.4 times
 * the zoom. Navigation, outline clicks, zooming and scrolling end in updateStatus, which emits
 * pageChanged.
 */
#include "platform/report/Preview.h"

#include "platform/report/Render.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace report {

// The pages, painted only where they are visible: a long journal has hundreds of them.
class PageView : public QAbstractScrollArea {
public:
    static constexpr int kGap = 10; // pixels around and between the pages

    explicit PageView(QWidget* parent) : QAbstractScrollArea(parent)
    {
        setObjectName(QStringLiteral("PreviewSeiten"));
        QPalette pal = viewport()->palette();
        pal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5)); // white smoke
        pal.setColor(QPalette::Base, QColor(0xF5, 0xF5, 0xF5));
        viewport()->setPalette(pal);
        viewport()->setAutoFillBackground(true);
        verticalScrollBar()->setSingleStep(20);
        horizontalScrollBar()->setSingleStep(20);
        // m_current follows the scroll bar only when the user scrolls; when the view scrolls
        // itself, the page that navigation chose is kept, since pageAtTop may report a neighbour
        // (the last page can rarely reach the top).
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (!m_scrolling)
                m_current = pageAtTop();
            if (onScrolled)
                onScrolled();
        });
    }

    std::function<void()> onScrolled;

    // The report is not owned here; the caller keeps it alive. The range is rebuilt before the
    // values are reset because setValue clamps to the range, and m_scrolling keeps the reset from
    // recomputing m_current.
    void setReport(const PreparedReport* r)
    {
        m_report = r;
        relayout();
        m_scrolling = true;
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
        m_scrolling = false;
        m_current = 0;
        viewport()->update();
    }

    Preview::ZoomMode mode() const { return m_mode; }
    double zoom() const { return effectiveZoom(); }

    void setMode(Preview::ZoomMode mode, double factor)
    {
        // The current page is taken before the change so the same page is shown again after the
        // page height changes. The factor is stored even in the fit modes, where it is ignored.
        const int page = currentPage();
        m_mode = mode;
        m_factor = std::clamp(factor, Preview::kMinZoom, Preview::kMaxZoom);
        relayout();
        scrollToPage(page, 0);
        viewport()->update();
    }

    int pageCount() const { return m_report ? m_report->pageCount() : 0; }

    // The page navigated to, or the one the user scrolled into the upper part of the view.
    int currentPage() const { return std::clamp(m_current, 0, std::max(0, pageCount() - 1)); }

    int pageAtTop() const
    {
        if (pageCount() == 0)
            return 0;
        // The probe is a point a third down the viewport, but never more than half a page.
        // Example: page 1000 px, viewport 600 px, scroll 2000: probe 2200, (2200 - 5) / 1010 =
        // 2.17, so page 2.
        const double probe = verticalScrollBar()->value() + std::min(viewport()->height() / 3.0, pageHeightPx() / 2);
        const int page = static_cast<int>(std::floor((probe - kGap / 2.0) / (pageHeightPx() + kGap)));
        return std::clamp(page, 0, pageCount() - 1);
    }

    void scrollToPage(int page, double yMm)
    {
        if (pageCount() == 0)
            return;
        page = std::clamp(page, 0, pageCount() - 1);
        // yMm offsets into the page for outline entries; subtracting kGap puts the page's top edge
        // kGap below the viewport's top, so page 0 at 0 mm scrolls to 0.
        const double top = kGap + page * (pageHeightPx() + kGap) + yMm * pxPerMm();
        m_scrolling = true;
        verticalScrollBar()->setValue(static_cast<int>(std::lround(top - kGap)));
        m_scrolling = false;
        m_current = page;
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        // A resize changes the fitted zoom in the whole-page and page-width modes, so the page is
        // scrolled to again; in Factor mode the scroll position stays, clamped by the new range.
        const int page = currentPage();
        relayout();
        if (m_mode != Preview::ZoomMode::Factor)
            scrollToPage(page, 0);
    }

    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(viewport());
        if (!m_report || pageCount() == 0)
            return;
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const double ph = pageHeightPx(), pw = pageWidthPx();
        const int scrollY = verticalScrollBar()->value();
        const int scrollX = horizontalScrollBar()->value();
        const double contentWidth = pw + 2 * kGap;
        // The page is centred with at least kGap beside it; the horizontal scroll applies only
        // when page plus gaps is wider than the viewport.
        const double left = std::max<double>(kGap, (viewport()->width() - pw) / 2.0) - (contentWidth > viewport()->width() ? scrollX : 0);
        const QRect exposed = e->rect();
        // First page that can reach the exposed rectangle; the loop stops at the first page
        // starting below it, so only visible pages are rendered.
        const int first = std::max(0, static_cast<int>((scrollY + exposed.top() - kGap) / (ph + kGap)));
        for (int i = first; i < pageCount(); ++i) {
            const double top = kGap + i * (ph + kGap) - scrollY;
            if (top > exposed.bottom())
                break;
            const QRectF paper(left, top, pw, ph);
            // The shadow, offset 3 px, is filled first so the paper covers all but its right and
            // bottom edge.
            p.fillRect(paper.translated(3, 3), QColor(0xA0, 0xA0, 0xA0));
            p.fillRect(paper, Qt::white);
            p.save();
            // Clip, translate and scale let renderPage draw in millimetres from the paper's corner
            // without painting outside it.
            p.setClipRect(paper);
            p.translate(paper.topLeft());
            p.scale(pxPerMm(), pxPerMm());
            renderPage(p, *m_report, i);
            p.restore();
        }
    }

private:
    const PreparedReport* m_report = nullptr;
    int m_current = 0;
    bool m_scrolling = false; // the view scrolls itself to a page
    Preview::ZoomMode m_mode = Preview::ZoomMode::Factor;
    double m_factor = 1.0;

    double paperWidthMm() const { return m_report ? m_report->pageWidth : 210; }
    double paperHeightMm() const { return m_report ? m_report->pageHeight : 297; }

    double effectiveZoom() const
    {
        const double dpmm = logicalDpiX() / 25.4;
        // The fit modes use the viewport less both gaps, at least 50 px. Example: A4 at 96 dpi
        // (3.78 px/mm) and 773 px free give 773 / 793.7 = 0.974. Their lower bound is a quarter of
        // kMinZoom, below what manual zoom allows.
        const double availW = std::max(50, viewport()->width() - 2 * kGap);
        const double availH = std::max(50, viewport()->height() - 2 * kGap);
        switch (m_mode) {
        case Preview::ZoomMode::WholePage:
            return std::clamp(std::min(availW / (paperWidthMm() * dpmm), availH / (paperHeightMm() * dpmm)), Preview::kMinZoom / 4, Preview::kMaxZoom);
        case Preview::ZoomMode::PageWidth:
            return std::clamp(availW / (paperWidthMm() * dpmm), Preview::kMinZoom / 4, Preview::kMaxZoom);
        default:
            return m_factor;
        }
    }

    double pxPerMm() const { return logicalDpiX() / 25.4 * effectiveZoom(); }
    double pageWidthPx() const { return paperWidthMm() * pxPerMm(); }
    double pageHeightPx() const { return paperHeightMm() * pxPerMm(); }

    void relayout()
    {
        const int n = pageCount();
        // Content height is one leading gap plus each page with its trailing gap; the scroll range
        // is that minus the viewport height.
        const double total = n == 0 ? 0 : kGap + n * (pageHeightPx() + kGap);
        // setRange can move the value and emit valueChanged, so m_scrolling is set to protect
        // m_current and then restored, not cleared, to keep an outer self-scroll flag.
        const bool was = m_scrolling;
        m_scrolling = true;
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(total)) - viewport()->height()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(pageWidthPx() + 2 * kGap)) - viewport()->width()));
        m_scrolling = was;
    }
};

Preview::Preview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frxPreviewMain"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("PreviewSplitter"));
    m_outline = new QTreeWidget(splitter);
    m_outline->setObjectName(QStringLiteral("PreviewOutline"));
    m_outline->setHeaderHidden(true);
    m_outline->setColumnCount(1);
    m_view = new PageView(splitter);
    splitter->addWidget(m_outline);
    splitter->addWidget(m_view);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({100, 900});
    layout->addWidget(splitter, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PreviewSeite"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_status);
    m_view->onScrolled = [this] { updateStatus(); };
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { outlineClicked(item); });
    // Starting with an empty report keeps m_report non-null, which buildOutline and setReport rely
    // on.
    m_report = std::make_shared<PreparedReport>();
    m_view->setReport(m_report.get());
    updateStatus();
}

void Preview::setReport(std::shared_ptr<const PreparedReport> report)
{
    // A null report becomes an empty one, so clear() leaves no pages and the status reads "Keine
    // Seiten".
    m_report = report ? std::move(report) : std::make_shared<PreparedReport>();
    m_view->setReport(m_report.get());
    buildOutline();
    updateStatus();
}

void Preview::clear() { setReport(nullptr); }

int Preview::pageCount() const { return m_view->pageCount(); }
int Preview::currentPage() const { return m_view->currentPage(); }
double Preview::zoom() const { return m_view->zoom(); }
Preview::ZoomMode Preview::zoomMode() const { return m_view->mode(); }

void Preview::firstPage() { showPage(0); }
// scrollToPage clamps, so previous on the first page and next on the last stay where they are.
void Preview::previousPage() { showPage(currentPage() - 1); }
void Preview::nextPage() { showPage(currentPage() + 1); }
void Preview::lastPage() { showPage(pageCount() - 1); }

void Preview::showPage(int page)
{
    m_view->scrollToPage(page, 0);
    updateStatus();
}

void Preview::zoomIn() { setZoom(zoom() + 0.25); }
void Preview::zoomOut() { setZoom(zoom() - 0.25); }
void Preview::zoomActualSize() { setZoom(1.0); }
// The zoom in effect before the switch becomes the stored factor.
void Preview::zoomWholePage() { m_view->setMode(ZoomMode::WholePage, zoom()); updateStatus(); }
void Preview::zoomPageWidth() { m_view->setMode(ZoomMode::PageWidth, zoom()); updateStatus(); }

void Preview::setZoom(double factor)
{
    // Steps of a quarter stay exact: the factor is kept in quarters once it is on one.
    const double quarters = std::round(factor * 4);
    // Example: 1.2500001 becomes 1.25; a fitted 0.974 plus 0.25 gives 1.224, which is not near a
    // quarter and stays as is. setMode then clamps to 0.25 to 5.
    if (std::abs(quarters - factor * 4) < 1e-6)
        factor = quarters / 4;
    m_view->setMode(ZoomMode::Factor, factor);
    updateStatus();
}

void Preview::buildOutline()
{
    m_outline->clear();
    // An item of level n goes under the last item of level n - 1; when that level is absent or its
    // slot is null, it becomes top-level.
    std::vector<QTreeWidgetItem*> parents; // the last item of each level
    for (const OutlineItem& o : m_report->outline) {
        auto* item = new QTreeWidgetItem(QStringList {o.text});
        // Page and height travel in the item's user roles for outlineClicked.
        item->setData(0, Qt::UserRole, o.page);
        item->setData(0, Qt::UserRole + 1, o.y);
        item->setToolTip(0, o.text);
        const auto level = static_cast<std::size_t>(o.level);
        QTreeWidgetItem* parent = level > 0 && parents.size() >= level ? parents[level - 1] : nullptr;
        if (parent)
            parent->addChild(item);
        else
            m_outline->addTopLevelItem(item);
        // Resizing drops deeper entries, so a later item cannot attach to a stale deeper parent;
        // new slots start as null.
        parents.resize(level + 1);
        parents[level] = item;
    }
}

void Preview::outlineClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_view->scrollToPage(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toDouble());
    updateStatus();
}

void Preview::updateStatus()
{
    const int n = pageCount();
    // Pages are shown 1-based and the zoom as a rounded percentage.
    m_status->setText(n == 0 ? QStringLiteral("Keine Seiten")
                             : QStringLiteral("Seite %1 von %2   Ansicht %3 %").arg(currentPage() + 1).arg(n).arg(std::lround(zoom() * 100)));
    // Emitted on every update, also when neither page nor count has changed.
    emit pageChanged(currentPage(), n);
}

} // namespace report
