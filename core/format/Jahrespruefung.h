// The check of a booking year before the restore writes it into the database or the converter
// into its backup file.
#pragma once

#include "core/format/Satzzeilen.h"
#include "core/format/Sicherungsdatei.h"

#include <QList>

// What a booking year must be before it replaces one in the database: its chart by the rules
// of every chart, in a club of the given number of areas; its bookings with whole shares that
// add up to 0 or 100, dates inside the fiscal year, a financial account from 100 to 199 and a
// counter account of that chart.
namespace sicherung {

QList<Feldfehler> jahrPruefen(const Jahresdaten& daten, int bereiche);

// The German message for the restore and the converter; empty when there is no problem.
QString pruefmeldung(const QList<Feldfehler>& fehler);

} // namespace sicherung
