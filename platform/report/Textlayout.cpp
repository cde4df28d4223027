#include "platform/report/Textlayout.h"

#include "platform/base/Win1252.h"
#include "platform/report/Render.h"

#include <QFontMetricsF>

namespace report {

namespace {

bool isBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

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
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const double space = m.advance(QLatin1Char(' '));
    for (const QString& paragraph : normal.split(QLatin1Char('\n'))) {
        QString line;
        double lineWidth = 0;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const double w = m.width(word);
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
        out.push_back(line);
    }
    while (!out.empty() && out.back().isEmpty())
        out.pop_back();
    return out;
}

double alignedX(const QRectF& r, HAlign align, double width)
{
    switch (align) {
    case HAlign::Center: return r.left() + (r.width() - width) / 2;
    case HAlign::Right: return r.right() - kTextPadX - width;
    case HAlign::Left: break;
    }
    return r.left() + kTextPadX;
}

} // namespace

FontMeasure::FontMeasure(const Style& style)
    : m_font(fontFor(style))
{
    const QFontMetricsF fm(m_font);
    m_ascent = fm.ascent() / kFontUnitsPerMm;
    m_descent = fm.descent() / kFontUnitsPerMm;
    m_leading = fm.leading() / kFontUnitsPerMm;
    m_underlinePos = fm.underlinePos() / kFontUnitsPerMm;
    m_lineWidth = fm.lineWidth() / kFontUnitsPerMm;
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
    if (b >= 0)
        return m_bytes[static_cast<std::size_t>(b)];
    return QFontMetricsF(m_font).horizontalAdvance(c) / kFontUnitsPerMm;
}

double FontMeasure::width(QStringView text) const
{
    double w = 0;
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
    if (o.text.isEmpty())
        return p;
    const QRectF& r = o.rect;
    const double a = m.ascent(), d = m.descent();
    if (!s.wrap) {
        TextLine line;
        line.text = singleLine(o.text);
        line.width = m.width(line.text);
        line.x = alignedX(r, s.align, line.width);
        line.baseline = r.top() + (r.height() - a - d) / 2 + a;
        if (s.valign == VAlign::Top)
            line.baseline = r.top() + kTextPadY + a;
        else if (s.valign == VAlign::Bottom)
            line.baseline = r.bottom() - kTextPadY - d;
        p.clip = line.width > r.width() - 2 * kTextPadX || a + d > r.height() + 0.01;
        p.lines.push_back(std::move(line));
        return p;
    }
    const std::vector<QString> lines = wrapLines(o.text, r.width() - 2 * kTextPadX, m);
    const double spacing = a + d + std::max(m.leading(), 0.0);
    const double block = lines.empty() ? 0 : (lines.size() - 1) * spacing + a + d;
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
        line.baseline = top + a + static_cast<double>(i) * spacing;
        p.lines.push_back(std::move(line));
    }
    return p;
}

} // namespace report
