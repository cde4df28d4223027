// The operation behind the restore of a booking year from a backup file.
#pragma once

#include "core/Ergebnis.h"
#include "core/format/Sicherungssaetze.h"

#include <QList>
#include <QString>
#include <optional>

class TForm_DataCon;
struct Kontext;

namespace datensicherung {

// Replaces one booking year of the loaded club (chart, bookings, chart change log) by that
// year of the backup file, with fresh keys from the counters, and rebuilds the transfer
// pairing; the club row, the working context and the other years stay as they are. The year
// is read and checked completely first; the deletions, the new rows and the pairing are then
// written in one transaction: all of it or, with the reason returned, nothing.
Ergebnis Datenherstellen(TForm_DataCon& dc, Kontext& k, const QString& StringLadeFileUebergabe, int jahr);

// The reversal keys of a year's bookings, given in the file's order (that of their old keys),
// once the rows get the new keys ersterSchluessel, ersterSchluessel + 1, ...: a reversal pair
// points at its original, the first row carrying the old key, which then gets the original's
// new key. A key whose row the file cannot hold at that place (the old keys of the transfer
// pairs bound it) stays as written.
QList<std::optional<qint32>> stornoschluesselNeu(const QList<sicherung::BuchungZeile>& buchungen, qint32 ersterSchluessel);

// "Das Buchungsjahr 2023 wurde erfolgreich zurückgeladen."
QString erfolgsmeldung(int jahr);

} // namespace datensicherung
