/*
 * Tests the report preview widget against small prepared reports built in memory, where each page
 * holds one text object and the outline has four entries. Each test creates its own Shown fixture,
 * which sizes the Preview to 1000 by 700, shows it and processes pending events before any check.
 * The tests cover page navigation held within both ends, zoom steps and the two fitted modes, the
 * outline tree and jumps from it, and the colours of a rendered screenshot.
 */
#include "platform/report/Preview.h"
#include "platform/report/tests/Sample.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Pages with one group header each, two accounts with sub-groups on the last pages.
std::shared_ptr<PreparedReport> pages(int count)
{
    auto r = std::make_shared<PreparedReport>();
    // The report carries a single default Style in its style list next to its pages.
    r->styles.push_back(Style());
    for (int i = 0; i < count; ++i) {
        PreparedPage p;
        PreparedObject o;
        o.rect = QRectF(10, 10, 100, 10);
        o.text = QStringLiteral("Seite %1").arg(i + 1);
        p.objects.push_back(o);
        r->pages.push_back(p);
    }
    // Each entry gives a text, a nesting level and a page index. For count 4 that is level 0 on
    // page 0, two level-1 entries on pages 0 and 1, and level 0 on page 3, so the tree gets two
    // top-level items and the first one has two children.
    r->outline = {{QStringLiteral("Konto 100"), 0, 0, 10}, {QStringLiteral("Gegenkonto 200"), 1, 0, 20},
                  {QStringLiteral("Gegenkonto 300"), 1, 1, 30}, {QStringLiteral("Konto 110"), 0, count - 1, 40}};
    return r;
}

// The fixed size of 1000 by 700 is what the zoom test's pixel bounds measure the fitted pages
// against.
struct Shown {
    Preview preview;
    Shown()
    {
        preview.resize(1000, 700);
        preview.show();
        QApplication::processEvents();
    }
};

} // namespace

TEST(Preview, NavigatesThePagesAndStopsAtBothEnds)
{
    Shown s;
    Preview& p = s.preview;
    EXPECT_EQ(p.objectName(), QStringLiteral("frxPreviewMain"));
    EXPECT_EQ(p.pageCount(), 0);
    // Calling nextPage with no report loaded must not fail and must leave the page count at 0.
    p.nextPage(); // nothing to show: no harm
    p.setReport(pages(5));
    EXPECT_EQ(p.pageCount(), 5);
    EXPECT_EQ(p.currentPage(), 0);
    // Each step pairs a member-function pointer with the page index expected after it. Starting at
    // 0 on five pages the steps go 1, 2, 1, 4, then stay at 4 and later at 0, because next on the
    // last page and previous on the first page change nothing.
    struct Step { void (Preview::*action)(); int page; };
    const Step steps[] = {
        {&Preview::nextPage, 1}, {&Preview::nextPage, 2}, {&Preview::previousPage, 1}, {&Preview::lastPage, 4},
        {&Preview::nextPage, 4}, {&Preview::firstPage, 0}, {&Preview::previousPage, 0},
    };
    for (const Step& st : steps) {
        (p.*st.action)();
        EXPECT_EQ(p.currentPage(), st.page);
    }
    // The status label is found by its object name. Its page numbers are one-based, so index 4 of
    // 5 reads "Seite 5 von 5".
    auto* status = p.findChild<QLabel*>(QStringLiteral("PreviewSeite"));
    ASSERT_TRUE(status);
    p.lastPage();
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Seite 5 von 5")));

    // A new report replaces the old one and starts on its first page.
    p.setReport(pages(2));
    EXPECT_EQ(p.pageCount(), 2);
    EXPECT_EQ(p.currentPage(), 0);
    // clear drops the pages and also empties the outline tree.
    p.clear();
    EXPECT_EQ(p.pageCount(), 0);
    EXPECT_EQ(p.outline()->topLevelItemCount(), 0);
}

