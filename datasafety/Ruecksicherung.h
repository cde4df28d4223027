// The operation behind the restore of a booking year from a backup file.
#pragma once

#include "core/Ergebnis.h"

#include <QString>
#include <functional>

class TForm_DataCon;
struct Kontext;

namespace datensicherung {

// Replaces one booking year of the loaded club (chart, bookings, chart change log) by that
// year of the backup file, with fresh keys from the counters, and rebuilds the transfer
// pairing; the club row, the working context and the other years stay as they are. The year
// is read and checked completely first; the deletions, the new rows and the pairing are then
// written in one transaction: all of it or, with the reason returned, nothing.
// weiter is asked again and again while the work goes on (a few times a second of it); when
// it answers false, the restore stops there and rolls back, and the year stays as it was.
Ergebnis Datenherstellen(TForm_DataCon& dc, Kontext& k, const QString& StringLadeFileUebergabe, int jahr,
                         const std::function<bool()>& weiter = {});

// "Das Buchungsjahr 2023 wurde erfolgreich zurückgeladen."
QString erfolgsmeldung(int jahr);

} // namespace datensicherung
