// The ranges of account numbers: financial accounts, ledger accounts and the opening account.
// Every check, query and report takes them from here.
#pragma once

#include <QString>

namespace kontonummern {

inline constexpr int ErstesFinanzkonto = 100;
inline constexpr int LetztesFinanzkonto = 199;
inline constexpr int ErstesSachkonto = 200;
inline constexpr int LetztesSachkonto = 998;
inline constexpr int Eroeffnungskonto = 999;

constexpr bool istFinanzkonto(int n) { return n >= ErstesFinanzkonto && n <= LetztesFinanzkonto; }
constexpr bool istSachkonto(int n) { return n >= ErstesSachkonto && n <= LetztesSachkonto; }
constexpr bool istEroeffnungskonto(int n) { return n == Eroeffnungskonto; }
// Any account a chart may hold.
constexpr bool istKonto(int n) { return n >= ErstesFinanzkonto && n <= Eroeffnungskonto; }
// A booking is a transfer when its counter account lies below the ledger accounts.
constexpr bool istUmbuchung(int gegenkonto) { return gegenkonto < ErstesSachkonto; }

// SQL conditions on a column of account numbers ("SPALTE BETWEEN 100 AND 199"); the column and
// the bounds are the program's own, never input.
inline QString zwischen(const QString& spalte, int von, int bis)
{
    return QStringLiteral("%1 BETWEEN %2 AND %3").arg(spalte).arg(von).arg(bis);
}
inline QString finanzkontoBedingung(const QString& spalte) { return zwischen(spalte, ErstesFinanzkonto, LetztesFinanzkonto); }
inline QString sachkontoBedingung(const QString& spalte) { return zwischen(spalte, ErstesSachkonto, LetztesSachkonto); }
inline QString eroeffnungBedingung(const QString& spalte) { return QStringLiteral("%1 = %2").arg(spalte).arg(Eroeffnungskonto); }
inline QString keineEroeffnungBedingung(const QString& spalte)
{
    return QStringLiteral("(%1 IS NULL OR %1 <> %2)").arg(spalte).arg(Eroeffnungskonto);
}
// The transfer rows by their counter account (a row without one is none), and the rows that are no transfer.
inline QString umbuchungBedingung(const QString& spalte)
{
    return QStringLiteral("%1 < %2").arg(spalte).arg(ErstesSachkonto);
}
inline QString keineUmbuchungBedingung(const QString& spalte)
{
    return QStringLiteral("(%1 IS NULL OR %1 >= %2)").arg(spalte).arg(ErstesSachkonto);
}

} // namespace kontonummern
