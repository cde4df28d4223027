// The carry-over of balances into a new year, used by the new-year wizard and the refresh of
// the opening balances.
#pragma once

#include "core/Ergebnis.h"
#include "platform/base/Money.h"

#include <functional>
#include <vector>

class TForm_DataCon;
struct Kontext;

// The opening-balance carry-over: the closing balances of the financial accounts in one year
// become their opening balances in the next.
namespace bestand {

// The closing balance of an account from the amounts of its bookings: each amount rounded to
// cents (half to even) first, then summed in whole cents.
Money Schlussbestand(const std::vector<Money>& betraege);

struct Saldo {
    int konto;
    Money betrag;
};

// The financial accounts of jahr of the current club whose closing balance is not 0, in
// ascending account number. The bookings that count are those of the account view: a reversed
// booking and its reversal, which cancel each other, count for nothing. weiter is asked while
// the bookings are read; false stops the read, which then fails.
Ergebnis Schlussbestaende(TForm_DataCon& dc, const Kontext& k, int jahr, std::vector<Saldo>& salden,
                          const std::function<bool()>& weiter = {});

// Makes IntegerNeuesJahr the current year (whatever follows) and carries the closing balances
// of the year before over into it: an unlocked opening booking gets the balance and the
// fiscal-year start, a locked one with another amount is corrected through its reversal, a
// missing one is written. Refused with its message, before anything is written, when the year
// before has no bookings, no balance other than 0, or an account the new chart lacks; then
// abgelehnt (when given) becomes true. The bookings are written in one transaction: all
// accounts or none; inside a caller's transaction they join it. weiter as for Schlussbestaende.
Ergebnis Bestanduebernahme(TForm_DataCon& dc, Kontext& k, int IntegerNeuesJahr, bool* abgelehnt = nullptr,
                           const std::function<bool()>& weiter = {});

} // namespace bestand
