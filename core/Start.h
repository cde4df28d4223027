// The parts of the program's start that need no database.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

// Pieces of the start-up that work on files and processes, apart from the database.
namespace start {

// Running processes of one user (uid; -1: the user running this program) whose program
// name, in upper case, begins with prefix (from procDir, normally /proc), and that work on the
// same data folder: whose QOR_XQ_DATA_DIR is datenordner (nullopt: this program's; empty: not
// set). A copy that a test or the user started on a data folder of its own is no other instance.
int zaehleProzesse(const QString& prefix, const QString& procDir = QStringLiteral("/proc"), long uid = -1,
                   const std::optional<QByteArray>& datenordner = std::nullopt);

// The database file: QOR_XQ_X.IB in the data folder, where the shipped empty database may
// wait to be moved into place; the program folder serves only when the database is there and
// not in the data folder. Both folders end with '/'.
QString datenbankpfad(const QString& datenordner, const QString& programmordner);

// The version file: line 1 "VERSION=" and four digits. Returns the version it recorded ("0"
// when the file is missing or line 1 holds no four-digit version) and rewrites it with the
// current version in line 1 and the other lines' bytes unchanged, every line ended by CR LF;
// a new file gets the three lines.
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
// The templates that club creation offers, as club type and number of areas.
struct Vorlageart {
    QString vereinsart;
    int bereiche = 0;
};
const std::vector<Vorlageart>& angeboteneVorlagen();

// Reads and checks the whole template file (lines ended by CR LF, LF or CR; Windows-1252, or
// UTF-8 where the file is that); blank lines are skipped. A line holds exactly six fields. On
// the first bad line, a German message that names it; so too when the rows of an offered
// template are missing.
std::variant<std::vector<Vorlagezeile>, QString> vorlagedateiLesen(const QString& pfad);

} // namespace start
