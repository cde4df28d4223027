/*
 * Loads the bookings of the current financial account into Query_BUCHUNGEN, stores their running
 * balances and prepares the number and date proposed for the next booking. FinanzkontoWechseln
 * drives the main path. It loads the view in SQL order with the in-memory index off and falls back
 * to another financial account when the view is empty. It then computes the balances, switches the
 * index on and goes to the last row. VerbuchungVorbereiten narrows the view to the last rows by
 * the sort key and derives the proposal from them. gegenkontenLaden fills the chart query for
 * choosing a counter account.
 */
#include "bookings/Kontoansicht.h"

#include "core/Eroeffnung.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Zaehlregel.h"
#include "platform/base/Formate.h"
#include "core/Kontonummern.h"

#include <climits>

namespace kontoansicht {
namespace {

// Every view of the account starts from this base with the counting condition; the ORDER BY clause
// and any boundary are appended to it.
const QString Ansicht = QStringLiteral(
    "SELECT * FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR "
    "AND FINANZKONTONUMMER = :FINANZKONTONUMMER") + zaehlregel::undZaehlt();

void ansichtParameter(db::Query& q, const Kontext& k)
{
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    q.setParam(QStringLiteral("FINANZKONTONUMMER"), qint64(k.IntegerAktFinKto));
}

Ergebnis ladefehler(const Kontext& k, const db::Query& q)
{
    return Ergebnis::Fehler(QStringLiteral("Die Buchungen des Finanzkontos %1 konnten nicht geladen werden.\r\r%2")
                                .arg(k.IntegerAktFinKto)
                                .arg(q.lastError()));
}

// Listeners of the query hear nothing while many rows change; they hear one change at the end.
class Stille {
public:
    explicit Stille(db::Query& q) : m_q(q) { m_q.disableControls(); }
    ~Stille() { m_q.enableControls(); }
    Stille(const Stille&) = delete;
    Stille& operator=(const Stille&) = delete;

private:
    db::Query& m_q;
};

// The name of an account in the chart of the club and year into name; empty when it has no
// row. A read that fails is a failure, not an account without a name.
Ergebnis kontenbezeichnung(TForm_DataCon& dc, const Kontext& k, int konto, QString& name)
{
    db::Query& h = dc.Query_Help;
    h.close();
    h.setSQL(QStringLiteral("SELECT KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER "
                            "AND JAHR = :JAHR AND KONTONUMMER = :KONTONUMMER"));
    h.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    h.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    h.setParam(QStringLiteral("KONTONUMMER"), qint64(konto));
    name.clear();
    if (!h.open())
        return Ergebnis::Fehler(QStringLiteral("Der Kontenplan des Buchungsjahres konnte nicht gelesen werden.\r\r")
                                + h.lastError());
    if (!h.isEmpty())
        name = h.fieldAt(0).asString();
    h.close();
    return {};
}

} // namespace

QString sortklausel(const QString& StringAktSort)
{
    // Only one of the three known sort keys reaches ORDER BY; any other value, empty included,
    // falls back to the key of the entry order.
    for (const QString& s : {Sortierungen::Datum, Sortierungen::Beleg, Sortierungen::Schluessel})
        if (StringAktSort == s)
            return s;
    return Sortierungen::Schluessel;
}

Sortindex sortindex(const QString& StringAktSort)
{
    const QString s = sortklausel(StringAktSort);
    // Each key maps to an index name, its field list with tie-breakers and a caption; Beleg, for
    // example, sorts by BELEGNUMMER, then DATUM, then SCHLUESSEL.
    if (s == Sortierungen::Beleg)
        return {QStringLiteral("BELEGNUMMER"), QStringLiteral("BELEGNUMMER;DATUM;SCHLUESSEL"),
                QStringLiteral("Buchungen sortiert nach Belegnummer")};
    if (s == Sortierungen::Datum)
        return {QStringLiteral("DATUM"), QStringLiteral("DATUM;BELEGNUMMER;SCHLUESSEL"),
                QStringLiteral("Buchungen sortiert nach Buchungsdatum")};
    return {QStringLiteral("SCHLUESSEL"), QStringLiteral("SCHLUESSEL"),
            QStringLiteral("Buchungen sortiert nach Erfassungsreihenfolge")};
}

Ergebnis kontoansichtLaden(TForm_DataCon& dc, const Kontext& k)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    q.close();
    // The in-memory index stays off so the rows keep the SQL order, which the running balances
    // follow; sortindexSetzen switches it on afterwards.
    q.setIndexesActive(false);
    q.setSQL(Ansicht + QStringLiteral(" ORDER BY ") + sortklausel(k.StringAktSort));
    ansichtParameter(q, k);
    if (!q.open())
        return ladefehler(k, q);
    q.first();
    return {};
}

