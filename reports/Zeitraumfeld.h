// The period fields of the report selection dialogs.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

struct Kontext;

// The period fields of the four selection dialogs: a field shows "dd.mm.yyyy"; while it is
// edited it holds the four digits of day and month, completed to a date of the fiscal year
// when it is left.
namespace zeitraumfeld {

// Entering: a complete date becomes its day and month digits ("15.03.2024" -> "1503"); any
// other text stays as it is.
QString betreten(const QString& text);

// Leaving: a complete date inside the fiscal year is taken as it is; otherwise characters 1-2
// are the day and 3-4 the month, completed in the fiscal year. nullopt when that is no date.
std::optional<QDate> verlassen(const Kontext& k, const QString& text);

} // namespace zeitraumfeld
