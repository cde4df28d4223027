#pragma once

#include "platform/report/Prepare.h"

#include <QFont>
#include <QImage>
#include <QSize>

class QPainter;
class QPrinter;
class QWidget;

// The renderer of the preview, the printer and the pictures; the PDF is written directly
// (Export.h) over the same text layout (Textlayout.h). Texts are drawn as plain text; fonts are
// sized in hundredths of a millimetre, so metrics do not depend on the device.
namespace report {

// Draws one page. The painter's coordinates must be millimetres from the paper's top left.
void renderPage(QPainter& painter, const PreparedReport& report, int page);

// The font of a style in pixels of 1/100 mm; "Arial" is drawn with its metric twin Liberation Sans.
QFont fontFor(const Style& style);

// The paper at this resolution, in pixels (A4 at 96 dpi: 794 x 1123).
QSize pageSizePixels(const PreparedReport& report, int dpi);
// A page as a picture on white paper.
QImage renderImage(const PreparedReport& report, int page, int dpi = 96);

// Prints the pages (the printer's page range when one is set) on a printer that is set up.
// false and a German *error when the printer cannot be used.
bool printPages(const PreparedReport& report, QPrinter& printer, QString* error);

// The print dialog on the default printer, then the pages. A failure is shown as a German
// message. false when nothing was printed.
bool printWithDialog(const PreparedReport& report, QWidget* parent);

} // namespace report
