// The check of a booking year before the restore writes it into the database or the converter
// into its backup file.
#pragma once

#include "core/format/Satzzeilen.h"
#include "core/format/Sicherungsdatei.h"

#include <QList>
#include <vector>

// What a booking year must be before it replaces one in the database of a club of the given
// number of areas (2 or 4): its chart by the rules of every chart, with a number of areas of 2
// or 4 (the restored year then books on the club's); its bookings in whole cents, with whole
// shares that add up to 0 or 100 (to 100 on a ledger account, unless the amount is 0; none on
// an opening booking), area amounts that fit amount and shares (aufteilung::PasstZumAnteil),
// no Z or V in a club of two areas, dates inside the fiscal year, a financial account, a
// counter account of that chart and, for a transfer, another financial account and its mirror
// row there as the pairing after the restore pairs it (core/Umbuchungspaare.h); every
// reversal key on exactly two rows of one financial and one counter account that cancel.
namespace sicherung {

// weiter is asked every few hundred bookings; when it answers false, the check ends there and
// what it found so far is returned.
QList<Feldfehler> jahrPruefen(const Jahresdaten& daten, int bereiche, const Weiter& weiter = {});

// The German message for the restore and the converter; empty when there is no problem.
QString pruefmeldung(const QList<Feldfehler>& fehler);

// For every booking, the row of the reversed booking that its reversal key names (for the
// reversed booking itself and for its reversal alike); -1 without a reversal key and for a key
// that does not stand on exactly two rows. Found by the keys the file states, whatever the order
// of its rows: of the two rows of a key, the reversed booking is the one the reversal marked
// changed (its copy never is), else the one not locked (the copy is locked at once), else the
// one created first; only rows that differ in none of these are taken in the file's order.
std::vector<qsizetype> stornierteBuchungen(const QList<BuchungZeile>& buchungen);

} // namespace sicherung
