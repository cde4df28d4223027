// The rule that gives every chart row its area, shared by the chart operations and the converter.
#pragma once

#include <QString>

// The area of a chart row, by the account's number and the club's number of areas: the long
// text and the code that the chart rows carry (VEREINSBEREICH_LANG / VEREINSBEREICH_KURZ).
struct Vereinsbereich {
    QString lang;
    QString kurz;

    bool operator==(const Vereinsbereich&) const = default;
};

// Below 200 a financial account; the income ranges by two or four areas; every other number
// is a distributable expense.
Vereinsbereich VereinsbereichNachKontonummer(int kontonummer, bool vierBereiche);
