// The RTF of the prepared pages, for the word processors: every row of texts (the texts with the
// same top) is one table row whose cells stand where its texts stand, so that the page keeps its
// columns and its vertical layout. The page header and footer go into the document's own header
// and footer when they show the same on every page apart from the page number.
#include "platform/report/Export.h"

#include "platform/base/Programmname.h"
#include "platform/base/Win1252.h"
#include "platform/report/ExportGrid.h"
#include "platform/report/Textlayout.h"

#include <algorithm>
#include <map>
#include <optional>

namespace report {

namespace {

QByteArray rtfEscape(const QString& s)
{
    QByteArray out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\n' || u == '\r') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            // control characters are dropped
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            bool ok = false;
            const QByteArray b = win1252::encode(QString(c), &ok);
            if (ok)
                out += "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
            else
                out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

bool pageBand(BandKind b) { return b == BandKind::PageHeader || b == BandKind::PageFooter; }

// The objects of one band on a page, in the order they were laid out.
std::vector<const PreparedObject*> bandObjects(const PreparedPage& page, BandKind band)
{
    std::vector<const PreparedObject*> out;
    for (const PreparedObject& o : page.objects) {
        if (o.band == band)
            out.push_back(&o);
    }
    return out;
}

// A text split into its runs of digits and what stands between them.
QStringList digitRuns(const QString& s)
{
    QStringList parts;
    QString cur;
    bool digits = false;
    for (QChar c : s) {
        if (!cur.isEmpty() && c.isDigit() != digits) {
            parts << cur;
            cur.clear();
        }
        digits = c.isDigit();
        cur += c;
    }
    if (!cur.isEmpty())
        parts << cur;
    return parts;
}

// The RTF of the texts of a page band, keyed by their objects on one page.
using BandTexts = std::map<const PreparedObject*, QByteArray>;

// The texts of a page band as RTF, the page number and the page count as fields, when the band
// shows the same on every page apart from these two; nullopt when it shows anything else that
// differs from page to page (it then stays in the body, page by page).
std::optional<BandTexts> pageBandTexts(const PreparedReport& report, int ref, BandKind band)
{
    const std::vector<const PreparedObject*> mine = bandObjects(report.pages[static_cast<std::size_t>(ref)], band);
    std::vector<std::vector<const PreparedObject*>> all;
    for (const PreparedPage& p : report.pages) {
        all.push_back(bandObjects(p, band));
        if (all.back().size() != mine.size())
            return std::nullopt;
    }
    BandTexts out;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const QStringList parts = digitRuns(mine[i]->text);
        const auto n = static_cast<std::size_t>(parts.size());
        std::vector<bool> same(n, true), isPage(n, true), isTotal(n, true);
        for (int p = 0; p < report.pageCount(); ++p) {
            const PreparedObject& o = *all[static_cast<std::size_t>(p)][i];
            // The same box; on the first page the header stands lower, below the title.
            if (tenths(o.rect.left()) != tenths(mine[i]->rect.left()) || tenths(o.rect.width()) != tenths(mine[i]->rect.width())
                || tenths(o.rect.height()) != tenths(mine[i]->rect.height()))
                return std::nullopt;
            const QStringList theirs = digitRuns(o.text);
            if (theirs.size() != parts.size())
                return std::nullopt;
            for (std::size_t k = 0; k < n; ++k) {
                const QString& t = theirs[static_cast<qsizetype>(k)];
                same[k] = same[k] && t == parts[static_cast<qsizetype>(k)];
                isPage[k] = isPage[k] && t.front().isDigit() && t.toInt() == p + 1;
                isTotal[k] = isTotal[k] && t.front().isDigit() && t.toInt() == report.pageCount();
                if (!same[k] && !isPage[k] && !isTotal[k]) // it changes, but not as the page does
                    return std::nullopt;
            }
        }
        // The page count only beside a page number ("Seite 2 von 9"), not every number that
        // happens to equal it.
        const bool counts = report.pageCount() > 1 && std::find(isPage.begin(), isPage.end(), true) != isPage.end();
        QByteArray rtf;
        for (std::size_t k = 0; k < n; ++k) {
            const QString& part = parts[static_cast<qsizetype>(k)];
            const char* field = !counts ? nullptr : isPage[k] ? "PAGE" : isTotal[k] ? "NUMPAGES" : nullptr;
            if (field)
                rtf += QByteArray("{\\field{\\*\\fldinst ") + field + "}{\\fldrslt " + rtfEscape(part) + "}}";
            else
                rtf += rtfEscape(part);
        }
        out[mine[i]] = rtf;
    }
    return out;
}

QByteArray twips(double mm) { return QByteArray::number(std::lround(std::max(0.0, mm) * 1440 / 25.4)); }

// A row and the height it takes on the page.
using Placed = std::pair<const Row*, double>;

// One cell of a table row: a text, a piece of a line, or empty room up to the next one.
struct RtfCell {
    double left = 0, right = 0; // mm from the paper's left edge
    QColor fill;                // invalid: none
    QByteArray borders;         // the cell's border words
    QByteArray paragraph;       // the text with its format; empty for an empty cell
    double padLeft = kTextPadX, padRight = kTextPadX; // of the text
    bool text() const { return !paragraph.isEmpty(); }
};

// Where a word processor fills two cells side by side, it leaves a light seam between them.
// So a filled band gets one cell for each of its texts: an empty piece of the same fill beside
// a text (the room between two headings) becomes room inside the text's cell, and the text
// stays where it stands. The seams between the texts get a line of the fill (tableRow).
std::vector<RtfCell> joinFilled(const std::vector<RtfCell>& cells)
{
    auto joinable = [](const RtfCell& a, const RtfCell& b) {
        return a.fill.isValid() && a.fill == b.fill && a.borders.isEmpty() && b.borders.isEmpty() && !(a.text() && b.text());
    };
    std::vector<RtfCell> out;
    for (const RtfCell& c : cells) {
        if (out.empty() || !joinable(out.back(), c)) {
            out.push_back(c);
            continue;
        }
        RtfCell& before = out.back();
        if (c.text()) {
            RtfCell joined = c;
            joined.padLeft += c.left - before.left;
            joined.left = before.left;
            before = joined;
        } else {
            before.padRight += c.right - before.right;
            before.right = c.right;
        }
    }
    return out;
}

class RtfWriter {
public:
    explicit RtfWriter(const PreparedReport& r)
        : m_report(r)
        , m_grid(gridOf(r, true))
    {
        fontIndex(QStringLiteral("Arial"));
        measureText();
        findPageBands();
        findBoxes();
    }

