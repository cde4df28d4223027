// The operations behind the chart-of-accounts dialog: adding, renaming, deleting and writing.
#pragma once

#include "core/Ergebnis.h"

#include <QString>
#include <optional>

class TForm_DataCon;
struct Kontext;

// The chart-of-accounts management over Query_KONTENPLAN_LIVE: the changes stay in the query's
// cache until Kontenplan_Schreiben writes them with their change-log rows.
namespace kontenplan {

// The number field as a whole number ("0250" is 250); nullopt when it holds none.
std::optional<int> KontonummerLesen(const QString& text);
// The refusal of a name that cannot be stored (empty, longer than 30 characters, a character
// outside Windows-1252); empty when it can. leer: the refusal of an empty name.
QString BezeichnungPruefen(const QString& name, const QString& leer);

// The chart rows of the club and year below 999, in account order, on the first row;
// BooelanVierBereiche from that row ("4"), false for an empty chart.
Ergebnis Laden(TForm_DataCon& dc, Kontext& k);

// What "Neues Konto speichern" came to.
struct Anlage {
    bool angelegt = false;
    QString meldung;                   // the refusal, or the information on the proposed area
    bool nummerZuruecksetzen = false;  // the number field shows "0" again
};
// Checks number and name against the range 100 to 998 and the cached rows (deleted rows no
// longer count) and appends the account with its area by number; afterwards the current row
// is the first whose number is not below the entered one.
Anlage NeuesKonto(TForm_DataCon& dc, Kontext& k, const QString& nummer, const QString& bezeichnung);

// The current row gets the name; refused (with the message) when it cannot be stored.
Ergebnis Umbenennen(TForm_DataCon& dc, const QString& bezeichnung);

// Refused while a booking of the year, reversed or not, has the current row's account as
// financial or counter account.
Ergebnis Loeschbar(TForm_DataCon& dc, const Kontext& k);

// Writes the cached changes with their change-log rows in one transaction (nothing of them on
// failure), copies the account names into the year's bookings and closes the chart query.
Ergebnis Schreiben(TForm_DataCon& dc, Kontext& k);

} // namespace kontenplan
