// The hand-over between the main program and the converter: the files and the answer words
// that both programs name, defined once for both sides.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace uebergabedateien {

// Written by the main program into its data folder; the converter's one argument.
inline const QString Uebergabedatei = QStringLiteral("XQ_UEBERGABE.XQ");
// Written by the converter into the answer folder: its answer and the converted backup.
inline const QString Rueckmeldedatei = QStringLiteral("XQ_RUECKMELDUNG.XQ");
inline const QString Sicherungsdatei = QStringLiteral("XQ_DATENSICHERUNG.XQ");
// Beside the answer while the converter works: a count that grows while the run goes on, so
// that the main program waits as long as that takes.
inline const QString Fortschrittsdatei = QStringLiteral("XQ_FORTSCHRITT.XQ");

// What the hand-over file carries, one line each, in this order.
struct Uebergabe {
    QString VereinsNummer;
    QString VereinsName;
    QString SicherungsPfad; // the old backup's folder, ending with "/"
    QString RueckmeldePfad; // the answer folder, ending with "/"
};

// The lines of the hand-over file: the four values, then the comment line that names them.
QStringList zeilen(const Uebergabe& u);
// The first four lines, each taken whole; further lines are not read. nullopt for fewer.
std::optional<Uebergabe> ausZeilen(const QStringList& zeilen);

// The answer in the answer file's first line. Keine: no answer yet, or a line that is none of
// the three (compared exactly); the converter never writes it.
enum class Rueckmeldung { Keine, InOrdnung, DatenbankFehlt, SicherungDefekt };

// "in Ordnung", "Datenbank fehlt", "Sicherung defekt"; empty for Keine.
QString rueckmeldungsText(Rueckmeldung r);
Rueckmeldung rueckmeldungAus(const QString& ersteZeile);

} // namespace uebergabedateien