    QByteArray document()
    {
        const QByteArray body = bodyRtf();
        placeParts();
        // Every part is written before the font and colour tables, which name what the parts use.
        const QByteArray headRtf = rows(m_headRows, m_head ? &*m_head : nullptr);
        const QByteArray footRtf = rows(m_footRows, m_foot ? &*m_foot : nullptr);
        const QByteArray firstHeadRtf = rows(m_firstHeadRows, nullptr);
        QByteArray out = tables();
        out += pageSetup();
        if (m_head) {
            out += "\\titlepg{\\header " + headRtf + kThin + "\\par}\n";
            out += "{\\headerf " + firstHeadRtf + kThin + "\\par}\n";
        }
        if (m_foot) {
            out += "{\\footer " + footRtf + kThin + "\\par}\n";
            if (m_head)
                out += "{\\footerf " + footRtf + kThin + "\\par}\n";
        }
        out += body;
        out += kThin + "\\par\n}\n";
        return out;
    }

private:
    // A paragraph of one point: what a table needs after it, and what carries a page break,
    // without taking room from the rows.
    static inline const QByteArray kThin = "\\pard\\plain\\sl-20\\slmult0\\fs2";
    static inline const QByteArray kEmptyCell = "\\pard\\intbl\\cell\n";

    int fontIndex(const QString& f)
    {
        const auto it = std::find(m_fonts.begin(), m_fonts.end(), f);
        if (it != m_fonts.end())
            return static_cast<int>(it - m_fonts.begin());
        m_fonts.push_back(f);
        return static_cast<int>(m_fonts.size()) - 1;
    }

    int colourIndex(const QColor& c)
    {
        const auto it = std::find(m_colours.begin(), m_colours.end(), c);
        if (it != m_colours.end())
            return static_cast<int>(it - m_colours.begin()) + 1;
        m_colours.push_back(c);
        return static_cast<int>(m_colours.size());
    }

    // A colour for the table, in the order the document first uses it.
    QColor colour(const QColor& c)
    {
        if (c.isValid())
            colourIndex(c);
        return c;
    }

    // The left margin is the leftmost object; the text reaches the rightmost one.
    void measureText()
    {
        m_marginLeft = 1e9;
        for (const PreparedPage& p : m_report.pages) {
            for (const PreparedObject& o : p.objects)
                m_marginLeft = std::min(m_marginLeft, o.rect.left());
        }
        if (m_marginLeft > m_report.pageWidth)
            m_marginLeft = 10;
        // Every row reaches the right edge of the text: a word processor stretches a row's last
        // cell to the width of the text, which would move its figure under another heading.
        m_textRight = m_report.pageWidth - m_marginLeft;
        for (const PreparedPage& p : m_report.pages) {
            for (const PreparedObject& o : p.objects)
                m_textRight = std::max(m_textRight, std::min(o.rect.right(), m_report.pageWidth));
        }
    }

