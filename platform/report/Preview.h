#pragma once

#include "platform/report/Prepare.h"

#include <QWidget>
#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class PageView;

// The embedded preview: the prepared pages one below the other, an outline of the group
// headers on the left, page navigation and zoom. Zoom 1.0 shows the paper at its real size.
class Preview : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { Factor, WholePage, PageWidth };
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 5.0;

    explicit Preview(QWidget* parent = nullptr);

    // Shows these pages from the first one on; whatever was shown before is gone.
    void setReport(std::shared_ptr<const PreparedReport> report);
    void clear();
    std::shared_ptr<const PreparedReport> report() const { return m_report; }

    int pageCount() const;
    int currentPage() const; // 0-based; 0 when there are no pages
    double zoom() const;     // the factor in effect, also in the whole-page and page-width modes
    ZoomMode zoomMode() const;
    QTreeWidget* outline() const { return m_outline; }

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void showPage(int page);
    void zoomIn();         // + 0.25
    void zoomOut();        // - 0.25
    void zoomActualSize(); // exactly 1.0
    void zoomWholePage();
    void zoomPageWidth();
    void setZoom(double factor);

signals:
    void pageChanged(int page, int count);

private:
    void buildOutline();
    void outlineClicked(QTreeWidgetItem* item);
    void updateStatus();

    std::shared_ptr<const PreparedReport> m_report;
    QTreeWidget* m_outline;
    PageView* m_view;
    QLabel* m_status;
};

} // namespace report
