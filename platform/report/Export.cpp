#include "platform/report/Export.h"

#include "platform/base/Formate.h"
#include "platform/base/Programmname.h"
#include "platform/base/Win1252.h"
#include "platform/report/ExportGrid.h"
#include "platform/report/Render.h"
#include "platform/report/Textlayout.h"
#include "platform/ui/Meldungen.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace report {

namespace {

const QString& kCreator = programm::kName;

bool horizontalLine(const PreparedObject& o) { return o.kind == PreparedObject::Line && tenths(o.rect.top()) == tenths(o.rect.bottom()); }

} // namespace

Grid gridOf(const PreparedReport& report, bool withRules)
{
    Grid g;
    std::vector<long> lefts;
    for (const PreparedPage& page : report.pages) {
        for (const PreparedObject& o : page.objects) {
            if (hasText(o))
                lefts.push_back(tenths(o.rect.left()));
        }
    }
    std::sort(lefts.begin(), lefts.end());
    lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
    for (long l : lefts)
        g.columns.push_back(l / 10.0);
    auto left = [](const PreparedObject* o) { return tenths(std::min(o->rect.left(), o->rect.right())); };
    for (int p = 0; p < report.pageCount(); ++p) {
        std::vector<const PreparedObject*> texts;
        for (const PreparedObject& o : report.pages[static_cast<std::size_t>(p)].objects) {
            if (hasText(o) || (withRules && horizontalLine(o)))
                texts.push_back(&o);
        }
        std::stable_sort(texts.begin(), texts.end(), [&](const PreparedObject* a, const PreparedObject* b) {
            const long ta = tenths(a->rect.top()), tb = tenths(b->rect.top());
            if (ta != tb)
                return ta < tb;
            if (a->kind != b->kind)
                return a->kind == PreparedObject::Line;
            return left(a) < left(b);
        });
        for (const PreparedObject* o : texts) {
            const bool rule = o->kind == PreparedObject::Line;
            if (g.rows.empty() || g.rows.back().page != p || tenths(g.rows.back().top) != tenths(o->rect.top())
                || g.rows.back().rule != rule) {
                Row r;
                r.page = p;
                r.top = o->rect.top();
                r.rule = rule;
                g.rows.push_back(r);
            }
            Row& r = g.rows.back();
            r.height = std::max(r.height, rule ? report.styles[static_cast<std::size_t>(o->style)].lineWidth : o->rect.height());
            const auto it = std::lower_bound(lefts.begin(), lefts.end(), left(o));
            r.cells.push_back({o, static_cast<int>(it - lefts.begin())});
        }
    }
    return g;
}

namespace {

// The number a spreadsheet reads: Money's own text with a decimal point.
QString moneyNumberText(qint64 raw) { return Money::fromRaw(raw).toString(false).replace(QLatin1Char(','), QLatin1Char('.')); }

// Spreadsheets count days from 1900 on; earlier dates stay texts.
bool spreadsheetDate(qint64 julianDay)
{
    const int year = QDate::fromJulianDay(julianDay).year();
    return year >= 1900 && year <= 9999;
}

QString colourText(const QColor& c) { return c.name(QColor::HexRgb).toUpper(); }

// --- escaping ------------------------------------------------------------------------------------

QString xmlEscape(const QString& s)
{
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default:
            // XML 1.0 has no place for the other control characters.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                break;
            out += c;
        }
    }
    return out;
}

// number: the field is one amount or integer, which a spreadsheet is to read as a number.
QString csvField(const QString& s, bool number)
{
    QString f = s;
    // A spreadsheet reads a text that begins so as a formula; the apostrophe keeps it a text.
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (!number && !f.isEmpty() && formulaStart.contains(f.front()))
        f.prepend(QLatin1Char('\''));
    // Quoted is a field that holds the separator, a quote, a line break, or a character that a
    // spreadsheet guessing the separator may take for one: the comma (the decimal comma of every
    // amount included) and the tab.
    static const QString quoted = QStringLiteral(";,\t\"\r\n");
    if (std::none_of(f.begin(), f.end(), [](QChar c) { return quoted.contains(c); }))
        return f;
    f.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // Every line break of the file is CR LF, inside a field too.
    f.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    f.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    f.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return QLatin1Char('"') + f + QLatin1Char('"');
}

QString oneLine(const QString& s)
{
    QString t = s;
    for (QChar& c : t) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    return t;
}

QString mm(double v) { return QString::number(v, 'f', 2) + QLatin1String("mm"); }