    // The page header and footer go into the RTF's own header and footer, taken from a page
    // where the header stands at the top. The first page has the title above its header: both
    // go into the header of the first page.
    void findPageBands()
    {
        m_ref = m_report.pageCount() > 1 ? 1 : 0;
        if (m_report.pageCount() == 0)
            return;
        m_head = pageBandTexts(m_report, m_ref, BandKind::PageHeader);
        m_foot = pageBandTexts(m_report, m_ref, BandKind::PageFooter);
        if (m_head && m_head->empty())
            m_head.reset();
        if (m_foot && m_foot->empty())
            m_foot.reset();
    }

    // Empty boxes with a fill, such as the pieces of a filled band between its texts: they
    // colour the cells of the rows they lie behind.
    void findBoxes()
    {
        m_boxes.resize(static_cast<std::size_t>(m_report.pageCount()));
        for (int p = 0; p < m_report.pageCount(); ++p) {
            for (const PreparedObject& o : m_report.pages[static_cast<std::size_t>(p)].objects) {
                if (o.kind == PreparedObject::Text && !hasText(o) && style(o).fill.isValid())
                    m_boxes[static_cast<std::size_t>(p)].push_back(&o);
            }
        }
    }

    const Style& style(const PreparedObject& o) const { return m_report.styles[static_cast<std::size_t>(o.style)]; }

    static BandKind rowBand(const Row& r) { return r.cells.front().object->band; }
    bool inFirstHead(const Row& r) const
    {
        return m_head && r.page == 0 && (rowBand(r) == BandKind::Title || rowBand(r) == BandKind::PageHeader);
    }
    bool inHeadOrFoot(const Row& r) const
    {
        return (rowBand(r) == BandKind::PageHeader && m_head) || (rowBand(r) == BandKind::PageFooter && m_foot) || inFirstHead(r);
    }
    // The part a row belongs to: the first page's header, the page header or footer, the body.
    int part(const Row& r) const { return inFirstHead(r) ? -2 : inHeadOrFoot(r) ? static_cast<int>(rowBand(r)) : -1; }

    // The body page by page; the rows of the header and footer are gathered on the way.
    QByteArray bodyRtf()
    {
        QByteArray body;
        std::vector<Placed> pageRows;
        int page = 0;
        for (std::size_t ri = 0; ri < m_grid.rows.size(); ++ri) {
            const Row& r = m_grid.rows[ri];
            // Down to the next row of its part (header, body, footer); the last row of a part only
            // as high as itself, so that nothing pushes it over the end of its part.
            double height = r.height;
            const Row* next = ri + 1 < m_grid.rows.size() && m_grid.rows[ri + 1].page == r.page ? &m_grid.rows[ri + 1] : nullptr;
            if (next && part(*next) == part(r))
                height = std::max(height, next->top - r.top);
            if (r.page == m_ref && rowBand(r) == BandKind::PageHeader && m_head)
                m_headRows.push_back({&r, height});
            if (r.page == m_ref && rowBand(r) == BandKind::PageFooter && m_foot)
                m_footRows.push_back({&r, height});
            if (inFirstHead(r))
                m_firstHeadRows.push_back({&r, height});
            if (inHeadOrFoot(r))
                continue;
            if (r.page != page) {
                body += rows(pageRows, nullptr);
                body += kThin + "\\page\\par\n";
                pageRows.clear();
                page = r.page;
            }
            pageRows.push_back({&r, height});
        }
        body += rows(pageRows, nullptr);
        return body;
    }

