// The loading of the financial accounts with their opening status, for the financial-account
// chooser and the opening-balance dialog.
#pragma once

#include "core/Ergebnis.h"

class TForm_DataCon;
struct Kontext;

// Loads the financial accounts (numbers below 200) of the current club and year into
// Query_KONTENPLAN_LIVE, in account order, after writing each one's opening status: "eröffnet"
// when the year holds a booking of it against 999 (reversed or not), otherwise "nicht eröffnet";
// one pass without change-log rows. The current row is IntegerAktFinKto's, the first when that is
// below 100, the last when it is not listed. On failure the list shows what is stored.
Ergebnis Finanzkonten_Laden(TForm_DataCon& dc, Kontext& k);

// The unlocked opening booking that is the current row of Query_BUCHUNGEN gets the amount
// FloatEroeffnungsbetrag, rounded to cents; nothing else of it changes.
Ergebnis Eroeffnung_Aendern(TForm_DataCon& dc, const Kontext& k);
