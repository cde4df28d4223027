// The transfer pairing as a pure function over rows, so that the data module's repair of the
// pairs can be tested and measured without a database.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

// The pairing of transfer rows: both rows of a transfer carry the key of the pair's first row.
struct Umbuchungszeile {
    int schluessel = 0;
    QString vereinsnummer;
    QDate datum;
    QString bemerkung;
    std::int64_t betragCent = 0; // amount rounded half to even to cents
    int finanzkonto = 0;
    int gegenkonto = 0;
};

// The pairing value of every row, for rows given in ascending key order. Walks the rows in key
// order: the lowest unpaired row R pairs with itself and with the first unpaired row P after
// it on R's counter account with the same club, date, text and the opposite amount. Rows
// are looked up by that tuple, so the effort grows with n, not n².
std::vector<int> umbuchungenPaaren(const std::vector<Umbuchungszeile>& zeilen);