    // Where the header, the body and the footer begin and end on the page.
    void placeParts()
    {
        if (m_headRows.empty())
            m_head.reset();
        if (m_footRows.empty())
            m_foot.reset();
        double headBottom = 0;
        if (!m_headRows.empty()) {
            m_headTop = m_headRows.front().first->top;
            headBottom = m_headRows.back().first->top + m_headRows.back().first->height;
        }
        if (!m_footRows.empty()) {
            m_footTop = m_footRows.front().first->top;
            m_footBottom = m_footRows.back().first->top + m_footRows.back().first->height;
        }
        // Where the body begins below the header on that page: its highest row, never inside the header.
        std::optional<double> ersteZeile;
        if (m_report.pageCount() > 0) {
            for (const PreparedObject& o : m_report.pages[static_cast<std::size_t>(m_ref)].objects) {
                if (!pageBand(o.band) && o.rect.top() >= m_headTop - 0.01)
                    ersteZeile = std::min(ersteZeile.value_or(o.rect.top()), o.rect.top());
            }
        }
        m_bodyTop = std::max(headBottom, ersteZeile.value_or(headBottom));
        // The top margin of the page: where the first page begins.
        m_top = 10;
        if (m_report.pageCount() > 0 && !m_report.pages.front().objects.empty()) {
            m_top = 1e9;
            for (const PreparedObject& o : m_report.pages.front().objects)
                m_top = std::min(m_top, o.rect.top());
        }
    }

    QByteArray rows(const std::vector<Placed>& list, const BandTexts* texts)
    {
        QByteArray out;
        for (const auto& [row, height] : list)
            out += tableRow(*row, height, texts);
        return out;
    }

    // A row as a table row; it reaches down to the next one, so that the page keeps its
    // vertical layout. A row of lines draws them as the top borders of its cells.
    QByteArray tableRow(const Row& r, double height, const BandTexts* texts)
    {
        QByteArray defs = "\\trowd\\trgaph0\\trleft0\\trrh-" + twips(height);
        QByteArray paragraphs;
        const RtfCell* before = nullptr;
        const std::vector<RtfCell> cells = joinFilled(cellsOf(r, texts));
        for (const RtfCell& c : cells) {
            // The seam that stays between two texts of one fill is covered by a line of that fill.
            QByteArray seam;
            if (before && c.fill.isValid() && before->fill == c.fill && !c.borders.contains("\\clbrdrl")
                && !before->borders.contains("\\clbrdrr"))
                seam = "\\clbrdrl\\brdrs\\brdrw10\\brdrcf" + QByteArray::number(colourIndex(c.fill));
            before = &c;
            defs += c.borders + seam + (c.text() ? "\\clvertalc" + padding(c.padLeft, c.padRight) : QByteArray())
                + (c.fill.isValid() ? "\\clcbpat" + QByteArray::number(colourIndex(c.fill)) : QByteArray()) + "\\cellx"
                + twips(c.right - m_marginLeft);
            paragraphs += c.paragraph.isEmpty() ? kEmptyCell : c.paragraph;
        }
        return defs + '\n' + paragraphs + "\\row\n";
    }

    // The cells of a row from the left margin to the right edge of the text.
    std::vector<RtfCell> cellsOf(const Row& r, const BandTexts* texts)
    {
        std::vector<const PreparedObject*> behind;
        for (const PreparedObject* b : m_boxes[static_cast<std::size_t>(r.page)]) {
            if (b->rect.top() <= r.top + 0.05 && b->rect.bottom() >= r.top + r.height - 0.05)
                behind.push_back(b);
        }
        // The fill of the box behind the middle of a cell, the last one drawn.
        auto fillBehind = [&](double left, double right) {
            QColor fill;
            for (const PreparedObject* b : behind) {
                if (b->rect.left() <= (left + right) / 2 && (left + right) / 2 <= b->rect.right())
                    fill = style(*b).fill;
            }
            return fill;
        };
        std::vector<RtfCell> cells;
        double cursor = m_marginLeft;
        // Empty cells up to x, cut where a box behind them begins or ends.
        auto gap = [&](double x) {
            std::vector<double> cuts {x};
            for (const PreparedObject* b : behind) {
                for (double edge : {b->rect.left(), b->rect.right()}) {
                    if (edge > cursor + 0.05 && edge < x - 0.05)
                        cuts.push_back(edge);
                }
            }
            std::sort(cuts.begin(), cuts.end());
            for (double cut : cuts) {
                if (cut <= cursor + 0.05)
                    continue;
                cells.push_back({cursor, cut, colour(fillBehind(cursor, cut)), {}, {}});
                cursor = cut;
            }
        };
        for (const Cell& c : r.cells) {
            const PreparedObject& o = *c.object;
            const Style& s = style(o);
            if (r.rule) {
                const double left = std::min(o.rect.left(), o.rect.right()), right = std::max(o.rect.left(), o.rect.right());
                if (right <= cursor + 0.05)
                    continue; // under a line of the row already
                gap(left);
                const QByteArray line = "\\clbrdrt\\brdrs\\brdrw" + QByteArray::number(std::clamp(twips(s.lineWidth).toInt(), 1, 75))
                    + "\\brdrcf" + QByteArray::number(colourIndex(s.color));
                cells.push_back({cursor, right, colour(fillBehind(cursor, right)), line, {}});
                cursor = right;
                continue;
            }
            gap(o.rect.left());
            const double right = std::max(o.rect.right(), cursor + 1);
            QByteArray text = rtfEscape(o.text);
            if (texts) {
                if (const auto own = texts->find(&o); own != texts->end())
                    text = own->second;
            }
            const QByteArray borders = frame(s);
            const QColor fill = colour(s.fill.isValid() ? s.fill : fillBehind(cursor, right));
            cells.push_back({cursor, right, fill, borders, paragraph(s, text)});
            cursor = right;
        }
        gap(m_textRight);
        return cells;
    }

