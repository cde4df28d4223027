// The transfer pairing as a pure function over rows, so that the data module's repair of the
// pairs can be tested and measured without a database, and the check of a backup's transfers
// pairs them as the repair will.
#pragma once

#include <QDate>
#include <QString>
#include <cstddef>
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
    bool storniert = false;      // a member of a reversal pair
};

// What of a transfer row its mirror must match.
struct Umbuchungsseite {
    QString vereinsnummer;
    qint64 tag = -1; // Julian day; -1 for no date
    QString bemerkung;
    int finanzkonto = 0;
    int gegenkonto = 0;
    std::int64_t betragCent = 0;
    bool storniert = false;
    bool operator==(const Umbuchungsseite&) const = default;
};
struct UmbuchungsseiteHash {
    std::size_t operator()(const Umbuchungsseite& s) const;
};

Umbuchungsseite umbuchungsseite(const Umbuchungszeile& z);
// The one definition of a transfer pair: P is the mirror of R when umbuchungsseite(P) is
// spiegelseite(R), that is: in R's club, on R's day, under R's text, on R's counter account
// with R's financial account as its counter account, over the opposite amount, and reversed
// when R is (a reversed transfer pairs with its reversed mirror, a live one with a live one).
Umbuchungsseite spiegelseite(const Umbuchungszeile& z);

// The pairing value of every row, for rows given in ascending key order. Walks the rows in key
// order: the lowest unpaired row R pairs with itself and with the first unpaired row P after
// it that is its mirror. Rows are looked up by their side, so the effort grows with n, not n².
std::vector<int> umbuchungenPaaren(const std::vector<Umbuchungszeile>& zeilen);
