// Long work of the program ended by a signal, with the work in a second process: the data it
// works on, the program's part (the test or benchmark executable started again with kKind) and
// what the watching part compares before and after.
#pragma once

#include "core/Ergebnis.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class TForm_DataCon;
struct Kontext;

namespace arbeitsende {

enum class Arbeit { Sicherung, Export, Festschreiben, Ruecksicherung, NeuesJahr, JahrLoeschen, VereinLoeschen };

inline constexpr int kJahr = 2023;
inline const char* const kKind = "--arbeit";
// The files the backup and the export replace; they hold an earlier file's content.
inline const char* const kSicherungsziel = "Sicherung alt.XQS";
inline const char* const kExportziel = "Export alt.TXT";
// The backup of the year that the restore loads.
inline const char* const kSicherungsdatei = "Sicherung.XQS";

QString name(Arbeit a);

// A data folder to copy for every run: a club with the year kJahr of n bookings, a backup file
// of it, the two destination files, and a year that has changed since the backup, so that a
// restore that went through would show.
class Vorrat {
public:
    explicit Vorrat(int buchungen);
    const QString& fehler() const { return m_fehler; }
    // A fresh copy in ziel (an empty folder).
    bool kopieren(const QString& ziel) const;

private:
    QTemporaryDir m_ordner;
    QString m_fehler;
};

// The club of the folder as the program has it loaded; false when its fiscal year cannot be
// read.
bool vereinLaden(TForm_DataCon& dc, Kontext& k);
// The work without its window, asking weiter whether to go on: for tests that stop it at each of
// its questions in one process.
Ergebnis ohneFenster(Arbeit a, TForm_DataCon& dc, Kontext& k, const QString& ordner, const std::function<bool()>& weiter);

// How the program's part is started. frage: the number (from 1) of the question "go on?" of
// the work at which the signal comes: with signal, the process sends it to itself and lets it
// arrive before it answers; without, it prints the line "Frage <frage>", goes on and, once the
// work is done, waits for the signal. 0: none. At the end of the work it prints
// "Fragen: <how many the work asked>".
QStringList argumente(Arbeit a, const QString& ordner, int frage, int signal);
// The main block of the executables that start themselves again for the work: the program's
// part when argv is what argumente() gave, otherwise sonst, with the application object made.
int hauptblock(int argc, char** argv, const std::function<int(int& argc, char** argv)>& sonst);

// The number of questions from the program's output, -1 when it has not said.
int fragen(const QByteArray& ausgabe);

// What the folder's database holds, compact enough to compare; the engine's reason when it
// cannot be read.
QStringList stand(const QString& ordner);
// The folder's files with their contents' checksums, the database file excepted.
QStringList dateien(const QString& ordner);

} // namespace arbeitsende
