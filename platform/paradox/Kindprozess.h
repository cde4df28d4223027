// The guard around the reading of old tables, which must not take the program down.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// Runs work that may crash or hang (pxlib on damaged files) in a child process that is stopped
// when it makes no progress for a while. The child is a program started afresh (the program's
// own file, normally), not a copy of the caller: it shares no memory, no threads and no locks
// with it, only what it returns, its signs of progress and the files it writes.
namespace paradox {

struct Kindergebnis {
    enum class Art { Fertig, Zeitueberschreitung, Abgebrochen };
    Art art = Art::Abgebrochen;
    QByteArray daten;   // what the work returned; only when Fertig
    QString grund;      // German, when not Fertig; names the table the work was at
    QString stelle;     // the table the work named last, empty when none

    bool fertig() const { return art == Art::Fertig; }
};

// What the work tells its caller while it runs. The call is a sign that it goes on, made as
// often as the work likes (once per record, say); cheap, since only a few a second reach the
// caller. stelle names the table the work turns to next, so that the message of a crash or a
// hang there can name it.
class Voran {
public:
    Voran() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, Voran>>>
    Voran(F zeichen) : m_zeichen(std::move(zeichen)) {}
    Voran(std::function<void()> zeichen, std::function<void(const QString&)> stelle)
        : m_zeichen(std::move(zeichen)), m_stelle(std::move(stelle)) {}

    void operator()() const
    {
        if (m_zeichen)
            m_zeichen();
    }
    void stelle(const QString& tabelle) const
    {
        if (m_stelle)
            m_stelle(tabelle);
    }

private:
    std::function<void()> m_zeichen;
    std::function<void(const QString&)> m_stelle;
};

// The first argument by which a program knows it was started as such a child.
inline constexpr char kKindSchalter[] = "--qor-kindprozess";

// Starts programm with kKindSchalter and argumente; the child's result comes back through one
// pipe, its signs of progress and the tables it names through another. A child that does not
// start, crashes, fails, or gives no sign for the time of stillstand (it is killed then) gives
// no data, however long it has run before; the reason names the table it named last. The
// caller's beiFortschritt is called now and then while the child goes on.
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
