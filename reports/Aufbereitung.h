// The operations of the reports subsystem: what each report loads before it is shown.
#pragma once

#include <QDate>
#include <QString>

class TForm_DataCon;
struct Kontext;

// The data side of the reports: what the reports tab and the selection dialogs load into the
// data module's shared queries before a template is shown. Club, year, sort order and the
// fiscal-year start come from the working context; no value from outside reaches SQL except
// as a bound parameter, and the sort clause is one of the three fixed orders (any other
// stored value counts as the default).
namespace berichte {

struct Ergebnis {
    bool ok = true;
    QString fehler; // German, for the message service, when !ok
    QString token;  // the selector token of a dialog's load; "Abbruch" when it failed
    explicit operator bool() const { return ok; }
};

// Fills the derived columns of every booking of the club and year (reversed rows included)
// in one statement: the transfer, opening, growth, income and expense columns and the area
// income and expense columns by the counter account and the sign of each amount; a column
// that does not apply to a row is emptied. Then Query_BUCHUNGEN is left open on all bookings
// of the club and year, the working context is saved into the club rows, and
// Query_VEREIN_STAMM is left on every club row with the cursor on the club's row.
Ergebnis BuchungsdateiVervollstaendigen(TForm_DataCon& dc, const Kontext& k);
// Query_VEREIN_STAMM on every club row, the cursor on the club's row (behind the last row when
// the club has none); nothing is written.
Ergebnis VereinsdatenAufVerein(TForm_DataCon& dc, const Kontext& k);

// The runners' loads. Every load of Query_BUCHUNGEN switches its client-side indexes off, so
// that the template sees the statement's order; the runner switches them on after showing.
// The chart of the club and year by account number (Query_KONTENPLAN_LIVE).
Ergebnis KontenplanLaden(TForm_DataCon& dc, const Kontext& k);
// The general ledger: every booking of the club and year, reversed ones and their reversals
// included, by financial account, voucher, date, reversal key and key.
Ergebnis HauptbuchLaden(TForm_DataCon& dc, const Kontext& k);
// The income statement: the bookings that are not reversed, in the sort order.
Ergebnis GuVLaden(TForm_DataCon& dc, const Kontext& k);
// The asset statement: the same rows by financial account, then the sort order.
Ergebnis VermoegenLaden(TForm_DataCon& dc, const Kontext& k);

// The financial-account dialogs. The period lies inside the fiscal year; it "starts later"
// when von is after the fiscal-year start, and then each account's balance before the period
// (TOT_LINE) and at its end (TOT_TOTAL) is written on the account's rows of the period.
struct Zeitraum {
    QDate von;
    QDate bis;
};

// "15.03.2024 bis 30.04.2024": the period text that the templates read from DEFCHAR1.
QString Zeitraumtext(const Zeitraum& z);

// The account list of the journal dialog: every financial account booked in the year,
// reversed rows included, by number (Query_BUCHUNGEN_FINKTO).
Ergebnis FinanzkontenauswahlLaden(TForm_DataCon& dc, const Kontext& k);

// Opening and closing balance of the period on the account's rows of the period, written in
// one transaction; both sums leave reversed rows out and are rounded to cents.
Ergebnis Eroeffnung_und_Schlussbestaende_berechnen(TForm_DataCon& dc, const Kontext& k, int konto, const Zeitraum& z);

// The journal over all financial accounts, of the marked account, and the balance list (from
// the fiscal-year start to bis): balances where the period starts later, the bookings of the
// period in Query_BUCHUNGEN, the period text in DEFCHAR1 of the club's row, and the token in
// StringAbbruchSteuerung (and in the result). A failure of any step leaves "Abbruch", so that
// no report runs on a stale load.
Ergebnis FinanzJournalAlleKonten(TForm_DataCon& dc, Kontext& k, const Zeitraum& z, bool mitDetails);
Ergebnis FinanzJournalKonto(TForm_DataCon& dc, Kontext& k, const Zeitraum& z, int konto, bool mitDetails);
Ergebnis FinanzSaldenliste(TForm_DataCon& dc, Kontext& k, const QDate& bis, bool mitDetails);

// The ledger-account dialogs: the bookings on counter accounts 200 to 998 that are not
// reversed, in the period; the same period text and tokens in the manner of the financial ones.
Ergebnis SachkontenauswahlLaden(TForm_DataCon& dc, const Kontext& k);
Ergebnis SachJournalAlleKonten(TForm_DataCon& dc, Kontext& k, const Zeitraum& z, bool mitDetails);
Ergebnis SachJournalKonto(TForm_DataCon& dc, Kontext& k, const Zeitraum& z, int konto, bool mitDetails);
Ergebnis SachSaldenliste(TForm_DataCon& dc, Kontext& k, const QDate& bis, bool mitDetails);

// DEFCHAR1 of the club's row := the period text, written at once. No club row: nothing is
// written, which is no failure.
Ergebnis ZeitraumtextSchreiben(TForm_DataCon& dc, const Kontext& k, const Zeitraum& z);

} // namespace berichte
