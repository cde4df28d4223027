// The check of a booking year before the restore writes it into the database or the converter
// into its backup file.
#pragma once

#include "core/format/Satzzeilen.h"
#include "core/format/Sicherungsdatei.h"

#include <QList>
#include <vector>

// What a booking year must be before it replaces one in the database of a club of the given
// number of areas (2 or 4): its chart by the rules of every chart, with a number of areas of 2
// or 4 (the restored year then books on the club's); its bookings with whole shares that add up
// to 0 or 100 (to 100 on a ledger account, unless the amount is 0), area amounts that fit
// amount and shares, no Z or V in a club of two areas,
// dates inside the fiscal year, a financial account from 100 to 199, a counter account of that
// chart and, for a transfer, another financial account and its mirror row there; every reversed booking with exactly
// one reversal on its account that cancels it, under a key the booking can have had.
namespace sicherung {

// weiter is asked every few hundred bookings; when it answers false, the check ends there and
// what it found so far is returned.
QList<Feldfehler> jahrPruefen(const Jahresdaten& daten, int bereiche, const Weiter& weiter = {});

// The German message for the restore and the converter; empty when there is no problem.
QString pruefmeldung(const QList<Feldfehler>& fehler);

// Where the key of each booking lay in the database that wrote the file, from the file's order
// (that of the keys) and the keys the first rows of transfer pairs carry: from unten to oben.
struct Schluesselbereich {
    qint64 unten = 0;
    qint64 oben = 0;
};
std::vector<Schluesselbereich> alteSchluessel(const QList<BuchungZeile>& buchungen);

} // namespace sicherung
