// The character filter of the entry fields.
#pragma once

#include <QString>

class QLineEdit;

namespace ui {

// The character filter of an edit: characters outside `erlaubt` are dropped from every text
// that reaches the edit, typed or written by the program, so that what the edit holds can be
// read back without surprises (an amount field never holds a thousands point).
// `getippt`: characters kept only in what the user types or pastes, not in text the program
// writes (an amount field takes "1.234,56" as typed and checks it when it is left).
void zeichenfilterSetzen(QLineEdit* edit, const QString& erlaubt, const QString& getippt = QString());
QString gefiltert(const QString& text, const QString& erlaubt);

} // namespace ui
