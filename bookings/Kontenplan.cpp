/*
 * Carries out the chart-of-accounts edits on the rows cached in Query_KONTENPLAN_LIVE. Laden fills
 * the query and sets the four-area flag. NeuesKonto, Umbenennen and Loeschbar then check and
 * change the cached rows; Loeschbar asks the bookings table through a query of its own. Schreiben
 * writes the cache with its change-log rows, copies the names into the bookings and closes the
 * query, so Laden has to run again before the next edit.
 */
#include "bookings/Kontenplan.h"

#include "core/Eroeffnung.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Vereinsbereich.h"
#include "platform/base/Win1252.h"
#include "core/Kontonummern.h"

namespace kontenplan {
namespace {

// The same refusal serves an unreadable number and a number outside the range.
const QString kBereich = QStringLiteral("Die von Ihnen eingegebene Kontonummer ist ungültig, es können nur Nummern zwischen "
                                        "100 und 998 vergeben werden.");

// Completes the information text for a single-area account; an empty result means NeuesKonto shows
// no information.
QString vorschlag(const QString& kurz)
{
    if (kurz == QLatin1String("I"))
        return QStringLiteral("ideellen Vereinsbereich vorgeschlagen.");
    if (kurz == QLatin1String("W"))
        return QStringLiteral("wirtschaftlichen Vereinsbereich vorgeschlagen.");
    if (kurz == QLatin1String("V"))
        return QStringLiteral("Vermögensverwaltungsbereich vorgeschlagen.");
    if (kurz == QLatin1String("Z"))
        return QStringLiteral("Zweckbetriebsbereich vorgeschlagen.");
    return {};
}

// The first row whose number is not below nummer (the last when there is none).
void positionieren(TForm_DataCon& dc, int nummer)
{
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    for (q.first(); !q.eof() && dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger() < nummer; q.next()) {
    }
    if (q.eof())
        q.last();
}

} // namespace

std::optional<int> KontonummerLesen(const QString& text)
{
    bool ok = false;
    // The text is trimmed and read in base 10, so " 0250 " gives 250; other characters or a number
    // beyond int give nullopt.
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString BezeichnungPruefen(const QString& name, const QString& leer)
{
    // A name of only blanks counts as empty; the length and character checks then run on the
    // untrimmed name.
    if (name.trimmed().isEmpty())
        return leer;
    // characters, not code units: an emoji is one
    if (const qsizetype zeichen = name.toUcs4().size(); zeichen > 30)
        return QStringLiteral("Die Bezeichnung hat %1 Zeichen; es können höchstens 30 Zeichen gespeichert werden. Bitte kürzen "
                              "Sie Ihre Eingabe.")
            .arg(zeichen);
    if (const QString c = win1252::firstUnencodable(name); !c.isEmpty())
        return QStringLiteral("Die Bezeichnung enthält das Zeichen \"") + c
               + QStringLiteral("\", das nicht gespeichert werden kann. Bitte korrigieren Sie Ihre Eingabe.");
    return {};
}

Ergebnis Laden(TForm_DataCon& dc, Kontext& k)
{
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    q.close();
    // The opening account and every number above it stay out of this list.
    q.setSQL(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR "
                            "AND KONTONUMMER < ") + QString::number(kontonummern::Eroeffnungskonto) + QStringLiteral(" ORDER BY KONTONUMMER"));
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    if (!q.open())
        return Ergebnis::Fehler(QStringLiteral("Der Kontenplan konnte nicht gelesen werden.\r\r") + q.lastError());
    q.first();
    k.BooelanVierBereiche = !q.isEmpty() && dc.Query_KONTENPLAN_LIVEANZAHL_BEREICHE->asString() == QLatin1String("4");
    return {};
}

Anlage NeuesKonto(TForm_DataCon& dc, Kontext& k, const QString& nummer, const QString& bezeichnung)
{
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    // Without a loaded chart nothing is checked and the number field keeps its text.
    if (!q.active())
        return {false, QStringLiteral("Der Kontenplan ist nicht geladen."), false};
    const std::optional<int> n = KontonummerLesen(nummer);
    // An unreadable number returns before the controls are switched off, leaving the cursor on the
    // first row and asking for the number field to be reset.
    if (!n) {
        q.first();
        return {false, kBereich, true};
    }
    Anlage a;
    // Every path after this reaches enableControls below, so listeners hear one change for the
    // checks, the append and the positioning.
    q.disableControls();
    // The rules run in the order range, name, duplicate; the first one that fails supplies the
    // message, and nothing is appended.
    if (!kontonummern::istFinanzkonto(*n) && !kontonummern::istSachkonto(*n)) {
        a.meldung = kBereich;
    } else if (const QString nein = BezeichnungPruefen(bezeichnung, QStringLiteral("Bitte legen Sie eine Bezichnung des Kontos fest"));
               !nein.isEmpty()) {
        a.meldung = nein;
    } else {
        bool vorhanden = false;
        // The scan stops at the first row with the number and moves the cursor, which
        // positionieren sets again afterwards.
        for (q.first(); !q.eof() && !vorhanden; q.next())
            vorhanden = dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger() == *n;
        if (vorhanden) {
            a.meldung = QStringLiteral("Das Konto ") + nummer + QStringLiteral(" existiert bereits und kann daher nicht angelegt werden.");
        } else {
            const Vereinsbereich bereich = VereinsbereichNachKontonummer(*n, k.BooelanVierBereiche);
            // The information text is also set on success, so a non-empty meldung is no refusal by
            // itself; angelegt tells which it is.
            if (const QString phrase = vorschlag(bereich.kurz); !phrase.isEmpty())
                a.meldung = QStringLiteral("Information: \r\rFür Buchungen auf das Konto ") + nummer
                            + QStringLiteral(" wird Ihnen automatisch eine 100%ige Zuteilung auf den ") + phrase;
            q.append();
            dc.Query_KONTENPLAN_LIVEJAHR->setInteger(k.IntegerAktJahr);
            dc.Query_KONTENPLAN_LIVEKONTONUMMER->setInteger(*n);
            dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(bezeichnung);
            dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_LANG->setString(bereich.lang);
            dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_KURZ->setString(bereich.kurz);
            // The new row carries the flag that Laden read: "4" with four areas, otherwise "2".
            dc.Query_KONTENPLAN_LIVEANZAHL_BEREICHE->setString(k.BooelanVierBereiche ? QStringLiteral("4") : QStringLiteral("2"));
            // Only financial accounts get a status, and a new one starts unopened.
            if (kontonummern::istFinanzkonto(*n))
                dc.Query_KONTENPLAN_LIVESTATUS->setString(eroeffnung::NichtEroeffnet);
            a.angelegt = q.post();
            if (!a.angelegt) {
                q.cancel();
                a.meldung = QStringLiteral("Das Konto ") + nummer + QStringLiteral(" konnte nicht angelegt werden.\r\r") + q.lastError();
            }
        }
    }
    positionieren(dc, *n);
    q.enableControls();
    return a;
}

Ergebnis Umbenennen(TForm_DataCon& dc, const QString& bezeichnung)
{
    const QString nein = BezeichnungPruefen(bezeichnung, QStringLiteral("Die Änderung kann nicht durchgeführt werden, da keine neue "
                                                                        "Bezeichnung eingegeben wurde."));
    if (!nein.isEmpty())
        return Ergebnis::Fehler(nein);
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    if (!q.active() || q.isEmpty())
        return Ergebnis::Fehler(QStringLiteral("Es ist kein Konto ausgewählt."));
    q.edit();
    dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(bezeichnung);
    if (!q.post()) {
        q.cancel();
        return Ergebnis::Fehler(QStringLiteral("Die Bezeichnung konnte nicht geändert werden.\r\r") + q.lastError());
    }
    return {};
}

Ergebnis Loeschbar(TForm_DataCon& dc, const Kontext& k)
{
    db::Query& plan = dc.Query_KONTENPLAN_LIVE;
    if (!plan.active() || plan.isEmpty())
        return Ergebnis::Fehler(QStringLiteral("Es ist kein Konto ausgewählt."));
    const int nummer = dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger();
    // A query of its own, so the chart query's cursor and cache stay untouched.
    db::Query q(dc.FDConnection_QORXQ, QStringLiteral("Kontonutzung"));
    q.setSQL(QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR "
                            "AND (FINANZKONTONUMMER = :KONTO OR GEGENKONTONUMMER = :KONTO)"));
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    q.setParam(QStringLiteral("KONTO"), qint64(nummer));
    if (!q.open())
        return Ergebnis::Fehler(QStringLiteral("Die Buchungen des Kontos %1 konnten nicht gelesen werden.\r\r").arg(nummer)
                                + q.lastError());
    // A single booking with this account, as financial or counter account, blocks the deletion;
    // the check itself deletes nothing.
    if (q.fieldAt(0).asLargeInt() > 0)
        return Ergebnis::Fehler(QStringLiteral("Das Konto %1 kann nicht gelöscht werden, ").arg(nummer)
                                + QStringLiteral("da sich im aktuellen Jahr Buchungen auf diesem Konto befinden."));
    return {};
}

