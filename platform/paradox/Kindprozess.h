// The guard around the reading of old tables, which must not take the program down.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

// Runs work that may crash or hang (pxlib on damaged files) in a child process that is stopped
// when it makes no progress for a while. The child is a program started afresh (the program's
// own file, normally), not a copy of the caller: it shares no memory, no threads and no locks
// with it, only what it returns, its signs of progress and the files it writes.
namespace paradox {

struct Kindergebnis {
    enum class Art { Fertig, Zeitueberschreitung, Abgebrochen };
    Art art = Art::Abgebrochen;
    QByteArray daten;   // what the work returned; only when Fertig
    QString grund;      // German, when not Fertig

    bool fertig() const { return art == Art::Fertig; }
};

// Called by the work as often as it likes (once per record, say); cheap, since only a few
// calls a second reach the caller.
using Voran = std::function<void()>;

// The first argument by which a program knows it was started as such a child.
inline constexpr char kKindSchalter[] = "--qor-kindprozess";

// Starts programm with kKindSchalter and argumente; the child's result comes back through one
// pipe, its signs of progress through another. A child that does not start, crashes, fails, or
// gives no sign for the time of stillstand (it is killed then) gives no data, however long it
// has run before. The caller's beiFortschritt is called now and then while the child goes on.
Kindergebnis imKindprozess(const QString& programm, const QStringList& argumente, std::chrono::milliseconds stillstand,
                           const std::function<void()>& beiFortschritt = {});

// The running program's own file, to start it as the child (also when the file has been
// replaced since it started).
QString eigenesProgramm();

// The child's side, first thing in main: when the program was started as a child, runs arbeit
// with the arguments the caller gave, sends back what it returns and gives the exit code for
// main; nullopt for an ordinary start.
using Kindarbeit = std::function<QByteArray(const QStringList& argumente, const Voran& voran)>;
std::optional<int> alsKindprozess(int argc, char** argv, const Kindarbeit& arbeit);

} // namespace paradox
