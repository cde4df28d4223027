/*
 * Writes, shows and corrects the opening bookings of financial accounts, which are booked against
 * account 999. Eroeffnungsbuchung_Schreiben uses a query of its own: it sets the chart row's
 * status and inserts the booking inside one transaction. Kontoeroeffnung calls it with the
 * dialog's hand-over values from Kontext and then reads the shared chart and bookings queries
 * again. Eroeffnung_Stornieren works on the current row of the shared bookings query instead: it
 * appends two rows, edits the current one, and applies all three together. Each new row takes its
 * key from the counter IntegerSchluesselBuchungen in Kontext, and every failure comes back as an
 * Ergebnis with a German message.
 */
#include "core/Eroeffnung.h"

#include "core/Festschreibung.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"

#include <QDate>
#include <QScopeGuard>
#include <QTime>

namespace eroeffnung {

// Built as text and parsed back, so 150 gives "150001" and then 150001; every opening of one
// account gets the same number.
int Belegnummer(int konto) { return (QString::number(konto) + QStringLiteral("001")).toInt(); }

QString Bemerkung(int konto) { return QStringLiteral("Kontoeröffnung Konto: ") + QString::number(konto); }

} // namespace eroeffnung

Ergebnis Eroeffnungsbuchung_Schreiben(TForm_DataCon& dc, Kontext& k, int konto, const QString& bezeichnung, Money betrag,
                                      bool mitTotLine)
{
    // Rounded once, so BETRAG and TOT_LINE receive the same cents value.
    const Money cents = betrag.roundedToCents();
    // Each failure message names the account first; the engine's reason follows after two line
    // breaks.
    const auto fehler = [konto](const QString& grund) {
        return Ergebnis::Fehler(QStringLiteral("Das Konto %1 konnte nicht eröffnet werden.\r\r").arg(konto) + grund);
    };

    // A query of its own, so the shared queries keep their statements and rows.
    db::Query q(dc.FDConnection_QORXQ, QStringLiteral("Kontoeroeffnung"));
    q.setCachedUpdates(false);
    // Both statements run under tx. Every early return comes before commit, so neither the status
    // nor the booking is committed then.
    db::Transaction tx(dc.FDConnection_QORXQ);

    // An UPDATE that matches no chart row is no SQL error, so the booking is still inserted when
    // the account has no chart row.
    q.setSQL(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET STATUS = :STATUS WHERE VEREINSNUMMER = :VEREINSNUMMER "
                            "AND JAHR = :JAHR AND KONTONUMMER = :KONTO"));
    q.setParam(QStringLiteral("STATUS"), eroeffnung::Eroeffnet);
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    q.setParam(QStringLiteral("KONTO"), qint64(konto));
    if (!q.execSQL())
        return fehler(q.lastError());

    q.setSQL(QStringLiteral(
        "INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, ANGELEGT_VON, ANGELEGT_DATUM, ANGELEGT_ZEIT, "
        "BELEGNUMMER, DATUM, BETRAG, BEMERKUNG, FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, "
        "GEGENKONTOBEZEICHNUNG, I_ANTEIL, W_ANTEIL, Z_ANTEIL, V_ANTEIL, I_BETRAG, W_BETRAG, Z_BETRAG, V_BETRAG, TOT_LINE) "
        "VALUES (:SCHLUESSEL, :VEREINSNUMMER, :JAHR, :VON, :DATUM_HEUTE, :ZEIT, :BELEG, :DATUM, :BETRAG, :BEMERKUNG, "
        ":KONTO, :KONTONAME, :GEGEN, :GEGENNAME, 0, 0, 0, 0, 0, 0, 0, 0, :TOT_LINE)"));
    // The key is taken as the insert handler takes it: consumed even when the write fails.
    const int schluessel = k.IntegerSchluesselBuchungen++;
    q.setParam(QStringLiteral("SCHLUESSEL"), qint64(schluessel));
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    q.setParam(QStringLiteral("VON"), k.StringBenutzerName);
    q.setParam(QStringLiteral("DATUM_HEUTE"), QDate::currentDate());
    q.setParam(QStringLiteral("ZEIT"), QTime::currentTime());
    q.setParam(QStringLiteral("BELEG"), qint64(eroeffnung::Belegnummer(konto)));
    // The booking is dated on the first day of the fiscal year, not today.
    q.setParam(QStringLiteral("DATUM"), k.WirtschaftsJahresbegin);
    q.setParam(QStringLiteral("BETRAG"), cents);
    q.setParam(QStringLiteral("BEMERKUNG"), eroeffnung::Bemerkung(konto));
    q.setParam(QStringLiteral("KONTO"), qint64(konto));
    // The account name is cut to 30 characters.
    q.setParam(QStringLiteral("KONTONAME"), bezeichnung.left(30));
    q.setParam(QStringLiteral("GEGEN"), qint64(eroeffnung::Gegenkonto));
    q.setParam(QStringLiteral("GEGENNAME"), eroeffnung::Gegenkontobezeichnung);
    // Without mitTotLine, TOT_LINE is written as an empty value rather than the amount.
    q.setParam(QStringLiteral("TOT_LINE"), mitTotLine ? db::Value(cents) : db::Value());
    if (!q.execSQL())
        return fehler(q.lastError());
    // Both statements have succeeded by this point; only a failed commit is left to report.
    if (!tx.commit())
        return fehler(tx.error());
    return {};
}

