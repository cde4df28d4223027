/*
 * Creates, lists and switches a club's booking years, where a year exists only as the club's chart
 * rows for that JAHR. The two ways to create a year follow the same pattern. KontenplanKopieren
 * copies another year's chart, and KontenplanAusVorlage fills the chart from a template. Each
 * opens a transaction on the shared connection and runs nochNichtAngelegt inside it. On failure
 * each discards the shared chart query's pending rows. JahrAusKopieAnlegen wraps the copy and the
 * balance carry-over in one more transaction, and on any failure it restores the context fields it
 * saved at the start. Reads go through the shared Query_Help, which is closed once its rows are
 * taken.
 */
#include "clubs/Buchungsjahre.h"

#include "clubs/Bestandsuebernahme.h"
#include "core/Abfrage.h"
#include "core/Kontext.h"
#include "core/Schrittweise.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"

namespace buchungsjahre {

namespace {

const QString kKeinZahlenformat = QStringLiteral("Bei dem eingegebenen Jahr handelt es sich um kein gültiges Zahlenformat. Es "
                                                 "können Jahre zwischen 2000 und 2099 eingegeben werden.");
const QString kKeinJahr = QStringLiteral("Bei dem eingegebenen Jahr handelt es sich um kein gültiges Jahr. Es können Jahre "
                                         "zwischen 2000 und 2099 eingegeben werden.");
const QString kBereitsAngelegt = QStringLiteral("Das von Ihnen eingegebene Jahr ist bereits angelegt.");
const QString kNichtAngelegt = QStringLiteral("Das Buchungsjahr wurde nicht angelegt, es wurde nichts gespeichert.");

// The number of chart rows of the current club in jahr.
bool kontenplanZeilen(TForm_DataCon& dc, const Kontext& k, int jahr, qint64& anzahl)
{
    // Used both as the existence guard and, in KontenplanAusVorlage, to check that the template
    // produced rows; false means the query failed and its reason is in Query_Help.lastError().
    return abfrage::zahl(dc.Query_Help,
                         QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER "
                                        "AND JAHR = :JAHR"),
                         abfrage::vereinJahr(k.StringAktVereinsNummer, jahr), anzahl);
}

// Every failure built here starts with kNichtAngelegt and a blank line, so the user reads that
// nothing was saved before the database's own reason.
Ergebnis fehler(const QString& grund)
{
    return Ergebnis::Fehler(kNichtAngelegt + QStringLiteral("\r\r") + grund);
}

// The guard of both ways to create a year: an existing year is never written over.
Ergebnis nochNichtAngelegt(TForm_DataCon& dc, const Kontext& k, int jahr)
{
    // A read error gets the "nicht angelegt" prefix through fehler, while an existing year gets
    // only kBereitsAngelegt; one chart row is enough for the year to count as existing.
    qint64 anzahl = 0;
    if (!kontenplanZeilen(dc, k, jahr, anzahl))
        return fehler(dc.Query_Help.lastError());
    if (anzahl > 0)
        return Ergebnis::Fehler(kBereitsAngelegt);
    return {};
}

// One chart row of the source year, in the column order of the SELECT in KontenplanKopieren; the
// rows are held in memory so that Query_Help is closed before any row is appended to the chart
// query.
struct Kopie {
    QString bereiche;
    int nummer;
    QString bezeichnung;
    QString lang;
    QString kurz;
};

} // namespace

