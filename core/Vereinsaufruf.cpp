/*
 * Makes a club the working one and checks which year and financial account it works on, writing
 * the results into the Kontext. Every routine uses the shared queries of TForm_DataCon. Each query
 * is closed before its SQL is set and closed again when done, so none stays open between calls.
 * JahrundFinanzkontoPruefen and VereinLaden both call the fiscal-year routine for the year they
 * have just put into k. A failed open becomes an Ergebnis carrying the database's error text.
 */
#include "core/Vereinsaufruf.h"

#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"
#include "core/Kontonummern.h"

#include <QDate>

namespace vereinsaufruf {

namespace {

Ergebnis nichtGeladen(const db::Query& q)
{
    return Ergebnis::Fehler(QStringLiteral("Die Daten des Vereins konnten nicht geladen werden.\r\r") + q.errorText());
}

bool buchungsjahreOeffnen(TForm_DataCon& dc, const Kontext& k)
{
    db::Query& jahre = dc.Query_BUCHUNGEN_JAHR;
    jahre.close();
    // Sorted newest first, so the first row is the club's latest booking year.
    jahre.setSQL(QStringLiteral("SELECT DISTINCT JAHR FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :VEREINSNUMMER ORDER BY JAHR DESC"));
    jahre.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    return jahre.open();
}

} // namespace

Ergebnis JahrundFinanzkontoPruefen(TForm_DataCon& dc, Kontext& k)
{
    db::Query& jahre = dc.Query_BUCHUNGEN_JAHR;
    if (!buchungsjahreOeffnen(dc, k))
        return nichtGeladen(jahre);
    bool vorhanden = false;
    // Walks every row without stopping; one match is enough to keep the year.
    for (jahre.first(); !jahre.eof(); jahre.next())
        if (dc.Query_BUCHUNGEN_JAHRJAHR->asInteger() == k.IntegerAktJahr)
            vorhanden = true;
    if (!vorhanden) {
        if (!jahre.isEmpty()) {
            jahre.first();
            const int neuestes = dc.Query_BUCHUNGEN_JAHRJAHR->asInteger();
            // Example: year 2019 has no bookings and the rows are 2024 and 2023, so 2024 is taken.
            // A newest year of 1900 or below is ignored.
            if (neuestes > 1900)
                k.IntegerAktJahr = neuestes;
        }
        if (k.IntegerAktJahr < 1900)
            k.IntegerAktJahr = QDate::currentDate().year();
    }
    jahre.close();
    // A fiscal-year failure ends the check here, before the account is looked at; the year already
    // set in k stays.
    if (Ergebnis r = wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(dc, k); !r)
        return r;

    int konto = k.IntegerAktFinKto;
    if (konto < kontonummern::ErstesFinanzkonto) {
        db::Query& h = dc.Query_Help;
        h.close();
        // the first row of the year in account order is all that is read
        h.setSQL(QStringLiteral("SELECT FIRST 1 FINANZKONTONUMMER FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :VEREINSNUMMER "
                                "AND JAHR = :JAHR ORDER BY FINANZKONTONUMMER"));
        h.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
        h.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
        if (!h.open())
            return nichtGeladen(h);
        if (!h.isEmpty()) {
            h.first();
            const int gebucht = h.field(QStringLiteral("FINANZKONTONUMMER")).asInteger();
            // Only a booked number above 99 replaces the stored one. With no bookings in the year,
            // the stored number is passed on unchanged.
            if (gebucht > 99)
                konto = gebucht;
        }
        h.close();
    }
    // the name of the account in the year it is now, whatever year the name was read for
    return AktFinKtoAusKontenplan(dc, k, konto);
}

Ergebnis Pruef_Verein_Eroeffnet(TForm_DataCon& dc, const Kontext& k, bool& eroeffnet)
{
    db::Query& jahre = dc.Query_BUCHUNGEN_JAHR;
    if (!buchungsjahreOeffnen(dc, k))
        return nichtGeladen(jahre);
    eroeffnet = jahre.recordCount() > 0;
    jahre.close();
    return {};
}

Ergebnis KontenplanLesen(TForm_DataCon& dc, Kontext& k, bool mitKonto, bool nurFinanzkonten)
{
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    q.close();
    q.setSQL(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR")
             + (nurFinanzkonten ? QStringLiteral(" AND VEREINSBEREICH_KURZ = 'F'") : QString())
             + QStringLiteral(" ORDER BY KONTONUMMER"));
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    if (!q.open())
        return nichtGeladen(q);
    q.first();
    // The area count comes from the first row alone; an empty result gives false.
    k.BooelanVierBereiche = !q.isEmpty() && dc.Query_KONTENPLAN_LIVEANZAHL_BEREICHE->asString() == QLatin1String("4");
    if (mitKonto) {
        for (; !q.eof(); q.next()) {
            // Without a row of that number, nothing about the account is changed.
            if (dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger() == k.IntegerAktFinKto) {
                AktFinKtoSetzen(k, k.IntegerAktFinKto, dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->asString());
                break;
            }
        }
    }
    q.close();
    return {};
}

Vereinsladung VereinLaden(TForm_DataCon& dc, Kontext& k)
{
    k.StringAktVereinsNummer = dc.Query_VEREIN_STAMMVEREINSNUMMER->asString();
    k.StringAktVereinsname = dc.Query_VEREIN_STAMMVEREINSNAME->asString();
    k.StringAktSort = Sortierungen::oderStandard(dc.Query_VEREIN_STAMMAKT_SORT->asString());
    const int jahr = dc.Query_VEREIN_STAMMAKT_JAHR->asInteger();
    // A year of 0 lies below 1900, so the year check of JahrundFinanzkontoPruefen treats it as
    // unset.
    k.IntegerAktJahr = jahr > 1000 ? jahr : 0;
    // read before the fiscal-year routine runs its own queries
    const int finKto = dc.Query_VEREIN_STAMMAKT_FINKO->asInteger();
    Vereinsladung l;
    // The fiscal year is read for the year just set, even when that is 0.
    l.Wirtschaftsjahr = wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(dc, k);
    l.Finanzkonto = AktFinKtoAusKontenplan(dc, k, finKto);
    return l;
}

} // namespace vereinsaufruf
