/*
 * Measures and places text in millimetres from a style's font, so that every output places each
 * line at the same spot. FontMeasure reads the font's vertical measures once and caches the
 * advance of each Windows-1252 character by its byte; other characters are measured through Qt on
 * each call. fitText asks measureAt for measures at the style's size and then every half point
 * smaller, and wraps the text greedily when the style wraps. When no size fits, it cuts the text
 * at the smallest size and ends it with "…". placeText then gives each line of a prepared object
 * its x and baseline by the alignment, breaking wrapped text with the same wrapLines.
 */
#include "platform/report/Textlayout.h"

#include "platform/base/Win1252.h"
#include "platform/report/Render.h"

#include <QFontMetricsF>

namespace report {

namespace {

bool isBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Turns CR, LF and tab each into one blank, so the text keeps its length and is measured and drawn
// as one line; "a\r\nb" becomes "a  b".
QString singleLine(QStringView text)
{
    QString t = text.toString();
    for (QChar& c : t) {
        if (isBreak(c) || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return t;
}

// Greedy breaking at blanks; a word wider than the box keeps a line of its own.
std::vector<QString> wrapLines(const QString& text, double width, const FontMeasure& m)
{
    std::vector<QString> out;
    QString normal = text;
    // CR LF first, then a lone CR, so "a\r\nb" gives one break and not an empty line between.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const double space = m.advance(QLatin1Char(' '));
    for (const QString& paragraph : normal.split(QLatin1Char('\n'))) {
        QString line;
        double lineWidth = 0;
        // SkipEmptyParts folds runs of blanks into one and drops leading and trailing blanks of
        // each paragraph.
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const double w = m.width(word);
            // A line breaks before a word only when it already holds something, so an over-wide
            // word gets a line of its own, uncut; with width 20, blank 1 and words 8, 8 and 8, the
            // first two give 17, and 17 + 1 + 8 = 26 starts a new line.
            if (!line.isEmpty() && lineWidth + space + w > width) {
                out.push_back(line);
                line.clear();
                lineWidth = 0;
            }
            if (!line.isEmpty()) {
                line += QLatin1Char(' ');
                lineWidth += space;
            }
            line += word;
            lineWidth += w;
        }
        // An empty paragraph still pushes an empty line, so a blank line between two breaks is
        // kept.
        out.push_back(line);
    }
    // Trailing empty lines go, so a text ending in a break gets no empty last line, and an empty
    // or all-blank text gives no lines.
    while (!out.empty() && out.back().isEmpty())
        out.pop_back();
    return out;
}

// With a box at left 10, width 30 and a text 10 wide: Left gives 10.5, Center 20 (centring needs
// no padding) and Right 40 - 0.5 - 10 = 29.5.
double alignedX(const QRectF& r, HAlign align, double width)
{
    switch (align) {
    case HAlign::Center: return r.left() + (r.width() - width) / 2;
    case HAlign::Right: return r.right() - kTextPadX - width;
    case HAlign::Left: break;
    }
    return r.left() + kTextPadX;
}

const QChar kEllipsis(0x2026);

double blockHeight(int lines, const FontMeasure& m)
{
    if (lines <= 0)
        return 0;
    const double spacing = m.ascent() + m.descent() + std::max(m.leading(), 0.0);
    return (lines - 1) * spacing + m.ascent() + m.descent();
}

// The longest start of the text that fits the width with "…" behind it: whole words where one
// fits, else characters. Separators before the cut go with it.
QString cutToWidth(const QString& text, double width, const FontMeasure& m)
{
    const double tail = m.advance(kEllipsis);
    auto trimmed = [](QString t) {
        while (!t.isEmpty() && (t.back().isSpace() || t.back() == QChar(0x00B7) || t.back() == QLatin1Char(',')
                                || t.back() == QLatin1Char(';') || t.back() == QLatin1Char('-')))
            t.chop(1);
        return t;
    };
    QString best;
    // Candidate cuts lie only at the first blank of a run of blanks; the whole text is never a
    // candidate, since it is already too wide.
    for (int i = 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(' ') || text[i - 1] == QLatin1Char(' '))
            continue;
        const QString head = trimmed(text.left(i));
        // Heads only get longer as i grows, so the search stops at the first one that no longer
        // fits with the ellipsis.
        if (m.width(head) + tail > width)
            break;
        // A head is empty after trimming when the text starts with separators only; it is then no
        // candidate.
        if (!head.isEmpty())
            best = head;
    }
    if (!best.isEmpty())
        return best + kEllipsis;
    // No whole word fits: characters are dropped from the end until the rest plus "…" fits,
    // possibly down to "…" alone.
    int k = static_cast<int>(text.size());
    while (k > 0 && m.width(QStringView(text).left(k)) + tail > width)
        --k;
    return text.left(k) + kEllipsis;
}

} // namespace

FittedText fitText(const QString& text, const Style& style, const FitRequest& box,
                   const std::function<const FontMeasure&(double sizePt)>& measureAt)
{
    FittedText out;
    out.text = text;
    out.sizePt = style.sizePt;
    out.height = box.height;
    // An empty text keeps the style's size and the asked height and is not cut.
    if (text.isEmpty())
        return out;
    // The 1e-6 lets a text exactly as wide as the inner box count as fitting in spite of rounding.
    const double inner = box.width - 2 * kTextPadX + 1e-6;
    // A minimum above the style's size is clamped to it, so only the style's size is tried.
    const double smallest = box.minSizePt > 0 ? std::min(box.minSizePt, style.sizePt) : style.sizePt;
    // The -1e-9 makes the smallest size count despite rounding in the half-point steps; size 10
    // with shrink 7 tries 10, 9.5, 9, 8.5, 8, 7.5 and 7.
    for (double size = style.sizePt; size >= smallest - 1e-9; size -= 0.5) {
        const FontMeasure& m = measureAt(size);
        out.sizePt = size;
        if (!style.wrap) {
            // One line fits when it is no wider than the inner width and one line's height fits
            // the box, within 0.01 mm.
            if (m.width(singleLine(text)) <= inner && m.ascent() + m.descent() <= box.height + 0.01)
                return out;
            continue;
        }
        const std::vector<QString> lines = wrapLines(text, inner, m);
        bool ok = box.maxLines <= 0 || static_cast<int>(lines.size()) <= box.maxLines;
        // Only a single word that is wider than the box can make a wrapped line too wide, and it
        // rules this size out.
        for (const QString& l : lines)
            ok = ok && m.width(l) <= inner;
        const double block = blockHeight(static_cast<int>(lines.size()), m);
        // A growing box never fails on height: its height becomes the block plus padding, never
        // less than asked.
        if (box.grow)
            out.height = std::max(box.height, block + 2 * kTextPadY);
        else
            ok = ok && block <= box.height + 0.01;
        if (ok)
            return out;
    }
    // Too long even at the smallest size.
    out.sizePt = smallest;
    out.cut = true;
    const FontMeasure& m = measureAt(smallest);
    if (!style.wrap) {
        // A text as narrow as its box but too low for it is kept whole at the smallest size.
        if (m.width(singleLine(text)) <= inner) {
            out.cut = false; // only too low for its box: nothing to cut
            return out;
        }
        out.text = cutToWidth(singleLine(text), inner, m);
        return out;
    }
    std::vector<QString> lines = wrapLines(text, inner, m);
    // The lines kept are maxlines, or all of them; without grow, they are then reduced until the
    // block fits the height, but never below one.
    int room = box.maxLines > 0 ? box.maxLines : static_cast<int>(lines.size());
    if (!box.grow) {
        while (room > 1 && blockHeight(room, m) > box.height + 0.01)
            --room;
    }
    room = std::max(room, 1);
    // A text with breaks of its own keeps its lines joined by "\n".
    bool ownBreaks = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    QStringList kept;
    for (int i = 0; i < room && i < static_cast<int>(lines.size()); ++i) {
        QString l = lines[static_cast<std::size_t>(i)];
        if (i == room - 1 && i + 1 < static_cast<int>(lines.size())) {
            // The last line takes what is left and ends with the sign.
            QStringList rest;
            for (std::size_t j = static_cast<std::size_t>(i); j < lines.size(); ++j)
                rest << lines[j];
            l = cutToWidth(rest.join(QLatin1Char(' ')), inner, m);
        } else if (m.width(l) > inner) {
            l = cutToWidth(l, inner, m);
            ownBreaks = true; // a word cut in the middle would wrap differently
        }
        kept << l;
    }
    // Joined by blanks the lines break again where they broke here.
    out.text = kept.join(ownBreaks ? QLatin1Char('\n') : QLatin1Char(' '));
    // A growing text reaches this point only when maxlines limits it; its height follows the lines
    // kept.
    if (box.grow)
        out.height = std::max(box.height, blockHeight(static_cast<int>(kept.size()), m) + 2 * kTextPadY);
    return out;
}

FontMeasure::FontMeasure(const Style& style)
    : m_font(fontFor(style))
{
    // QFontMetricsF works in font units of 1/100 mm, so each value is divided by kFontUnitsPerMm.
    const QFontMetricsF fm(m_font);
    m_ascent = fm.ascent() / kFontUnitsPerMm;
    m_descent = fm.descent() / kFontUnitsPerMm;
    m_leading = fm.leading() / kFontUnitsPerMm;
    m_underlinePos = fm.underlinePos() / kFontUnitsPerMm;
    m_lineWidth = fm.lineWidth() / kFontUnitsPerMm;
    // Each byte is decoded alone; a byte that gives no single character, or one below 0x20, gets
    // advance 0.
    for (int b = 0; b < 256; ++b) {
        const QString c = win1252::decode(QByteArray(1, static_cast<char>(b)));
        m_bytes[static_cast<std::size_t>(b)] = c.size() == 1 && c[0].unicode() >= 0x20
            ? static_cast<float>(fm.horizontalAdvance(c[0]) / kFontUnitsPerMm)
            : 0.0f;
    }
}

double FontMeasure::advance(QChar c) const
{
    const int b = win1252::byteOf(c);
    // A character with a byte in Windows-1252 uses the table; any other is measured by Qt on each
    // call.
    if (b >= 0)
        return m_bytes[static_cast<std::size_t>(b)];
    return QFontMetricsF(m_font).horizontalAdvance(c) / kFontUnitsPerMm;
}

double FontMeasure::width(QStringView text) const
{
    double w = 0;
    // Below 0x80 the character's code is its byte in Windows-1252, so the table is indexed
    // directly.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The common case without the code-page lookup.
        w += u < 0x80 ? m_bytes[u] : advance(c);
    }
    return w;
}