QByteArray lines1252(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines) {
        out += win1252::encode(l); // a character outside the code page becomes '?'
        out += "\r\n";
    }
    return out;
}

} // namespace

QByteArray toCsv(const PreparedReport& report)
{
    const Grid g = gridOf(report);
    const int columns = static_cast<int>(g.columns.size());
    QStringList lines;
    for (const Row& r : g.rows) {
        QStringList fields(columns);
        std::vector<const PreparedObject*> only(static_cast<std::size_t>(columns)); // the one text of a field
        std::vector<int> count(static_cast<std::size_t>(columns));
        for (const Cell& c : r.cells) {
            QString& f = fields[c.column];
            f = f.isEmpty() ? c.object->text : f + QLatin1Char(' ') + c.object->text;
            only[static_cast<std::size_t>(c.column)] = c.object;
            ++count[static_cast<std::size_t>(c.column)];
        }
        for (int i = 0; i < columns; ++i) {
            const PreparedObject* o = only[static_cast<std::size_t>(i)];
            const bool number = count[static_cast<std::size_t>(i)] == 1
                && (o->numberKind == PreparedObject::MoneyNumber || o->numberKind == PreparedObject::IntegerNumber);
            fields[i] = csvField(fields[i], number);
        }
        lines << fields.join(QLatin1Char(';'));
    }
    return lines1252(lines);
}

