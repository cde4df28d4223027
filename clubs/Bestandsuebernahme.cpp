/*
 * Carries the previous year's closing balances of the financial accounts into the new year's
 * opening bookings. Bestanduebernahme first sets the year in k. It then checks that the prior year
 * has bookings and non-zero balances and that each such account exists in the new chart. Inside
 * one transaction on Query_BUCHUNGEN it writes, updates or reverses each account's opening
 * booking. Query_Help serves every read and is closed after each one.
 */
#include "clubs/Bestandsuebernahme.h"

#include "core/Abfrage.h"
#include "core/Eroeffnung.h"
#include "core/Festschreibung.h"
#include "core/Kontext.h"
#include "core/Kontonummern.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"
#include "core/Zaehlregel.h"

#include <QString>
#include <map>

namespace bestand {

namespace {

struct Finanzkonto {
    int nummer;
    QString bezeichnung;
};

// Fills konten with the year's accounts whose VEREINSBEREICH_KURZ is 'F', ordered by number. On a
// failed open konten stays empty, and the caller takes the reason from h.lastError().
bool finanzkonten(db::Query& h, const Kontext& k, int jahr, std::vector<Finanzkonto>& konten)
{
    konten.clear();
    if (!abfrage::oeffnen(h,
                          QStringLiteral("SELECT KONTONUMMER, KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = "
                                         ":VEREINSNUMMER AND JAHR = :JAHR AND VEREINSBEREICH_KURZ = 'F' ORDER BY KONTONUMMER"),
                          abfrage::vereinJahr(k.StringAktVereinsNummer, jahr)))
        return false;
    for (h.first(); !h.eof(); h.next())
        konten.push_back({h.fieldAt(0).asInteger(), h.fieldAt(1).asString()});
    h.close();
    return true;
}

// Used only for failed reads on Query_Help, all of which happen before the transaction opens.
Ergebnis lesefehler(const db::Query& h)
{
    return Ergebnis::Fehler(QStringLiteral("Die Eröffnungsbestände konnten nicht übernommen werden, es wurde nichts "
                                           "gespeichert.\r\r")
                            + h.lastError());
}

} // namespace

// Sums whole cents in a 64-bit integer, so no rounding builds up; an empty list gives zero. For
// example, 10.50 and -3.25 give 1050 - 325 = 725 cents, which is 7.25.
Money Schlussbestand(const std::vector<Money>& betraege)
{
    std::int64_t cents = 0;
    for (Money b : betraege)
        cents += b.cents();
    return Money::fromCents(cents);
}

// Reads the chart's accounts, then all counted bookings of the year in one pass, grouped by
// financial account number. An account with no bookings or a zero sum is left out of salden, and
// bookings on numbers outside the chart are ignored.
Ergebnis Schlussbestaende(TForm_DataCon& dc, const Kontext& k, int jahr, std::vector<Saldo>& salden,
                          const std::function<bool()>& weiter)
{
    salden.clear();
    db::Query& h = dc.Query_Help;
    std::vector<Finanzkonto> konten;
    if (!finanzkonten(h, k, jahr, konten))
        return lesefehler(h);
    // a year of many bookings
    const db::GoOnScope halt(h, weiter);
    if (!abfrage::oeffnen(h,
                          QStringLiteral("SELECT FINANZKONTONUMMER, BETRAG FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :VEREINSNUMMER "
                                         "AND JAHR = :JAHR")
                              + zaehlregel::undZaehlt(),
                          abfrage::vereinJahr(k.StringAktVereinsNummer, jahr)))
        return lesefehler(h);
    std::map<int, std::vector<Money>> betraege;
    for (h.first(); !h.eof(); h.next())
        betraege[h.fieldAt(0).asInteger()].push_back(h.fieldAt(1).isNull() ? Money() : h.fieldAt(1).asMoney());
    h.close();
    for (const Finanzkonto& f : konten) {
        const auto it = betraege.find(f.nummer);
        const Money b = it == betraege.end() ? Money() : Schlussbestand(it->second);
        if (!b.isZero())
            salden.push_back({f.nummer, b});
    }
    return {};
}

// k.IntegerAktJahr becomes the new year before any check, so it stays there even on refusal or
// failure. *abgelehnt turns true only for the three refusals by rule; read and write failures
// leave it false.
Ergebnis Bestanduebernahme(TForm_DataCon& dc, Kontext& k, int IntegerNeuesJahr, bool* abgelehnt,
                           const std::function<bool()>& weiter)
{
    if (abgelehnt)
        *abgelehnt = false;
    const auto ablehnen = [abgelehnt](const QString& meldung) {
        if (abgelehnt)
            *abgelehnt = true;
        return Ergebnis::Fehler(meldung);
    };
    const int y = IntegerNeuesJahr;
    k.IntegerAktJahr = y;
    if (Ergebnis e = wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(dc, k); !e)
        return e;

    db::Query& h = dc.Query_Help;
    qint64 vorjahrBuchungen = 0;
    // This count has no zaehlregel filter. A year whose bookings all fall outside the counting
    // rule passes here and is then refused below for having no balances.
    if (!abfrage::zahl(h, QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR"),
                       abfrage::vereinJahr(k.StringAktVereinsNummer, y - 1), vorjahrBuchungen))
        return lesefehler(h);
    if (vorjahrBuchungen == 0)
        return ablehnen(QStringLiteral("Die Übernahme der Eröffnungsbestände aus dem Vorjahr kann nicht durchgeführt "
                                               "werden, da im Vorjahr keine Buchungen vorhanden sind."));
    std::vector<Saldo> salden;
    if (Ergebnis e = Schlussbestaende(dc, k, y - 1, salden, weiter); !e)
        return e;
    if (salden.empty())
        return ablehnen(QStringLiteral("Eröffnungsbestände können nicht übernommen werden, da es im Vorjahr keine "
                                               "Finanzkonten mit einem Schlussbestand ungleich 0 € gibt."));
    std::vector<Finanzkonto> neu;
    if (!finanzkonten(h, k, y, neu))
        return lesefehler(h);
    std::map<int, QString> namen;
    for (const Finanzkonto& f : neu)
        namen[f.nummer] = f.bezeichnung;
    // Runs before the transaction opens, so a refusal here writes nothing.
    for (const Saldo& s : salden)
        if (!namen.count(s.konto))
            return ablehnen(QStringLiteral("Eröffnungsbestände können nicht übernommen werden, da im Vorjahr eröffnete "
                                                   "Finanzkonten existieren, die im Kontenplan des aktuellen Jahres nicht "
                                                   "angelegt sind."));

    db::Query& b = dc.Query_BUCHUNGEN;
    // Saved so that both the failure path and the success path restore it.
    const bool indexe = b.indexesActive();
    db::Transaction tx(dc.FDConnection_QORXQ);
    // After a rollback the cache may hold what the table no longer has.
    const auto fehler = [&](const QString& grund) {
        tx.rollback();
        b.cancelUpdates();
        b.close();
        b.setIndexesActive(indexe);
        return Ergebnis::Fehler(QStringLiteral("Die Eröffnungsbestände konnten nicht übernommen werden, es wurde nichts "
                                               "gespeichert.\r\r")
                                + grund);
    };
    // the oldest opening booking of each account comes first
    b.setIndexesActive(false);
    // For each balance, b is reopened on the new year's opening bookings, ordered by SCHLUESSEL,
    // and scanned for the first one on this account.
    for (const Saldo& s : salden) {
        b.close();
        if (!abfrage::oeffnen(b,
                              QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE %1 AND %2 ORDER BY SCHLUESSEL")
                                  .arg(abfrage::VereinJahr, kontonummern::eroeffnungBedingung(QStringLiteral("GEGENKONTONUMMER"))),
                              abfrage::vereinJahr(k.StringAktVereinsNummer, y)))
            return fehler(b.lastError());
        bool gefunden = false;
        for (b.first(); !b.eof(); b.next())
            if (dc.Query_BUCHUNGENFINANZKONTONUMMER->asInteger() == s.konto) {
                gefunden = true;
                break;
            }
        // No opening booking yet: one is written, using the account's name from the new chart.
        if (!gefunden) {
            if (Ergebnis e = Eroeffnungsbuchung_Schreiben(dc, k, s.konto, namen[s.konto], s.betrag, false); !e)
                return fehler(e.meldung());
        } else if (!festschreibung::istFestgeschrieben(dc.Query_BUCHUNGENFESTGESCHRIEBEN_VON->asString())) {
            // A booking that is not locked is overwritten with the balance and the year's start
            // date and sent at once. On failure, the transaction's error is preferred when it has
            // one.
            b.edit();
            dc.Query_BUCHUNGENBETRAG->setMoney(s.betrag);
            dc.Query_BUCHUNGENDATUM->setDate(k.WirtschaftsJahresbegin);
            if (!b.post())
                return fehler(b.lastError());
            if (b.applyUpdates(0) != 0)
                return fehler(tx.error().isEmpty() ? b.lastError() : tx.error());
        } else if (dc.Query_BUCHUNGENBETRAG->asMoney() != s.betrag) {
            // A locked booking is reversed only when its amount differs; for example, a locked
            // 100.00 against a balance of 120.00 is reversed with 120.00 passed in
            // k.FloatEroeffnungsbetrag. A locked booking with an equal amount is left alone.
            k.FloatEroeffnungsbetrag = s.betrag;
            if (Ergebnis e = Eroeffnung_Stornieren(dc, k); !e)
                return fehler(e.meldung());
        }
    }
    // A failed commit also goes through fehler, which rolls back and restores the indexes.
    if (!tx.commit())
        return fehler(tx.error());
    b.setIndexesActive(indexe);
    return {};
}

} // namespace bestand