Ergebnis kontoRueckfall(TForm_DataCon& dc, Kontext& k)
{
    db::Query& h = dc.Query_Help;
    h.close();
    // Finds the lowest-numbered financial account with a counting booking in the year.
    h.setSQL(QStringLiteral("SELECT FIRST 1 FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG FROM QORXQ_BUCHUNGEN "
                            "WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR")
             + zaehlregel::undZaehlt()
             + QStringLiteral(" AND ") + kontonummern::finanzkontoBedingung(QStringLiteral("FINANZKONTONUMMER"))
             + QStringLiteral(" ORDER BY FINANZKONTONUMMER"));
    h.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    h.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    if (!h.open())
        return Ergebnis::Fehler(QStringLiteral("Die Finanzkonten des Buchungsjahres konnten nicht gelesen werden.\r\r")
                                + h.lastError());
    const bool gebucht = !h.isEmpty();
    const int gebuchtesKonto = gebucht ? h.fieldAt(0).asInteger() : 0;
    const QString gebuchterName = gebucht ? h.fieldAt(1).asString() : QString();
    h.close();

    if (gebucht) {
        QString name;
        if (Ergebnis e = kontenbezeichnung(dc, k, gebuchtesKonto, name); !e)
            return e;
        // The chart's name wins; the name stored in the booking is used only when the chart has
        // none for the account.
        AktFinKtoSetzen(k, gebuchtesKonto, name.isEmpty() ? gebuchterName : name);
    } else {
        // When no financial account has bookings, the first financial account of the chart is
        // taken.
        h.setSQL(QStringLiteral("SELECT FIRST 1 KONTONUMMER, KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE "
                                "WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR AND ")
                 + kontonummern::finanzkontoBedingung(QStringLiteral("KONTONUMMER")) + QStringLiteral(" ORDER BY KONTONUMMER"));
        h.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
        h.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
        if (!h.open())
            return Ergebnis::Fehler(QStringLiteral("Der Kontenplan des Buchungsjahres konnte nicht gelesen werden.\r\r")
                                    + h.lastError());
        if (h.isEmpty()) {
            h.close();
            return Ergebnis::Fehler(QStringLiteral("Im Buchungsjahr %1 gibt es kein Finanzkonto (Kontonummer 100 bis 199).\r\r"
                                                   "Bitte legen Sie im Kontenplan ein Finanzkonto an und eröffnen Sie es.")
                                        .arg(k.IntegerAktJahr));
        }
        const int konto = h.fieldAt(0).asInteger();
        const QString name = h.fieldAt(1).asString();
        h.close();
        // An opening booking with a default Money amount is written for it before it becomes
        // current; a failure here ends the fallback.
        if (Ergebnis e = Eroeffnungsbuchung_Schreiben(dc, k, konto, name, Money(), true); !e)
            return e;
        AktFinKtoSetzen(k, konto, name);
    }
    // Either way the view is reloaded for the new current account.
    return kontoansichtLaden(dc, k);
}

