// The hidden way to the report designer, guarded by an access code.
#pragma once

#include "platform/base/Bremse.h"

#include <QString>
#include <Qt>
#include <chrono>
#include <functional>

class QWidget;

// The access to the report designer on the two report screens: Ctrl + Alt + left click on
// "drucken", then the access code. The code StringDesignerZugangscode is a setting stored only
// as its salted one-way value (platform/base/Einwegwert.h); without a well-formed value the
// designer cannot be reached at all.
namespace designerzugang {

// The key of the setting (file ~/.config/QOR/QOR_XQ_30.conf or QOR_XQ_DESIGNER_ZUGANGSCODE).
inline const QString Einstellung = QStringLiteral("DESIGNER_ZUGANGSCODE");

// The stored one-way value of the access code; empty when none is set.
QString StringDesignerZugangscode();
bool eingerichtet();

// The mouse went down with exactly Ctrl, Alt and the left button.
bool istGeste(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The gesture on a report screen: with a code set, the query "Passwortabfrage"; on its OK and a
// typed text that checks against the code, oeffnen runs. Otherwise nothing, and no message.
// Every typed code goes through the brake first (fenster disabled while it waits), so that the
// code cannot be guessed at speed.
void SpeedButtonDruckenMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                 QWidget* fenster, const std::function<void()>& oeffnen);

// The brake of the access code, apart from the club passwords'.
einweg::Bremse& bremse();
// The waiting of the brake; tests put their own in place (empty: the window's events go on).
extern std::function<void(std::chrono::milliseconds)> warten;

// The line for the settings file with the one-way value of a code read from standard input
// (twice, not echoed); what the program prints when started with "--designer-zugangscode".
int einrichtenAufKonsole();

} // namespace designerzugang
