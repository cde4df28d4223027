#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

// Runs work that may crash or hang (pxlib on damaged files) in a child process with a time
// limit. The child shares nothing with the caller but what it returns and the files it writes.
namespace paradox {

struct Kindergebnis {
    enum class Art { Fertig, Zeitueberschreitung, Abgebrochen };
    Art art = Art::Abgebrochen;
    QByteArray daten;   // what the work returned; only when Fertig
    QString grund;      // German, when not Fertig

    bool fertig() const { return art == Art::Fertig; }
};

// The work runs in a forked child; its result comes back through a pipe. A child that
// crashes, throws, or is still running when the limit is over (it is killed then) gives no
// data. The child ends with _exit: no destructors or exit handlers of the caller run in it.
Kindergebnis imKindprozess(const std::function<QByteArray()>& arbeit, std::chrono::milliseconds zeitlimit);

} // namespace paradox
