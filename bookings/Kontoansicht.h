// The reading side of the booking frame: what it shows of the current financial account.
#pragma once

#include "core/Ergebnis.h"
#include "platform/base/Money.h"

#include <QDate>
#include <QString>
#include <vector>

class TForm_DataCon;
struct Kontext;

// The view of the current financial account in Query_BUCHUNGEN: its not-reversed rows of the
// club and year in the sort order, their running balances, the labels, and the narrowed list
// with the proposal for the next booking. No widgets here; the booking frame shows the results.
namespace kontoansicht {

// The order of the view: one of the three fixed clauses; any other text orders by "SCHLUESSEL".
QString sortklausel(const QString& StringAktSort);

// The client index of an order and the label that names it.
struct Sortindex {
    QString name;
    QString felder;
    QString text;
};
Sortindex sortindex(const QString& StringAktSort);

// Loads the view of IntegerAktFinKto; the query stands on its first row, indexes off.
Ergebnis kontoansichtLaden(TForm_DataCon& dc, const Kontext& k);

// For a view without rows: the lowest financial account with rows in the year becomes current;
// in a year without any, the lowest financial account of the chart is opened with 0 and becomes
// current. A year whose chart has no financial account gets a message and nothing is written.
// The name of the account follows its number. The view is loaded again.
Ergebnis kontoRueckfall(TForm_DataCon& dc, Kontext& k);

// TOT_LINE of every loaded row becomes the running balance in the view's order; only rows whose
// stored value differs are written, with one apply. FloatFinKoTot becomes the total.
Ergebnis laufendeSalden(TForm_DataCon& dc, Kontext& k);

// Makes the index of StringAktSort current and switches the indexes on.
void sortindexSetzen(TForm_DataCon& dc, const Kontext& k);

// The view of the current account with the fallback, the running balances and the index;
// the query stands on the last row. A fault is reported, and what could be loaded stays.
Ergebnis FinanzkontoWechseln(TForm_DataCon& dc, Kontext& k);

QString textSaldoGesamt(Money saldo);
QString textBuchungsjahr(const Kontext& k);
QString textFinKto(const Kontext& k);
// The amount texts of the frame: "+1.000,00" / "-12,50", and "1.000,00" for the balances.
QString mitVorzeichen(Money betrag);
QString mitTausenderpunkt(Money betrag);

// The proposal for the next booking from the rows of the narrowed list, in the view's order:
// the voucher number after the last row's, where voucher numbers above 100000 continue the
// series that begins with the account number (so the mirror row of a transfer entered on
// another account does not break it), and that row's date.
struct Belegzeile {
    int beleg = 0;
    int finanzkonto = 0;
    QDate datum;
};
struct Belegvorschlag {
    int beleg = 1;
    QDate datum;
};
Belegvorschlag belegvorschlag(const std::vector<Belegzeile>& zeilen);

// Narrows the loaded view to its last 20 rows and every row tied with the first of them on the
// sort column, and sets IntegerLetzteBelegnummer and DateLetztesBuchungsdatum from it. The
// query stands on the last row.
Ergebnis VerbuchungVorbereiten(TForm_DataCon& dc, Kontext& k);

// Loads Query_KONTENPLAN_LIVE with the chart of the club and year without the current
// account, by account number: the rows the counter-account check searches.
Ergebnis gegenkontenLaden(TForm_DataCon& dc, const Kontext& k);

} // namespace kontoansicht
