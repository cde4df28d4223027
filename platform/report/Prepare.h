#pragma once

#include "platform/report/DataSet.h"
#include "platform/report/Template.h"

#include <QDate>
#include <QRectF>
#include <QStringList>
#include <algorithm>
#include <vector>

// Preparing a report: the template's bands laid out over the rows of its data sets into pages
// of positioned objects. Band heights are fixed millimetres, so the pagination does not depend
// on any device or font.
namespace report {

struct PreparedObject {
    enum Kind : std::uint8_t { Text, Line };
    // What a text is when it consists of exactly one integer, amount or date (for spreadsheets).
    enum Number : std::uint8_t { NoNumber, IntegerNumber, MoneyNumber, DateNumber };
    Kind kind = Text;
    Number numberKind = NoNumber;
    BandKind band = BandKind::Detail;
    int style = 0;       // index into PreparedReport::styles
    QRectF rect;         // mm from the paper's top left; a line runs from topLeft() to bottomRight()
    QString text;        // plain text, never markup
    qint64 number = 0;   // the integer, the amount's ten-thousandths or the date's Julian day
};

struct PreparedPage {
    std::vector<PreparedObject> objects;
};

// One entry of the outline: a group header with the page and height it starts on.
struct OutlineItem {
    QString text;
    int level = 0; // 0 for the outermost group
    int page = 0;  // 0-based
    double y = 0;  // mm
};

struct PreparedReport {
    QString name; // the report's name, its template file without the ending; empty when unknown
    double pageWidth = 210, pageHeight = 297; // mm
    bool landscape = false;
    std::vector<Style> styles;
    std::vector<PreparedPage> pages;
    std::vector<OutlineItem> outline;
    int pageCount() const { return static_cast<int>(pages.size()); }
    // No page shows anything: no pages, or only blank ones (the empty start page).
    bool isEmpty() const
    {
        return std::all_of(pages.begin(), pages.end(), [](const PreparedPage& p) { return p.objects.empty(); });
    }
    // The title every export gives the document.
    QString title() const { return name.isEmpty() ? QStringLiteral("Bericht") : name; }
};

struct PrepareOptions {
    QDate today = QDate::currentDate();
};

// Lays out the template over the data sets. false and a German *error (naming the template's
// lines) when the template names a data set, field or group that is not there or mixes types.
bool prepare(const Template& templ, const DataSets& sets, PreparedReport& out, QString* error,
             const PrepareOptions& options = {});

// Every fault of the template against these data sets, "Zeile n: ..." each; empty when none.
QStringList check(const Template& templ, const DataSets& sets);

} // namespace report
