// The operation behind the fiscal-year dialog: the check and the writing of a new start month.
#pragma once

#include "core/Ergebnis.h"

#include <QString>

class TForm_DataCon;
struct Kontext;

// Changing the start month of the current club's booking year.
namespace wirtschaftsjahr {

// Why the year cannot take the month (a locked booking, a booking whose day the new year does
// not have, or bookings that cannot be read), or success.
Ergebnis AenderungPruefen(TForm_DataCon& dc, const Kontext& k, const QString& monat);

// Re-dates the bookings of the current club and year into the current fiscal year: opening
// bookings to its first day, every other booking to its day and month inside it.
Ergebnis Jahr_in_Buchungshistorie_anpassen(TForm_DataCon& dc, const Kontext& k);

// Checks the change, then writes the month, sets the bounds and re-dates the bookings, all in
// one transaction. On failure nothing is written and the context follows the stored month.
Ergebnis WirtschaftsjahrAendern(TForm_DataCon& dc, Kontext& k, const QString& monat);

} // namespace wirtschaftsjahr
