// The formats of numbers, dates and amounts, the same on every machine.
#pragma once

#include "platform/base/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The fixed number, date and time formats of the main program, independent of the locale:
// decimal comma, thousands point, dates dd.mm.yyyy, times hh:mm, currency "€".
namespace formats {

QString formatDate(const QDate& d);          // "05.03.2024"; empty for an invalid date
std::optional<QDate> parseDate(const QString& text);  // "5.3.2024", "05.03.2024"
QString formatTime(const QTime& t);          // "09:07", no seconds
std::optional<QTime> parseTime(const QString& text);  // "9:07", "09:07", "09:07:30"
QString formatCurrency(Money m);             // "1.234,56 €", "-1.234,56 €"
QString formatNumber(double value, int decimals, bool thousands = false); // "12,50"
std::optional<double> parseNumber(const QString& text); // "12,5" -> 12.5, "1.234,5" -> 1234.5

} // namespace formats
