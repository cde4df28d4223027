#pragma once

#include "platform/report/Prepare.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Exports of prepared pages. Every text is data: it is escaped for its format and never read
// as markup. The spreadsheet and text forms read the pages as rows (texts with the same top)
// and columns (texts with the same left edge).
namespace report {

enum class ExportFormat { Pdf, Xml, Rtf, Csv, Text, Jpeg, Bmp, Html };

// The standard fonts of the viewers in Windows-1252 (a character outside it shows as '?').
QByteArray toPdf(const PreparedReport& report);
QByteArray toXml(const PreparedReport& report);  // spreadsheet (XML Spreadsheet 2003), UTF-8
QByteArray toRtf(const PreparedReport& report);
QByteArray toCsv(const PreparedReport& report);  // ";" separated, Windows-1252, CR LF
QByteArray toText(const PreparedReport& report); // no frames, no empty lines, Windows-1252, CR LF
QByteArray toHtml(const PreparedReport& report); // fixed width, UTF-8
QByteArray toImage(const PreparedReport& report, int page, ExportFormat format); // Jpeg or Bmp, 96 dpi

QString extension(ExportFormat format);  // "pdf", "xml", ...
QString fileFilter(ExportFormat format); // for the save dialog

// The files an export writes: the path itself; pictures one file per page, the first page
// under the path, page n under "<name>_<n>.<ext>".
QStringList exportFileNames(const QString& path, ExportFormat format, int pageCount);

// Writes the export, each file through a temporary file and readable by its owner only.
// false and a German *error when a file cannot be written or the report has no page that
// shows anything.
bool writeExport(const PreparedReport& report, ExportFormat format, const QString& path, QString* error);

// Asks for the file with the save dialog (which confirms overwriting an existing file), then
// writes it; failures are shown as German messages. A report without pages, or with blank
// pages only, is refused before the dialog. false when nothing was written.
bool exportWithDialog(const PreparedReport& report, ExportFormat format, const QString& proposedPath);

} // namespace report
