/*
 * Holds the twelve German month names once and turns a stored start month into its number and the
 * fiscal-year bounds; the first name is the default.
 */
#include "core/Wirtschaftsjahresgrenzen.h"

namespace wirtschaftsjahr {

const QStringList& monatsnamen()
{
    // Built once on first use and handed out by reference.
    static const QStringList names = {
        QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
        QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"),
        QStringLiteral("Juli"), QStringLiteral("August"), QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember"),
    };
    return names;
}

const QString& standardMonat() { return monatsnamen().front(); }

QString monatOderStandard(const QString& gespeichert) { return gespeichert.isEmpty() ? standardMonat() : gespeichert; }

int monatNummer(const QString& name)
{
    const int i = monatsnamen().indexOf(name);
    return i < 0 ? 0 : i + 1;
}

std::optional<Grenzen> grenzen(const QString& monat, int jahr)
{
    const int m = monatNummer(monat);
    if (m == 0)
        return std::nullopt;
    // For "Oktober" and 2024, the bounds run from 1.10.2024 to 30.9.2025.
    const QDate beginn(jahr, m, 1);
    // one day before the same day a year later: 28 or 29 February for a March start
    return Grenzen{beginn, beginn.addYears(1).addDays(-1)};
}

} // namespace wirtschaftsjahr
