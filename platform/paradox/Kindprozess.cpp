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

// On the sign pipe a '.' is a sign of progress; kStelle, a table's name and a line feed name
// the table the work turns to.
constexpr char kZeichen = '.';
constexpr char kStelle = '\x01';
constexpr char kStelleEnde = '\n';
// Below the size a pipe writes at once, so that a name never arrives cut.
constexpr qsizetype kLaengsteStelle = 1024;

// What the parent reads from the sign pipe: the signs, and the names between them.
class Zeichenleser {
public:
    void lesen(const char* p, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == kStelle) {
                m_inName = true;
                m_name.clear();
            } else if (m_inName && p[i] == kStelleEnde) {
                m_inName = false;
                m_stelle = QString::fromUtf8(m_name);
            } else if (m_inName && m_name.size() < kLaengsteStelle) {
                m_name.append(p[i]);
            }
        }
    }
    const QString& stelle() const { return m_stelle; }

private:
    bool m_inName = false;
    QByteArray m_name;
    QString m_stelle;
};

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
    Zeichenleser leser;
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
                leser.lesen(puffer, n);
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
    const QString& stelle = leser.stelle();
    const QString was = stelle.isEmpty() ? QStringLiteral("Das Lesen der alten Tabellen")
                                         : QStringLiteral("Das Lesen der alten Tabelle %1").arg(stelle);
    Kindergebnis e;
    e.stelle = stelle;
    if (zuSpaet) {
        e.art = Kindergebnis::Art::Zeitueberschreitung;
        e.grund = was + QStringLiteral(" wurde abgebrochen, da es %1 Sekunden lang nicht vorankam.")
                            .arg((stillstand.count() + 999) / 1000);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        e.art = Kindergebnis::Art::Abgebrochen;
        e.grund = was + QStringLiteral(" ist abgebrochen.");
    } else {
        e.art = Kindergebnis::Art::Fertig;
        e.daten = daten;
    }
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
    const auto zeichen = [&] {
        const auto jetzt = Uhr::now();
        if (jetzt - zuletzt < abstand)
            return;
        zuletzt = jetzt;
        // A full pipe means the caller has plenty of signs already.
        while (::write(kZeichenFd, &kZeichen, 1) < 0 && errno == EINTR) {
        }
    };
    // A name must arrive: wait while the pipe is full (the caller reads it all the time).
    const auto stelle = [&](const QString& tabelle) {
        QByteArray name = tabelle.toUtf8().left(kLaengsteStelle);
        name.replace(kStelle, ' ').replace(kStelleEnde, ' ');
        const QByteArray satz = kStelle + name + kStelleEnde;
        for (;;) {
            if (::write(kZeichenFd, satz.constData(), size_t(satz.size())) >= 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                break;
            pollfd p{kZeichenFd, POLLOUT, 0};
            (void)::poll(&p, 1, -1);
        }
        zuletzt = Uhr::now();
    };
    const Voran voran(zeichen, stelle);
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