Ergebnis Schreiben(TForm_DataCon& dc, Kontext& k)
{
    db::Query& q = dc.Query_KONTENPLAN_LIVE;
    Ergebnis r;
    // Without pending changes only the name copy and the close below run.
    if (q.active() && q.updatesPending()) {
        // After a successful write, the current financial account's row is located so the context
        // takes its name as now stored; locate moves the chart cursor.
        if (dc.KontenplanMitAuditSpeichern()) {
            // the current account keeps its new name in the context
            if (q.locate({QStringLiteral("KONTONUMMER")}, {db::Value(qint64(k.IntegerAktFinKto))}))
                AktFinKtoSetzen(k, k.IntegerAktFinKto, dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->asString());
        } else {
            // The reason comes from the chart query, or from the change-log query when the chart
            // query reports none.
            const QString grund = !q.lastError().isEmpty() ? q.lastError() : dc.Query_AUDITLOG.lastError();
            r = Ergebnis::Fehler(QStringLiteral("Die Änderungen am Kontenplan konnten nicht gespeichert werden; es wurde keine "
                                                "davon geschrieben.\r\r")
                                 + grund);
        }
    }
    // The name copy runs even after a failed or skipped write; its failure is reported only when
    // nothing failed before it.
    if (Ergebnis n = dc.KontenbezeichnungenNachtragen(); !n && r)
        r = n;
    // The query is closed on every path.
    q.close();
    return r;
}

} // namespace kontenplan
