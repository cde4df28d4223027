/*
 * Prepares the data module's shared queries before each report is shown. Every statement is built
 * from fixed fragments behind the club-and-year condition, and all values are bound as parameters.
 * laden, ausfuehren and fehler give every step the same kind of failure: an Ergebnis with ok
 * false, a German text and the token "Abbruch". The dialog entry points run a fixed sequence:
 * balances via periodensalden when the period starts later, then the bookings load, then
 * abschliessen, which writes the period text and stores the token in the context. abbrechen stores
 * "Abbruch" when an earlier step fails. periodensalden and BuchungsdateiVervollstaendigen both use
 * Query_Help and close it again before going on.
 */
#include "reports/Aufbereitung.h"

#include "core/Abfrage.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Zaehlregel.h"
#include "platform/base/Formate.h"
#include "core/Kontonummern.h"

#include <optional>
#include <utility>
#include <vector>

namespace berichte {

namespace {

using Parameter = abfrage::Werte;

const QString kNichtStorniert = zaehlregel::undZaehlt();
// Both fragments begin with " AND " so that they can follow abfrage::VereinJahr directly; both
// date bounds are inclusive.
const QString kZeitraum = QStringLiteral(" AND DATUM >= :VON AND DATUM <= :BIS");
const QString kGegenkonto = QStringLiteral("GEGENKONTONUMMER");
const QString kSachkonten = QStringLiteral(" AND ") + kontonummern::sachkontoBedingung(kGegenkonto);

// A CASE without ELSE yields NULL when the condition fails, which is how a column that does not
// apply is emptied; for example wenn("X", "BETRAG") gives "CASE WHEN X THEN BETRAG END".
QString wenn(const QString& bedingung, const QString& spalte)
{
    return QStringLiteral("CASE WHEN %1 THEN %2 END").arg(bedingung, spalte);
}

// The club-and-year parameters first, then VON and BIS for the period fragment and the balance
// sums.
Parameter mitZeitraum(const Kontext& k, const Zeitraum& z)
{
    Parameter p = abfrage::vereinJahr(k);
    p.emplace_back(QStringLiteral("VON"), z.von);
    p.emplace_back(QStringLiteral("BIS"), z.bis);
    return p;
}

QString sortierung(const Kontext& k) { return Sortierungen::oderStandard(k.StringAktSort); }

// The text reads "was", two carriage returns, then "Grund: " and the reason; the token is always
// "Abbruch".
Ergebnis fehler(const QString& was, const QString& grund)
{
    Ergebnis e;
    e.ok = false;
    e.fehler = was + QStringLiteral("\r\rGrund: ") + grund;
    e.token = Token::Abbruch;
    return e;
}

// Closes the query, puts the statement with its parameters, opens it and goes to the first row.
Ergebnis laden(db::Query& q, const QString& sql, const Parameter& p, const QString& was)
{
    // A default Ergebnis means success, with an empty token.
    abfrage::setzen(q, sql, p);
    if (!q.open())
        return fehler(was, q.lastError());
    q.first();
    return {};
}

// bedingung is appended right after the club-and-year condition, so it must be empty or begin with
// " AND "; an empty ordnung leaves out ORDER BY.
Ergebnis buchungenLaden(TForm_DataCon& dc, const QString& bedingung, const QString& ordnung, const Parameter& p)
{
    dc.Query_BUCHUNGEN.setIndexesActive(false);
    QString sql = QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE ") + abfrage::VereinJahr + bedingung;
    if (!ordnung.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordnung;
    return laden(dc.Query_BUCHUNGEN, sql, p, QStringLiteral("Die Buchungen für den Bericht können nicht gelesen werden."));
}

// The same as laden for statements without rows: it runs execSQL and leaves the query unmoved.
Ergebnis ausfuehren(db::Query& q, const QString& sql, const Parameter& p, const QString& was)
{
    abfrage::setzen(q, sql, p);
    if (!q.execSQL())
        return fehler(was, q.lastError());
    return {};
}

// The derived columns and what each holds; a column that does not apply is emptied, so that
// no value is left over from an earlier state of the row (a changed sign or counter account,
// the copied columns of a reversal).
std::vector<std::pair<QString, QString>> abgeleiteteSpalten()
{
    // Three amount columns chosen by the class of the counter account; each holds BETRAG or stays
    // NULL.
    std::vector<std::pair<QString, QString>> s = {
        {QStringLiteral("BETRAG_UMBUCHUNG"), wenn(kontonummern::finanzkontoBedingung(kGegenkonto), QStringLiteral("BETRAG"))},
        {QStringLiteral("BETRAG_EROEFFNUNG"), wenn(kontonummern::eroeffnungBedingung(kGegenkonto), QStringLiteral("BETRAG"))},
        {QStringLiteral("BETRAG_ZUWACHS"),
         wenn(kontonummern::zwischen(kGegenkonto, kontonummern::ErstesFinanzkonto, kontonummern::LetztesSachkonto), QStringLiteral("BETRAG"))},
    };
    // Two columns for each of the five amount sources, ten in all. For example, an I_BETRAG of -5
    // on a ledger account leaves I_BETRAG_EINNAHMEN NULL and sets I_BETRAG_AUSGABEN to -5.
    for (const QString& quelle : {QStringLiteral("BETRAG"), QStringLiteral("I_BETRAG"), QStringLiteral("W_BETRAG"),
                                  QStringLiteral("V_BETRAG"), QStringLiteral("Z_BETRAG")}) {
        // An empty amount reads as zero, and zero counts as income.
        s.emplace_back(quelle + QStringLiteral("_EINNAHMEN"),
                       wenn(kontonummern::sachkontoBedingung(kGegenkonto) + QStringLiteral(" AND COALESCE(%1, 0) >= 0").arg(quelle), quelle));
        s.emplace_back(quelle + QStringLiteral("_AUSGABEN"),
                       wenn(kontonummern::sachkontoBedingung(kGegenkonto) + QStringLiteral(" AND %1 < 0").arg(quelle), quelle));
    }
    return s;
}

// Builds one UPDATE over every derived column. IS DISTINCT FROM, unlike <>, compares NULLs as
// values, so a column that is empty and should stay empty is not counted as changed.
QString ableitungsAnweisung()
{
    QStringList setzen, geaendert;
    for (const auto& [spalte, wert] : abgeleiteteSpalten()) {
        setzen << spalte + QStringLiteral(" = ") + wert;
        geaendert << spalte + QStringLiteral(" IS DISTINCT FROM ") + wert;
    }
    // Rows that already hold their values are not written again.
    return QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET ") + setzen.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
        + abfrage::VereinJahr + QStringLiteral(" AND (") + geaendert.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// One financial account's balances, rounded to cents.
struct Salden {
    int konto = 0;
    Money eroeffnung;
    Money schluss;
};

// Opening and closing balance of the period for one account or every account of the year,
// then written on the period's rows of each account, all in one transaction.
Ergebnis periodensalden(TForm_DataCon& dc, const Kontext& k, const Zeitraum& z, std::optional<int> konto)
{
    Parameter p = mitZeitraum(k, z);
    // Both sums run over the whole year's rows that are not reversed. For example, 100 booked
    // before VON and 30 inside the period give EROEFFNUNG 100 and SCHLUSS 130.
    QString sql = QStringLiteral(
                      "SELECT FINANZKONTONUMMER, SUM(CASE WHEN DATUM < :VON THEN BETRAG END) AS EROEFFNUNG, "
                      "SUM(CASE WHEN DATUM <= :BIS THEN BETRAG END) AS SCHLUSS FROM QORXQ_BUCHUNGEN WHERE ")
        + abfrage::VereinJahr + kNichtStorniert;
    // KONTO is bound only when a single account is asked for; otherwise every account of the year
    // gets a row.
    if (konto) {
        sql += QStringLiteral(" AND FINANZKONTONUMMER = :KONTO");
        p.emplace_back(QStringLiteral("KONTO"), qint64(*konto));
    }
    sql += QStringLiteral(" GROUP BY FINANZKONTONUMMER");
    const QString was = QStringLiteral("Die Anfangs- und Endbestände des Zeitraums können nicht berechnet werden.");
    db::Query& h = dc.Query_Help;
    if (Ergebnis e = laden(h, sql, p, was); !e)
        return e;
    std::vector<Salden> salden;
    for (h.first(); !h.eof(); h.next()) {
        // A group with a NULL account number is skipped, since the write below could match none of
        // its rows.
        if (h.fieldAt(0).isNull())
            continue;
        salden.push_back({h.fieldAt(0).asInteger(), h.fieldAt(1).asMoney().roundedToCents(), h.fieldAt(2).asMoney().roundedToCents()});
    }
    // Query_Help is closed before it is reused for the writes.
    h.close();

    // Only the period's rows of the account receive the two balances; rows outside the period keep
    // what they hold.
    const QString schreiben = QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET TOT_LINE = :EROEFFNUNG, TOT_TOTAL = :SCHLUSS WHERE ")
        + abfrage::VereinJahr + kNichtStorniert + kZeitraum + QStringLiteral(" AND FINANZKONTONUMMER = :KONTO");
    // With no balances read, the loop writes nothing and the commit covers an empty transaction.
    db::Transaction tx(dc.FDConnection_QORXQ);
    for (const Salden& s : salden) {
        Parameter w = mitZeitraum(k, z);
        w.emplace_back(QStringLiteral("EROEFFNUNG"), s.eroeffnung);
        w.emplace_back(QStringLiteral("SCHLUSS"), s.schluss);
        w.emplace_back(QStringLiteral("KONTO"), qint64(s.konto));
        if (Ergebnis e = ausfuehren(h, schreiben, w, was); !e)
            return e; // the scope rolls back what it wrote
    }
    // A failed commit is reported with the same text as a failed write.
    if (!tx.commit())
        return fehler(was, tx.error());
    return {};
}

// The period-text step, then the token; a failed write leaves "Abbruch".
Ergebnis abschliessen(TForm_DataCon& dc, Kontext& k, const Zeitraum& z, const QString& token)
{
    // The token is stored in the context on success too, so the runner reads it from
    // StringAbbruchSteuerung.
    Ergebnis e = ZeitraumtextSchreiben(dc, k, z);
    e.token = e.ok ? token : Token::Abbruch;
    k.StringAbbruchSteuerung = e.token;
    return e;
}

// A dialog's load that failed before the period text: no report runs.
Ergebnis abbrechen(Modusschalter& k, Ergebnis e)
{
    // The error is handed back unchanged; only the context's token is overwritten.
    k.StringAbbruchSteuerung = Token::Abbruch;
    return e;
}

// The club list open with its cursor on the current club; at its end when the club is missing.
Ergebnis aufVereinStellen(TForm_DataCon& dc, const Kontext& k, const QString& was)
{
    // The club is found by a linear scan comparing the club number as a string; when none matches,
    // the cursor ends at eof.
    db::Query& v = dc.Query_VEREIN_STAMM;
    if (!dc.VereinsstammOeffnen())
        return fehler(was, v.lastError());
    v.first();
    while (!v.eof() && dc.Query_VEREIN_STAMMVEREINSNUMMER->asString() != k.StringAktVereinsNummer)
        v.next();
    return {};
}

} // namespace

QString Zeitraumtext(const Zeitraum& z)
{
    // Each end formatted by formats::formatDate, joined by " bis ".
    return formats::formatDate(z.von) + QStringLiteral(" bis ") + formats::formatDate(z.bis);
}

Ergebnis BuchungsdateiVervollstaendigen(TForm_DataCon& dc, const Kontext& k)
{
    // The statement depends on fixed fragments only, so it is built once, on the first call, and
    // reused.
    static const QString ableiten = ableitungsAnweisung();
    if (Ergebnis e = ausfuehren(dc.Query_Help, ableiten, abfrage::vereinJahr(k),
                                QStringLiteral("Die Buchungen können nicht für die Berichte aufbereitet werden."));
        !e)
        return e;
    // Query_Help is closed once the update has run; on failure the function returns before this.
    dc.Query_Help.close();
    if (Ergebnis e = laden(dc.Query_BUCHUNGEN, QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE ") + abfrage::VereinJahr, abfrage::vereinJahr(k),
                           QStringLiteral("Die Buchungen für die Berichte können nicht gelesen werden."));
        !e)
        return e;
    // StammdatenZurueckschreiben returns the global ::Ergebnis; its message is carried over and
    // the token is left empty.
    if (const ::Ergebnis e = dc.StammdatenZurueckschreiben(); !e)
        return {false, e.meldung(), {}};
    return VereinsdatenAufVerein(dc, k);
}

Ergebnis VereinsdatenAufVerein(TForm_DataCon& dc, const Kontext& k)
{
    return aufVereinStellen(dc, k, QStringLiteral("Die Vereinsdaten für die Berichte können nicht gelesen werden."));
}

Ergebnis KontenplanLaden(TForm_DataCon& dc, const Kontext& k)
{
    return laden(dc.Query_KONTENPLAN_LIVE,
                 QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE ") + abfrage::VereinJahr + QStringLiteral(" ORDER BY KONTONUMMER"),
                 abfrage::vereinJahr(k), QStringLiteral("Der Kontenplan für den Bericht kann nicht gelesen werden."));
}

Ergebnis HauptbuchLaden(TForm_DataCon& dc, const Kontext& k)
{
    // An empty condition keeps reversed rows and their reversals.
    return buchungenLaden(dc, QString(), QStringLiteral("FINANZKONTONUMMER, BELEGNUMMER, DATUM, STORNOSCHLUESSEL, SCHLUESSEL"),
                          abfrage::vereinJahr(k));
}

Ergebnis GuVLaden(TForm_DataCon& dc, const Kontext& k)
{
    return buchungenLaden(dc, kNichtStorniert, sortierung(k), abfrage::vereinJahr(k));
}

Ergebnis VermoegenLaden(TForm_DataCon& dc, const Kontext& k)
{
    // Rows are grouped by financial account ahead of the chosen sort.
    return buchungenLaden(dc, kNichtStorniert, QStringLiteral("FINANZKONTONUMMER, ") + sortierung(k), abfrage::vereinJahr(k));
}

Ergebnis FinanzkontenauswahlLaden(TForm_DataCon& dc, const Kontext& k)
{
    return laden(dc.Query_BUCHUNGEN_FINKTO,
                 QStringLiteral("SELECT DISTINCT FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG FROM QORXQ_BUCHUNGEN WHERE ") + abfrage::VereinJahr
                     + QStringLiteral(" ORDER BY FINANZKONTONUMMER"),
                 abfrage::vereinJahr(k), QStringLiteral("Die Finanzkonten des Jahres können nicht gelesen werden."));
}

Ergebnis Eroeffnung_und_Schlussbestaende_berechnen(TForm_DataCon& dc, const Kontext& k, int konto, const Zeitraum& z)
{
    return periodensalden(dc, k, z, konto);
}

Ergebnis FinanzJournalAlleKonten(TForm_DataCon& dc, Kontext& k, const Zeitraum& z, bool mitDetails)
{
    // When von equals the fiscal-year start, no balances are computed or written.
    const bool spaeter = z.von > k.WirtschaftsJahresbegin;
    if (spaeter) {
        if (Ergebnis e = periodensalden(dc, k, z, std::nullopt); !e)
            return abbrechen(k, e);
    }
    // The dialog's account list is closed before the bookings are loaded.
    dc.Query_BUCHUNGEN_FINKTO.close();
    if (Ergebnis e = buchungenLaden(dc, kNichtStorniert + kZeitraum, QStringLiteral("FINANZKONTONUMMER, ") + sortierung(k), mitZeitraum(k, z)); !e)
        return abbrechen(k, e);
    // The token is chosen by two flags: details or not, and whether balances were written.
    const QString token = mitDetails ? (spaeter ? Token::Journal_Finanz_X_Gesamt_mit_Salden : Token::Journal_Finanz_X_Gesamt)
                                     : (spaeter ? Token::Journal_Finanz_0_Gesamt_mit_Salden : Token::Journal_Finanz_0_Gesamt);
    return abschliessen(dc, k, z, token);
}

Ergebnis FinanzJournalKonto(TForm_DataCon& dc, Kontext& k, const Zeitraum& z, int konto, bool mitDetails)
{
    const bool spaeter = z.von > k.WirtschaftsJahresbegin;
    if (spaeter) {
        if (Ergebnis e = periodensalden(dc, k, z, konto); !e)
            return abbrechen(k, e);
    }
    Parameter p = mitZeitraum(k, z);
    p.emplace_back(QStringLiteral("KONTO"), qint64(konto));
    // The single account is bound as KONTO, next to VON and BIS.
    if (Ergebnis e = buchungenLaden(dc, kNichtStorniert + kZeitraum + QStringLiteral(" AND FINANZKONTONUMMER = :KONTO"), sortierung(k), p); !e)
        return abbrechen(k, e);
    dc.Query_BUCHUNGEN_FINKTO.close();
    const QString token = mitDetails ? (spaeter ? Token::Journal_Finanz_X_Einzel_mit_Salden : Token::Journal_Finanz_X_Einzel)
                                     : (spaeter ? Token::Journal_Finanz_0_Einzel_mit_Salden : Token::Journal_Finanz_0_Einzel);
    return abschliessen(dc, k, z, token);
}

Ergebnis FinanzSaldenliste(TForm_DataCon& dc, Kontext& k, const QDate& bis, bool mitDetails)
{
    // The list always starts at the fiscal-year start, so there is no balance step.
    const Zeitraum z {k.WirtschaftsJahresbegin, bis};
    if (Ergebnis e = buchungenLaden(dc, kNichtStorniert + kZeitraum, QStringLiteral("FINANZKONTONUMMER, ") + sortierung(k), mitZeitraum(k, z)); !e)
        return abbrechen(k, e);
    return abschliessen(dc, k, z, mitDetails ? Token::Salden_Finanz_X_Gesamt : Token::Salden_Finanz_0_Gesamt);
}

Ergebnis SachkontenauswahlLaden(TForm_DataCon& dc, const Kontext& k)
{
    // Only counter accounts that pass the ledger-account condition, and only rows that are not
    // reversed.
    return laden(dc.Query_BUCHUNGEN_SACHKONTO,
                 QStringLiteral("SELECT DISTINCT GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG FROM QORXQ_BUCHUNGEN WHERE ") + abfrage::VereinJahr
                     + kSachkonten + kNichtStorniert + QStringLiteral(" ORDER BY GEGENKONTONUMMER"),
                 abfrage::vereinJahr(k), QStringLiteral("Die Sachkonten des Jahres können nicht gelesen werden."));
}

Ergebnis SachJournalAlleKonten(TForm_DataCon& dc, Kontext& k, const Zeitraum& z, bool mitDetails)
{
    if (Ergebnis e = buchungenLaden(dc, kSachkonten + kNichtStorniert + kZeitraum, QStringLiteral("GEGENKONTONUMMER, ") + sortierung(k), mitZeitraum(k, z)); !e)
        return abbrechen(k, e);
    dc.Query_BUCHUNGEN_SACHKONTO.close();
    return abschliessen(dc, k, z, mitDetails ? Token::Journal_Sach_X_Gesamt : Token::Journal_Sach_0_Gesamt);
}

Ergebnis SachJournalKonto(TForm_DataCon& dc, Kontext& k, const Zeitraum& z, int konto, bool mitDetails)
{
    Parameter p = mitZeitraum(k, z);
    p.emplace_back(QStringLiteral("KONTO"), qint64(konto));
    // The chosen account is matched directly on GEGENKONTONUMMER, without the ledger-range
    // fragment.
    if (Ergebnis e = buchungenLaden(dc, QStringLiteral(" AND GEGENKONTONUMMER = :KONTO") + kNichtStorniert + kZeitraum, sortierung(k), p); !e)
        return abbrechen(k, e);
    dc.Query_BUCHUNGEN_SACHKONTO.close();
    return abschliessen(dc, k, z, mitDetails ? Token::Journal_Sach_X_Einzel : Token::Journal_Sach_0_Einzel);
}

Ergebnis SachSaldenliste(TForm_DataCon& dc, Kontext& k, const QDate& bis, bool mitDetails)
{
    const Zeitraum z {k.WirtschaftsJahresbegin, bis};
    if (Ergebnis e = buchungenLaden(dc, kSachkonten + kNichtStorniert + kZeitraum, QStringLiteral("GEGENKONTONUMMER, ") + sortierung(k), mitZeitraum(k, z)); !e)
        return abbrechen(k, e);
    return abschliessen(dc, k, z, mitDetails ? Token::Salden_Sach_X_Gesamt : Token::Salden_Sach_0_Gesamt);
}

Ergebnis ZeitraumtextSchreiben(TForm_DataCon& dc, const Kontext& k, const Zeitraum& z)
{
    const QString was = QStringLiteral("Der Zeitraum des Berichts kann nicht gespeichert werden.");
    if (Ergebnis e = aufVereinStellen(dc, k, was); !e)
        return e;
    db::Query& v = dc.Query_VEREIN_STAMM;
    // No club row: success with an empty token; abschliessen then stores the caller's token.
    if (v.eof())
        return {};
    v.edit();
    dc.Query_VEREIN_STAMMDEFCHAR1->setString(Zeitraumtext(z));
    if (!v.post()) {
        // The post's error is read before cancel, so the reported reason is that of the post.
        const QString grund = v.lastError();
        v.cancel();
        return fehler(was, grund);
    }
    // Any nonzero return counts as failure.
    if (v.applyUpdates(0) != 0)
        return fehler(was, v.lastError());
    return {};
}

} // namespace berichte
