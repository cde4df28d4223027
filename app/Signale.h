// The clean end of the main program when the system asks it to stop.
#pragma once

#include <QString>
#include <functional>

class TForm_DataCon;

// SIGTERM, SIGINT and SIGHUP end the program cleanly. The handler only writes the signal's
// number into a pipe; the event loop reads it and calls the program's end on the
// user-interface thread.
namespace signale {

// Puts the handlers in place (again). The embedded database engine installs its own handlers
// for SIGINT and SIGTERM, which ignore them, at the first attach of the process: call this
// once before and once after the database is opened. beenden is kept from the first call.
// false: the pipe could not be made (*fehler says why).
bool installieren(std::function<void(int signal)> beenden, QString* fehler = nullptr);

// The end on a signal: work that can stop (Geduldsarbeit) is asked to and waited for; then
// every open dialog is rejected, an open transaction rolled back, the database detached and
// every event loop left, with 128 + signal as the program's result. No end processing runs;
// vorher (the main window's mark) is called first.
void beenden(TForm_DataCon& dc, int signal, const std::function<void()>& vorher);

// 128 + the signal once the program ends on one, else 0; the main block checks it before it
// enters its event loop, which a signal during the start-up has already left.
int ergebnis();

} // namespace signale