TextPlacement placeText(const PreparedObject& o, const Style& s, const FontMeasure& m)
{
    TextPlacement p;
    // An empty text gives no lines and no clip.
    if (o.text.isEmpty())
        return p;
    const QRectF& r = o.rect;
    const double a = m.ascent(), d = m.descent();
    if (!s.wrap) {
        TextLine line;
        line.text = singleLine(o.text);
        line.width = m.width(line.text);
        line.x = alignedX(r, s.align, line.width);
        // Centred: the ascent-plus-descent block sits in the middle of the box, and the baseline
        // lies one ascent below its top; with top 50, height 5, ascent 3 and descent 1: 50 + 0.5 +
        // 3 = 53.5.
        line.baseline = r.top() + (r.height() - a - d) / 2 + a;
        if (s.valign == VAlign::Top)
            line.baseline = r.top() + kTextPadY + a;
        else if (s.valign == VAlign::Bottom)
            line.baseline = r.bottom() - kTextPadY - d;
        // The flag is set when the line is wider than the inner width or taller than the box.
        p.clip = line.width > r.width() - 2 * kTextPadX || a + d > r.height() + 0.01;
        p.lines.push_back(std::move(line));
        return p;
    }
    const std::vector<QString> lines = wrapLines(o.text, r.width() - 2 * kTextPadX, m);
    const double spacing = a + d + std::max(m.leading(), 0.0);
    // The same block height as blockHeight gives.
    const double block = lines.empty() ? 0 : (lines.size() - 1) * spacing + a + d;
    // A centred block taller than the box starts above it; the clip cuts it at the box.
    double top = r.top() + (r.height() - block) / 2;
    if (s.valign == VAlign::Top)
        top = r.top() + kTextPadY;
    else if (s.valign == VAlign::Bottom)
        top = r.bottom() - kTextPadY - block;
    p.clip = true; // a wrapped text never leaves its box
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextLine line;
        line.text = lines[i];
        line.width = m.width(line.text);
        line.x = alignedX(r, s.align, line.width);
        // Line i's baseline lies i line spacings below the first baseline, which is one ascent
        // below the block's top.
        line.baseline = top + a + static_cast<double>(i) * spacing;
        p.lines.push_back(std::move(line));
    }
    return p;
}

} // namespace report
