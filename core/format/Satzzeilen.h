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
