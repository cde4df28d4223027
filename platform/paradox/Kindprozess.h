// The guard around the reading of old tables, which must not take the program down.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

// Runs work that may crash or hang (pxlib on damaged files) in a child process that is stopped
// when it makes no progress for a while. The child shares nothing with the caller but what it
// returns, its signs of progress and the files it writes.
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

// The work runs in a forked child; its result comes back through a pipe, its calls of voran
// through another. A child that crashes, throws, or does not call voran for the time of
// stillstand (it is killed then) gives no data, however long it has run before. The caller's
// beiFortschritt is called now and then while the child goes on. The child ends with _exit: no
// destructors or exit handlers of the caller run in it.
Kindergebnis imKindprozess(const std::function<QByteArray(const Voran& voran)>& arbeit,
                           std::chrono::milliseconds stillstand, const std::function<void()>& beiFortschritt = {});
// Work that shows no progress: stopped once it has run for the time of stillstand.
Kindergebnis imKindprozess(const std::function<QByteArray()>& arbeit, std::chrono::milliseconds stillstand);

} // namespace paradox
