/*
 * Reads and writes the one-line user file next to the database through the textfile helpers. Every
 * function returns early on an empty database path, since datei has no folder to build from.
 */
#include "clubs/Benutzer.h"

#include "platform/base/Win1252.h"

#include <QDir>
#include <QFileInfo>

namespace benutzer {

QString datei(const QString& datenbank)
{
    if (datenbank.isEmpty())
        return QString();
    return QFileInfo(datenbank).absoluteDir().filePath(Dateiname);
}

QString lesen(const QString& datenbank)
{
    if (datenbank.isEmpty())
        return QString();
    const auto zeilen = textfile::readLines(datei(datenbank));
    if (!zeilen || zeilen->isEmpty())
        return QString();
    // Only the first line counts; any further lines are ignored.
    return zeilen->first();
}

bool schreiben(const QString& datenbank, const QString& name, QString* fehler)
{
    if (datenbank.isEmpty()) {
        if (fehler)
            *fehler = QStringLiteral("Der Ordner der Datenbank ist nicht bekannt.");
        return false;
    }
    return textfile::writeLines(datei(datenbank), {name}, false, fehler);
}

} // namespace benutzer