Ergebnis Jahre(TForm_DataCon& dc, const QString& vereinsnummer, Folge folge, std::vector<int>& jahre)
{
    jahre.clear();
    db::Query& q = dc.Query_Help;
    // Only "DESC" or "ASC" is ever appended, chosen by the enum, so no caller text reaches the
    // SQL. A club without chart rows yields an empty list and an ok result.
    const QString sql = QStringLiteral("SELECT DISTINCT JAHR FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER "
                                       "ORDER BY JAHR ")
        + (folge == Folge::NeuesteZuerst ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    if (!abfrage::oeffnen(q, sql, {{abfrage::Verein, vereinsnummer}}))
        return Ergebnis::Fehler(QStringLiteral("Die Buchungsjahre des Vereins konnten nicht gelesen werden.\r\r") + q.lastError());
    for (q.first(); !q.eof(); q.next())
        jahre.push_back(q.fieldAt(0).asInteger());
    q.close();
    return {};
}

QString NeuesJahrPruefen(const QString& text, const std::vector<int>& vorhandene, int& jahr)
{
    bool zahl = false;
    // toInt accepts leading zeros and gives 0 on failure: "02022" becomes 2022, while "20a" sets
    // jahr to 0 and returns kKeinZahlenformat. "1999" parses but returns kKeinJahr, and a year
    // already in vorhandene returns kBereitsAngelegt.
    jahr = text.toInt(&zahl);
    if (!zahl)
        return kKeinZahlenformat;
    if (jahr < 2000 || jahr > 2099)
        return kKeinJahr;
    for (int v : vorhandene)
        if (v == jahr)
            return kBereitsAngelegt;
    return {};
}

Ergebnis KontenplanKopieren(TForm_DataCon& dc, Kontext& k, int neuesJahr, int quellJahr)
{
    // The existence check runs inside the same transaction that later writes the rows.
    db::Transaction tx(dc.FDConnection_QORXQ);
    if (Ergebnis e = nochNichtAngelegt(dc, k, neuesJahr); !e)
        return e;

    db::Query& h = dc.Query_Help;
    if (!abfrage::oeffnen(h,
                          QStringLiteral("SELECT ANZAHL_BEREICHE, KONTONUMMER, KONTENBEZEICHNUNG, VEREINSBEREICH_LANG, "
                                         "VEREINSBEREICH_KURZ FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER "
                                         "AND JAHR = :JAHR ORDER BY KONTONUMMER"),
                          abfrage::vereinJahr(k.StringAktVereinsNummer, quellJahr)))
        return fehler(h.lastError());
    std::vector<Kopie> zeilen;
    for (h.first(); !h.eof(); h.next())
        zeilen.push_back({h.fieldAt(0).asString(), h.fieldAt(1).asInteger(), h.fieldAt(2).asString(), h.fieldAt(3).asString(),
                          h.fieldAt(4).asString()});
    h.close();
    // An empty source chart is refused before the chart query is opened, so nothing is appended.
    if (zeilen.empty())
        return Ergebnis::Fehler(QStringLiteral("Der Kontenplan des Jahres ") + QString::number(quellJahr)
                                + QStringLiteral(" enthält keine Konten und kann nicht übernommen werden. ") + kNichtAngelegt);

    db::Query& live = dc.Query_KONTENPLAN_LIVE;
    const bool indexe = live.indexesActive();
    // Used on every failure after the chart query is opened: drops appended but unsaved rows,
    // closes the query and puts back the index setting read before. The success path restores the
    // index setting as well.
    const auto zurueck = [&] {
        live.cancelUpdates();
        live.close();
        live.setIndexesActive(indexe);
    };
    // The query stands on the new year, which has no rows yet.
    if (!abfrage::oeffnen(live,
                          QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR"),
                          abfrage::vereinJahr(k.StringAktVereinsNummer, neuesJahr))) {
        const QString grund = live.lastError();
        zurueck();
        return fehler(grund);
    }
    for (const Kopie& z : zeilen) {
        live.append();
        dc.Query_KONTENPLAN_LIVEJAHR->setInteger(neuesJahr);
        dc.Query_KONTENPLAN_LIVEANZAHL_BEREICHE->setString(z.bereiche);
        dc.Query_KONTENPLAN_LIVEKONTONUMMER->setInteger(z.nummer);
        dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(z.bezeichnung);
        dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_LANG->setString(z.lang);
        dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_KURZ->setString(z.kurz);
        // Only rows with area short code "F" get the status "nicht eröffnet"; other rows keep
        // whatever status the appended record starts with.
        if (z.kurz == QLatin1String("F"))
            dc.Query_KONTENPLAN_LIVESTATUS->setString(QStringLiteral("nicht eröffnet"));
        // A failed post first cancels the pending record, then zurueck discards the rows already
        // posted to the query.
        if (!live.post()) {
            const QString grund = live.lastError();
            live.cancel();
            zurueck();
            return fehler(grund);
        }
    }
    // Saves the appended rows together with their change-log rows; a failure here gives only the
    // generic message, without a database reason.
    if (!dc.KontenplanMitAuditSpeichern()) {
        zurueck();
        return Ergebnis::Fehler(kNichtAngelegt);
    }
    if (!tx.commit()) {
        zurueck();
        return fehler(tx.error());
    }
    live.close();
    live.setIndexesActive(indexe);
    // No account of the new chart is opened yet, so the current financial account is reset to 0
    // with an empty name.
    AktFinKtoSetzen(k, 0, QString());
    return {};
}

Ergebnis JahrAusKopieAnlegen(TForm_DataCon& dc, Kontext& k, int neuesJahr, int quellJahr, bool uebernahme,
                             QString& ablehnung, const std::function<bool()>& weiter)
{
    ablehnung.clear();
    // A full copy of the context taken before anything changes; zurueck restores selected fields
    // from it.
    const Kontext vorher = k;
    db::Transaction tx(dc.FDConnection_QORXQ);
    // After a rollback the shared queries may hold rows that the table does not have.
    const auto zurueck = [&](const QString& meldung) {
        // Besides the rollback, zurueck restores the year, fiscal-year bounds and month, current
        // account, opening amount and the three key counters, because the carry-over may have
        // moved them.
        tx.rollback();
        for (db::Query* q : {&dc.Query_KONTENPLAN_LIVE, &dc.Query_BUCHUNGEN, &dc.Query_AUDITLOG}) {
            q->cancelUpdates();
            q->close();
        }
        k.IntegerAktJahr = vorher.IntegerAktJahr;
        k.WirtschaftsJahresbegin = vorher.WirtschaftsJahresbegin;
        k.WirtschaftsJahresende = vorher.WirtschaftsJahresende;
        k.StringWirtschaftsJahrMonat = vorher.StringWirtschaftsJahrMonat;
        AktFinKtoSetzen(k, vorher.IntegerAktFinKto, vorher.StringAktFinKtoBez);
        k.FloatEroeffnungsbetrag = vorher.FloatEroeffnungsbetrag;
        // nothing of the year is stored: its keys may be given again
        k.IntegerSchluesselKONTENPLAN_LIVE = vorher.IntegerSchluesselKONTENPLAN_LIVE;
        k.IntegerSchluesselAUDITLOG = vorher.IntegerSchluesselAUDITLOG;
        k.IntegerSchluesselBuchungen = vorher.IntegerSchluesselBuchungen;
        return Ergebnis::Fehler(meldung);
    };
    // fortgang() asks weiter between steps, and fortgang.frage() is handed to the carry-over so
    // that it can be stopped while reading bookings.
    schrittweise::Fortgang fortgang(weiter);
    const QString abgebrochen = kNichtAngelegt + QStringLiteral("\r\rDie Arbeit wurde abgebrochen.");
    if (Ergebnis e = KontenplanKopieren(dc, k, neuesJahr, quellJahr); !e)
        return zurueck(e.meldung());
    if (!fortgang())
        return zurueck(abgebrochen);
    if (uebernahme) {
        bool abgelehnt = false;
        const Ergebnis e = bestand::Bestanduebernahme(dc, k, neuesJahr, &abgelehnt, fortgang.frage());
        // A stop during the carry-over, or a false answer right after it, discards the whole year
        // even when the carry-over itself succeeded.
        if (fortgang.gestoppt() || !fortgang())
            return zurueck(abgebrochen);
        // Only a real failure discards the year. A refusal, such as a previous year without
        // bookings, sets abgelehnt: the chart is still committed, the message goes to ablehnung,
        // and the result is ok.
        if (!e && !abgelehnt)
            return zurueck(kNichtAngelegt + QStringLiteral("\r\r") + e.meldung());
        if (!e)
            ablehnung = e.meldung();
    }
    if (!tx.commit())
        return zurueck(fehler(tx.error()).meldung());
    return {};
}

Ergebnis KontenplanAusVorlage(TForm_DataCon& dc, Kontext& k, int neuesJahr, const QString& vereinsart,
                              const Vorlagenfuellung& fuellen)
{
    db::Transaction tx(dc.FDConnection_QORXQ);
    if (Ergebnis e = nochNichtAngelegt(dc, k, neuesJahr); !e)
        return e;
    // After a rollback the chart query may hold rows that are not in the table.
    const auto verwerfen = [&] {
        tx.rollback();
        dc.Query_KONTENPLAN_LIVE.cancelUpdates();
        dc.Query_KONTENPLAN_LIVE.close();
    };
    // A missing fill function counts as a failed fill; in both cases only the generic message is
    // returned, with no database reason.
    if (!fuellen || !fuellen(vereinsart, k.StringAktVereinsNummer, neuesJahr)) {
        verwerfen();
        return Ergebnis::Fehler(kNichtAngelegt);
    }
    qint64 anzahl = 0;
    if (!kontenplanZeilen(dc, k, neuesJahr, anzahl)) {
        const QString grund = dc.Query_Help.lastError();
        verwerfen();
        return fehler(grund);
    }
    // Rows are counted after the fill inside the transaction; zero rows means the club type has no
    // template, and the rollback leaves no year behind.
    if (anzahl == 0) {
        verwerfen();
        return Ergebnis::Fehler(QStringLiteral("Für die gewählte Vereinsart ist keine Kontenvorlage vorhanden. ") + kNichtAngelegt);
    }
    if (!tx.commit()) {
        dc.Query_KONTENPLAN_LIVE.close();
        return fehler(tx.error());
    }
    AktFinKtoSetzen(k, 0, QString());
    return {};
}

Ergebnis JahrOeffnen(TForm_DataCon& dc, Kontext& k, int jahr)
{
    // The year is set before the bounds are computed and stays set even when computing the bounds
    // fails.
    k.IntegerAktJahr = jahr;
    return wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(dc, k);
}

Ergebnis ErstesEroeffnetesKonto(TForm_DataCon& dc, Kontext& k)
{
    db::Query& h = dc.Query_Help;
    // FIRST 1 with ORDER BY KONTONUMMER gives the lowest opened account of the current club and
    // year.
    if (!abfrage::oeffnen(h,
                          QStringLiteral("SELECT FIRST 1 KONTONUMMER, KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE WHERE "
                                         "VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR AND STATUS = :STATUS ORDER BY KONTONUMMER"),
                          abfrage::vereinJahr(k, {{QStringLiteral("STATUS"), QStringLiteral("eröffnet")}}))) {
        // A failed read also resets the account, so the context never keeps the account of the
        // year it left.
        AktFinKtoSetzen(k, 0, QString());
        return Ergebnis::Fehler(QStringLiteral("Die eröffneten Finanzkonten des Jahres konnten nicht gelesen werden.\r\r")
                                + h.lastError());
    }
    if (h.isEmpty())
        AktFinKtoSetzen(k, 0, QString());
    else
        AktFinKtoSetzen(k, h.fieldAt(0).asInteger(), h.fieldAt(1).asString());
    h.close();
    return {};
}

} // namespace buchungsjahre