Ergebnis laufendeSalden(TForm_DataCon& dc, Kontext& k)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    db::Field& betrag = *dc.Query_BUCHUNGENBETRAG;
    db::Field& saldo = *dc.Query_BUCHUNGENTOT_LINE;
    Money summe;
    {
        const Stille still(q);
        for (q.first(); !q.eof(); q.next()) {
            summe += betrag.asMoney();
            // Only rows whose stored balance is null or differs are edited. Amounts of 10.00,
            // -3.00 and 5.00 give balances of 10.00, 7.00 and 12.00, and a row that already holds
            // its value is not touched.
            if (saldo.isNull() || saldo.asMoney() != summe) {
                q.edit();
                saldo.setMoney(summe);
                // A failed post drops the open edit and every balance cached so far; leaving the
                // block on return switches the listeners back on.
                if (!q.post()) {
                    q.cancel();
                    q.cancelUpdates();
                    return Ergebnis::Fehler(QStringLiteral("Die laufenden Salden konnten nicht berechnet werden.\r\r")
                                            + q.lastError());
                }
            }
        }
    }
    // The total is the last running balance and is set before the write, so it holds even when
    // applyUpdates fails.
    k.FloatFinKoTot = summe;
    // A nonzero count of rows not written is a failure.
    if (q.updatesPending() && q.applyUpdates(0) != 0)
        return Ergebnis::Fehler(QStringLiteral("Die laufenden Salden des Finanzkontos %1 konnten nicht gespeichert werden.\r\r%2")
                                    .arg(k.IntegerAktFinKto)
                                    .arg(q.lastError()));
    return {};
}

void sortindexSetzen(TForm_DataCon& dc, const Kontext& k)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    q.setIndexName(sortindex(k.StringAktSort).name);
    q.setIndexesActive(true);
}

Ergebnis FinanzkontoWechseln(TForm_DataCon& dc, Kontext& k)
{
    // The total is reset first, so a failed load leaves no total of the previous account behind.
    k.FloatFinKoTot = Money();
    Ergebnis e = kontoansichtLaden(dc, k);
    // Only a load that succeeds but finds no rows leads to the fallback account.
    if (e && dc.Query_BUCHUNGEN.isEmpty())
        e = kontoRueckfall(dc, k);
    if (e)
        e = laufendeSalden(dc, k);
    // The index is set even after a failure, and the cursor goes to the last row whenever the
    // query is open.
    sortindexSetzen(dc, k);
    if (dc.Query_BUCHUNGEN.active())
        dc.Query_BUCHUNGEN.last();
    return e;
}

QString mitVorzeichen(Money betrag)
{
    // Negative amounts already carry their sign; zero and positive amounts get a leading plus.
    return betrag.cents() < 0 ? betrag.toString(true) : QLatin1Char('+') + betrag.toString(true);
}

QString mitTausenderpunkt(Money betrag) { return betrag.toString(true); }

QString textSaldoGesamt(Money saldo) { return QStringLiteral("Gesamtsaldo über alle Buchungen: ") + saldo.toString(true); }

QString textBuchungsjahr(const Kontext& k)
{
    return QStringLiteral("Buchungsjahr: %1  (%2 - %3)")
        .arg(k.IntegerAktJahr)
        .arg(formats::formatDate(k.WirtschaftsJahresbegin), formats::formatDate(k.WirtschaftsJahresende));
}

QString textFinKto(const Kontext& k)
{
    return QStringLiteral("Finanzkonto: ") + QString::number(k.IntegerAktFinKto) + QLatin1Char(' ') + k.StringAktFinKtoBez;
}

