#pragma once

#include <QString>

class QLineEdit;

namespace ui {

// The character filter of an edit: characters outside `erlaubt` are dropped from every text
// that reaches the edit, typed or written by the program, so that what the edit holds can be
// read back without surprises (an amount field never holds a thousands point).
void zeichenfilterSetzen(QLineEdit* edit, const QString& erlaubt);
QString gefiltert(const QString& text, const QString& erlaubt);

} // namespace ui
