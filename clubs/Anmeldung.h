// The login pieces shared by the club choice, the password dialog and the deletion dialog.
#pragma once

#include "core/Ergebnis.h"

#include <QString>
#include <chrono>
#include <functional>

class QWidget;
class TForm_DataCon;

// What the password windows share: the wait of the login brake before a try and the writing
// of a club's stored password value.
namespace anmeldung {

// Waits, with the window disabled, for as long as the brake still asks before the next try.
void vorVersuchWarten(QWidget* fenster);
// Records the outcome of a try with the brake.
void versuchErgebnis(bool erfolgreich);
// The waiting itself; tests put their own in place (empty: the window's events go on).
extern std::function<void(std::chrono::milliseconds)> warten;

// Writes the stored value (VERSION_RES) of the current club row of Query_VEREIN_STAMM.
// A failure without a message: there was no value or no club row, and nothing was written.
Ergebnis passwortwertSchreiben(TForm_DataCon& dc, const QString& wert);

} // namespace anmeldung
