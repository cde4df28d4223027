/*
 * Converts month names to numbers and works out fiscal-year dates. grenzen turns a start month and
 * booking year into the first and last day. datumErmitteln places a typed day and month inside
 * that span: months before the start move to the next calendar year, and anything that is no date
 * gives ungueltig().
 */
#include "clubs/Wirtschaftsjahr.h"

namespace wirtschaftsjahr {

const QStringList& monatsnamen()
{
    static const QStringList names = {
        QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
        QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"),
        QStringLiteral("Juli"), QStringLiteral("August"), QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember"),
    };
    return names;
}

int monatNummer(const QString& name)
{
    const int i = monatsnamen().indexOf(name);
    // The index is shifted by one: "März" gives 3, and a misspelled name gives 0.
    return i < 0 ? 0 : i + 1;
}

std::optional<Grenzen> grenzen(const QString& monat, int jahr)
{
    const int m = monatNummer(monat);
    if (m == 0)
        return std::nullopt;
    const QDate beginn(jahr, m, 1);
    // one day before the same day a year later: 28 or 29 February for a March start
    return Grenzen{beginn, beginn.addYears(1).addDays(-1)};
}

QDate ungueltig() { return QDate(1901, 1, 1); }

static int zahl(const QString& t)
{
    // Accepts only one or two ASCII digits: "7" and "07" give 7, while "" and "123" give -1.
    if (t.isEmpty() || t.size() > 2)
        return -1;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return t.toInt();
}

QDate datumErmitteln(const QString& tag, const QString& monat, const QDate& beginn, int jahr)
{
    const int d = zahl(tag);
    const int m = zahl(monat);
    if (d < 0 || m < 0 || !beginn.isValid())
        return ungueltig();
    const int bM = beginn.month();
    const int bD = beginn.day();
    int j = jahr;
    // With a start of 1 July 2024 and booking year 2024, 15.03 comes before July and becomes 15
    // March 2025, while 15.08 stays in 2024.
    if (m < bM || (m == bM && d < bD))
        j = jahr + 1;
    const QDate result(j, m, d);
    // Day and month that form no date, such as 31.04 or 29.02 in a non-leap year, give the marker.
    return result.isValid() ? result : ungueltig();
}

} // namespace wirtschaftsjahr
