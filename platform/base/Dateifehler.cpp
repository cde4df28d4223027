#include "platform/base/Dateifehler.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <cerrno>
#include <unistd.h>

namespace fileerrors {

namespace {

struct Entry {
    int number;
    const char* text; // UTF-8
};

const Entry kTable[] = {
    {ENOENT, "Datei oder Ordner nicht vorhanden"},
    {ENOTDIR, "Ein Teil des Pfades ist kein Ordner"},
    {ENAMETOOLONG, "Der Pfad ist zu lang"},
    {EACCES, "Keine Berechtigung"},
    {EPERM, "Keine Berechtigung"},
    {EISDIR, "Das ist ein Ordner"},
    {ENOSPC, "Der Datenträger ist voll"},
    {EDQUOT, "Der zugeteilte Speicherplatz auf dem Datenträger ist aufgebraucht"},
    {EFBIG, "Die Datei ist für den Datenträger zu groß"},
    {EROFS, "Das Dateisystem ist schreibgeschützt"},
    {EIO, "Der Datenträger meldet einen Lese- oder Schreibfehler"},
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

int writeFd(int fd, const QByteArray& content) { return writeFd(fd, content.constData(), content.size()); }

int writeFd(int fd, const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, std::size_t(size - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of nothing where something was asked for: the device takes no more.
        if (n == 0)
            return ENOSPC;
        written += n;
    }
    return 0;
}

} // namespace fileerrors
