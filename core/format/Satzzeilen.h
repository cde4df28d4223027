// The record lines of the backup format: writing them and reading them back into rows.
#pragma once

#include "core/format/Feldverschluesselung.h"
#include "core/format/Sicherungssaetze.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Record lines: every value text scrambled and followed by "|".
namespace sicherung {

QString satzzeile(const QStringList& werte, const Feldschluessel& schluessel, const Startwertquelle& startwert = {});

// A problem found while reading, for the message that names it.
struct Feldfehler {
    int zeile = 0;      // line of the file, from 1
    int feld = 0;       // field of the record, from 1; 0 for the line as a whole
    QString spalte;     // column of the field
    QString grund;      // German
};
// "Zeile 12, Feld 3 (BETRAG): ..."
QString feldfehlerText(const Feldfehler& f);

// The fields of a chart record and of a booking record, in file order and named after their
// columns: the reader and the checks of a year address them by these names only.
#define QOR_KONTENPLANFELDER(X)                                                                                        \
    X(KONTONUMMER) X(KONTENBEZEICHNUNG) X(VEREINSBEREICH_LANG) X(VEREINSBEREICH_KURZ) X(ANZAHL_BEREICHE) X(STATUS)     \
    X(ANGELEGT_VON) X(ANGELEGT_DATUM) X(ANGELEGT_ZEIT) X(GEAENDERT_VON) X(GEAENDERT_DATUM) X(GEAENDERT_ZEIT)
#define QOR_BUCHUNGSFELDER(X)                                                                                          \
    X(BELEGNUMMER) X(DATUM) X(BETRAG) X(BEMERKUNG) X(FINANZKONTONUMMER) X(FINANZKONTO_BEZEICHNUNG) X(GEGENKONTONUMMER) \
    X(GEGENKONTOBEZEICHNUNG) X(I_ANTEIL) X(I_BETRAG) X(W_ANTEIL) X(W_BETRAG) X(Z_ANTEIL) X(Z_BETRAG) X(V_ANTEIL)       \
    X(V_BETRAG) X(FINGEGENKTO) X(ANGELEGT_VON) X(ANGELEGT_DATUM) X(ANGELEGT_ZEIT) X(GEAENDERT_VON) X(GEAENDERT_DATUM)  \
    X(GEAENDERT_ZEIT) X(FESTGESCHRIEBEN_VON) X(FESTGESCHRIEBEN_DATUM) X(FESTGESCHRIEBEN_ZEIT) X(STORNOSCHLUESSEL)
#define QOR_FELDNAME(SPALTE) SPALTE,
enum class Kontenplanfeld { QOR_KONTENPLANFELDER(QOR_FELDNAME) };
enum class Buchungsfeld { QOR_BUCHUNGSFELDER(QOR_FELDNAME) };
#undef QOR_FELDNAME

// A field as a message names it: its number in the record (from 1) and its column.
struct Feld {
    int nummer = 0;
    const char* spalte = "";
};
Feld feld(Kontenplanfeld f);
Feld feld(Buchungsfeld f);
// "Zeile 12, Feld 3 (BETRAG): grund"
Feldfehler feldfehler(int zeile, Feld f, const QString& grund);
template <class Spalte>
Feldfehler feldfehler(int zeile, Spalte f, const QString& grund)
{
    return feldfehler(zeile, feld(f), grund);
}
// The first ten faults, one a line, and how many more there are.
QString feldfehlerListe(const QList<Feldfehler>& fehler);

// A record line back into its row, every value checked against its column. Each problem is
// appended to fehler; a row comes back only when the line has none.
std::optional<VereinStammZeile> stammAusZeile(const QString& zeile, int zeilennummer, const Feldschluessel& schluessel,
                                              QList<Feldfehler>& fehler);
std::optional<KontenplanZeile> kontenplanAusZeile(const QString& zeile, int zeilennummer, const Feldschluessel& schluessel,
                                                  QList<Feldfehler>& fehler);
std::optional<BuchungZeile> buchungAusZeile(const QString& zeile, int zeilennummer, const Feldschluessel& schluessel,
                                            QList<Feldfehler>& fehler);
std::optional<AuditLogZeile> auditLogAusZeile(const QString& zeile, int zeilennummer, const Feldschluessel& schluessel,
                                              QList<Feldfehler>& fehler);

} // namespace sicherung