Ergebnis Kontoeroeffnung(TForm_DataCon& dc, Kontext& k)
{
    db::Query& plan = dc.Query_KONTENPLAN_LIVE;
    db::Query& buchungen = dc.Query_BUCHUNGEN;
    // Before writing, the function records which shared queries are open and the key of the
    // current booking row, because both queries are closed and opened again afterwards.
    const bool planOffen = plan.active();
    const bool buchungenOffen = buchungen.active();
    const bool aufZeile = buchungenOffen && !buchungen.isEmpty();
    // 0 when there is no current booking row; it is only used when aufZeile is true.
    const int vorher = aufZeile ? dc.Query_BUCHUNGENSCHLUESSEL->asInteger() : 0;

    // If the write fails, the shared queries have not been touched yet and stay as they were.
    if (const Ergebnis r = Eroeffnungsbuchung_Schreiben(dc, k, k.IntegerUebergabeKto, k.StringUebergabeKtoBezeichnung,
                                                        k.FloatEroeffnungsbetrag, true);
        !r)
        return r;

    // The statements and their values stay; only the rows are read again.
    QString nichtGelesen;
    if (planOffen) {
        plan.close();
        if (plan.open())
            plan.first();
        else
            nichtGelesen = plan.lastError();
    }
    if (buchungenOffen) {
        buchungen.close();
        if (buchungen.open()) {
            // The previous row is found again by its key. When there was none, or it can no longer
            // be found, the cursor goes to the last row.
            if (!aufZeile || !buchungen.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(vorher))}))
                buchungen.last();
        } else if (nichtGelesen.isEmpty()) {
            nichtGelesen = buchungen.lastError();
        }
    }
    // The booking is already committed here, so this message says the account was opened even
    // though the display is out of date.
    if (!nichtGelesen.isEmpty())
        return Ergebnis::Fehler(QStringLiteral("Das Konto %1 wurde eröffnet, die Anzeige konnte aber nicht neu gelesen werden.\r\r")
                                    .arg(k.IntegerUebergabeKto)
                                + nichtGelesen);
    return {};
}

