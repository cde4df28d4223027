/*
 * Restores one booking year of the loaded club from a backup file. The year is read and checked
 * completely before the database is touched. Then, in one transaction, the year's rows in chart,
 * bookings and change log are deleted and the file's rows are appended with keys drawn from the
 * counters in Kontext, and the transfer pairing is rebuilt. On failure or stop, the transaction is
 * rolled back, the three query caches are discarded and the key counters are set back to their
 * values from before the attempt. Fortgang wraps the caller's weiter, is called between steps, and
 * its frage() is handed to every lower step that can run long.
 */
#include "datasafety/Ruecksicherung.h"

#include "core/Abfrage.h"
#include "core/Kontext.h"
#include "core/Schrittweise.h"
#include "core/Unit_DataCon.h"
#include "core/format/Jahrespruefung.h"
#include "core/format/Sicherungsdatei.h"
#include "platform/db/Error.h"

#include <QList>
#include <optional>
#include <vector>

namespace datensicherung {

namespace {

// The insert handlers stamp rows with the current user and time; restored rows bring their own.
class OhneStempel {
public:
    // Stamping stays off for chart and bookings from construction to destruction, so every return
    // path out of ersetzen switches it back on.
    explicit OhneStempel(TForm_DataCon& dc) : m_dc(dc)
    {
        m_dc.KontenplanStempelAn(false);
        m_dc.BuchungenStempelAn(false);
    }
    ~OhneStempel()
    {
        m_dc.KontenplanStempelAn(true);
        m_dc.BuchungenStempelAn(true);
    }
    // Not copyable, so the flags are switched back on exactly once, by the one object that
    // switched them off.
    OhneStempel(const OhneStempel&) = delete;
    OhneStempel& operator=(const OhneStempel&) = delete;

private:
    TForm_DataCon& m_dc;
};

using schrittweise::Fortgang;

// An empty optional writes nothing, so the field keeps what the freshly appended row holds instead
// of getting some date.
void setzen(db::Field* f, const std::optional<QDate>& d)
{
    if (d)
        f->setDate(*d);
}

void setzen(db::Field* f, const std::optional<QTime>& t)
{
    if (t)
        f->setTime(*t);
}

// The table's condition on the club and year; the change log names its club column VEREINNUMMER.
QString vereinJahr(const QString& vereinsspalte)
{
    // Example: vereinJahr("VEREINNUMMER") gives "JAHR = :JAHR AND VEREINNUMMER = :VEREINSNUMMER";
    // the parameter names stay the same for every table, so abfrage::vereinJahr binds all three
    // alike.
    return QStringLiteral("JAHR = :JAHR AND %1 = :VEREINSNUMMER").arg(vereinsspalte);
}

// Selects the club's rows of the year; after the deletion in ersetzen that selection is empty, so
// the query serves only as the target for the rows appended next.
bool oeffnenLeer(db::Query& q, const QString& tabelle, const QString& vereinsspalte, const QString& verein, int jahr)
{
    return abfrage::oeffnen(q, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabelle, vereinJahr(vereinsspalte)),
                            abfrage::vereinJahr(verein, jahr));
}

// The DELETE goes through schrittweise::ausfuehren with statement head, condition and parameters
// apart, and with the progress question, so a long deletion can be stopped.
bool loeschen(db::Query& hilfe, const QString& tabelle, const QString& vereinsspalte, const QString& verein, int jahr,
              Fortgang& fortgang)
{
    return schrittweise::ausfuehren(hilfe, tabelle, QStringLiteral("DELETE FROM ") + tabelle,
                                    vereinJahr(vereinsspalte), abfrage::vereinJahr(verein, jahr), fortgang.frage());
}

// The new key is the counter's current value, and the counter is advanced after it: with the
// counter at 500, this row gets 500 and the next 501. The club number comes from the context,
// never from the file, and the year is the one requested. The result is post()'s.
bool kontenplanAnhaengen(TForm_DataCon& dc, Kontext& k, const sicherung::KontenplanZeile& z, int jahr)
{
    dc.Query_KONTENPLAN_LIVE.append();
    dc.Query_KONTENPLAN_LIVESCHLUESSEL->setInteger(k.IntegerSchluesselKONTENPLAN_LIVE++);
    dc.Query_KONTENPLAN_LIVEVEREINSNUMMER->setString(k.StringAktVereinsNummer);
    dc.Query_KONTENPLAN_LIVEJAHR->setInteger(jahr);
    dc.Query_KONTENPLAN_LIVEKONTONUMMER->setInteger(z.KONTONUMMER);
    dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(z.KONTENBEZEICHNUNG);
    dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_LANG->setString(z.VEREINSBEREICH_LANG);
    dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_KURZ->setString(z.VEREINSBEREICH_KURZ);
    dc.Query_KONTENPLAN_LIVEANZAHL_BEREICHE->setString(z.ANZAHL_BEREICHE);
    dc.Query_KONTENPLAN_LIVESTATUS->setString(z.STATUS);
    dc.Query_KONTENPLAN_LIVEANGELEGT_VON->setString(z.ANGELEGT_VON);
    setzen(dc.Query_KONTENPLAN_LIVEANGELEGT_DATUM, z.ANGELEGT_DATUM);
    setzen(dc.Query_KONTENPLAN_LIVEANGELEGT_ZEIT, z.ANGELEGT_ZEIT);
    dc.Query_KONTENPLAN_LIVEGEAENDERT_VON->setString(z.GEAENDERT_VON);
    setzen(dc.Query_KONTENPLAN_LIVEGEAENDERT_DATUM, z.GEAENDERT_DATUM);
    setzen(dc.Query_KONTENPLAN_LIVEGEAENDERT_ZEIT, z.GEAENDERT_ZEIT);
    return dc.Query_KONTENPLAN_LIVE.post();
}

// storno is this row's reversal key already mapped to the new keys by stornoschluesselNeu; when it
// is empty, STORNOSCHLUESSEL is not set at all.
bool buchungAnhaengen(TForm_DataCon& dc, Kontext& k, const sicherung::BuchungZeile& z, const std::optional<qint32>& storno,
                      int jahr)
{
    dc.Query_BUCHUNGEN.append();
    dc.Query_BUCHUNGENSCHLUESSEL->setInteger(k.IntegerSchluesselBuchungen++);
    dc.Query_BUCHUNGENVEREINSNUMMER->setString(k.StringAktVereinsNummer);
    dc.Query_BUCHUNGENJAHR->setInteger(jahr);
    dc.Query_BUCHUNGENBELEGNUMMER->setInteger(z.BELEGNUMMER);
    dc.Query_BUCHUNGENDATUM->setDate(z.DATUM);
    dc.Query_BUCHUNGENBETRAG->setMoney(z.BETRAG);
    dc.Query_BUCHUNGENBEMERKUNG->setString(z.BEMERKUNG);
    dc.Query_BUCHUNGENFINANZKONTONUMMER->setInteger(z.FINANZKONTONUMMER);
    dc.Query_BUCHUNGENFINANZKONTO_BEZEICHNUNG->setString(z.FINANZKONTO_BEZEICHNUNG);
    dc.Query_BUCHUNGENGEGENKONTONUMMER->setInteger(z.GEGENKONTONUMMER);
    dc.Query_BUCHUNGENGEGENKONTOBEZEICHNUNG->setString(z.GEGENKONTOBEZEICHNUNG);
    // The shares go in as floats through alsFloat; the matching amounts go in as money.
    dc.Query_BUCHUNGENI_ANTEIL->setFloat(z.I_ANTEIL.alsFloat());
    dc.Query_BUCHUNGENI_BETRAG->setMoney(z.I_BETRAG);
    dc.Query_BUCHUNGENW_ANTEIL->setFloat(z.W_ANTEIL.alsFloat());
    dc.Query_BUCHUNGENW_BETRAG->setMoney(z.W_BETRAG);
    dc.Query_BUCHUNGENZ_ANTEIL->setFloat(z.Z_ANTEIL.alsFloat());
    dc.Query_BUCHUNGENZ_BETRAG->setMoney(z.Z_BETRAG);
    dc.Query_BUCHUNGENV_ANTEIL->setFloat(z.V_ANTEIL.alsFloat());
    dc.Query_BUCHUNGENV_BETRAG->setMoney(z.V_BETRAG);
    dc.Query_BUCHUNGENFINGEGENKTO->setInteger(z.FINGEGENKTO);
    dc.Query_BUCHUNGENANGELEGT_VON->setString(z.ANGELEGT_VON);
    setzen(dc.Query_BUCHUNGENANGELEGT_DATUM, z.ANGELEGT_DATUM);
    setzen(dc.Query_BUCHUNGENANGELEGT_ZEIT, z.ANGELEGT_ZEIT);
    dc.Query_BUCHUNGENGEAENDERT_VON->setString(z.GEAENDERT_VON);
    setzen(dc.Query_BUCHUNGENGEAENDERT_DATUM, z.GEAENDERT_DATUM);
    setzen(dc.Query_BUCHUNGENGEAENDERT_ZEIT, z.GEAENDERT_ZEIT);
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_VON->setString(z.FESTGESCHRIEBEN_VON);
    setzen(dc.Query_BUCHUNGENFESTGESCHRIEBEN_DATUM, z.FESTGESCHRIEBEN_DATUM);
    setzen(dc.Query_BUCHUNGENFESTGESCHRIEBEN_ZEIT, z.FESTGESCHRIEBEN_ZEIT);
    if (storno)
        dc.Query_BUCHUNGENSTORNOSCHLUESSEL->setInteger(*storno);
    return dc.Query_BUCHUNGEN.post();
}

// Same pattern for the change log, whose club column is VEREINNUMMER; its time column is
// ANGELEGT_UM, not ANGELEGT_ZEIT.
bool auditLogAnhaengen(TForm_DataCon& dc, Kontext& k, const sicherung::AuditLogZeile& z, int jahr)
{
    dc.Query_AUDITLOG.append();
    dc.Query_AUDITLOGSCHLUESSEL->setInteger(k.IntegerSchluesselAUDITLOG++);
    dc.Query_AUDITLOGVEREINNUMMER->setString(k.StringAktVereinsNummer);
    dc.Query_AUDITLOGJAHR->setInteger(jahr);
// QOR_TEXT(X) expands to dc.Query_AUDITLOGX->setString(z.X); with its own semicolon, so the list
// below needs none between entries.
#define QOR_TEXT(SPALTE) dc.Query_AUDITLOG##SPALTE->setString(z.SPALTE);
    QOR_TEXT(TABELLENNAME) QOR_TEXT(STATUS) QOR_TEXT(FELDNAME1) QOR_TEXT(FELDINHALT1) QOR_TEXT(FELDNAME2)
    QOR_TEXT(FELDINHALT2) QOR_TEXT(FELDNAME3) QOR_TEXT(FELDINHALT3) QOR_TEXT(FELDNAME4) QOR_TEXT(FELDINHALT4)
    QOR_TEXT(FELDNAME5) QOR_TEXT(FELDINHALT5) QOR_TEXT(ANGELEGT_VON)
#undef QOR_TEXT
    setzen(dc.Query_AUDITLOGANGELEGT_DATUM, z.ANGELEGT_DATUM);
    setzen(dc.Query_AUDITLOGANGELEGT_UM, z.ANGELEGT_UM);
    return dc.Query_AUDITLOG.post();
}

// The reversal keys of a year's bookings once the rows get the new keys ersterSchluessel,
// ersterSchluessel + 1, ... in the file's order: both rows of a reversal pair point at the new
// key of the reversed booking. The check of the year has made sure that every key stands on
// such a pair.
QList<std::optional<qint32>> stornoschluesselNeu(const QList<sicherung::BuchungZeile>& buchungen, qint32 ersterSchluessel)
{
    // storniert[i] is the position in buchungen of the booking that row i belongs to as part of a
    // reversal pair, negative for none.
    const std::vector<qsizetype> storniert = sicherung::stornierteBuchungen(buchungen);
    QList<std::optional<qint32>> out;
    out.reserve(buchungen.size());
    for (qsizetype i = 0; i < buchungen.size(); ++i) {
        const auto& s = buchungen[i].STORNOSCHLUESSEL;
        const qsizetype ziel = storniert[std::size_t(i)];
        // A row without a key stays without one; a key with no pair target keeps the file's value.
        // Example: ersterSchluessel 1000, rows 0 and 1 a pair with storniert {0, 0}: both get
        // 1000.
        out.append(s && ziel >= 0 ? std::optional<qint32>(ersterSchluessel + qint32(ziel)) : s);
    }
    return out;
}

// The year's rows in the database are replaced; false with the reason in grund.
bool ersetzen(TForm_DataCon& dc, Kontext& k, const sicherung::Sicherungsjahr& j, const db::Transaction& tx, Fortgang& fortgang,
              QString& grund)
{
    // The club is the loaded one in the context; every delete, select and new row uses it.
    const QString& verein = k.StringAktVereinsNummer;
    const QString vereinsnummer = QStringLiteral("VEREINSNUMMER");
    // Puts the step and the query's last error into grund and gives false, so each failed step
    // ends in one return.
    auto fehlgeschlagen = [&](const QString& was, const db::Query& q) {
        grund = was + QStringLiteral(": ") + q.lastError();
        return false;
    };

    // All three deletions run on the help query; on failure its lastError is the reason.
    db::Query& hilfe = dc.Query_Help;
    // The short-circuit stops at the first deletion that fails; the tables after it are left
    // untouched.
    if (!loeschen(hilfe, QStringLiteral("QORXQ_KONTENPLAN_LIVE"), vereinsnummer, verein, j.jahr, fortgang)
        || !loeschen(hilfe, QStringLiteral("QORXQ_BUCHUNGEN"), vereinsnummer, verein, j.jahr, fortgang)
        || !loeschen(hilfe, QStringLiteral("QORXQ_AUDITLOG"), QStringLiteral("VEREINNUMMER"), verein, j.jahr, fortgang))
        return fehlgeschlagen(QStringLiteral("Die bisherigen Daten des Jahres lassen sich nicht löschen"), hilfe);

    // Stamping is off from here to every return of this function, so the restored rows keep the
    // file's user and time values.
    const OhneStempel ohneStempel(dc);
    db::Query& kontenplan = dc.Query_KONTENPLAN_LIVE;
    const db::GoOnScope haltKontenplan(kontenplan, fortgang.frage());
    if (!oeffnenLeer(kontenplan, QStringLiteral("QORXQ_KONTENPLAN_LIVE"), vereinsnummer, verein, j.jahr))
        return fehlgeschlagen(QStringLiteral("Der Kontenplan lässt sich nicht öffnen"), kontenplan);
    // An empty chart in the file appends nothing and still saves.
    for (const auto& z : j.kontenplan)
        if (!kontenplanAnhaengen(dc, k, z, j.jahr))
            return fehlgeschlagen(QStringLiteral("Ein Konto lässt sich nicht übernehmen"), kontenplan);
    // The restored chart writes no change-log rows of its own.
    k.BooleanAuditLogSchreiben = false;
    if (!dc.KontenplanSpeichern())
        return fehlgeschlagen(QStringLiteral("Der Kontenplan lässt sich nicht speichern"), kontenplan);

    db::Query& buchungen = dc.Query_BUCHUNGEN;
    const db::GoOnScope haltBuchungen(buchungen, fortgang.frage());
    if (!oeffnenLeer(buchungen, QStringLiteral("QORXQ_BUCHUNGEN"), vereinsnummer, verein, j.jahr))
        return fehlgeschlagen(QStringLiteral("Die Buchungen lassen sich nicht öffnen"), buchungen);
    // This must be computed before the loop. The keys it assigns start at the counter's current
    // value, the same value buchungAnhaengen takes for row 0 and then advances row by row.
    const QList<std::optional<qint32>> storno = stornoschluesselNeu(j.buchungen, k.IntegerSchluesselBuchungen);
    for (qsizetype i = 0; i < j.buchungen.size(); ++i) {
        if (!buchungAnhaengen(dc, k, j.buchungen[i], storno[i], j.jahr))
            return fehlgeschlagen(QStringLiteral("Eine Buchung lässt sich nicht übernehmen"), buchungen);
        // The progress question comes after every 1000th row (i = 999, 1999, …). A stop returns
        // false with grund left empty.
        if (i % 1000 == 999 && !fortgang())
            return false;
    }
    // A nonzero result of applyUpdates counts as failure.
    if (buchungen.applyUpdates(0) != 0)
        return fehlgeschlagen(QStringLiteral("Die Buchungen lassen sich nicht speichern"), buchungen);

    // A checkpoint between writing the bookings and pairing the transfers.
    if (!fortgang())
        return false;
    // Only the club's transfers: the rows of other clubs cannot be partners of the restored ones.
    if (!dc.Finanzkontenumbuchungenkorregieren(verein, fortgang.frage())) {
        // The reason comes from the transaction's error here, as the pairing uses no query of this
        // function.
        grund = QStringLiteral("Die Umbuchungen lassen sich nicht einander zuordnen: ") + tx.error();
        return false;
    }

    db::Query& auditlog = dc.Query_AUDITLOG;
    // Opened only after the bookings are applied and paired.
    if (!oeffnenLeer(auditlog, QStringLiteral("QORXQ_AUDITLOG"), QStringLiteral("VEREINNUMMER"), verein, j.jahr))
        return fehlgeschlagen(QStringLiteral("Das Änderungsprotokoll lässt sich nicht öffnen"), auditlog);
    for (const auto& z : j.auditlog)
        if (!auditLogAnhaengen(dc, k, z, j.jahr))
            return fehlgeschlagen(QStringLiteral("Ein Eintrag des Änderungsprotokolls lässt sich nicht übernehmen"), auditlog);
    // The change-log rows are applied like the bookings; only after that are its updates
    // committed.
    if (auditlog.applyUpdates(0) != 0)
        return fehlgeschlagen(QStringLiteral("Das Änderungsprotokoll lässt sich nicht speichern"), auditlog);
    auditlog.commitUpdates();
    // The last chance to stop before the commit.
    return fortgang();
}

// Used for every stop, whatever step it came in.
QString abgebrochen(int jahr)
{
    return QStringLiteral("Das Zurückladen des Buchungsjahres %1 wurde abgebrochen; die Daten des Jahres bleiben, wie sie "
                          "waren.").arg(jahr);
}

} // namespace

