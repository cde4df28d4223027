/*
 * Changes the start month of the fiscal year for the current club and year. WirtschaftsjahrAendern
 * first runs AenderungPruefen, which refuses if the year has locked bookings or if a booking's day
 * would not exist in the new span. In one transaction it then writes the month, recomputes the
 * bounds and re-dates every booking. All steps share Query_BUCHUNGEN, loaded through
 * ladeBuchungenDesJahres.
 */
#include "clubs/Wirtschaftsjahraenderung.h"

#include "core/Festschreibung.h"
#include "core/Kontext.h"
#include "core/Kontonummern.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/base/Formate.h"

namespace wirtschaftsjahr {

namespace {

// Adds the condition to the club and year of the context, so bedingung must start with its own "
// AND " or be empty. Rows come in key order.
bool ladeBuchungenDesJahres(TForm_DataCon& dc, const Kontext& k, const QString& bedingung)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    q.close();
    q.setSQL(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR") + bedingung
             + QStringLiteral(" ORDER BY SCHLUESSEL"));
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    if (!q.open())
        return false;
    q.first();
    return true;
}

Ergebnis nichtGeaendert(const QString& grund)
{
    return Ergebnis::Fehler(QStringLiteral("Das Wirtschaftsjahr wurde nicht geändert, es wurde nichts gespeichert.\r\r") + grund);
}

} // namespace

Ergebnis AenderungPruefen(TForm_DataCon& dc, const Kontext& k, const QString& monat)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    if (!ladeBuchungenDesJahres(dc, k, QStringLiteral(" AND ") + festschreibung::festgeschriebenBedingung()))
        return nichtGeaendert(q.errorText());
    // Any row matching the locked condition blocks the change.
    const bool gesperrt = !q.isEmpty();
    q.close();
    if (gesperrt)
        return Ergebnis::Fehler(QStringLiteral(
            "Eine Änderung des Wirtschaftsjahres kann nicht mehr durchgeführt werden, da im aufgerufenen Jahr bereits "
            "festgeschriebene Buchungen vorhanden sind.\r\rSofern Sie das Wirtschaftsjahr dennoch ändern möchten, müssen Sie "
            "das Buchungsjahr löschen, danach können Sie es neu anlegen, anschließend das Wirtschaftsjahr abändern und dann "
            "mit den Buchungen, basierend auf dem abweichenden Wirtschaftsjahr, beginnen."));

    // A day that the new fiscal year does not have (29 February) would leave a booking
    // without a valid date.
    const auto g = grenzen(wirtschaftsjahr::monatOderStandard(monat), k.IntegerAktJahr);
    // Nothing more to check when the month text gives no bounds.
    if (!g)
        return {};
    // Opening-account bookings are skipped, because the re-dating moves them to the fiscal-year
    // start anyway.
    if (!ladeBuchungenDesJahres(dc, k, QStringLiteral(" AND ") + kontonummern::keineEroeffnungBedingung(QStringLiteral("GEGENKONTONUMMER"))))
        return nichtGeaendert(q.errorText());
    QString fehler;
    for (q.first(); !q.eof() && fehler.isEmpty(); q.next()) {
        const QDate d = dc.Query_BUCHUNGENDATUM->asDate();
        // Places the booking's day and month into the new span. Example: 29.02.2024 with a new
        // March start in booking year 2024 maps to 29.02.2025, which does not exist, so the change
        // is blocked.
        if (datumErmitteln(QString::number(d.day()), QString::number(d.month()), g->beginn, k.IntegerAktJahr) == ungueltig()) {
            fehler = QStringLiteral("Eine Änderung des Wirtschaftsjahres kann nicht durchgeführt werden, da die Buchung mit der "
                                    "Belegnummer %1 vom %2 im neuen Wirtschaftsjahr kein gültiges Datum hätte.\r\rBitte ändern "
                                    "Sie zuerst das Datum dieser Buchung.")
                         .arg(dc.Query_BUCHUNGENBELEGNUMMER->asInteger())
                         .arg(formats::formatDate(d));
        }
    }
    q.close();
    if (!fehler.isEmpty())
        return Ergebnis::Fehler(fehler);
    return {};
}

Ergebnis Jahr_in_Buchungshistorie_anpassen(TForm_DataCon& dc, const Kontext& k)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    // The index state is saved here and restored after the query is closed.
    const bool indexes = q.indexesActive();
    q.setIndexesActive(false);
    QString fehler;
    if (!ladeBuchungenDesJahres(dc, k, QString()))
        fehler = q.errorText();
    for (; fehler.isEmpty() && !q.eof(); q.next()) {
        const QDate alt = dc.Query_BUCHUNGENDATUM->asDate();
        // Opening bookings move to the fiscal-year begin. All others get their date again from
        // DatumErmittlen with the same day and month.
        const QDate neu = kontonummern::istEroeffnungskonto(dc.Query_BUCHUNGENGEGENKONTONUMMER->asInteger())
                              ? k.WirtschaftsJahresbegin
                              : DatumErmittlen(k, QString::number(alt.day()), QString::number(alt.month()));
        // Rows whose date stays the same are not edited.
        if (neu == alt)
            continue;
        q.edit();
        dc.Query_BUCHUNGENDATUM->setDate(neu);
        // A failed post cancels this edit and every pending edit, and the loop ends because fehler
        // is set.
        if (!q.post()) {
            fehler = QStringLiteral("Grund: ") + q.lastError();
            q.cancel();
            q.cancelUpdates();
        }
    }
    // Pending edits are written only when every post succeeded.
    if (fehler.isEmpty() && q.applyUpdates(0) != 0)
        fehler = q.errorText();
    q.close();
    q.setIndexesActive(indexes);
    if (!fehler.isEmpty())
        return Ergebnis::Fehler(QStringLiteral("Die Buchungen konnten nicht an das Wirtschaftsjahr angepasst werden.\r\r") + fehler);
    return {};
}

Ergebnis WirtschaftsjahrAendern(TForm_DataCon& dc, Kontext& k, const QString& monat)
{
    // The checks run before the transaction and write nothing.
    if (Ergebnis refusal = AenderungPruefen(dc, k, monat); !refusal)
        return refusal;
    Ergebnis ergebnis;
    {
        // month, bounds and re-dating together or not at all
        db::Transaction tx(dc.FDConnection_QORXQ);
        // Each step runs only if the one before it succeeded, and the commit comes last.
        ergebnis = Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(dc, k, monat);
        if (ergebnis)
            ergebnis = JahresAnfang_JahresEnde_Setzen(dc, k);
        if (ergebnis)
            ergebnis = Jahr_in_Buchungshistorie_anpassen(dc, k);
        if (ergebnis && !tx.commit())
            ergebnis = Ergebnis::Fehler(QStringLiteral("Grund: ") + tx.error());
    }
    if (ergebnis)
        return {};
    // what was written is rolled back: the context follows the stored month again
    QString meldung = ergebnis.meldung();
    // Recomputes the context bounds from the stored month. Its own error, if any, is added to the
    // message.
    if (const Ergebnis r = JahresAnfang_JahresEnde_Setzen(dc, k); !r)
        meldung += QStringLiteral("\r\r") + r.meldung();
    return nichtGeaendert(meldung);
}

} // namespace wirtschaftsjahr