QByteArray toText(const PreparedReport& report)
{
    // The columns of the grid get as many characters as their texts need: a figure (an
    // amount, number, date or time, also inside a text) and a column heading always whole,
    // any other text as much of it as its box on the page shows, cut with "…".
    constexpr double kCharMm = 1.8;
    static const QRegularExpression figure(QStringLiteral("\\d[.,:]\\d"));
    const Grid g = gridOf(report);
    const int columns = static_cast<int>(g.columns.size());
    // How many characters of a text its box on the page shows, measured in its font; a text
    // broken into lines by about 1.8 mm a character.
    std::vector<std::optional<FontMeasure>> measures(report.styles.size());
    auto shownChars = [&](const PreparedObject& o, const QString& text, double widthMm) {
        const Style& s = report.styles[static_cast<std::size_t>(o.style)];
        if (s.wrap)
            return std::max(1, static_cast<int>(std::lround(widthMm / kCharMm)) - 1);
        std::optional<FontMeasure>& m = measures[static_cast<std::size_t>(o.style)];
        if (!m)
            m.emplace(s);
        const double room = widthMm - 2 * kTextPadX;
        double used = 0;
        for (int i = 0; i < text.size(); ++i) {
            used += m->advance(text[i]);
            if (used > room + 0.01)
                return std::max(1, i);
        }
        return static_cast<int>(text.size());
    };
    struct Item {
        int c0 = 0, c1 = 0;
        QString text;
        HAlign align = HAlign::Left;
        bool whole = false;
        int shown = 0; // characters its box on the page has room for
    };
    std::vector<std::vector<Item>> rows;
    rows.reserve(g.rows.size());
    std::map<std::pair<int, int>, int> need; // (first, last column) -> characters
    std::vector<bool> freeText(static_cast<std::size_t>(columns), false); // a column of free texts
    for (const Row& r : g.rows) {
        std::vector<Item> items;
        for (std::size_t i = 0; i < r.cells.size();) {
            const Cell& c = r.cells[i];
            const PreparedObject& o = *c.object;
            // Texts at one left edge share their place, as in the CSV export.
            QString text = oneLine(o.text).trimmed();
            double right = o.rect.right();
            bool whole = o.numberKind != PreparedObject::NoNumber || o.band == BandKind::PageHeader;
            std::size_t j = i + 1;
            for (; j < r.cells.size() && r.cells[j].column == c.column; ++j) {
                text += QLatin1Char(' ') + oneLine(r.cells[j].object->text).trimmed();
                right = std::max(right, r.cells[j].object->rect.right());
                whole = whole || r.cells[j].object->band == BandKind::PageHeader;
            }
            const double ownRight = right;
            // The box ends where the next text of the row begins.
            if (j < r.cells.size())
                right = std::min(right, g.columns[static_cast<std::size_t>(r.cells[j].column)]);
            int last = c.column;
            while (last + 1 < columns && g.columns[static_cast<std::size_t>(last + 1)] < right - 0.05)
                ++last;
            Item it;
            it.c0 = c.column;
            it.c1 = last;
            it.text = text;
            it.align = report.styles[static_cast<std::size_t>(o.style)].align;
            it.whole = whole || text.contains(figure);
            // Its columns hold what shows up to the next text of the row; beyond them it may run
            // on into blank space up to what its own box shows.
            it.shown = shownChars(o, text, ownRight - o.rect.left());
            int& have = need[{it.c0, it.c1}];
            have = std::max(have, it.whole ? static_cast<int>(text.size()) : shownChars(o, text, right - o.rect.left()));
            if (!it.whole && it.c0 == it.c1)
                freeText[static_cast<std::size_t>(it.c0)] = true;
            items.push_back(std::move(it));
            i = j;
        }
        rows.push_back(std::move(items));
    }
    // Narrow spans first, so that a wide one only adds what its columns still lack.
    std::vector<std::pair<std::pair<int, int>, int>> spans(need.begin(), need.end());
    std::stable_sort(spans.begin(), spans.end(),
                     [](const auto& a, const auto& b) { return a.first.second - a.first.first < b.first.second - b.first.first; });
    std::vector<int> width(static_cast<std::size_t>(columns), 0);
    // Characters of the columns c0..c1 with one blank between two used columns.
    auto spanWidth = [&](int c0, int c1) {
        int w = 0, used = 0;
        for (int c = c0; c <= c1; ++c) {
            if (width[static_cast<std::size_t>(c)] > 0) {
                w += width[static_cast<std::size_t>(c)];
                ++used;
            }
        }
        return used ? w + used - 1 : 0;
    };
    for (const auto& [span, n] : spans) {
        // What a span lacks goes to its widest column of free texts, so that the columns of
        // figures stay narrow; without one to its last column.
        int grow = span.second;
        for (int c = span.first; c <= span.second; ++c) {
            if (freeText[static_cast<std::size_t>(c)] && (!freeText[static_cast<std::size_t>(grow)]
                                                          || width[static_cast<std::size_t>(c)] > width[static_cast<std::size_t>(grow)]))
                grow = c;
        }
        for (int w = spanWidth(span.first, span.second); w < n; w = spanWidth(span.first, span.second))
            width[static_cast<std::size_t>(grow)] += n - w;
    }
    std::vector<int> pos(static_cast<std::size_t>(columns), 0);
    for (int c = 0, x = 0; c < columns; ++c) {
        pos[static_cast<std::size_t>(c)] = x;
        if (width[static_cast<std::size_t>(c)] > 0)
            x += width[static_cast<std::size_t>(c)] + 1;
    }
    QStringList out;
    for (const std::vector<Item>& items : rows) {
        // Where each text begins: aligned in its columns when it fits them, else at their left
        // edge, running on up to the next text of the line (never a figure: its columns are wide
        // enough for it).
        std::vector<int> starts(items.size());
        std::vector<QString> texts(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            const int start = pos[static_cast<std::size_t>(it.c0)];
            const int room = spanWidth(it.c0, it.c1);
            const int len = static_cast<int>(it.text.size());
            texts[i] = it.text;
            starts[i] = start;
            if (len <= room && it.align == HAlign::Right)
                starts[i] = start + room - len;
            else if (len <= room && it.align == HAlign::Center)
                starts[i] = start + (room - len) / 2;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            const int room = spanWidth(it.c0, it.c1);
            if (texts[i].size() <= room || it.whole)
                continue;
            int limit = std::max(room, it.shown);
            if (i + 1 < items.size())
                limit = std::min(limit, starts[i + 1] - 1 - starts[i]);
            limit = std::max({limit, room, 1});
            if (texts[i].size() > limit)
                texts[i] = texts[i].left(limit - 1) + QChar(0x2026);
        }
        QString line;
        for (std::size_t i = 0; i < items.size(); ++i) {
            int at = starts[i];
            if (!line.isEmpty() && line.size() >= at)
                at = static_cast<int>(line.size()) + 1;
            if (line.size() < at)
                line += QString(at - line.size(), QLatin1Char(' '));
            line += texts[i];
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (!line.isEmpty())
            out << line;
    }
    return lines1252(out);
}

namespace {

// A cell of the spreadsheet: its text, or the one number or date it holds.
struct SheetCell {
    int column = 0;
    const PreparedObject* object = nullptr; // the first text of the cell, for its style
    QString text;
    PreparedObject::Number kind = PreparedObject::NoNumber;
};

std::vector<std::vector<SheetCell>> sheetCells(const Grid& g)
{
    std::vector<std::vector<SheetCell>> rows;
    rows.reserve(g.rows.size());
    for (const Row& r : g.rows) {
        std::vector<SheetCell> cells;
        for (std::size_t i = 0; i < r.cells.size();) {
            // Texts at one left edge share a cell, as in the CSV export.
            const Cell& c = r.cells[i];
            std::size_t j = i + 1;
            SheetCell cell;
            cell.column = c.column;
            cell.object = c.object;
            cell.text = c.object->text;
            while (j < r.cells.size() && r.cells[j].column == c.column)
                cell.text += QLatin1Char(' ') + r.cells[j++].object->text;
            // A number or date only when it holds nothing else.
            cell.kind = j == i + 1 ? c.object->numberKind : PreparedObject::NoNumber;
            if (cell.kind == PreparedObject::DateNumber && !spreadsheetDate(c.object->number))
                cell.kind = PreparedObject::NoNumber;
            cells.push_back(std::move(cell));
            i = j;
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// What the spreadsheet shows of a cell, by the number formats the export names.
QString shownText(const SheetCell& c)
{
    switch (c.kind) {
    case PreparedObject::MoneyNumber: return Money::fromRaw(c.object->number).toString(true);
    case PreparedObject::IntegerNumber: return QString::number(c.object->number);
    case PreparedObject::DateNumber: return formats::formatDate(QDate::fromJulianDay(c.object->number));
    case PreparedObject::NoNumber: break;
    }
    return c.text;
}

constexpr double kPtPerMm = 72 / 25.4;
// Calc may show a cell at its default size of 10 pt whatever size the style names, the other
// spreadsheets take the style's size: the columns make room for the larger of the two.
constexpr double kSheetMinPt = 10;
// The room a spreadsheet leaves between a cell's edge and its text, on each side.
constexpr double kSheetPadPt = 2.5;
// Gnumeric takes the size but no font name from the file and shows every cell in its own
// default font, which runs up to a fifth wider than Arial (in bold): the columns make room for
// both.
const QString kSheetFallbackFamily = QStringLiteral("DejaVu Sans");

// The widths of the columns in points: at least the page's distance between two left edges,
// and wide enough that every number and date fits its column, where a spreadsheet would show
// "###" instead, and that no text runs into the next text of its row. A text may run on into
// empty cells as a spreadsheet lets it: to the right when aligned left, to the left when
// aligned right, to both sides when centred.
std::vector<double> sheetColumnWidths(const PreparedReport& report, const Grid& g, const std::vector<std::vector<SheetCell>>& rows)
{
    const std::size_t n = g.columns.size();
    std::vector<std::optional<std::pair<FontMeasure, FontMeasure>>> measures(report.styles.size());
    auto widthOf = [&](const SheetCell& c) {
        auto& m = measures[static_cast<std::size_t>(c.object->style)];
        if (!m) {
            Style s = report.styles[static_cast<std::size_t>(c.object->style)];
            Style fallback = s;
            fallback.family = kSheetFallbackFamily;
            s.sizePt = std::max(s.sizePt, kSheetMinPt);
            m.emplace(FontMeasure(s), FontMeasure(fallback));
        }
        double widest = 0;
        for (const QString& line : shownText(c).split(QLatin1Char('\n')))
            widest = std::max({widest, m->first.width(line), m->second.width(line)});
        return widest * kPtPerMm + 2 * kSheetPadPt;
    };
    std::vector<double> base(n); // the page's distance to the next left edge
    for (std::size_t i = 0; i < n; ++i)
        base[i] = (i + 1 < n ? g.columns[i + 1] - g.columns[i] : 30.0) * kPtPerMm;
    // x[i] is the left edge of column i, x[n] the right edge of the last one.
    enum Place { Left, Right, Centre };
    struct Box {
        std::size_t column;
        Place place;
        double width;
    };
    // Where the text of a cell ends, where it may run on into empty cells.
    auto endOf = [](const Box& b, const std::vector<double>& x) {
        return b.place == Left ? x[b.column] + b.width
            : b.place == Right ? x[b.column + 1]
                               : (x[b.column] + x[b.column + 1] + b.width) / 2;
    };
    // x[edge] >= the end of the text before (or x[from]) + add; the right side reads only
    // edges left of edge.
    struct Demand {
        std::optional<Box> before;
        std::size_t from = 0;
        double add = 0;
        // Gnumeric gives a text that runs on the whole of every cell it reaches into: a text
        // that runs on to the left starts at the next edge after the text before.
        bool wholeCells = false;
    };
    std::vector<std::vector<Demand>> demands(n + 1);
    for (const std::vector<SheetCell>& cells : rows) {
        std::optional<Box> before; // none: the sheet's left edge
        for (const SheetCell& cell : cells) {
            const Style& style = report.styles[static_cast<std::size_t>(cell.object->style)];
            const HAlign a = style.align;
            const bool number = cell.kind != PreparedObject::NoNumber;
            const Box b {static_cast<std::size_t>(cell.column), number || a == HAlign::Right ? Right : a == HAlign::Center ? Centre : Left,
                         widthOf(cell)};
            const std::size_t c = b.column;
            const bool touching = before && before->column + 1 == c && before->place != Left;
            // A number never runs on into the next cell, and a light text on a fill would
            // vanish on the white beside its cell.
            if (number || (style.fill.isValid() && style.color.lightness() >= 192))
                demands[c + 1].push_back({std::nullopt, c, b.width});
            if (b.place == Right) {
                // The text before stops at this cell, which is not empty.
                demands[c].push_back({before, 0, 0});
                demands[c + 1].push_back({before, 0, b.width, true});
            } else if (b.place == Left) {
                // Right after a right-aligned text, which ends at this edge anyway.
                if (touching && before->place == Centre)
                    demands[c].push_back({std::nullopt, c - 1, before->width});
                else if (!touching)
                    demands[c].push_back({before, 0, 0});
            } else if (touching) {
                // Centred right after a text that ends at or beyond this edge: both keep to
                // their columns.
                if (before->place == Right)
                    demands[c + 1].push_back({std::nullopt, c, b.width});
                else
                    demands[c + 1].push_back({std::nullopt, c - 1, before->width + b.width});
            } else if (c == 0) {
                // At the sheet's left edge it cannot move.
                demands[1].push_back({std::nullopt, 0, b.width});
            } else if (before) {
                // Centred after another text of its row: Gnumeric would give it whole cells
                // that the text before runs into, so it keeps to its own cell.
                demands[c].push_back({before, 0, 0});
                demands[c + 1].push_back({std::nullopt, c, b.width});
            } else {
                // Moving the whole column costs half what widening it would: its centre stays
                // at least half its page width to the right of its left edge.
                demands[c].push_back({before, 0, (b.width - base[c]) / 2});
            }
            before = b;
        }
    }
    std::vector<double> x(n + 1, 0.0);
    for (std::size_t e = 1; e <= n; ++e) {
        x[e] = x[e - 1] + base[e - 1];
        for (const Demand& d : demands[e]) {
            double from = d.before ? endOf(*d.before, x) : x[d.from];
            if (d.wholeCells) {
                const auto edge = std::lower_bound(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(e), from - 1e-9);
                if (edge != x.begin() + static_cast<std::ptrdiff_t>(e))
                    from = *edge;
            }
            x[e] = std::max(x[e], from + d.add);
        }
    }
    std::vector<double> widths(n);
    for (std::size_t i = 0; i < n; ++i)
        widths[i] = x[i + 1] - x[i];
    return widths;
}

// A sheet's name: at most 31 characters, none of []:*?/\ (which the spreadsheets refuse).
QString sheetName(const QString& title)
{
    QString name;
    for (QChar c : title) {
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            name += c;
    }
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Bericht") : name;
}

} // namespace

QByteArray toXml(const PreparedReport& report)
{
    const Grid g = gridOf(report);
    const std::vector<std::vector<SheetCell>> cellRows = sheetCells(g);
    // One spreadsheet style per text style and kind of number.
    std::map<std::pair<int, int>, int> styleIds;
    auto styleId = [&](int style, PreparedObject::Number kind) {
        const auto key = std::make_pair(style, static_cast<int>(kind));
        const auto it = styleIds.find(key);
        if (it != styleIds.end())
            return it->second;
        const int id = static_cast<int>(styleIds.size()) + 1;
        styleIds.emplace(key, id);
        return id;
    };
    QString rows;
    for (std::size_t ri = 0; ri < g.rows.size(); ++ri) {
        rows += QStringLiteral("   <Row ss:AutoFitHeight=\"0\" ss:Height=\"%1\">\n").arg(QString::number(g.rows[ri].height * kPtPerMm, 'f', 2));
        int next = 0; // column the spreadsheet puts the next cell into
        for (const SheetCell& c : cellRows[ri]) {
            rows += QStringLiteral("    <Cell");
            if (c.column != next)
                rows += QStringLiteral(" ss:Index=\"%1\"").arg(c.column + 1);
            rows += QStringLiteral(" ss:StyleID=\"s%1\">").arg(styleId(c.object->style, c.kind));
            if (c.kind == PreparedObject::MoneyNumber)
                rows += QStringLiteral("<Data ss:Type=\"Number\">%1</Data>").arg(moneyNumberText(c.object->number));
            else if (c.kind == PreparedObject::IntegerNumber)
                rows += QStringLiteral("<Data ss:Type=\"Number\">%1</Data>").arg(c.object->number);
            else if (c.kind == PreparedObject::DateNumber)
                rows += QStringLiteral("<Data ss:Type=\"DateTime\">%1T00:00:00.000</Data>")
                            .arg(QDate::fromJulianDay(c.object->number).toString(Qt::ISODate));
            else
                rows += QStringLiteral("<Data ss:Type=\"String\">%1</Data>").arg(xmlEscape(c.text));
            rows += QStringLiteral("</Cell>\n");
            next = c.column + 1;
        }
        rows += QStringLiteral("   </Row>\n");
    }
    QString styles;
    for (const auto& [key, id] : styleIds) {
        const Style& s = report.styles[static_cast<std::size_t>(key.first)];
        const QString h = s.align == HAlign::Left ? QStringLiteral("Left") : s.align == HAlign::Center ? QStringLiteral("Center") : QStringLiteral("Right");
        styles += QStringLiteral("  <Style ss:ID=\"s%1\">\n   <Alignment ss:Horizontal=\"%2\" ss:Vertical=\"Center\"/>\n").arg(id).arg(h);
        styles += QStringLiteral("   <Font ss:FontName=\"%1\" ss:Size=\"%2\" ss:Color=\"%3\"%4%5/>\n")
                      .arg(xmlEscape(s.family), QString::number(s.sizePt), colourText(s.color),
                           s.bold ? QStringLiteral(" ss:Bold=\"1\"") : QString(),
                           s.italic ? QStringLiteral(" ss:Italic=\"1\"") : QString());
        if (s.fill.isValid())
            styles += QStringLiteral("   <Interior ss:Color=\"%1\" ss:Pattern=\"Solid\"/>\n").arg(colourText(s.fill));
        // Every number cell names its format: without one a spreadsheet may guess a date.
        if (key.second == PreparedObject::MoneyNumber)
            styles += QStringLiteral("   <NumberFormat ss:Format=\"#,##0.00\"/>\n");
        else if (key.second == PreparedObject::IntegerNumber)
            styles += QStringLiteral("   <NumberFormat ss:Format=\"0\"/>\n");
        else if (key.second == PreparedObject::DateNumber)
            // The dots escaped: Calc's Excel 2003 importer drops a bare "." of a date format.
            styles += QStringLiteral("   <NumberFormat ss:Format=\"dd\\.mm\\.yyyy\"/>\n");
        styles += QStringLiteral("  </Style>\n");
    }
    QString columns;
    for (double width : sheetColumnWidths(report, g, cellRows))
        columns += QStringLiteral("   <Column ss:Width=\"%1\"/>\n").arg(QString::number(std::ceil(width * 100) / 100, 'f', 2));
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<?mso-application progid=\"Excel.Sheet\"?>\n"
                                 "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                                 " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                                 " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                                 " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                                 " <DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\n"
                                 "  <Title>%5</Title>\n"
                                 "  <Subject>%5</Subject>\n"
                                 "  <Author>%1</Author>\n"
                                 "  <LastAuthor>%1</LastAuthor>\n"
                                 " </DocumentProperties>\n"
                                 " <Styles>\n%2 </Styles>\n"
                                 " <Worksheet ss:Name=\"%6\">\n"
                                 "  <Table>\n%3%4  </Table>\n"
                                 " </Worksheet>\n"
                                 "</Workbook>\n")
                      .arg(xmlEscape(kCreator), styles, columns, rows, xmlEscape(report.title()), xmlEscape(sheetName(report.title())));
    return xml.toUtf8();
}

QByteArray toHtml(const PreparedReport& report)
{
    QString css;
    for (std::size_t i = 0; i < report.styles.size(); ++i) {
        const Style& s = report.styles[i];
        QString family;
        for (QChar c : s.family) {
            if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-'))
                family += c;
        }
        css += QStringLiteral(".s%1{font-family:'%2','Liberation Sans',sans-serif;font-size:%3pt;color:%4;")
                   .arg(i)
                   .arg(family)
                   .arg(s.sizePt)
                   .arg(colourText(s.color));
        if (s.bold)
            css += QStringLiteral("font-weight:bold;");
        if (s.italic)
            css += QStringLiteral("font-style:italic;");
        if (s.underline)
            css += QStringLiteral("text-decoration:underline;");
        css += QStringLiteral("justify-content:%1;align-items:%2;white-space:%3;")
                   .arg(s.align == HAlign::Left ? QStringLiteral("flex-start") : s.align == HAlign::Center ? QStringLiteral("center") : QStringLiteral("flex-end"),
                        s.valign == VAlign::Top ? QStringLiteral("flex-start") : s.valign == VAlign::Center ? QStringLiteral("center") : QStringLiteral("flex-end"),
                        s.wrap ? QStringLiteral("pre-wrap") : QStringLiteral("pre"));
        if (s.wrap)
            css += QStringLiteral("text-align:%1;").arg(s.align == HAlign::Left ? QStringLiteral("left") : s.align == HAlign::Center ? QStringLiteral("center") : QStringLiteral("right"));
        if (s.fill.isValid())
            css += QStringLiteral("background-color:%1;").arg(colourText(s.fill));
        const QString border = QStringLiteral("%1 solid %2;").arg(mm(s.frameWidth), colourText(s.frameColor));
        if (s.frame & FrameLeft)
            css += QStringLiteral("border-left:") + border;
        if (s.frame & FrameTop)
            css += QStringLiteral("border-top:") + border;
        if (s.frame & FrameRight)
            css += QStringLiteral("border-right:") + border;
        if (s.frame & FrameBottom)
            css += QStringLiteral("border-bottom:") + border;
        css += QStringLiteral("}\n");
    }
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<meta name=\"generator\" content=\"%1\">\n<title>%5</title>\n<style>\n"
                                  "body{margin:0;}\n"
                                  ".page{position:relative;width:%2;height:%3;overflow:hidden;page-break-after:always;border-bottom:1px solid #C0C0C0;}\n"
                                  ".page div{position:absolute;box-sizing:border-box;overflow:hidden;display:flex;padding:0.25mm 0.5mm;}\n"
                                  ".page svg{position:absolute;left:0;top:0;}\n%4</style>\n</head>\n<body>\n")
                       .arg(xmlEscape(kCreator), mm(report.pageWidth), mm(report.pageHeight), css, xmlEscape(report.title()));
    for (const PreparedPage& page : report.pages) {
        html += QStringLiteral("<div class=\"page\">\n");
        QString lines;
        for (const PreparedObject& o : page.objects) {
            const Style& s = report.styles[static_cast<std::size_t>(o.style)];
            if (o.kind == PreparedObject::Line) {
                lines += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
                             .arg(o.rect.left(), 0, 'f', 2)
                             .arg(o.rect.top(), 0, 'f', 2)
                             .arg(o.rect.right(), 0, 'f', 2)
                             .arg(o.rect.bottom(), 0, 'f', 2)
                             .arg(colourText(s.color))
                             .arg(std::max(s.lineWidth, 0.05), 0, 'f', 2);
                continue;
            }
            html += QStringLiteral("<div class=\"s%1\" style=\"left:%2;top:%3;width:%4;height:%5\">%6</div>\n")
                        .arg(o.style)
                        .arg(mm(o.rect.left()), mm(o.rect.top()), mm(o.rect.width()), mm(o.rect.height()), xmlEscape(o.text));
        }
        if (!lines.isEmpty())
            html += QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">\n%5</svg>\n")
                        .arg(mm(report.pageWidth), mm(report.pageHeight))
                        .arg(report.pageWidth)
                        .arg(report.pageHeight)
                        .arg(lines);
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

QByteArray toImage(const PreparedReport& report, int page, ExportFormat format)
{
    const QImage image = renderImage(report, page, 96);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format == ExportFormat::Bmp ? "BMP" : "JPEG");
    return buffer.data();
}

QString extension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("pdf");
    case ExportFormat::Xml: return QStringLiteral("xml");
    case ExportFormat::Rtf: return QStringLiteral("rtf");
    case ExportFormat::Csv: return QStringLiteral("csv");
    case ExportFormat::Text: return QStringLiteral("txt");
    case ExportFormat::Jpeg: return QStringLiteral("jpg");
    case ExportFormat::Bmp: return QStringLiteral("bmp");
    case ExportFormat::Html: return QStringLiteral("html");
    }
    return QString();
}

