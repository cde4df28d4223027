// The main program's side of the conversion of an old backup by the converter program.
#pragma once

#include "core/Ergebnis.h"
#include "core/Uebergabedateien.h"

#include <QString>
#include <QStringList>
#include <functional>

struct Kontext;

// The hand-over of an old-version backup (a folder of Paradox tables) to the converter: the
// hand-over file in the data folder, the converter's start from the program folder, and its
// answer file, which it writes into the data folder beside the converted backup.
namespace uebergabe {

// The file names and the answer words: core/Uebergabedateien.h.
inline const QString Programm = QStringLiteral("Konvertierung");
// Looks in a row without a sign of the converter's progress before the waiting ends.
inline constexpr int Abfragen = 20;

// The folder holds one of the tables "S00Finko.db" to "S30Finko.db", the case of the name not
// counting, as the converter finds them.
bool alteSicherung(const QString& ordner);

QString uebergabedatei(const Kontext& k);
QString rueckmeldedatei(const Kontext& k);
QString fortschrittsdatei(const Kontext& k);
QString programmdatei(const Kontext& k);

// Club number, club name, the old backup's folder, the answer folder (both ending with "/")
// and the comment line.
QStringList uebergabezeilen(const Kontext& k, const QString& sicherungsordner);

// Writes the hand-over file anew and removes an answer, a progress file and a converted backup
// left by an earlier run, so that none is taken for this run's result. On failure the converter must
// not be started.
Ergebnis vorbereiten(const Kontext& k, const QString& sicherungsordner);

// Starts the converter with the hand-over file as its one argument and does not wait for it;
// false when it could not be started.
bool Konvertierungstarten(const Kontext& k);

using Antwort = uebergabedateien::Rueckmeldung;

// The first line of the answer file; Keine while there is none or the line is none of the
// three answers (a converter still writing, or one that answers otherwise).
Antwort antwortLesen(const Kontext& k);
// What the converter wrote below its answer, why it converted nothing: the lines after the
// first, a line break each ("\r"); empty when there are none, as from a converter that writes
// the answer alone.
QString konvertermeldung(const Kontext& k);

// warten, then look for the answer, again and again; ends at the first known answer, or when
// Abfragen looks in a row found the progress file unchanged (a converter that never started,
// stopped or hangs). A large backup is thus waited for as long as its conversion goes on.
// warten gives false when the waiting is to stop at once (Keine then).
Antwort aufAntwortWarten(const Kontext& k, const std::function<bool()>& warten);

// What the user is told.
QString hinweis();
QString datenbankFehlt();      // the question
QString keinTreiber();         // after Yes to it
QString sicherungDefekt();
QString keineAntwort();

} // namespace uebergabe