    QByteArray frame(const Style& s)
    {
        QByteArray out;
        const std::pair<int, const char*> sides[] = {{FrameTop, "t"}, {FrameLeft, "l"}, {FrameBottom, "b"}, {FrameRight, "r"}};
        for (const auto& [bit, name] : sides) {
            if (s.frame & bit)
                out += QByteArray("\\clbrdr") + name + "\\brdrs\\brdrw" + twips(s.frameWidth) + "\\brdrcf" + QByteArray::number(colourIndex(s.frameColor));
        }
        return out;
    }

    // The room between a text and the edges of its cell. The word processors read \clpadt as
    // the left one (and \clpadl as the top), and move a whole table left by a row's \trgaph.
    static QByteArray padding(double left, double right)
    {
        return "\\clpadt" + twips(left) + "\\clpadft3\\clpadr" + twips(right) + "\\clpadfr3";
    }

    QByteArray paragraph(const Style& s, const QByteArray& text)
    {
        const char* align = s.align == HAlign::Left ? "\\ql" : s.align == HAlign::Center ? "\\qc" : "\\qr";
        return QByteArray("\\pard\\intbl") + align + "{\\f" + QByteArray::number(fontIndex(s.family)) + "\\fs"
            + QByteArray::number(std::lround(s.sizePt * 2)) + "\\cf" + QByteArray::number(colourIndex(s.color)) + (s.bold ? "\\b" : "")
            + (s.italic ? "\\i" : "") + (s.underline ? "\\ul" : "") + ' ' + text + "}\\cell\n";
    }

    // The font and colour tables, the generator and the document's information.
    QByteArray tables()
    {
        const QString& creator = programm::kName;
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
        for (std::size_t i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fswiss\\fcharset0 " + rtfEscape(m_fonts[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (const QColor& c : m_colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\n{\\*\\generator " + rtfEscape(creator) + ";}\n{\\info{\\title " + rtfEscape(m_report.title()) + "}{\\subject "
            + rtfEscape(m_report.title()) + "}{\\author " + rtfEscape(creator) + "}{\\operator " + rtfEscape(creator) + "}}\n";
        return out;
    }

    // The paper, its margins, and where the header and the footer stand.
    QByteArray pageSetup() const
    {
        QByteArray out = "\\paperw" + twips(m_report.pageWidth) + "\\paperh" + twips(m_report.pageHeight)
            + (m_report.landscape ? "\\landscape" : "") + "\\margl" + twips(m_marginLeft) + "\\margr"
            + QByteArray::number(twips(m_report.pageWidth).toLong() - twips(m_marginLeft).toLong()
                                 - twips(m_textRight - m_marginLeft).toLong());
        if (m_head)
            out += "\\margt" + twips(m_top + (m_bodyTop - m_headTop)) + "\\headery" + twips(m_top);
        else
            out += "\\margt" + twips(m_top);
        if (m_foot)
            out += "\\margb" + twips(m_report.pageHeight - m_footTop) + "\\footery" + twips(m_report.pageHeight - m_footBottom);
        else
            out += "\\margb567";
        return out + '\n';
    }

    const PreparedReport& m_report;
    const Grid m_grid;
    std::vector<QString> m_fonts;
    std::vector<QColor> m_colours {Qt::black};
    double m_marginLeft = 10, m_textRight = 200;
    int m_ref = 0; // the page the header and footer are taken from
    std::optional<BandTexts> m_head, m_foot;
    std::vector<std::vector<const PreparedObject*>> m_boxes;
    std::vector<Placed> m_headRows, m_footRows, m_firstHeadRows;
    double m_top = 10, m_headTop = 0, m_bodyTop = 0, m_footTop = 0, m_footBottom = 0;
};

} // namespace

QByteArray toRtf(const PreparedReport& report) { return RtfWriter(report).document(); }

} // namespace report
