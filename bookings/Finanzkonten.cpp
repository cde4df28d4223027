/*
 * Works out each financial account's opening status from the year's bookings and stores it in the
 * chart rows. It also changes the amount of a selected opening booking. Finanzkonten_Laden
 * collects the financial account numbers of the opening bookings in Query_BUCHUNGEN_FINKTO, walks
 * Query_KONTENPLAN_LIVE, edits only the rows whose status differs, has the data module write them,
 * and finally places the cursor. Eroeffnung_Aendern edits the current row of Query_BUCHUNGEN and
 * writes it at once.
 */
#include "bookings/Finanzkonten.h"

#include "core/Eroeffnung.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Kontonummern.h"

#include <set>

Ergebnis Finanzkonten_Laden(TForm_DataCon& dc, Kontext& k)
{
    const auto fehler = [](const QString& grund) {
        return Ergebnis::Fehler(QStringLiteral("Die Finanzkonten konnten nicht gelesen werden.\r\r") + grund);
    };

    db::Query& offen = dc.Query_BUCHUNGEN_FINKTO;
    offen.close();
    // Only the financial account numbers of bookings whose counter account meets the opening
    // condition are needed.
    offen.setSQL(QStringLiteral("SELECT FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = "
                                ":VEREINSNUMMER AND JAHR = :JAHR AND ")
                 + kontonummern::eroeffnungBedingung(QStringLiteral("GEGENKONTONUMMER")) + QStringLiteral(" ORDER BY FINANZKONTONUMMER"));
    offen.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    offen.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    if (!offen.open())
        return fehler(offen.lastError());
    // A set, so an account with several opening bookings counts once.
    std::set<int> eroeffnet;
    for (offen.first(); !offen.eof(); offen.next())
        eroeffnet.insert(dc.Query_BUCHUNGEN_FINKTOFINANZKONTONUMMER->asInteger());
    offen.close();

    db::Query& plan = dc.Query_KONTENPLAN_LIVE;
    plan.close();
    plan.setSQL(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR "
                               "AND ")
                + kontonummern::finanzkontoBedingung(QStringLiteral("KONTONUMMER")) + QStringLiteral(" ORDER BY KONTONUMMER"));
    plan.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    plan.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    if (!plan.open())
        return fehler(plan.lastError());

    Ergebnis ergebnis;
    for (plan.first(); !plan.eof(); plan.next()) {
        const QString status = eroeffnet.count(dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger()) ? eroeffnung::Eroeffnet
                                                                                                  : eroeffnung::NichtEroeffnet;
        // Rows that already hold the right status are left alone, so a chart without changes
        // leaves nothing pending.
        if (dc.Query_KONTENPLAN_LIVESTATUS->asString() == status)
            continue;
        plan.edit();
        dc.Query_KONTENPLAN_LIVESTATUS->setString(status);
        // A failed post drops the open edit and every status change cached so far, so the list
        // falls back to the stored values and the loop stops with the error.
        if (!plan.post()) {
            plan.cancel();
            plan.cancelUpdates();
            ergebnis = fehler(plan.lastError());
            break;
        }
    }
    // The write happens only after a pass without failure and only when some row changed.
    if (ergebnis && plan.updatesPending() && !dc.KontenplanSpeichern())
        ergebnis = Ergebnis::Fehler(QStringLiteral("Der Eröffnungsstatus der Finanzkonten konnte nicht gespeichert werden.\r\r")
                                    + plan.lastError());

    // The cursor is placed even after a failure: on the current financial account's row, on the
    // first row when the current account is no financial account, or on the last row when its row
    // is missing.
    plan.first();
    if (kontonummern::istFinanzkonto(k.IntegerAktFinKto)) {
        while (!plan.eof() && dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger() != k.IntegerAktFinKto)
            plan.next();
        if (plan.eof())
            plan.last();
    }
    return ergebnis;
}

Ergebnis Eroeffnung_Aendern(TForm_DataCon& dc, const Kontext& k)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    const auto fehler = [](const QString& grund) {
        return Ergebnis::Fehler(QStringLiteral("Der Eröffnungssaldo konnte nicht geändert werden.\r\r") + grund);
    };
    // A closed or empty query is refused like a row whose counter account is not the opening
    // counter account.
    if (!q.active() || q.isEmpty() || dc.Query_BUCHUNGENGEGENKONTONUMMER->asInteger() != eroeffnung::Gegenkonto)
        return fehler(QStringLiteral("Es ist keine Eröffnungsbuchung ausgewählt."));
    q.edit();
    dc.Query_BUCHUNGENBETRAG->setMoney(k.FloatEroeffnungsbetrag.roundedToCents());
    if (!q.post()) {
        q.cancel();
        return fehler(q.lastError());
    }
    // applyUpdates returns the number of rows it could not write, and any nonzero count is a
    // failure.
    if (q.applyUpdates(0) != 0)
        return fehler(q.lastError());
    return {};
}
