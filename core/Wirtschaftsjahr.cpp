/*
 * Turns a typed day and month into a date of the current fiscal year, and keeps the fiscal-year
 * start month in the chart rows' GEAENDERT_VON field. Reading and writing both reopen
 * Query_KONTENPLAN_LIVE through ladeKontenplan, so whatever that query held before is closed.
 * JahresAnfang_JahresEnde_Setzen calls the writer itself when the chart names no month. It then
 * derives the bounds in the Kontext from the month name.
 */
#include "core/Wirtschaftsjahr.h"

#include "core/Kontext.h"
#include "core/Unit_DataCon.h"

namespace wirtschaftsjahr {

QDate ungueltig() { return QDate(1901, 1, 1); }

static int zahl(const QString& t)
{
    // Only one or two ASCII digits pass: "5" and "05" both give 5, while "005" or " 5" give -1.
    if (t.isEmpty() || t.size() > 2)
        return -1;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return t.toInt();
}

QDate datumErmitteln(const QString& tag, const QString& monat, const QDate& beginn, int jahr)
{
    const int d = zahl(tag);
    const int m = zahl(monat);
    if (d < 0 || m < 0 || !beginn.isValid())
        return ungueltig();
    const int bM = beginn.month();
    const int bD = beginn.day();
    int j = jahr;
    // A date before the start day belongs to the next calendar year. With the year starting
    // 1.4.2024, "05" "03" gives 5.3.2025 and "05" "04" gives 5.4.2024.
    if (m < bM || (m == bM && d < bD))
        j = jahr + 1;
    const QDate result(j, m, d);
    return result.isValid() ? result : ungueltig();
}

static bool ladeKontenplan(TForm_DataCon& dc, const Kontext& k)
{
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    q.close();
    q.setSQL(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR "
                            "ORDER BY KONTONUMMER"));
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    if (!q.open())
        return false;
    q.first();
    return true;
}

static Ergebnis nichtGelesen(const db::Query& q)
{
    return Ergebnis::Fehler(QStringLiteral("Das Wirtschaftsjahr konnte nicht ermittelt werden.\r\r") + q.errorText());
}

Ergebnis JahresAnfang_JahresEnde_Setzen(TForm_DataCon& dc, Kontext& k)
{
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    if (!ladeKontenplan(dc, k))
        return nichtGelesen(q);
    // The month is read from the first row by account number; an empty chart counts as having no
    // month.
    const QString monat = q.isEmpty() ? QString() : dc.Query_KONTENPLAN_LIVEGEAENDERT_VON->asString();
    Ergebnis ergebnis;
    if (!monat.isEmpty()) {
        k.StringWirtschaftsJahrMonat = monat;
    } else {
        // the calendar year holds even when it cannot be stored
        ergebnis = Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(dc, k, wirtschaftsjahr::standardMonat());
        // Set whether or not the write succeeded, and also for a chart with no rows.
        k.StringWirtschaftsJahrMonat = wirtschaftsjahr::standardMonat();
    }
    q.close();
    if (const auto g = grenzen(k.StringWirtschaftsJahrMonat, k.IntegerAktJahr)) {
        k.WirtschaftsJahresbegin = g->beginn;
        k.WirtschaftsJahresende = g->ende;
    }
    // A write failure is returned even though the context and bounds already use the default
    // month.
    return ergebnis;
}

Ergebnis Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(TForm_DataCon& dc, Kontext& k, const QString& StringMonat)
{
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    if (!ladeKontenplan(dc, k))
        return nichtGelesen(q);
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        dc.Query_KONTENPLAN_LIVEGEAENDERT_VON->setString(StringMonat);
        if (!q.post()) {
            const QString grund = q.lastError();
            q.cancel();
            // Also discards the rows already edited in this loop, so no partial change stays
            // pending.
            q.cancelUpdates();
            q.close();
            return Ergebnis::Fehler(QStringLiteral("Das Wirtschaftsjahr konnte nicht gespeichert werden.\r\rGrund: ") + grund);
        }
    }
    Ergebnis ergebnis = dc.KontenplanSpeichern();
    q.close();
    // The context takes the month only after KontenplanSpeichern has succeeded.
    if (ergebnis)
        k.StringWirtschaftsJahrMonat = StringMonat;
    return ergebnis;
}

QString Datumshinweis()
{
    return QStringLiteral(
        "Achtung, das Programm erleichtert für Sie die Datumseingabe.\r\r"
        "Als Datum müssen Sie zwei Zahlen für den Tag und zwei Zahlen für den Monat eingeben und danach ins nächste Feld "
        "springen (Tab- oder Entertaste drücken, bzw. mit der Maus auf eine anderes Feld oder einen Button klicken). \r\r"
        "Beispiel: 0504 für den 5. April oder 0811 für den 8. November\r\r"
        "Das Programm fügt automatisch das Jahr hinzu und konvertiert diese Angabe dann in ein vollständiges Datum.");
}

QDate DatumErmittlen(const Kontext& k, const QString& StringTag, const QString& StringMonat)
{
    return datumErmitteln(StringTag, StringMonat, k.WirtschaftsJahresbegin, k.IntegerAktJahr);
}

} // namespace wirtschaftsjahr
