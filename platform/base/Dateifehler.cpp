#include "platform/base/Dateifehler.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <cerrno>

namespace fileerrors {

namespace {

struct Entry {
    int number;
    const char* text; // UTF-8
};

const Entry kTable[] = {
    {ENOENT, "Datei oder Ordner nicht vorhanden"},
    {EACCES, "Keine Berechtigung"},
    {EPERM, "Keine Berechtigung"},
    {EISDIR, "Das ist ein Ordner"},
    {ENOSPC, "Der Datenträger ist voll"},
    {EFBIG, "Die Datei ist für den Datenträger zu groß"},
    {EROFS, "Das Dateisystem ist schreibgeschützt"},
};

} // namespace

QString reason(int errorNumber)
{
    for (const Entry& e : kTable) {
        if (e.number == errorNumber)
            return QString::fromUtf8(e.text);
    }
    return qt_error_string(errorNumber);
}

QString reason(const QFileDevice& file)
{
    // Qt keeps only the system's text of the error number, so the text is what is matched.
    const QString text = file.errorString();
    for (const Entry& e : kTable) {
        if (text == qt_error_string(e.number))
            return QString::fromUtf8(e.text);
    }
    // Qt's own text for opening a folder as a file.
    if (text == QCoreApplication::translate("QIODevice", "file to open is a directory"))
        return reason(EISDIR);
    return text;
}

} // namespace fileerrors