QString fileFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("PDF-Dateien (*.pdf)");
    case ExportFormat::Xml: return QStringLiteral("XML-Tabellen (*.xml)");
    case ExportFormat::Rtf: return QStringLiteral("RTF-Dokumente (*.rtf)");
    case ExportFormat::Csv: return QStringLiteral("CSV-Dateien (*.csv)");
    case ExportFormat::Text: return QStringLiteral("Textdateien (*.txt)");
    case ExportFormat::Jpeg: return QStringLiteral("JPEG-Bilder (*.jpg *.jpeg)");
    case ExportFormat::Bmp: return QStringLiteral("BMP-Bilder (*.bmp)");
    case ExportFormat::Html: return QStringLiteral("HTML-Seiten (*.html *.htm)");
    }
    return QString();
}

QStringList exportFileNames(const QString& path, ExportFormat format, int pageCount)
{
    if (format != ExportFormat::Jpeg && format != ExportFormat::Bmp)
        return {path};
    QStringList names;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    for (int i = 1; i <= pageCount; ++i)
        names << (i == 1 ? path : QStringLiteral("%1_%2.%3").arg(stem).arg(i).arg(suffix.isEmpty() ? extension(format) : suffix));
    return names;
}

namespace {

const QString kKeineSeiten = QStringLiteral("Der Bericht hat keine Seiten; es wird keine Datei geschrieben.");

// The message for the first existing file among names that must not be replaced; empty when
// every one may be written. The owner's write right counts even where the system would let us
// write anyway.
QString writeProtection(const QStringList& names)
{
    for (const QString& n : names) {
        const QFileInfo info(n);
        if (info.exists() && !info.isDir() && (!(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable()))
            return QStringLiteral("Die Datei „%1“ ist schreibgeschützt und wird nicht ersetzt.").arg(n);
    }
    return QString();
}

} // namespace

bool writeExport(const PreparedReport& report, ExportFormat format, const QString& path, QString* error)
{
    // A file of no pages is no document (a PDF viewer refuses it), and one of blank pages is
    // none either: nothing is written.
    if (report.isEmpty()) {
        if (error)
            *error = kKeineSeiten;
        return false;
    }
    const QStringList names = exportFileNames(path, format, report.pageCount());
    if (const QString refusal = writeProtection(names); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    if (format == ExportFormat::Jpeg || format == ExportFormat::Bmp) {
        // Page by page: all pictures of a long report at once would not fit into memory.
        return textfile::writeAll(
            names,
            [&](int page, QByteArray& content, QString* why) {
                content = toImage(report, page, format);
                if (content.isEmpty())
                    *why = QStringLiteral("Die Seite %1 kann nicht als Bild gespeichert werden.").arg(page + 1);
                return !content.isEmpty();
            },
            true, error);
    }
    QByteArray content;
    switch (format) {
    case ExportFormat::Pdf: content = toPdf(report); break;
    case ExportFormat::Xml: content = toXml(report); break;
    case ExportFormat::Rtf: content = toRtf(report); break;
    case ExportFormat::Csv: content = toCsv(report); break;
    case ExportFormat::Text: content = toText(report); break;
    case ExportFormat::Html: content = toHtml(report); break;
    default: break;
    }
    return textfile::writeBytes(path, content, true, error);
}

bool exportWithDialog(const PreparedReport& report, ExportFormat format, const QString& proposedPath)
{
    const QString title = format == ExportFormat::Pdf ? QStringLiteral("PDF erstellen") : QStringLiteral("Bericht exportieren");
    if (report.isEmpty()) {
        ui::message(kKeineSeiten, title);
        return false;
    }
    QString path = ui::saveFile(title, proposedPath, fileFilter(format));
    if (path.isEmpty())
        return false;
    // The dialog confirmed the name as typed; the name with its ending and the pictures of
    // the further pages are asked about here.
    QStringList unconfirmed;
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1Char('.') + extension(format);
        unconfirmed << path;
    }
    const QStringList names = exportFileNames(path, format, report.pageCount());
    // Refused before anything is asked about.
    if (const QString refusal = writeProtection(names); !refusal.isEmpty()) {
        ui::message(refusal, title);
        return false;
    }
    unconfirmed += names.mid(1);
    QStringList existing;
    for (const QString& n : unconfirmed) {
        if (QFileInfo::exists(n))
            existing << QFileInfo(n).fileName();
    }
    if (existing.size() == 1
        && !ui::question(QStringLiteral("Die Datei „%1“ gibt es schon.\rSoll sie ersetzt werden?").arg(existing.first()), title))
        return false;
    if (existing.size() > 1
        && !ui::question(QStringLiteral("Die Dateien „%1“ gibt es schon.\rSollen sie ersetzt werden?").arg(existing.join(QStringLiteral("“, „"))), title))
        return false;
    QString error;
    if (!writeExport(report, format, path, &error)) {
        ui::message(error, title);
        return false;
    }
    return true;
}

} // namespace report
