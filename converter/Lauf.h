// The converter's work from start to end, without widgets, so that it can be tested.
#pragma once

#include "converter/Datensichern.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

// The converter's run: interactive, or on behalf of the main program with a hand-over file.
namespace konvertierung {

// The state of one run, named as the run's own variables.
struct Laufdaten {
    QString StringUebergabeDatei;
    bool BooleanDirektstart = true;
    QString VereinsNummer;
    QString VereinsName;
    QString SicherungsPfad;
    QString RueckmeldePfad;
    int IntegerVereinsbereiche = 2;
    QStringList Jahre;
    bool BooleanDateienKaputt = false;
    bool datenbankFehlt = false;
    bool gesichert = false;          // the backup file was written
    // Why nothing was converted, German: shown in interactive mode, written below the answer
    // in hand-over mode, for the main program to show.
    QString meldung;
};

struct Vereinsangaben {
    QString nummer;
    QString name;
};

// What the run needs from outside; the windows pass their own, the tests theirs.
struct Laufumgebung {
    // The club dialog, shown modally; nullopt when it was cancelled.
    std::function<std::optional<Vereinsangaben>()> vereinsdialog;
    std::function<bool(const QString& netzOrdner, QString* fehler)> sitzungStarten;
    std::function<void()> sitzungBeenden;
    // How long the reading of the old tables may go without reading a record (a hang in the
    // Paradox library); longer counts as a damaged backup, named by the table it hung in. With
    // the child's start and the answer, the user hears of a hang within 10 s. Reading itself
    // may take as long as the backup needs.
    std::chrono::milliseconds zeitlimit = std::chrono::seconds(8);
    // The program that reads them, started afresh: the converter's own file.
    QString leseprogramm = paradox::eigenesProgramm();
    Uhr uhr;
};

Laufumgebung standardumgebung();

// Exit codes: 0 when the run ended as it should (also with a defective backup or a cancel);
// otherwise no answer could be written.
inline constexpr int kUebergabeUnlesbar = 2;
inline constexpr int kRueckmeldungUnschreibbar = 3;
inline constexpr int kLaufAbgebrochen = 4;   // an exception ended the run

// The whole run. Messages and questions go through the message service; the hand-over mode
// shows none, keeps the progress file beside the answer file growing while it works, and
// answers in the answer file.
int Konvertierungslauf(const QString& StringUebergabeDatei, const Laufumgebung& umgebung, Laufdaten* daten = nullptr);

// The texts the run shows.
namespace text {
QString start();
QString sicherungWaehlen();
QString keineAlteSicherung();
QString zielWaehlen();
QString datenbankFehlt();
// With the defects found, one a line, below the text.
QString sicherungDefekt(const QStringList& gruende = {});
QString erfolg(const QString& datei);
} // namespace text

} // namespace konvertierung
