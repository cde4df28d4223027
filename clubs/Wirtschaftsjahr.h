#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The fiscal year: twelve months from the first day of a start month; the booking year J is
// the calendar year in which it starts.
namespace wirtschaftsjahr {

// "Januar" .. "Dezember", in calendar order.
const QStringList& monatsnamen();
// 1..12 for a month name (exact spelling), 0 otherwise.
int monatNummer(const QString& name);

struct Grenzen {
    QDate beginn;
    QDate ende;
};
// The bounds of the fiscal year J for a start month; nullopt for a text that is no month.
std::optional<Grenzen> grenzen(const QString& monat, int jahr);

// The marker for "no valid date": 01.01.1901.
QDate ungueltig();

// The date with the typed day and month inside the fiscal year that starts on beginn, booking
// year J; ungueltig() when day or month are not one or two decimal digits or form no date.
QDate datumErmitteln(const QString& tag, const QString& monat, const QDate& beginn, int jahr);

} // namespace wirtschaftsjahr