QString erfolgsmeldung(int jahr)
{
    return QStringLiteral("Das Buchungsjahr %1 wurde erfolgreich zurückgeladen.").arg(jahr);
}

// The order is: read, check, fix the number of areas, checkpoint, then the transaction; a stop or
// error before the transaction leaves counters and queries untouched.
Ergebnis Datenherstellen(TForm_DataCon& dc, Kontext& k, const QString& StringLadeFileUebergabe, int jahr,
                         const std::function<bool()>& weiter)
{
    Fortgang fortgang(weiter);
    // Everything of the year is read and checked before the database is touched.
    sicherung::GelesenesJahr gelesen =
        sicherung::leseJahrAusDatei(StringLadeFileUebergabe, k.StringAktVereinsNummer, jahr, fortgang.frage());
    if (fortgang.gestoppt())
        return Ergebnis::Fehler(abgebrochen(jahr));
    // Both a status of Ok and data present are needed; otherwise the reader's own message is
    // returned.
    if (gelesen.status != sicherung::Lesestatus::Ok || !gelesen.daten)
        return Ergebnis::Fehler(gelesen.meldung);
    // Two or four areas, from the club's setting; the count goes both into the check and into
    // every chart row below.
    const int bereiche = k.BooelanVierBereiche ? 4 : 2;
    const QList<sicherung::Feldfehler> pruefung = sicherung::jahrPruefen(*gelesen.daten, bereiche, fortgang.frage());
    if (fortgang.gestoppt())
        return Ergebnis::Fehler(abgebrochen(jahr));
    // An empty text means the check found nothing that stops the restore.
    const QString unmoeglich = sicherung::pruefmeldung(pruefung);
    if (!unmoeglich.isEmpty())
        return Ergebnis::Fehler(unmoeglich);
    // The year joins the club: it books on the club's areas, whatever number the file names.
    for (sicherung::KontenplanZeile& z : gelesen.daten->jahr.kontenplan)
        z.ANZAHL_BEREICHE = QString::number(bereiche);

    if (!fortgang())
        return Ergebnis::Fehler(abgebrochen(jahr));

    // The counters are copied because every appended row advances one of them; on failure they are
    // set back, so the keys can be given again.
    const int schluesselKontenplan = k.IntegerSchluesselKONTENPLAN_LIVE;
    const int schluesselBuchungen = k.IntegerSchluesselBuchungen;
    const int schluesselAuditLog = k.IntegerSchluesselAUDITLOG;
    // The bookings' indexes are off during the work; their earlier state comes back after the
    // transaction on both outcomes.
    const bool indizes = dc.Query_BUCHUNGEN.indexesActive();
    dc.Query_BUCHUNGEN.setIndexesActive(false);

    QString grund;
    bool ok;
    {
        // The inner block ends the transaction's life before the indexes are switched on again.
        db::Transaction tx(dc.FDConnection_QORXQ);
        try {
            // A db::Error thrown anywhere in ersetzen ends in the rollback below with its message
            // as the reason.
            ok = ersetzen(dc, k, gelesen.daten->jahr, tx, fortgang, grund);
        } catch (const db::Error& e) {
            ok = false;
            grund = e.message();
        }
        // Only a successful ersetzen is committed; a failed commit turns the result into a failure
        // with the transaction's error.
        if (ok && !tx.commit()) {
            ok = false;
            grund = QStringLiteral("Die Änderungen lassen sich nicht festschreiben: ") + tx.error();
        } else if (!ok) {
            tx.rollback();
        }
    }
    dc.Query_BUCHUNGEN.setIndexesActive(indizes);
    if (ok)
        return {};

    // Nothing was written: the caches no longer match the tables, and the keys may be given again.
    for (db::Query* q : {&dc.Query_KONTENPLAN_LIVE, &dc.Query_BUCHUNGEN, &dc.Query_AUDITLOG}) {
        // Each cache drops its pending rows and closes, so later work reopens it from the tables.
        q->cancelUpdates();
        q->close();
    }
    k.IntegerSchluesselKONTENPLAN_LIVE = schluesselKontenplan;
    k.IntegerSchluesselBuchungen = schluesselBuchungen;
    k.IntegerSchluesselAUDITLOG = schluesselAuditLog;
    // A stop wins over any other reason, so the user sees the stop message and not a query error
    // caused by it.
    if (fortgang.gestoppt())
        return Ergebnis::Fehler(abgebrochen(jahr));
    // The reason follows the heading after an empty line ("\r\r").
    return Ergebnis::Fehler(QStringLiteral("Das Buchungsjahr %1 konnte nicht zurückgeladen werden; die Daten des Jahres "
                                           "bleiben, wie sie waren.\r\r").arg(jahr)
                            + grund);
}

} // namespace datensicherung
