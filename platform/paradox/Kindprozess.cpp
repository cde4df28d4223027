#include "platform/paradox/Kindprozess.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace paradox {
namespace {

// The child's ends of the two pipes.
constexpr int kErgebnisFd = 3;
constexpr int kZeichenFd = 4;

// A pipe whose ends lie above the child's descriptors and are closed on exec, so that no other
// child started meanwhile holds them open.
bool rohrOeffnen(int fd[2])
{
    int roh[2];
    if (::pipe2(roh, O_CLOEXEC) != 0)
        return false;
    for (int i : {0, 1}) {
        fd[i] = ::fcntl(roh[i], F_DUPFD_CLOEXEC, 10);
        ::close(roh[i]);
    }
    if (fd[0] >= 0 && fd[1] >= 0)
        return true;
    for (int i : {0, 1})
        if (fd[i] >= 0)
            ::close(fd[i]);
    return false;
}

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

Kindergebnis imKindprozess(const QString& programm, const QStringList& argumente, std::chrono::milliseconds stillstand,
                           const std::function<void()>& beiFortschritt)
{
    using Uhr = std::chrono::steady_clock;
    // A few signs per time of stillstand are enough, and keep the work from waiting on the pipe.
    const auto abstand = std::clamp<std::chrono::milliseconds>(stillstand / 8, std::chrono::milliseconds(1),
                                                               std::chrono::milliseconds(250));
    int rohr[2];
    int zeichen[2];
    if (!rohrOeffnen(rohr))
        return ergebnis(Kindergebnis::Art::Abgebrochen, QStringLiteral("Es kann kein Kindprozess vorbereitet werden."));
    if (!rohrOeffnen(zeichen)) {
        ::close(rohr[0]);
        ::close(rohr[1]);
        return ergebnis(Kindergebnis::Art::Abgebrochen, QStringLiteral("Es kann kein Kindprozess vorbereitet werden."));
    }

    std::vector<QByteArray> teile = {QFile::encodeName(programm), QByteArray(kKindSchalter), QByteArray::number(qint64(abstand.count()))};
    for (const QString& a : argumente)
        teile.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& t : teile)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    // The write ends become the child's descriptors 3 and 4; everything else of ours is closed
    // on exec. The child starts with no signal blocked and the usual handling of the signals.
    posix_spawn_file_actions_t aktionen;
    posix_spawnattr_t attribute;
    ::posix_spawn_file_actions_init(&aktionen);
    ::posix_spawn_file_actions_adddup2(&aktionen, rohr[1], kErgebnisFd);
    ::posix_spawn_file_actions_adddup2(&aktionen, zeichen[1], kZeichenFd);
    ::posix_spawnattr_init(&attribute);
    sigset_t keine, ueblich;
    sigemptyset(&keine);
    sigemptyset(&ueblich);
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD})
        sigaddset(&ueblich, s);
    ::posix_spawnattr_setsigmask(&attribute, &keine);
    ::posix_spawnattr_setsigdefault(&attribute, &ueblich);
    ::posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t kind = 0;
    const int gestartet = ::posix_spawn(&kind, teile[0].constData(), &aktionen, &attribute, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&aktionen);
    ::posix_spawnattr_destroy(&attribute);
    ::close(rohr[1]);
    ::close(zeichen[1]);
    if (gestartet != 0) {
        ::close(rohr[0]);
        ::close(zeichen[0]);
        return ergebnis(Kindergebnis::Art::Abgebrochen,
                        QStringLiteral("Das Lesen der alten Tabellen kann nicht gestartet werden: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(gestartet))));
    }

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

QString eigenesProgramm()
{
    // The running image itself, found by the kernel even when its file has been replaced.
    return QStringLiteral("/proc/self/exe");
}

std::optional<int> alsKindprozess(int argc, char** argv, const Kindarbeit& arbeit)
{
    if (argc < 3 || std::strcmp(argv[1], kKindSchalter) != 0)
        return std::nullopt;
    // Started by hand, without the pipes: there is nobody to answer.
    if (::fcntl(kErgebnisFd, F_GETFD) < 0 || ::fcntl(kZeichenFd, F_GETFD) < 0)
        return 4;
    using Uhr = std::chrono::steady_clock;
    const auto abstand = std::chrono::milliseconds(std::max(1L, std::strtol(argv[2], nullptr, 10)));
    QStringList argumente;
    for (int i = 3; i < argc; ++i)
        argumente << QFile::decodeName(argv[i]);

    ::fcntl(kZeichenFd, F_SETFL, O_NONBLOCK);
    auto zuletzt = Uhr::now() - abstand;
    const Voran voran = [&] {
        const auto jetzt = Uhr::now();
        if (jetzt - zuletzt < abstand)
            return;
        zuletzt = jetzt;
        const char c = '.';
        // A full pipe means the caller has plenty of signs already.
        while (::write(kZeichenFd, &c, 1) < 0 && errno == EINTR) {
        }
    };
    int status = 0;
    try {
        const QByteArray daten = arbeit(argumente, voran);
        status = allesSchreiben(kErgebnisFd, daten.constData(), daten.size()) ? 0 : 2;
    } catch (...) {
        status = 3;
    }
    ::close(kErgebnisFd);
    ::close(kZeichenFd);
    return status;
}

} // namespace paradox
