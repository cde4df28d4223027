#include "platform/paradox/Kindprozess.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace paradox {
namespace {

bool allesSchreiben(int fd, const char* p, qsizetype n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= w;
    }
    return true;
}

Kindergebnis ergebnis(Kindergebnis::Art art, const QString& grund)
{
    Kindergebnis e;
    e.art = art;
    e.grund = grund;
    return e;
}

} // namespace

Kindergebnis imKindprozess(const std::function<QByteArray()>& arbeit, std::chrono::milliseconds zeitlimit)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return ergebnis(Kindergebnis::Art::Abgebrochen, QStringLiteral("Es kann kein Kindprozess vorbereitet werden."));

    const pid_t kind = ::fork();
    if (kind < 0) {
        ::close(rohr[0]);
        ::close(rohr[1]);
        return ergebnis(Kindergebnis::Art::Abgebrochen, QStringLiteral("Es kann kein Kindprozess gestartet werden."));
    }
    if (kind == 0) {
        ::close(rohr[0]);
        int status = 0;
        try {
            const QByteArray daten = arbeit();
            status = allesSchreiben(rohr[1], daten.constData(), daten.size()) ? 0 : 2;
        } catch (...) {
            status = 3;
        }
        ::close(rohr[1]);
        ::_exit(status);
    }

    ::close(rohr[1]);
    const auto ende = std::chrono::steady_clock::now() + zeitlimit;
    QByteArray daten;
    bool zuSpaet = false;
    char puffer[65536];
    for (;;) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
        if (rest.count() <= 0) {
            zuSpaet = true;
            break;
        }
        pollfd p{rohr[0], POLLIN, 0};
        const int r = ::poll(&p, 1, int(rest.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            break;
        if (r == 0)
            continue;
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        daten.append(puffer, n);
    }
    ::close(rohr[0]);
    if (zuSpaet)
        ::kill(kind, SIGKILL);

    int status = 0;
    while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
    if (zuSpaet)
        return ergebnis(Kindergebnis::Art::Zeitueberschreitung,
                        QStringLiteral("Das Lesen der alten Tabellen wurde nach %1 Sekunden abgebrochen.")
                            .arg((zeitlimit.count() + 999) / 1000));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ergebnis(Kindergebnis::Art::Abgebrochen, QStringLiteral("Das Lesen der alten Tabellen ist abgebrochen."));
    Kindergebnis e;
    e.art = Kindergebnis::Art::Fertig;
    e.daten = daten;
    return e;
}

} // namespace paradox
