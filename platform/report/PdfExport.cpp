// The PDF of the prepared pages, written directly: every text is one text object in one of the
// standard fonts of every PDF viewer (Helvetica is metric-compatible with Arial and Liberation
// Sans), in the Windows-1252 code page that the data come in. Texts are placed by the layout of
// the other outputs (Textlayout.h), so the PDF shows what the preview shows.
#include "platform/report/Export.h"

#include "platform/base/Programmname.h"
#include "platform/base/Win1252.h"
#include "platform/report/Textlayout.h"

#include <QDateTime>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace report {

namespace {

// Millimetres of the report to PDF points, 72 to the inch: 1 mm is about 2.835 pt, so a page
// height of 297 mm gives 841.89 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

// A number with at most two decimals, without trailing zeros ("12.5", "-3", "0.07").
void number(QByteArray& out, double v)
{
    // Rounds to hundredths first, so the digits come from an integer: 12.5 gives n = 1250, whole
    // part 12 and frac 50, written "12.5"; -0.07 gives -7, a minus, "0" and ".07". A value that
    // rounds to zero carries no minus sign.
    long long n = std::llround(v * 100);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    // The digits of the whole part are collected from the lowest up and written in reverse; 24
    // bytes hold every long long.
    char buf[24];
    int len = 0;
    long long whole = n / 100;
    do {
        buf[len++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (len > 0)
        out += buf[--len];
    // The second decimal is written only when it is not zero, so 50 hundredths appear as ".5" and
    // 7 as ".07".
    const int frac = static_cast<int>(n % 100);
    if (frac != 0) {
        out += '.';
        out += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0)
            out += static_cast<char>('0' + frac % 10);
    }
}

// Each number is followed by a space, so an operator can follow directly.
void numbers(QByteArray& out, std::initializer_list<double> vs)
{
    for (double v : vs) {
        number(out, v);
        out += ' ';
    }
}

// Writes the three channels as fractions from 0 to 1 followed by the given operator, "rg" for fill
// and "RG" for stroke.
void colour(QByteArray& out, const QColor& c, const char* op)
{
    const auto part = [&](int v) {
        // three decimals are finer than the 256 steps of a channel
        const int m = (v * 1000 + 127) / 255;
        // m is the channel in thousandths, rounded: 128 gives (128000 + 127) / 255 = 502, written
        // "0.502"; 0 and 255 take the short forms "0" and "1".
        if (m == 0 || m == 1000) {
            out += m == 0 ? '0' : '1';
        } else {
            out += "0.";
            out += static_cast<char>('0' + m / 100);
            out += static_cast<char>('0' + m / 10 % 10);
            out += static_cast<char>('0' + m % 10);
        }
        out += ' ';
    };
    part(c.red());
    part(c.green());
    part(c.blue());
    out += op;
    out += '\n';
}

// A text as a PDF string in Windows-1252; a character outside the code page is drawn as '?'.
void pdfString(QByteArray& out, QStringView text)
{
    out += '(';
    for (QChar c : text) {
        // ASCII passes as it is; other characters go through the Windows-1252 table, where a
        // negative result marks one outside the code page.
        int b = c.unicode() < 0x80 ? c.unicode() : win1252::byteOf(c);
        // Control characters become spaces and unmapped ones '?', so the string holds only
        // printable codes.
        if (b < 0x20)
            b = b < 0 ? '?' : ' ';
        // Parentheses and a backslash would end or escape the literal string, so they get a
        // backslash before them.
        if (b == '(' || b == ')' || b == '\\')
            out += '\\';
        out += static_cast<char>(b);
    }
    out += ')';
}

// A text of the document information: printable ASCII as it is, anything else in UTF-16 with
// its byte order mark, as the viewers read it.
QByteArray infoString(const QString& text)
{
    // The plain literal is used only when every character is printable ASCII; an empty title
    // counts as such and gives "()".
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (ascii) {
        QByteArray out = "(";
        for (QChar c : text) {
            if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('\\'))
                out += '\\';
            out += static_cast<char>(c.unicode());
        }
        return out + ')';
    }
    // Otherwise each UTF-16 code unit becomes four upper-case hex digits after FEFF, so "ä" gives
    // "<FEFF00E4>".
    QByteArray out = "<FEFF";
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// The standard font that stands for a family.
QByteArray baseFont(const Style& s)
{
    const QString f = s.family.toLower();
    const char* names[3][4] = {
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    };
    // Helvetica is the fallback; a family containing courier or mono wins over a times or serif
    // match, since it is tested second.
    int family = 0;
    if (f.contains(QLatin1String("times")) || f.contains(QLatin1String("serif")))
        family = 1;
    if (f.contains(QLatin1String("courier")) || f.contains(QLatin1String("mono")))
        family = 2;
    // The column adds 1 for bold and 2 for italic: bold italic picks index 3, such as
    // "Helvetica-BoldOblique".
    return names[family][(s.bold ? 1 : 0) + (s.italic ? 2 : 0)];
}

// One font resource of the PDF; styles with the same base font, measured family and face share it
// whatever their size, since the size is set by Tf.
struct PdfFont {
    QByteArray base;
    QString measuredFamily; // the family whose advances place the texts
    bool bold = false, italic = false;
    // 224 numbers, one per code from 32 to 255, each followed by a space.
    QByteArray widths;      // the /Widths array of the codes 32..255
};

// The font resource of every style and the size of its texts in points.
struct StyleFont {
    // -1 until fontOf has resolved the style.
    int font = -1;
    double sizePt = 0;
    std::optional<FontMeasure> measure;
};

// Builds the whole file in memory in one pass, recording the offset of each object as it begins so
// that the cross-reference table can be written at the end.
class Writer {
public:
    explicit Writer(const PreparedReport& r)
        : m_report(r)
        , m_styles(r.styles.size())
    {
        m_heightPt = r.pageHeight * kPtPerMm;
    }

    // Pages come first because fonts are found only while page contents are written; the font
    // objects, the resource dictionary naming them, the catalog, page tree and information follow,
    // each at the object number reserved for it.
    QByteArray document()
    {
        const int pages = m_report.pageCount();
        // 1 catalog, 2 page tree, 3 info, 4 resources, then page and content of each page, then the fonts
        const int firstPage = 5;
        // One offset per object number, index 0 being the free entry of the table; font objects
        // are appended later. With 3 pages this gives 11 entries, pages at 5, 7 and 9 and their
        // contents at 6, 8 and 10.
        m_offsets.assign(static_cast<std::size_t>(firstPage + 2 * pages), 0);
        m_out.reserve(16 * 1024 + pages * 4 * 1024);
        // The second comment line holds bytes above 127 so that transfer tools treat the file as
        // binary.
        m_out += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        QByteArray kids;
        for (int i = 0; i < pages; ++i) {
            const int page = firstPage + 2 * i;
            kids += QByteArray::number(page) + " 0 R ";
            // Compressed at level 1, the fastest level.
            const QByteArray content = qCompress(pageContent(i), 1).mid(4); // zlib without Qt's length
            begin(page);
            m_out += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
            numbers(m_out, {m_report.pageWidth * kPtPerMm});
            number(m_out, m_heightPt);
            m_out += "] /Resources 4 0 R /Contents " + QByteArray::number(page + 1) + " 0 R >>\nendobj\n";
            begin(page + 1);
            m_out += "<< /Length " + QByteArray::number(content.size()) + " /Filter /FlateDecode >>\nstream\n";
            m_out += content;
            m_out += "\nendstream\nendobj\n";
        }
        // Font object numbers follow the last content stream; the resource name /F1 points to the
        // first font, /F2 to the second.
        const int firstFont = static_cast<int>(m_offsets.size());
        QByteArray fontNames;
        for (std::size_t f = 0; f < m_fonts.size(); ++f) {
            const int n = firstFont + static_cast<int>(f);
            m_offsets.push_back(0);
            begin(n);
            m_out += "<< /Type /Font /Subtype /Type1 /BaseFont /" + m_fonts[f].base
                + " /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 255 /Widths [" + m_fonts[f].widths + "] >>\nendobj\n";
            fontNames += "/F" + QByteArray::number(static_cast<int>(f) + 1) + ' ' + QByteArray::number(n) + " 0 R ";
        }
        // Every page refers to this one resource dictionary, object 4.
        begin(4);
        m_out += "<< /ProcSet [/PDF /Text] /Font << " + fontNames + ">> >>\nendobj\n";
        begin(1);
        m_out += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
        begin(2);
        m_out += "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>\nendobj\n";
        begin(3);
        const QString title = m_report.title();
        m_out += "<< /Title " + infoString(title) + " /Subject " + infoString(title) + " /Author " + infoString(programm::kName)
            + " /Creator " + infoString(programm::kName) + " /Producer " + infoString(programm::kName) + " /CreationDate (D:"
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ") >>\nendobj\n";
        // The byte offset of the cross-reference table, which startxref has to name.
        const qsizetype xref = m_out.size();
        // Each entry is exactly twenty bytes: a ten-digit offset, a five-digit generation, the
        // type letter and a space with a newline.
        m_out += "xref\n0 " + QByteArray::number(static_cast<qsizetype>(m_offsets.size())) + "\n0000000000 65535 f \n";
        for (std::size_t i = 1; i < m_offsets.size(); ++i)
            m_out += QByteArray::number(m_offsets[i]).rightJustified(10, '0') + " 00000 n \n";
        m_out += "trailer\n<< /Size " + QByteArray::number(static_cast<qsizetype>(m_offsets.size()))
            + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return m_out;
    }

private:
    // What the content stream has set, so that it is not set again for every text.
    struct State {
        int font = -1;
        double sizePt = -1;
        QColor fill, stroke;
        double lineWidth = -1;
    };

    // Records the byte offset of an object before its header; the object number must already have
    // its slot in m_offsets.
    void begin(int object)
    {
        m_offsets[static_cast<std::size_t>(object)] = m_out.size();
        m_out += QByteArray::number(object) + " 0 obj\n";
    }

    // PDF measures y upward from the bottom of the page and the report downward from its top, so y
    // flips against the page height: 10 mm on a 297 mm page becomes 841.89 - 28.35 = 813.54 pt.
    double x(double mm) const { return mm * kPtPerMm; }
    double y(double mm) const { return m_heightPt - mm * kPtPerMm; }

    // Resolves a style once and caches it in m_styles; the measure built here is the one placeText
    // uses, so texts are placed by its advances.
    StyleFont& fontOf(int style)
    {
        StyleFont& sf = m_styles[static_cast<std::size_t>(style)];
        if (sf.font >= 0)
            return sf;
        const Style& s = m_report.styles[static_cast<std::size_t>(style)];
        sf.measure.emplace(s);
        const QFont& qf = sf.measure->font();
        // The pixel size is in font units; dividing by kFontUnitsPerMm gives millimetres, then
        // points.
        sf.sizePt = qf.pixelSize() / kFontUnitsPerMm * kPtPerMm;
        PdfFont f;
        f.base = baseFont(s);
        f.measuredFamily = QFontInfo(qf).family();
        f.bold = s.bold;
        f.italic = s.italic;
        // An equal font resource already collected is reused instead of adding a duplicate.
        for (std::size_t i = 0; i < m_fonts.size(); ++i) {
            const PdfFont& o = m_fonts[i];
            if (o.base == f.base && o.measuredFamily == f.measuredFamily && o.bold == f.bold && o.italic == f.italic) {
                sf.font = static_cast<int>(i);
                return sf;
            }
        }
        // The advances in thousandths of the font size, as the viewer needs them.
        const double em = qf.pixelSize() / kFontUnitsPerMm;
        // Each byte's Windows-1252 character is measured and scaled to thousandths of the em, so
        // an advance of half the font size is written as 500; bytes that do not decode to one
        // character get width 0.
        for (int b = 32; b < 256; ++b) {
            const QString c = win1252::decode(QByteArray(1, static_cast<char>(b)));
            const double w = c.size() == 1 ? sf.measure->advance(c[0]) : 0;
            f.widths += QByteArray::number(std::lround(w / em * 1000));
            f.widths += ' ';
        }
        m_fonts.push_back(f);
        sf.font = static_cast<int>(m_fonts.size()) - 1;
        return sf;
    }

    // Operators go out only when the colour differs from what the stream has already set.
    void setFill(QByteArray& c, State& st, const QColor& col)
    {
        if (st.fill != col) {
            colour(c, col, "rg");
            st.fill = col;
        }
    }

    void setStroke(QByteArray& c, State& st, const QColor& col, double widthMm)
    {
        if (st.stroke != col) {
            colour(c, col, "RG");
            st.stroke = col;
        }
        // A minimum of 0.05 mm (about 0.14 pt) keeps zero-width lines visible.
        const double w = std::max(widthMm, 0.05) * kPtPerMm;
        if (st.lineWidth != w) {
            number(c, w);
            c += " w\n";
            st.lineWidth = w;
        }
    }

    void line(QByteArray& c, State& st, const QColor& col, double widthMm, QPointF a, QPointF b)
    {
        setStroke(c, st, col, widthMm);
        numbers(c, {x(a.x()), y(a.y())});
        c += "m ";
        numbers(c, {x(b.x()), y(b.y())});
        c += "l S\n";
    }

    void rect(QByteArray& c, const QRectF& r)
    {
        // PDF rectangles start at their lower-left corner, hence the flipped bottom edge and a
        // positive height.
        numbers(c, {x(r.left()), y(r.bottom()), r.width() * kPtPerMm, r.height() * kPtPerMm});
        c += "re ";
    }

    // Draws one text object in layer order: background fill, the text lines with their underlines,
    // then the frame on top.
    void text(QByteArray& c, State& st, const PreparedObject& o, int style)
    {
        const Style& s = m_report.styles[static_cast<std::size_t>(style)];
        if (s.fill.isValid()) {
            setFill(c, st, s.fill);
            rect(c, o.rect);
            c += "f\n";
        }
        if (!o.text.isEmpty()) {
            StyleFont& sf = fontOf(style);
            const TextPlacement place = placeText(o, s, *sf.measure);
            if (!place.lines.empty()) {
                // Q restores the viewer's graphics state, so the cached state must fall back to
                // what it was before the clip; otherwise a colour or font set inside would be
                // taken as still set.
                const State outside = st;
                if (place.clip) {
                    c += "q ";
                    rect(c, o.rect);
                    c += "W n\n";
                }
                setFill(c, st, s.color);
                for (const TextLine& l : place.lines) {
                    c += "BT ";
                    // Font and size stay in the graphics state across BT and ET, so Tf is written
                    // only when they change.
                    if (st.font != sf.font || st.sizePt != sf.sizePt) {
                        c += "/F" + QByteArray::number(sf.font + 1) + ' ';
                        number(c, sf.sizePt);
                        c += " Tf ";
                        st.font = sf.font;
                        st.sizePt = sf.sizePt;
                    }
                    numbers(c, {x(l.x), y(l.baseline)});
                    c += "Td ";
                    pdfString(c, l.text);
                    c += " Tj ET\n";
                    if (s.underline) {
                        // The underline is a filled bar centred on the underline position below
                        // the baseline, in the text colour and as wide as the line.
                        const double top = l.baseline + sf.measure->underlinePos() - sf.measure->lineWidth() / 2;
                        rect(c, QRectF(l.x, top, l.width, sf.measure->lineWidth()));
                        c += "f\n";
                    }
                }
                if (place.clip) {
                    c += "Q\n";
                    st = outside;
                }
            }
        }
        // Each side is drawn on its own, so any combination of the four frame flags works.
        if (s.frame) {
            const QRectF& r = o.rect;
            if (s.frame & FrameLeft)
                line(c, st, s.frameColor, s.frameWidth, r.topLeft(), r.bottomLeft());
            if (s.frame & FrameTop)
                line(c, st, s.frameColor, s.frameWidth, r.topLeft(), r.topRight());
            if (s.frame & FrameRight)
                line(c, st, s.frameColor, s.frameWidth, r.topRight(), r.bottomRight());
            if (s.frame & FrameBottom)
                line(c, st, s.frameColor, s.frameWidth, r.bottomLeft(), r.bottomRight());
        }
    }

    // The state starts at the defaults of a PDF content stream, so black and a line width of 1 pt
    // are not written again before first use.
    QByteArray pageContent(int page)
    {
        const PreparedPage& p = m_report.pages[static_cast<std::size_t>(page)];
        QByteArray c;
        c.reserve(static_cast<qsizetype>(p.objects.size()) * 64 + 64);
        State st;
        st.fill = st.stroke = Qt::black; // the defaults of a page
        st.lineWidth = 1;
        c += "0 J\n"; // flat line ends, as the preview draws them
        for (const PreparedObject& o : p.objects) {
            const Style& s = m_report.styles[static_cast<std::size_t>(o.style)];
            // A line object's rectangle runs from its start point to its end point.
            if (o.kind == PreparedObject::Line)
                line(c, st, s.color, s.lineWidth, o.rect.topLeft(), o.rect.bottomRight());
            else
                text(c, st, o, o.style);
        }
        return c;
    }

    const PreparedReport& m_report;
    double m_heightPt = 0;
    std::vector<StyleFont> m_styles;
    std::vector<PdfFont> m_fonts;
    std::vector<qsizetype> m_offsets;
    QByteArray m_out;
};

} // namespace

// Each call builds a fresh writer, so fonts and offsets are never shared between documents.
QByteArray toPdf(const PreparedReport& report) { return Writer(report).document(); }

} // namespace report
