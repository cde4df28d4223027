#pragma once

#include <QString>
#include <Qt>
#include <functional>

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
void SpeedButtonDruckenMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                 const std::function<void()>& oeffnen);

// The line for the settings file with the one-way value of a code read from standard input
// (twice, not echoed); what the program prints when started with "--designer-zugangscode".
int einrichtenAufKonsole();

} // namespace designerzugang
