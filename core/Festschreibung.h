// Whether a booking is locked ("festgeschrieben"), and the name a lock is stamped with. Every
// check, query and stamp takes them from here.
#pragma once

#include "core/Benutzername.h"

#include <QString>

namespace festschreibung {

// A booking is locked when FESTGESCHRIEBEN_VON holds more than blanks: a stamp of blanks (a
// backup file keeps them as they were written) is no stamp.
inline bool istFestgeschrieben(const QString& FESTGESCHRIEBEN_VON)
{
    for (const QChar c : FESTGESCHRIEBEN_VON)
        if (c != QLatin1Char(' '))
            return true;
    return false;
}

// The same as SQL conditions on the column (the program's own name, never input). The engine
// compares ' ' = '' as true, and TRIM takes off the blanks alone, as the function above does.
inline QString festgeschriebenBedingung(const QString& spalte = QStringLiteral("FESTGESCHRIEBEN_VON"))
{
    return QStringLiteral("TRIM(COALESCE(%1, '')) <> ''").arg(spalte);
}
inline QString offenBedingung(const QString& spalte = QStringLiteral("FESTGESCHRIEBEN_VON"))
{
    return QStringLiteral("TRIM(COALESCE(%1, '')) = ''").arg(spalte);
}

// The name a lock is stamped with: the user's, or "System" when there is none.
inline QString Sperrname(const QString& benutzer) { return benutzername::fehlt(benutzer) ? QStringLiteral("System") : benutzer; }

} // namespace festschreibung