TEST(Preview, ZoomsInQuartersToItsLimitsAndFitsPageOrWidth)
{
    Shown s;
    Preview& p = s.preview;
    p.setReport(pages(3));
    EXPECT_EQ(p.zoom(), 1.0);
    // Zoom moves in steps of 0.25: 1.0 becomes 1.25, then two steps out give 1.0 and 0.75.
    p.zoomIn();
    EXPECT_EQ(p.zoom(), 1.25);
    p.zoomOut();
    p.zoomOut();
    EXPECT_EQ(p.zoom(), 0.75);
    // Ten more steps out would pass below kMinZoom, so the zoom is held at that limit.
    for (int i = 0; i < 10; ++i)
        p.zoomOut();
    EXPECT_EQ(p.zoom(), Preview::kMinZoom);
    for (int i = 0; i < 40; ++i)
        p.zoomIn();
    EXPECT_EQ(p.zoom(), Preview::kMaxZoom);
    p.zoomActualSize();
    EXPECT_EQ(p.zoom(), 1.0);
    EXPECT_EQ(p.zoomMode(), Preview::ZoomMode::Factor);

    auto* view = p.findChild<QWidget*>(QStringLiteral("PreviewSeiten"));
    ASSERT_TRUE(view);
    // Logical dots per millimetre, with 25.4 mm to the inch. At 96 dpi that is about 3.78, so a
    // 297 mm A4 height is about 1123 px at factor 1.0.
    const double dpmm = view->logicalDpiX() / 25.4;
    p.zoomWholePage();
    EXPECT_EQ(p.zoomMode(), Preview::ZoomMode::WholePage);
    // Whole-page fitting lets the portrait height decide. At 96 dpi the factor must land between
    // about 0.49 and 0.62 to keep the page between 550 and 700 px high.
    EXPECT_LE(297 * dpmm * p.zoom(), 700);
    EXPECT_GT(297 * dpmm * p.zoom(), 550); // the height decides for a portrait page
    p.zoomPageWidth();
    EXPECT_EQ(p.zoomMode(), Preview::ZoomMode::PageWidth);
    // Page-width fitting puts the 210 mm width between 700 and 1000 px. At 96 dpi, where 210 mm is
    // about 794 px, that is a factor between about 0.88 and 1.26.
    EXPECT_GT(210 * dpmm * p.zoom(), 700);
    EXPECT_LE(210 * dpmm * p.zoom(), 1000);
    // From a fitted mode the steps start at the factor in effect.
    const double fitted = p.zoom();
    // A step from a fitted mode adds 0.25 to the factor that mode produced and switches the mode
    // back to Factor.
    p.zoomIn();
    EXPECT_NEAR(p.zoom(), fitted + 0.25, 1e-9);
    EXPECT_EQ(p.zoomMode(), Preview::ZoomMode::Factor);
    // Zooming keeps the page in hand.
    p.showPage(2);
    p.zoomOut();
    EXPECT_EQ(p.currentPage(), 2);
}

TEST(Preview, OutlineNestsTheGroupHeadersAndLeadsToTheirPage)
{
    Shown s;
    Preview& p = s.preview;
    p.setReport(pages(4));
    QTreeWidget* tree = p.outline();
    EXPECT_EQ(tree->objectName(), QStringLiteral("PreviewOutline"));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* first = tree->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("Konto 100"));
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_EQ(first->child(1)->text(0), QStringLiteral("Gegenkonto 300"));
    QTreeWidgetItem* last = tree->topLevelItem(1);
    EXPECT_EQ(last->text(0), QStringLiteral("Konto 110"));
    // Emitting itemClicked directly stands for a mouse click. The preview then shows the page
    // stored in that entry, which is 3 for the last top-level entry and 1 for the second child.
    emit tree->itemClicked(last, 0);
    EXPECT_EQ(p.currentPage(), 3);
    emit tree->itemClicked(first->child(1), 0);
    EXPECT_EQ(p.currentPage(), 1);
}

TEST(Preview, PaintsThePagesWithoutFault)
{
    Shown s;
    Preview& p = s.preview;
    p.setReport(pages(3));
    auto* view = p.findChild<QWidget*>(QStringLiteral("PreviewSeiten"));
    // grab renders the whole widget into a pixmap, so the colours checked are the ones actually
    // painted.
    const QImage shot = p.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // White paper stands on the white-smoke background of the view.
    const QPoint centre = view->mapTo(&p, view->rect().center());
    // 200 px below the centre of the page view lies on the paper of the first page.
    EXPECT_EQ(shot.pixelColor(centre.x(), centre.y() + 200), QColor(Qt::white));
    // The pixel at (3, 3) inside the view lies outside any page.
    EXPECT_EQ(shot.pixelColor(view->mapTo(&p, QPoint(3, 3))), QColor(0xF5, 0xF5, 0xF5));
}
