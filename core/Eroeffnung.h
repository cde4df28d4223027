// The opening bookings, shared by the bookings windows and operations and the carry-over of
// balances into a new year.
#pragma once

#include "core/Ergebnis.h"
#include "platform/base/Money.h"
#include "core/Kontonummern.h"

#include <QString>

class TForm_DataCon;
struct Kontext;

// The opening booking of a financial account: its balance at the start of the booking year,
// booked against the opening-balance account 999 on the first day of the fiscal year. An
// account is "eröffnet" in a year when such a booking exists there.
namespace eroeffnung {

inline constexpr int Gegenkonto = kontonummern::Eroeffnungskonto;
inline const QString Gegenkontobezeichnung = QStringLiteral("Kontoeröffnung");
inline const QString Eroeffnet = QStringLiteral("eröffnet");
inline const QString NichtEroeffnet = QStringLiteral("nicht eröffnet");

// The account number followed by "001": 104 gives 104001.
int Belegnummer(int konto);
// "Kontoeröffnung Konto: 104"
QString Bemerkung(int konto);

} // namespace eroeffnung

// Opens the financial account konto in the current club and year: its chart row gets the status
// "eröffnet" and its opening booking is written with betrag rounded to cents (also into TOT_LINE
// when mitTotLine), in one transaction and without a change-log row. The shared queries are not
// touched.
Ergebnis Eroeffnungsbuchung_Schreiben(TForm_DataCon& dc, Kontext& k, int konto, const QString& bezeichnung, Money betrag,
                                      bool mitTotLine);

// The opening dialog's booking: IntegerUebergabeKto, named StringUebergabeKtoBezeichnung, with
// FloatEroeffnungsbetrag, TOT_LINE included. Afterwards the shared chart query is read again on
// its first row and the bookings query again on the row that was current before (each only
// when it was open).
Ergebnis Kontoeroeffnung(TForm_DataCon& dc, Kontext& k);

// Corrects the locked opening booking R, the current row of Query_BUCHUNGEN, to
// FloatEroeffnungsbetrag: a copy of R (reversed, its own key as reversal key, R's created and
// locked stamps, changed now) and its negation (pointing to the copy, created and locked now)
// are added, and R gets the new amount with fresh created and locked stamps. The three rows are
// written in one transaction or not at all; the query keeps its statement. Also called by the
// opening-balance carry-over.
Ergebnis Eroeffnung_Stornieren(TForm_DataCon& dc, Kontext& k);
