// The operation behind the restore of a booking year from a backup file.
#pragma once

#include "core/Ergebnis.h"

#include <QString>

class TForm_DataCon;
struct Kontext;

namespace datensicherung {

// Replaces one booking year of the loaded club (chart, bookings, chart change log) by that
// year of the backup file, with fresh keys from the counters, and rebuilds the transfer
// pairing; the club row, the working context and the other years stay as they are. The year
// is read and checked completely first; the deletions, the new rows and the pairing are then
// written in one transaction: all of it or, with the reason returned, nothing.
Ergebnis Datenherstellen(TForm_DataCon& dc, Kontext& k, const QString& StringLadeFileUebergabe, int jahr);

// "Das Buchungsjahr 2023 wurde erfolgreich zurückgeladen."
QString erfolgsmeldung(int jahr);

} // namespace datensicherung
