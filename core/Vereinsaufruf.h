// What the main window reads from the database when it loads a club.
#pragma once

#include "core/Ergebnis.h"

class TForm_DataCon;
struct Kontext;

// The look-ups of the main window when a club is loaded: which year and financial account it
// works on, whether it has bookings, its number of areas and the account's name.
namespace vereinsaufruf {

// Keeps IntegerAktJahr when the club has bookings in it, otherwise takes the club's newest
// booking year, or the calendar year when the year is still below 1900; sets the fiscal-year
// bounds. Without a chosen financial account takes the lowest one booked in the year; the
// account's name is that of the year's chart.
Ergebnis JahrundFinanzkontoPruefen(TForm_DataCon& dc, Kontext& k);

// eroeffnet: the club has a booking in any year.
Ergebnis Pruef_Verein_Eroeffnet(TForm_DataCon& dc, const Kontext& k, bool& eroeffnet);

// BooelanVierBereiche from the first chart row (by account number) of the club and year, of
// the financial accounts only when nurFinanzkonten; with mitKonto also StringAktFinKtoBez.
Ergebnis KontenplanLesen(TForm_DataCon& dc, Kontext& k, bool mitKonto, bool nurFinanzkonten = false);

// What failed while a club was loaded; each failure is shown by itself.
struct Vereinsladung {
    Ergebnis Wirtschaftsjahr;
    Ergebnis Finanzkonto;
};

// Makes the club of the current row of Query_VEREIN_STAMM the working one: its number, name
// and sort order, its stored year when above 1000 (else 0), that year's fiscal-year bounds and
// its stored financial account with the chart's name (none below 100). A failed fiscal year
// does not stop the account.
Vereinsladung VereinLaden(TForm_DataCon& dc, Kontext& k);

} // namespace vereinsaufruf
