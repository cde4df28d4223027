// The backup format as a whole: writing the file and reading its years back.
#pragma once

#include "core/format/Feldverschluesselung.h"
#include "core/format/Sicherungssaetze.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The backup file: all booking years of one club, every record field scrambled with the
// club's key. Both programs write it; the restore reads one year back.
namespace sicherung {

struct Sicherungsjahr {
    qint32 jahr = 0;
    QList<KontenplanZeile> kontenplan;
    QList<BuchungZeile> buchungen;
    QList<AuditLogZeile> auditlog;

    bool operator==(const Sicherungsjahr&) const = default;
};

struct Sicherungsinhalt {
    QString version;              // of the program that writes
    QDateTime zeitpunkt;          // of writing
    VereinStammZeile stamm;       // its VEREINSNUMMER is the club line and the key
    QList<Sicherungsjahr> jahre;  // in the order of the year list
    Zeitform zeitform = Zeitform::Minuten;  // of the stamps and of the moment of writing
};

// A "go on?" question of long work, asked again and again while it runs; false stops it.
using Weiter = std::function<bool()>;

// The lines of the file, without line ends. Refuses (nullopt, German *fehler) a club number
// that does not begin with five digits and a text that the file's code page cannot hold.
std::optional<QStringList> sicherungszeilen(const Sicherungsinhalt& inhalt, QString* fehler,
                                            const Startwertquelle& startwert = {});
// The same as the file's bytes: Windows-1252, CR LF after every line. Also nullopt when weiter
// answers false.
std::optional<QByteArray> sicherungsbytes(const Sicherungsinhalt& inhalt, QString* fehler,
                                          const Startwertquelle& startwert = {}, const Weiter& weiter = {});
// Writes the file anew through a temporary file that is renamed over it, readable by the owner
// only. Nothing is written when the content is refused or weiter answers false.
bool sicherungSchreiben(const QString& pfad, const Sicherungsinhalt& inhalt, QString* fehler,
                        const Startwertquelle& startwert = {}, const Weiter& weiter = {});

// Lines of file content: split at line feeds, the carriage return of every line stripped.
QStringList zeilenAusBytes(const QByteArray& inhalt);

struct Jahresliste {
    enum class Status { Ok, KeineSicherungsdatei, Fehlerhaft };
    Status status = Status::Fehlerhaft;
    QList<int> jahre;        // the valid year lines, in file order
    QStringList meldungen;   // German, one per problem
};
Jahresliste leseJahresliste(const QStringList& zeilen);
// Reads the file only up to the line "Stammdaten" (only its first line when that is not the
// header): the records after it are not needed for the list.
Jahresliste leseJahreslisteAusDatei(const QString& pfad);

enum class Lesestatus { Ok, KeineSicherungsdatei, AndererVerein, Fehlerhaft, NichtLesbar, Abgebrochen };

struct Jahresdaten {
    VereinStammZeile stamm;
    Sicherungsjahr jahr;
    // The file's line (from 1) of the first chart and the first booking record; the others follow.
    int kontenplanAb = 0;
    int buchungenAb = 0;
};

struct GelesenesJahr {
    Lesestatus status = Lesestatus::Fehlerhaft;
    QString meldung;                   // German; empty when everything was read
    std::optional<Jahresdaten> daten;  // only when everything was read
};

// One year of the file, read for the club with the given number: either the whole year, every
// value checked, or nothing and a message that names the lines and fields at fault. When
// weiter answers false, nothing and Lesestatus::Abgebrochen.
GelesenesJahr leseJahr(const QStringList& zeilen, const QString& vereinsnummer, int jahr, const Weiter& weiter = {});
GelesenesJahr leseJahrAusDatei(const QString& pfad, const QString& vereinsnummer, int jahr, const Weiter& weiter = {});

} // namespace sicherung