Ergebnis Eroeffnung_Stornieren(TForm_DataCon& dc, Kontext& k)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    // The correction is only allowed when the current row is an opening booking, that is, when its
    // counter account is 999.
    if (!q.active() || q.isEmpty() || dc.Query_BUCHUNGENGEGENKONTONUMMER->asInteger() != eroeffnung::Gegenkonto)
        return Ergebnis::Fehler(QStringLiteral("Die Eröffnungsbuchung konnte nicht korrigiert werden, da keine "
                                               "Eröffnungsbuchung ausgewählt ist."));

    // The rows added here bring their own keys and stamps; the handler is back on every return.
    dc.BuchungenStempelAn(false);
    // The stamping handler is turned back on at every return, whether the function succeeds or
    // fails.
    const auto stempel = qScopeGuard([&dc] { dc.BuchungenStempelAn(true); });
    // fehler puts the counter back to this value, so keys taken by rows that are never applied get
    // used again.
    const int zaehlerVorher = k.IntegerSchluesselBuchungen;
    // fehler first cancels an append or edit that is still open, then drops the cached rows, so
    // nothing of a failed correction reaches the database.
    const auto fehler = [&](const QString& grund) {
        if (q.state() != db::DataSetState::Browse)
            q.cancel();
        q.cancelUpdates();
        k.IntegerSchluesselBuchungen = zaehlerVorher;
        return Ergebnis::Fehler(QStringLiteral("Die Eröffnungsbuchung konnte nicht korrigiert werden.\r\r") + grund);
    };

    // Positions 0 to 8 hold booking data and 9 to 14 hold the created and locked stamps. vonR
    // copies positions 1 to 8 except BETRAG, so the key and the stamps are set separately for each
    // row.
    static const QString spalten[] = {
        QStringLiteral("SCHLUESSEL"), QStringLiteral("BELEGNUMMER"), QStringLiteral("DATUM"), QStringLiteral("BETRAG"),
        QStringLiteral("BEMERKUNG"), QStringLiteral("FINANZKONTONUMMER"), QStringLiteral("FINANZKONTO_BEZEICHNUNG"),
        QStringLiteral("GEGENKONTONUMMER"), QStringLiteral("GEGENKONTOBEZEICHNUNG"), QStringLiteral("ANGELEGT_VON"),
        QStringLiteral("ANGELEGT_DATUM"), QStringLiteral("ANGELEGT_ZEIT"), QStringLiteral("FESTGESCHRIEBEN_VON"),
        QStringLiteral("FESTGESCHRIEBEN_DATUM"), QStringLiteral("FESTGESCHRIEBEN_ZEIT")};
    // R's values are read before any append, because the append moves the query away from R.
    db::Value r[15];
    for (int i = 0; i < 15; ++i)
        r[i] = q.field(spalten[i]).value();
    // R's key is kept so that R can be found again after the two appends.
    const int schluesselR = dc.Query_BUCHUNGENSCHLUESSEL->asInteger();
    const Money alt = dc.Query_BUCHUNGENBETRAG->asMoney();
    const QDate heute = QDate::currentDate();
    const QTime jetzt = QTime::currentTime();
    const QString sperre = festschreibung::Sperrname(k.StringBenutzerName);

    // R's split as stored (an opening booking has none): the copy takes it, the negation takes
    // it negated, so that the pair adds up to 0 in every area.
    static const char* const anteile[] = {"I_ANTEIL", "W_ANTEIL", "Z_ANTEIL", "V_ANTEIL"};
    static const char* const bereiche[] = {"I_BETRAG", "W_BETRAG", "Z_BETRAG", "V_BETRAG"};
    int anteilR[4];
    Money bereichR[4];
    for (int i = 0; i < 4; ++i) {
        anteilR[i] = q.field(QString::fromLatin1(anteile[i])).asInteger();
        bereichR[i] = q.field(QString::fromLatin1(bereiche[i])).asMoney();
    }

    // What the copy and its negation take over from R unchanged.
    const auto vonR = [&](bool negiert) {
        for (int i = 1; i < 9; ++i)
            if (spalten[i] != QLatin1String("BETRAG"))
                q.field(spalten[i]).setValue(r[i]);
        for (int i = 0; i < 4; ++i) {
            q.field(QString::fromLatin1(anteile[i])).setInteger(anteilR[i]);
            q.field(QString::fromLatin1(bereiche[i])).setMoney(negiert ? -bereichR[i] : bereichR[i]);
        }
        dc.Query_BUCHUNGENJAHR->setInteger(k.IntegerAktJahr);
        dc.Query_BUCHUNGENVEREINSNUMMER->setString(k.StringAktVereinsNummer);
    };

    // A: the old state, reversed by itself
    q.append();
    // A's reversal key is its own key, and it takes R's created and locked stamps, positions 9 to
    // 14.
    const int schluesselA = k.IntegerSchluesselBuchungen++;
    dc.Query_BUCHUNGENSCHLUESSEL->setInteger(schluesselA);
    dc.Query_BUCHUNGENSTORNOSCHLUESSEL->setInteger(schluesselA);
    vonR(false);
    for (int i = 9; i < 15; ++i)
        q.field(spalten[i]).setValue(r[i]);
    dc.Query_BUCHUNGENGEAENDERT_VON->setString(k.StringBenutzerName);
    dc.Query_BUCHUNGENGEAENDERT_DATUM->setDate(heute);
    dc.Query_BUCHUNGENGEAENDERT_ZEIT->setTime(jetzt);
    dc.Query_BUCHUNGENBETRAG->setMoney(alt);
    if (!q.post())
        return fehler(q.lastError());

    // B: its negation, locked at once
    q.append();
    // B's reversal key points to A, and its amount is -alt. Example: alt 100.00 and a new amount
    // of 120.00 give A +100, B -100 and R +120, which nets to 120.
    dc.Query_BUCHUNGENSCHLUESSEL->setInteger(k.IntegerSchluesselBuchungen++);
    dc.Query_BUCHUNGENSTORNOSCHLUESSEL->setInteger(schluesselA);
    vonR(true);
    dc.Query_BUCHUNGENANGELEGT_VON->setString(k.StringBenutzerName);
    dc.Query_BUCHUNGENANGELEGT_DATUM->setDate(heute);
    dc.Query_BUCHUNGENANGELEGT_ZEIT->setTime(jetzt);
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_VON->setString(sperre);
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_DATUM->setDate(heute);
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_ZEIT->setTime(jetzt);
    dc.Query_BUCHUNGENBETRAG->setMoney(-alt);
    if (!q.post())
        return fehler(q.lastError());

    // R: the new amount, created and locked now
    if (!q.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(schluesselR))}))
        return fehler(QStringLiteral("Die Eröffnungsbuchung ist nicht mehr vorhanden."));
    q.edit();
    dc.Query_BUCHUNGENBETRAG->setMoney(k.FloatEroeffnungsbetrag.roundedToCents());
    dc.Query_BUCHUNGENANGELEGT_VON->setString(k.StringBenutzerName);
    dc.Query_BUCHUNGENANGELEGT_DATUM->setDate(heute);
    dc.Query_BUCHUNGENANGELEGT_ZEIT->setTime(jetzt);
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_VON->setString(sperre);
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_DATUM->setDate(heute);
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_ZEIT->setTime(jetzt);
    if (!q.post())
        return fehler(q.lastError());

    // One apply: the three rows in one transaction, all or none.
    if (q.applyUpdates(0) != 0)
        return fehler(q.lastError());
    return {};
}
