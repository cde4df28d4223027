#pragma once

#include "platform/report/Expression.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A report template: data, never code. The file (Windows-1252, ending ".fr3") holds one
// statement a line; "#" starts a comment line; indentation is free. Lengths are millimetres
// (decimal point or comma), font sizes points, colours #RRGGBB. Values with blanks go in
// double quotes, a double quote inside is written twice.
//
//   report version=1                                       first statement, required
//   page orientation=portrait left=10 top=10 right=10 bottom=10     A4; or landscape
//   font family="Arial" size=10                            default font of the texts
//
//   title height=20                                        once, above the page header of page 1
//   pageheader height=8                                    at the top of every page
//   data name=Journal dataset=Buchungen filter="Buchungen.GEGENKONTONUMMER >= 200"
//        sort="FINANZKONTONUMMER, DATUM desc"              rows of a data set (repeatable)
//     groupheader name=Konto key="Buchungen.FINANZKONTONUMMER" height=8
//                 outline="[Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]"
//     detail height=5                                      once per row
//     groupfooter height=8                                 innermost group first
//   summary height=10                                      after the last data band
//   pagefooter height=8                                    at the bottom of every page
//
// Objects belong to the band statement above them; x and y are relative to the band:
//   text x=0 y=0 w=30 h=5 text="[Buchungen.DATUM]" align=right valign=center
//        font="Arial" size=10 bold italic underline wrap color=#000000 fill=#EEEEEE
//        frame=ltrb framewidth=0.2 framecolor=#000000
//   line x1=0 y1=4.5 x2=190 y2=4.5 width=0.3 color=#000000
//
// A text that may be longer than its box says how it makes room:
//   grow        (with wrap) the box grows downwards with its lines, and so does its band;
//               the objects below it in the band move down with it
//   maxlines=2  (with wrap) at most so many lines
//   shrink=7    smaller type, half a point at a time down to this size; what still does not
//               fit is cut after its last whole word that fits and ends with "…"
// A text without these is cut at its box.
//
// The expressions in texts, filters and keys are those of Expression.h. A group starts
// whenever its key changes from one row to the next, in the order of the rows; a group header
// reads the fields of its first row, a group footer those of its last. A header moves to the
// next page unless two rows of its group fit below it; a footer takes the last two rows of its
// group along, and the summary the band before it. A header with "repeat" is printed again at
// the top of each page its group continues on. outline="" gives the group no outline entry.
// Bands outside the data bands read the current row of a data set. Heights are fixed unless a
// text grows.
namespace report {

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8 };

struct Style {
    QString family = QStringLiteral("Arial");
    double sizePt = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Center;
    bool wrap = false;
    QColor color = Qt::black;
    QColor fill;               // invalid: no fill
    int frame = 0;             // FrameSide bits
    double frameWidth = 0.2;   // mm
    QColor frameColor = Qt::black;
    double lineWidth = 0.2;    // mm, lines
    bool operator==(const Style&) const = default;
};

struct Object {
    enum Kind { Text, Line } kind = Text;
    double x = 0, y = 0, w = 0, h = 0; // a line runs from (x, y) to (x + w, y + h)
    QString source;                    // the text as written
    std::vector<expr::Piece> pieces;
    Style style;
    double shrinkPt = 0; // smallest type size; 0: the text is cut at its box
    int maxLines = 0;    // 0: as many as the box holds
    bool grow = false;
    int line = 0;
};

struct Band {
    BandKind kind = BandKind::Detail;
    double height = 0;
    std::vector<Object> objects;
    int line = 0;
};

struct Group {
    QString name;
    expr::Node key;
    std::vector<expr::Piece> outline; // empty: the key's text
    bool outlined = true;
    bool repeat = false;              // the header again on each page the group continues on
    Band header;
    std::optional<Band> footer;
    int line = 0;
};

struct DataBand {
    QString name;
    QString dataset;
    std::optional<expr::Node> filter;
    struct SortKey {
        QString field;
        bool descending = false;
    };
    std::vector<SortKey> sort;
    std::vector<Group> groups; // outermost first
    Band detail;
    int line = 0;
};

struct Template {
    double pageWidth = 210, pageHeight = 297; // A4; landscape swaps them
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    std::optional<Band> title, pageHeader, summary, pageFooter;
    std::vector<DataBand> data;
};

struct ParseResult {
    std::optional<Template> templ;
    QStringList errors; // "Zeile 12: ..." in German; empty when templ is set
};

// Parses the lines of a template; every line with a fault gives one error.
ParseResult parseTemplate(const QStringList& lines);

struct LoadResult {
    std::optional<Template> templ; // empty for a missing file (no error) and for a damaged one
    QString text;                  // the file's text, lines joined with "\n"
    bool missing = false;
    QString error;                 // German, naming the file and the line
};

// Reads a template file (lines end with CR LF, LF or a CR alone). A missing file is no error:
// it gives no template and no message.
LoadResult loadTemplate(const QString& path);

// The text of a new template: A4 portrait, margins 10 mm, Arial 10 pt.
QString newTemplateText();

} // namespace report