Belegvorschlag belegvorschlag(const std::vector<Belegzeile>& zeilen)
{
    if (zeilen.empty())
        return {};
    const auto eigeneReihe = [](const Belegzeile& z) {
        // A booking number is in the account's own series when its first three digits are the
        // account number: 150123 is on account 150, 200500 is not.
        return QString::number(z.beleg).left(3) == QString::number(z.finanzkonto);
    };
    std::size_t i = zeilen.size() - 1;
    // Only a last number above 100000 outside its own series sends the search back, to the latest
    // row in the series or to row 0. On account 150, the numbers 150122 and 200500 propose 150123,
    // while a last number of 42 gives 43 directly.
    if (zeilen[i].beleg > 100000 && !eigeneReihe(zeilen[i]))
        while (i > 0 && !eigeneReihe(zeilen[i]))
            --i;
    const int beleg = zeilen[i].beleg;
    // The number stays unchanged at INT_MAX instead of overflowing; the date is taken from the
    // chosen row.
    return {beleg < INT_MAX ? beleg + 1 : beleg, zeilen[i].datum};
}

Ergebnis VerbuchungVorbereiten(TForm_DataCon& dc, Kontext& k)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    // The first row of the narrowed list: the 20th from the end, or the first.
    qint64 schluessel = 0;
    qint64 beleg = 0;
    QDate datum(1899, 12, 30);
    if (q.active() && !q.isEmpty()) {
        // For example, 50 rows give record 31, which keeps rows 31 to 50; 5 rows give record 1.
        q.setRecNo(std::max(1, q.recordCount() - 19));
        schluessel = dc.Query_BUCHUNGENSCHLUESSEL->asInteger();
        beleg = dc.Query_BUCHUNGENBELEGNUMMER->asInteger();
        // An invalid date keeps the starting date, so the date boundary is always a valid date.
        if (dc.Query_BUCHUNGENDATUM->asDate().isValid())
            datum = dc.Query_BUCHUNGENDATUM->asDate();
    }

    const QString sort = sortklausel(k.StringAktSort);
    QString grenze;
    db::Value wert;
    // The boundary uses the active sort key with >=, so rows tied with the boundary row also
    // return and the list can hold more than 20 rows; a closed or empty view leaves the starting
    // values as the boundary.
    if (sort == Sortierungen::Beleg) {
        grenze = QStringLiteral(" AND BELEGNUMMER >= :GRENZE");
        wert = beleg;
    } else if (sort == Sortierungen::Datum) {
        grenze = QStringLiteral(" AND DATUM >= :GRENZE");
        wert = datum;
    } else {
        grenze = QStringLiteral(" AND SCHLUESSEL >= :GRENZE");
        wert = schluessel;
    }
    q.close();
    q.setSQL(Ansicht + grenze + QStringLiteral(" ORDER BY ") + sort);
    ansichtParameter(q, k);
    q.setParam(QStringLiteral("GRENZE"), wert);
    if (!q.open())
        return ladefehler(k, q);

    std::vector<Belegzeile> zeilen;
    zeilen.reserve(std::size_t(q.recordCount()));
    {
        // Listeners stay quiet while the loop walks the rows, and the cursor ends on the last row.
        const Stille still(q);
        for (q.first(); !q.eof(); q.next())
            zeilen.push_back({dc.Query_BUCHUNGENBELEGNUMMER->asInteger(), dc.Query_BUCHUNGENFINANZKONTONUMMER->asInteger(),
                              dc.Query_BUCHUNGENDATUM->asDate()});
        q.last();
    }
    // An empty list gives a default-constructed proposal.
    const Belegvorschlag v = belegvorschlag(zeilen);
    k.IntegerLetzteBelegnummer = v.beleg;
    k.DateLetztesBuchungsdatum = v.datum;
    return {};
}

Ergebnis gegenkontenLaden(TForm_DataCon& dc, const Kontext& k)
{
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    q.close();
    // The current financial account is left out so it cannot become its own counter account.
    q.setSQL(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR "
                            "AND KONTONUMMER <> :KONTONUMMER ORDER BY KONTONUMMER"));
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    q.setParam(QStringLiteral("KONTONUMMER"), qint64(k.IntegerAktFinKto));
    if (!q.open())
        return Ergebnis::Fehler(QStringLiteral("Der Kontenplan konnte nicht geladen werden.\r\r") + q.lastError());
    q.first();
    return {};
}

} // namespace kontoansicht
