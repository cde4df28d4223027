// The month names of a fiscal-year start and the bounds they give a year; plain data, also
// for the backup format, which knows no database.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace wirtschaftsjahr {

// "Januar" .. "Dezember", in calendar order.
const QStringList& monatsnamen();
// The start month of a fiscal year whose chart rows name none.
const QString& standardMonat();
// The stored month, or the default for an empty one.
QString monatOderStandard(const QString& gespeichert);
// 1..12 for a month name (exact spelling), 0 otherwise.
int monatNummer(const QString& name);

struct Grenzen {
    QDate beginn;
    QDate ende;
};
// The bounds of the fiscal year J for a start month; nullopt for a text that is no month.
std::optional<Grenzen> grenzen(const QString& monat, int jahr);

} // namespace wirtschaftsjahr
