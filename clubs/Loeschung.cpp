/*
 * Deletes one booking year of the loaded club, or a whole club, each within one transaction on the
 * shared connection. Large tables are deleted in parts through schrittweise::ausfuehren, which
 * asks weiter between parts. A false answer makes the step fail, the transaction is rolled back
 * and kAbgebrochen replaces the database message. After a year is deleted, JahrLoeschen counts the
 * club's remaining chart rows. If none are left, the club's rows go too and VereinVergessen clears
 * the context. Otherwise folgejahrLesen picks the next current year within the same transaction,
 * and the context changes only after the commit.
 */
#include "clubs/Loeschung.h"

#include "clubs/Passwort.h"
#include "core/Abfrage.h"
#include "core/Kontext.h"
#include "core/Kontonummern.h"
#include "core/Schrittweise.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"

namespace loeschung {

namespace {

const QString kAbgebrochen = QStringLiteral("Die Arbeit wurde abgebrochen.");

// Every failure tells the user that nothing was deleted, which holds because each caller rolls
// back before returning it.
Ergebnis fehler(const QString& was, const QString& grund)
{
    return Ergebnis::Fehler(was + QStringLiteral(" Es wurde nichts gelöscht.\r\r") + grund);
}

// The rows of a table that meet bedingung, in parts so that a stop need not wait for all.
bool zeilenLoeschen(db::Query& h, const QString& tabelle, const QString& bedingung, const abfrage::Werte& werte,
                    const std::function<bool()>& weiter)
{
    return schrittweise::ausfuehren(h, tabelle, QStringLiteral("DELETE FROM ") + tabelle, bedingung, werte, weiter);
}

// Every row of the club number in the four tables, in this order.
bool vereinszeilenLoeschen(db::Query& h, const QString& nummer, const std::function<bool()>& weiter)
{
    // The && chain stops at the first failing table. The club row is deleted in a single statement
    // rather than in parts, and the change log is matched on its column VEREINNUMMER.
    const abfrage::Werte v = {{abfrage::Verein, nummer}};
    return zeilenLoeschen(h, QStringLiteral("QORXQ_BUCHUNGEN"), QStringLiteral("VEREINSNUMMER = :VEREINSNUMMER"), v, weiter)
        && zeilenLoeschen(h, QStringLiteral("QORXQ_KONTENPLAN_LIVE"), QStringLiteral("VEREINSNUMMER = :VEREINSNUMMER"), v, weiter)
        && abfrage::ausfuehren(h, QStringLiteral("DELETE FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :VEREINSNUMMER"), v)
        && zeilenLoeschen(h, QStringLiteral("QORXQ_AUDITLOG"), QStringLiteral("VEREINNUMMER = :VEREINSNUMMER"), v, weiter);
}

// What becomes current after a year deletion, read inside its transaction.
struct Folgejahr {
    // 0 stands for no year and no booked financial account.
    int jahr = 0;
    int konto = 0;
    QString kontoBezeichnung;
    bool vierBereiche = false;
};

bool folgejahrLesen(db::Query& h, const QString& nummer, Folgejahr& f)
{
    // For example, if the remaining years are 2021 with an opening booking and 2022 without, 2021
    // is chosen. The EXISTS keeps out bookings of a year that has no chart rows.
    qint64 jahr = 0;
    // the latest year with an opening booking that is still a year of the club
    if (!abfrage::zahl(h,
                       QStringLiteral("SELECT MAX(B.JAHR) FROM QORXQ_BUCHUNGEN B WHERE B.VEREINSNUMMER = :VEREINSNUMMER "
                                      "AND %1 AND EXISTS (SELECT 1 FROM QORXQ_KONTENPLAN_LIVE K "
                                      "WHERE K.VEREINSNUMMER = B.VEREINSNUMMER AND K.JAHR = B.JAHR)")
                           .arg(kontonummern::eroeffnungBedingung(QStringLiteral("B.GEGENKONTONUMMER"))),
                       {{abfrage::Verein, nummer}}, jahr))
        return false;
    // A result of 0 is taken as no year with an opening booking; the latest chart year is used
    // instead.
    if (jahr == 0
        && !abfrage::zahl(h, QStringLiteral("SELECT MAX(JAHR) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER"),
                          {{abfrage::Verein, nummer}}, jahr))
        return false;
    f.jahr = int(jahr);

    const abfrage::Werte vj = abfrage::vereinJahr(nummer, jahr);
    qint64 konto = 0;
    // The lowest financial account with any booking in the chosen year, counted from
    // ErstesFinanzkonto upward.
    if (!abfrage::zahl(h,
                       QStringLiteral("SELECT MIN(FINANZKONTONUMMER) FROM QORXQ_BUCHUNGEN WHERE %1 AND FINANZKONTONUMMER >= %2")
                           .arg(abfrage::VereinJahr)
                           .arg(kontonummern::ErstesFinanzkonto),
                       vj, konto))
        return false;
    f.konto = int(konto);

    if (!abfrage::oeffnen(h,
                          QStringLiteral("SELECT KONTONUMMER, KONTENBEZEICHNUNG, ANZAHL_BEREICHE FROM QORXQ_KONTENPLAN_LIVE "
                                         "WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR ORDER BY KONTONUMMER"),
                          vj))
        return false;
    h.first();
    // The number of areas is read from the first chart row only; an empty chart gives false. If
    // the booked account has no chart row, its name stays empty.
    f.vierBereiche = !h.isEmpty() && h.fieldAt(2).asString() == QLatin1String("4");
    for (; !h.eof(); h.next())
        if (h.fieldAt(0).asInteger() == f.konto) {
            f.kontoBezeichnung = h.fieldAt(1).asString();
            break;
        }
    h.close();
    return true;
}

} // namespace

void VereinVergessen(Kontext& k)
{
    k.StringAktVereinsNummer.clear();
    k.StringAktVereinsname.clear();
    k.IntegerAktJahr = 0;
    AktFinKtoSetzen(k, 0, QString());
    // Clearing this flag means the program end offers no end dialog for the club that is gone.
    k.BooleanFestschreibenProgrammEnde = false;
}

Ergebnis JahrLoeschen(TForm_DataCon& dc, Kontext& k, int jahr, bool& vereinGeloescht, QString* grenzenFehler,
                      const std::function<bool()>& weiter)
{
    // Reset first, so that every early failure reports that the club still exists.
    vereinGeloescht = false;
    const QString nummer = k.StringAktVereinsNummer;
    const QString was = QStringLiteral("Das Buchungsjahr konnte nicht gelöscht werden.");
    db::Query& h = dc.Query_Help;
    db::Transaction tx(dc.FDConnection_QORXQ);

    const abfrage::Werte vj = abfrage::vereinJahr(nummer, jahr);
    schrittweise::Fortgang fortgang(weiter);
    bool ok = zeilenLoeschen(h, QStringLiteral("QORXQ_BUCHUNGEN"), QStringLiteral("VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR"),
                             vj, fortgang.frage())
        && zeilenLoeschen(h, QStringLiteral("QORXQ_KONTENPLAN_LIVE"), QStringLiteral("VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR"),
                          vj, fortgang.frage())
        && zeilenLoeschen(h, QStringLiteral("QORXQ_AUDITLOG"), QStringLiteral("VEREINNUMMER = :VEREINSNUMMER AND JAHR = :JAHR"), vj,
                          fortgang.frage());
    // All chart rows of the club, in any year, are counted; this count decides whether the club
    // survives the deletion.
    qint64 uebrig = 0;
    ok = ok
        && abfrage::zahl(h, QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER"),
                         {{abfrage::Verein, nummer}}, uebrig);

    Folgejahr folge;
    // With no years left, the club's remaining bookings, its club row and all its change-log rows
    // go in the same transaction.
    if (ok && uebrig > 0)
        ok = folgejahrLesen(h, nummer, folge);
    else if (ok)
        ok = vereinszeilenLoeschen(h, nummer, fortgang.frage());
    if (!ok) {
        tx.rollback();
        // Either a stop or a database error ends here; the stopped flag decides which message the
        // user sees. A failed folgejahrLesen also lands here and undoes the deletion.
        return fehler(was, fortgang.gestoppt() ? kAbgebrochen : h.lastError());
    }
    if (!tx.commit())
        return fehler(was, tx.error());

    // The context is changed only after a successful commit, so a failed deletion leaves the
    // context as it was.
    if (uebrig == 0) {
        vereinGeloescht = true;
        VereinVergessen(k);
        return {};
    }
    k.IntegerAktJahr = folge.jahr;
    AktFinKtoSetzen(k, folge.konto, folge.kontoBezeichnung);
    k.BooelanVierBereiche = folge.vierBereiche;
    // the deletion is written whatever follows; a failed read of the new year's bounds is
    // reported apart from it
    if (Ergebnis e = wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(dc, k); !e)
        if (grenzenFehler)
            *grenzenFehler = e.meldung();
    return {};
}

Ergebnis PasswortNoetig(TForm_DataCon& dc, const Kontext& k, const QString& vereinsnummer, bool& noetig)
{
    noetig = false;
    // Deleting the loaded club never asks for its password.
    if (vereinsnummer == k.StringAktVereinsNummer)
        return {};
    db::Query& h = dc.Query_Help;
    if (!abfrage::oeffnen(h, QStringLiteral("SELECT VERSION_RES, VEREINSNAME FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :VEREINSNUMMER"),
                          {{abfrage::Verein, vereinsnummer}}))
        return Ergebnis::Fehler(QStringLiteral("Der Verein konnte nicht gelesen werden.\r\r") + h.lastError());
    h.first();
    if (!h.isEmpty())
        noetig = !passwort::ohnePasswort(h.fieldAt(0).asString(), h.fieldAt(1).asString(), vereinsnummer);
    h.close();
    return {};
}

Ergebnis VereinLoeschen(TForm_DataCon& dc, Kontext& k, const QString& vereinsnummer, const QString& passwort,
                        bool& passwortFalsch, const std::function<bool()>& weiter)
{
    passwortFalsch = false;
    const QString was = QStringLiteral("Der Verein konnte nicht gelöscht werden.");
    db::Query& h = dc.Query_Help;
    // An empty number is refused before anything is read.
    if (vereinsnummer.isEmpty())
        return Ergebnis::Fehler(was);

    bool noetig = false;
    if (Ergebnis e = PasswortNoetig(dc, k, vereinsnummer, noetig); !e)
        return e;
    if (noetig) {
        QString gespeichert;
        if (!abfrage::oeffnen(h, QStringLiteral("SELECT VERSION_RES FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :VEREINSNUMMER"),
                              {{abfrage::Verein, vereinsnummer}}))
            return fehler(was, h.lastError());
        h.first();
        if (!h.isEmpty())
            gespeichert = h.fieldAt(0).asString();
        h.close();
        // The password is checked before the transaction opens, so a wrong password writes
        // nothing.
        if (!passwort::pruefen(passwort, gespeichert, vereinsnummer)) {
            passwortFalsch = true;
            return Ergebnis::Fehler(QStringLiteral("Das eingegebene Anwendungspasswort des Vereins ist falsch. Der Verein wurde "
                                                   "nicht gelöscht."));
        }
    }

    db::Transaction tx(dc.FDConnection_QORXQ);
    schrittweise::Fortgang fortgang(weiter);
    if (!vereinszeilenLoeschen(h, vereinsnummer, fortgang.frage())) {
        tx.rollback();
        return fehler(was, fortgang.gestoppt() ? kAbgebrochen : h.lastError());
    }
    if (!tx.commit())
        return fehler(was, tx.error());
    // The context is cleared only when the club just deleted is the loaded one.
    if (vereinsnummer == k.StringAktVereinsNummer)
        VereinVergessen(k);
    return {};
}

} // namespace loeschung
