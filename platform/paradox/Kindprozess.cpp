#include "platform/paradox/Kindprozess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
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

Kindergebnis imKindprozess(const std::function<QByteArray(const Voran&)>& arbeit, std::chrono::milliseconds stillstand,
                           const std::function<void()>& beiFortschritt)
{
    using Uhr = std::chrono::steady_clock;
    // A few signs per time of stillstand are enough, and keep the work from waiting on the pipe.
    const auto abstand = std::clamp<std::chrono::milliseconds>(stillstand / 8, std::chrono::milliseconds(1),
                                                               std::chrono::milliseconds(250));
    int rohr[2];
    int zeichen[2];
    if (::pipe(rohr) != 0)
        return ergebnis(Kindergebnis::Art::Abgebrochen, QStringLiteral("Es kann kein Kindprozess vorbereitet werden."));
    if (::pipe(zeichen) != 0) {
        ::close(rohr[0]);
        ::close(rohr[1]);
        return ergebnis(Kindergebnis::Art::Abgebrochen, QStringLiteral("Es kann kein Kindprozess vorbereitet werden."));
    }

    const pid_t kind = ::fork();
    if (kind < 0) {
        for (int fd : {rohr[0], rohr[1], zeichen[0], zeichen[1]})
            ::close(fd);
        return ergebnis(Kindergebnis::Art::Abgebrochen, QStringLiteral("Es kann kein Kindprozess gestartet werden."));
    }
    if (kind == 0) {
        ::close(rohr[0]);
        ::close(zeichen[0]);
        ::fcntl(zeichen[1], F_SETFL, O_NONBLOCK);
        auto zuletzt = Uhr::now();
        const Voran voran = [&] {
            const auto jetzt = Uhr::now();
            if (jetzt - zuletzt < abstand)
                return;
            zuletzt = jetzt;
            const char c = '.';
            // A full pipe means the caller has plenty of signs already.
            while (::write(zeichen[1], &c, 1) < 0 && errno == EINTR) {
            }
        };
        int status = 0;
        try {
            const QByteArray daten = arbeit(voran);
            status = allesSchreiben(rohr[1], daten.constData(), daten.size()) ? 0 : 2;
        } catch (...) {
            status = 3;
        }
        ::close(rohr[1]);
        ::close(zeichen[1]);
        ::_exit(status);
    }

    ::close(rohr[1]);
    ::close(zeichen[1]);
    auto ende = Uhr::now() + stillstand;
    QByteArray daten;
    bool zuSpaet = false;
    bool zeichenOffen = true;
    char puffer[65536];
    for (;;) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - Uhr::now());
        if (rest.count() <= 0) {
            zuSpaet = true;
            break;
        }
        pollfd p[2] = {{rohr[0], POLLIN, 0}, {zeichenOffen ? zeichen[0] : -1, POLLIN, 0}};
        const int r = ::poll(p, 2, int(rest.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            break;
        if (r == 0)
            continue;
        if (p[1].revents != 0) {
            const ssize_t n = ::read(zeichen[0], puffer, sizeof puffer);
            if (n > 0) {
                ende = Uhr::now() + stillstand;
                if (beiFortschritt)
                    beiFortschritt();
            } else if (n == 0 || errno != EINTR) {
                zeichenOffen = false;
            }
        }
        if (p[0].revents == 0)
            continue;
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // The result coming in is progress too.
        ende = Uhr::now() + stillstand;
        daten.append(puffer, n);
    }
    ::close(rohr[0]);
    ::close(zeichen[0]);
    if (zuSpaet)
        ::kill(kind, SIGKILL);

    int status = 0;
    while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
    if (zuSpaet)
        return ergebnis(Kindergebnis::Art::Zeitueberschreitung,
                        QStringLiteral("Das Lesen der alten Tabellen wurde abgebrochen, da es %1 Sekunden lang nicht "
                                       "vorankam.")
                            .arg((stillstand.count() + 999) / 1000));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ergebnis(Kindergebnis::Art::Abgebrochen, QStringLiteral("Das Lesen der alten Tabellen ist abgebrochen."));
    Kindergebnis e;
    e.art = Kindergebnis::Art::Fertig;
    e.daten = daten;
    return e;
}

Kindergebnis imKindprozess(const std::function<QByteArray()>& arbeit, std::chrono::milliseconds stillstand)
{
    return imKindprozess([&](const Voran&) { return arbeit(); }, stillstand);
}

} // namespace paradox
