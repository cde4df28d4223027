#include "app/Signale.h"

#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace signale {

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void handler(int signal)
{
    const int gesichert = errno;
    const char nummer = char(signal);
    // nothing else is safe in a signal handler
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &nummer, 1);
    errno = gesichert;
}

std::function<void(int)>& ende()
{
    static std::function<void(int)> f;
    return f;
}

int& signalErgebnis()
{
    static int e = 0;
    return e;
}

bool pipeAnlegen(QString* fehler)
{
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (fehler)
            *fehler = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char nummer = 0;
        while (::read(g_pipe[0], &nummer, 1) == 1) {
            // Posted, not called here: the engine's detach does not return when it runs inside
            // the notifier's activation (seen with Firebird 3.0).
            const int signal = nummer;
            if (ende())
                QMetaObject::invokeMethod(QCoreApplication::instance(), [signal] { ende()(signal); }, Qt::QueuedConnection);
        }
    });
    return true;
}

} // namespace

bool installieren(std::function<void(int)> beenden, QString* fehler)
{
    if (!pipeAnlegen(fehler))
        return false;
    if (!ende())
        ende() = std::move(beenden);
    struct sigaction a = {};
    a.sa_handler = handler;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        if (::sigaction(s, &a, nullptr) != 0) {
            if (fehler)
                *fehler = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    return true;
}

int ergebnis() { return signalErgebnis(); }

void beenden(TForm_DataCon& dc, int signal, const std::function<void()>& vorher)
{
    if (signalErgebnis() != 0)
        return;
    // Work behind the please-wait window (a restore) stops and rolls back first; the end
    // follows once it has returned to the event loop.
    if (geduldsarbeitAbbrechen()) {
        QTimer::singleShot(20, QCoreApplication::instance(), [&dc, signal, vorher] { beenden(dc, signal, vorher); });
        return;
    }
    signalErgebnis() = 128 + signal;
    if (vorher)
        vorher();
    // The innermost dialog first; each one's loop ends when this handler returns.
    for (int runde = 0; runde < 20; ++runde) {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* d = qobject_cast<QDialog*>(modal.data()))
            d->reject();
        if (modal && modal->isVisible())
            modal->hide();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
    }
    // rolls back an open transaction and detaches the database
    dc.FDConnection_QORXQ.close();
    QCoreApplication::exit(signalErgebnis());
}

} // namespace signale
