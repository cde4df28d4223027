// Test support: a club with bookings for the tests of the account view and the booking frame.
#pragma once

#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"
#include "core/tests/DataConBasis.h"

#include <QDate>
#include <ostream>
#include <tuple>
#include <vector>

// Lets gtest print a QString in quotes, so an empty text stays visible in a failure message.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Club 123456 with its chart for one year, loaded as after the club choice: financial accounts
// 100 and 110 (opened) and 120 (not opened), income and expense accounts, 999. Bookings are
// written straight into the table with keys from the data module's counter.
class Buchungsbestand : public DataConTest {
protected:
    static inline const QString Verein = QStringLiteral("123456");

    // Only the user name is set here. The chart and fiscal year come from verein, so each test
    // picks the year, the number of areas and the month itself.
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        k.StringBenutzerName = QStringLiteral("Erika");
    }

    // The chart of the year; with four areas the income accounts of all four.
    void verein(int jahr, bool vier, const QString& monat = QStringLiteral("Januar"), bool mitFinanzkonten = true)
    {
        // The context is filled first. JahresAnfang_JahresEnde_Setzen runs at the end with this
        // club and year in k.
        k.StringAktVereinsNummer = Verein;
        k.IntegerAktJahr = jahr;
        k.BooelanVierBereiche = vier;
        k.StringAktSort = Sortierungen::Datum;
        std::vector<std::tuple<int, QString, QString, QString>> konten = {
            {200, QStringLiteral("Mitgliedsbeiträge"), QStringLiteral("I"), QString()},
            {650, QStringLiteral("Bürobedarf"), QStringLiteral("A"), QString()},
            {999, QStringLiteral("Kontoeröffnung"), QStringLiteral("S"), QString()}};
        // With four areas the V, Z and W income accounts are 260, 280 and 500. With two areas only
        // the W account exists, and it is numbered 300.
        if (vier) {
            konten.push_back({260, QStringLiteral("Zinsen"), QStringLiteral("V"), QString()});
            konten.push_back({280, QStringLiteral("Sportkurse"), QStringLiteral("Z"), QString()});
            konten.push_back({500, QStringLiteral("Getränkeverkauf"), QStringLiteral("W"), QString()});
        } else {
            konten.push_back({300, QStringLiteral("Getränkeverkauf"), QStringLiteral("W"), QString()});
        }
        // Without financial accounts the chart lacks 100, 110 and 120, even though k still names
        // 100 as the current account.
        if (mitFinanzkonten) {
            konten.push_back({100, QStringLiteral("Girokonto"), QStringLiteral("F"), QStringLiteral("eröffnet")});
            konten.push_back({110, QStringLiteral("Sparbuch"), QStringLiteral("F"), QStringLiteral("eröffnet")});
            konten.push_back({120, QStringLiteral("Barkasse"), QStringLiteral("F"), QStringLiteral("nicht eröffnet")});
        }
        // Chart keys come from the data module's counter, incremented after each use, so the
        // counter ends one past the last key written. An empty status is bound as NULL, and the
        // month is written into GEAENDERT_VON.
        for (const auto& [nr, name, kurz, status] : konten)
            ausfuehren(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                      "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, STATUS, GEAENDERT_VON) "
                                      "VALUES (:S, :V, :J, :K, :N, :B, :A, :ST, :M)"),
                       {{QStringLiteral("S"), qint64(k.IntegerSchluesselKONTENPLAN_LIVE++)},
                        {QStringLiteral("V"), Verein},
                        {QStringLiteral("J"), qint64(jahr)},
                        {QStringLiteral("K"), qint64(nr)},
                        {QStringLiteral("N"), name},
                        {QStringLiteral("B"), kurz},
                        {QStringLiteral("A"), vier ? QStringLiteral("4") : QStringLiteral("2")},
                        {QStringLiteral("ST"), status.isEmpty() ? db::Value() : db::Value(status)},
                        {QStringLiteral("M"), monat}});
        // Runs after the chart rows of the year are written. A false result fails the set-up
        // helper, and the test continues without the year bounds.
        ASSERT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
        k.IntegerAktFinKto = 100;
        k.StringAktFinKtoBez = QStringLiteral("Girokonto");
    }

    struct Zeile {
        int beleg = 1;
        // An invalid date, the default, becomes 1 March of the current year in zeile.
        QDate datum = {};
        // Parsed with Money::parse and dereferenced without a check, so it must be a text that
        // Money::parse accepts.
        QString betrag = QStringLiteral("10");
        int finanzkonto = 100;
        int gegenkonto = 200;
        // Both NULL unless a test sets them. saldo is written into TOT_LINE.
        db::Value storno = {};
        db::Value saldo = {};
        int jahr = 0;       // 0: the current year
        QString verein = {}; // empty: the current club
    };

    // Writes the row and returns its key.
    int zeile(const Zeile& z)
    {
        // The key is taken from the counter the code under test also uses, so rows written here
        // and rows the frame saves never share a key.
        const int key = k.IntegerSchluesselBuchungen++;
        // Every row puts the whole amount into area I: I_ANTEIL is fixed at 100 and I_BETRAG
        // equals BETRAG. The remark is always 'Text'.
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, BEMERKUNG, "
                                  "FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, "
                                  "BETRAG, I_ANTEIL, I_BETRAG, STORNOSCHLUESSEL, TOT_LINE) "
                                  "VALUES (:S, :V, :J, :B, :D, 'Text', :F, 'Konto', :G, 'Gegenkonto', :BETRAG, 100, :BETRAG2, "
                                  ":STORNO, :SALDO)"),
                   {{QStringLiteral("S"), qint64(key)},
                    {QStringLiteral("V"), z.verein.isEmpty() ? Verein : z.verein},
                    {QStringLiteral("J"), qint64(z.jahr ? z.jahr : k.IntegerAktJahr)},
                    {QStringLiteral("B"), qint64(z.beleg)},
                    {QStringLiteral("D"), z.datum.isValid() ? z.datum : QDate(k.IntegerAktJahr, 3, 1)},
                    {QStringLiteral("F"), qint64(z.finanzkonto)},
                    {QStringLiteral("G"), qint64(z.gegenkonto)},
                    {QStringLiteral("BETRAG"), *Money::parse(z.betrag)},
                    {QStringLiteral("BETRAG2"), *Money::parse(z.betrag)},
                    {QStringLiteral("STORNO"), z.storno},
                    {QStringLiteral("SALDO"), z.saldo}});
        return key;
    }

    // Like BuchungFixture::ausfuehren, but the failure message also shows the statement. Being an
    // ASSERT in a void helper, a failure ends only this helper.
    void ausfuehren(const QString& statement, const std::vector<std::pair<QString, db::Value>>& werte = {})
    {
        db::Query& h = dc->Query_Help;
        h.close();
        h.setSQL(statement);
        for (const auto& [name, wert] : werte)
            h.setParam(name, wert);
        ASSERT_TRUE(h.execSQL()) << statement.toStdString() << ": " << h.lastError().toStdString();
    }

    // The values of a column of the loaded view, in its order.
    QStringList spalte(const QString& feld)
    {
        db::Query& q = dc->Query_BUCHUNGEN;
        QStringList out;
        // The current record is saved before the walk and restored afterwards only if it was above
        // 0. Otherwise the query is left at its end.
        const int rec = q.recNo();
        for (q.first(); !q.eof(); q.next())
            out << q.field(feld).asString();
        if (rec > 0)
            q.setRecNo(rec);
        return out;
    }

    // Counts the updates of booking rows from here on, by a trigger.
    void updatesZaehlen()
    {
        // The counter table and trigger are created inside the test database, so updates() is
        // meaningful only after this call. In this trigger syntax the AFTER UPDATE trigger adds
        // one for each updated booking row.
        ausfuehren(QStringLiteral("CREATE TABLE ZAEHLER (N INTEGER)"));
        ausfuehren(QStringLiteral("INSERT INTO ZAEHLER VALUES (0)"));
        ausfuehren(QStringLiteral("CREATE TRIGGER BUCHUNG_GEAENDERT FOR QORXQ_BUCHUNGEN AFTER UPDATE AS "
                                  "BEGIN UPDATE ZAEHLER SET N = N + 1; END"));
    }
    // Reads the counter. Before updatesZaehlen the table does not exist.
    int updates() { return wert(QStringLiteral("SELECT N FROM ZAEHLER")).toInt(); }
};
