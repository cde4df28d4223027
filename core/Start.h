#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

// Pieces of the start-up that work on files and processes, apart from the database.
namespace start {

// Running processes whose program name, in upper case, begins with prefix (from procDir,
// normally /proc).
int zaehleProzesse(const QString& prefix, const QString& procDir = QStringLiteral("/proc"));

// The version file: line 1 "VERSION=" and four digits. Returns the version it recorded ("0"
// when the file is missing or line 1 holds no four-digit version) and rewrites it with the
// current version in line 1, every other byte unchanged; a new file gets the three lines.
struct Versionsergebnis {
    QString vorherigeVersion;
    QString fehler; // German reason when the file could not be read or written
};
Versionsergebnis versionsdateiPruefen(const QString& pfad, const QString& aktVersion);

// One row of the chart-of-accounts template file.
struct Vorlagezeile {
    QString vereinsart;
    int anzahlBereiche = 0;
    int kontonummer = 0;
    QString kontenbezeichnung;
    QString bereichLang;
    QString bereichKurz;
};
// Reads and checks the whole template file; blank lines are skipped. On the first bad line,
// a German message that names it.
std::variant<std::vector<Vorlagezeile>, QString> vorlagedateiLesen(const QString& pfad);

} // namespace start
