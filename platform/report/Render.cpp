/*
 * Draws prepared report pages with QPainter onto a picture or a printer. renderPage does the
 * drawing for both: it turns the caller's millimetre coordinates into kUnit painter units per
 * millimetre, so fonts and pens are sized the same on every device. It then draws each object
 * either as a line or, through drawText, as fill, placed text lines and frame sides. renderImage
 * and printPages first scale the painter from millimetres to device pixels and then call
 * renderPage. printWithDialog runs the print dialog and hands the chosen range to printPages,
 * whose page numbers are one-based while renderPage's are zero-based.
 */
#include "platform/report/Render.h"

#include "platform/report/Textlayout.h"
#include "platform/ui/Meldungen.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

namespace report {

namespace {

constexpr double kUnit = kFontUnitsPerMm; // painter units per millimetre while drawing

// Three family names are mapped case-insensitively to the Liberation faces; any other name is
// passed through unchanged.
QString familyFor(const QString& family)
{
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return family;
}

QPen penOf(const QColor& color, double widthMm)
{
    QPen pen(color);
    // Widths under 0.05 mm are raised to 0.05 mm, so a zero or negative width still draws a
    // hairline. Flat caps keep the ends from running past the end points.
    pen.setWidthF(std::max(widthMm, 0.05) * kUnit);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QRectF units(const QRectF& mm) { return QRectF(mm.x() * kUnit, mm.y() * kUnit, mm.width() * kUnit, mm.height() * kUnit); }

void drawText(QPainter& p, const PreparedObject& o, const Style& s, const FontMeasure& m)
{
    const QRectF r = units(o.rect);
    if (s.fill.isValid())
        p.fillRect(r, s.fill);
    // placeText positions lines in millimetres with the same FontMeasure that sizes the font, so
    // the drawn text matches what was measured.
    const TextPlacement place = placeText(o, s, m);
    if (!place.lines.empty()) {
        p.setFont(m.font());
        p.setPen(s.color);
        // The clip is intersected with any existing one and undone by restore, so the next object
        // is not clipped to this box.
        if (place.clip) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
        }
        for (const TextLine& line : place.lines)
            p.drawText(QPointF(line.x * kUnit, line.baseline * kUnit), line.text);
        if (place.clip)
            p.restore();
    }
    // Frame sides are drawn after the text so they lie on top of fill and text; each bit draws its
    // own side.
    if (s.frame) {
        p.setPen(penOf(s.frameColor, s.frameWidth));
        if (s.frame & FrameLeft)
            p.drawLine(r.topLeft(), r.bottomLeft());
        if (s.frame & FrameTop)
            p.drawLine(r.topLeft(), r.topRight());
        if (s.frame & FrameRight)
            p.drawLine(r.topRight(), r.bottomRight());
        if (s.frame & FrameBottom)
            p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

} // namespace

QFont fontFor(const Style& style)
{
    QFont f(familyFor(style.family));
    // Points become millimetres (pt * 25.4 / 72), then painter units. For example, 10 pt gives
    // 3.528 mm times kUnit, rounded, and never less than 1 pixel.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(style.sizePt * 25.4 / 72.0 * kUnit))));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    // No hinting and no kerning, so glyph advances are not snapped or adjusted per device.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Placed by the sums of the advances (Textlayout.h), as the PDF viewers draw them.
    f.setKerning(false);
    return f;
}

void renderPage(QPainter& painter, const PreparedReport& report, int page)
{
    // A page outside 0..pageCount()-1 draws nothing.
    if (page < 0 || page >= report.pageCount())
        return;
    // One FontMeasure per style index, built only when a text of that style first appears on this
    // page.
    std::vector<std::optional<FontMeasure>> cache(report.styles.size());
    painter.save();
    // The caller works in millimetres; this scale lets everything below work in kUnit units per
    // millimetre. The save/restore pair leaves the caller's transform as it was.
    painter.scale(1 / kUnit, 1 / kUnit);
    painter.setBrush(Qt::NoBrush);
    for (const PreparedObject& o : report.pages[static_cast<std::size_t>(page)].objects) {
        const Style& s = report.styles[static_cast<std::size_t>(o.style)];
        // A line's end points are the rectangle's top-left and bottom-right corners, not a box.
        if (o.kind == PreparedObject::Line) {
            painter.setPen(penOf(s.color, s.lineWidth));
            painter.drawLine(QPointF(o.rect.left() * kUnit, o.rect.top() * kUnit),
                             QPointF(o.rect.right() * kUnit, o.rect.bottom() * kUnit));
            continue;
        }
        auto& c = cache[static_cast<std::size_t>(o.style)];
        if (!c)
            c.emplace(s);
        drawText(painter, o, s, *c);
    }
    painter.restore();
}

QSize pageSizePixels(const PreparedReport& report, int dpi)
{
    // For example, a page 210 mm wide at 96 dpi gives 210 / 25.4 * 96 = 793.7, which rounds to
    // 794.
    return QSize(static_cast<int>(std::lround(report.pageWidth / 25.4 * dpi)),
                 static_cast<int>(std::lround(report.pageHeight / 25.4 * dpi)));
}

QImage renderImage(const PreparedReport& report, int page, int dpi)
{
    QImage image(pageSizePixels(report, dpi), QImage::Format_RGB32);
    // Dots per metre are dpi / 0.0254, so 96 dpi gives 3780.
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Scales millimetres to pixels, as renderPage requires.
    p.scale(dpi / 25.4, dpi / 25.4);
    renderPage(p, report, page);
    return image;
}

bool printPages(const PreparedReport& report, QPrinter& printer, QString* error)
{
    // Full page puts the origin at the paper's corner rather than at the printable area.
    printer.setFullPage(true);
    const int count = report.pageCount();
    // A fromPage or toPage of 0 means no range, so every page is printed. toPage is clamped to the
    // page count; for example, 0/0 with 5 pages prints 1..5.
    int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int to = printer.toPage() > 0 ? std::min(printer.toPage(), count) : count;
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Der Drucker „%1“ kann nicht verwendet werden.").arg(printer.printerName());
        return false;
    }
    // The printer's dots per inch divided by 25.4 gives dots per millimetre.
    const double scale = printer.resolution() / 25.4;
    // When the printer makes copies itself, one pass is enough; otherwise the pages are painted
    // copyCount times.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    bool firstPage = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = from; i <= to; ++i) {
            // newPage is only called between pages. If it fails, the painter is ended before the
            // abort is reported.
            if (!firstPage && !printer.newPage()) {
                p.end();
                if (error)
                    *error = QStringLiteral("Der Drucker hat den Druck abgebrochen.");
                return false;
            }
            firstPage = false;
            p.save();
            p.scale(scale, scale);
            renderPage(p, report, i - 1);
            p.restore();
        }
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("Der Druck konnte nicht abgeschlossen werden.");
        return false;
    }
    return true;
}

bool printWithDialog(const PreparedReport& report, QWidget* parent)
{
    if (report.pageCount() == 0) {
        ui::message(QStringLiteral("Der Bericht ist leer; es gibt nichts zu drucken."));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The paper is always A4; only the orientation comes from the report.
    printer.setPageOrientation(report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    dialog.setMinMax(1, report.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // For any choice other than a page range, from/to is set to 0 so printPages prints all pages.
    if (printer.printRange() != QPrinter::PageRange)
        printer.setFromTo(0, 0);
    QString error;
    if (!printPages(report, printer, &error)) {
        ui::message(error);
        return false;
    }
    return true;
}

} // namespace report
