// Test support: the data module with a loaded club for the backup and restore tests.
#pragma once

#include "core/tests/DataConBasis.h"
#include "datasafety/Datensicherung.h"

#include <QDateTime>
#include <ostream>
#include <utility>
#include <vector>

// Provides a gtest fixture that starts the data module with club 123456 in 2023, plus helpers that
// write rows straight into the club, account plan, booking and audit tables and read them back as
// text. Tests build a state with verein, konto, buchung and protokoll, run a backup or restore,
// and compare alles() before and after, since each row renders every column at full precision.
// ausgegeben hands a writer's result into the data folder for checking. einfuegen and zeilen both
// close and reuse dc->Query_Help, so no open result on it survives their calls. PrintTo lets gtest
// print QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using Werte = std::vector<std::pair<QString, db::Value>>;

// The data module on an empty database with club 123456 loaded in 2023, and rows written
// straight into the tables as earlier runs of the program left them.
class SicherungTest : public DataConTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, then starten, and only then are the club globals set, so
        // each test begins with the same club, year and user name in k.
        DataConTest::SetUp();
        starten();
        laden(QStringLiteral("123456"), QStringLiteral("Turnverein Müller & Söhne e.V."));
    }

    // What the last writer wrote, as its copy step hands it out into a file of the data folder.
    // Until then the writer's result has no name there, so that a killed program leaves none.
    QString ausgegeben(const QString& name = QStringLiteral("Ausgabe.XQS"))
    {
        // The writer's temporary file for k must already be gone here; if it still exists the test
        // is marked failed but the copy is attempted anyway.
        EXPECT_FALSE(QFile::exists(datensicherung::temporaerdatei(k)));
        const QString ziel = ordner.filePath(name);
        // A failed copy reports its message through the expectation, yet ziel is still returned,
        // so the caller may go on to read a file that is absent.
        const Ergebnis e = datensicherung::Dateikopieren(k, ziel);
        EXPECT_TRUE(e.ok()) << e.meldung().toStdString();
        return ziel;
    }

    void laden(const QString& nummer, const QString& name)
    {
        // Only the globals in k change; no row is written, so a test that needs the club row in
        // the table also calls verein.
        k.StringAktVereinsNummer = nummer;
        k.StringAktVereinsname = name;
        k.IntegerAktJahr = 2023;
        k.StringBenutzerName = QStringLiteral("Erika Kassenwart");
    }

    void einfuegen(const QString& tabelle, const Werte& werte)
    {
        // Each placeholder takes the name of its column, so setParam binds by column name, e.g.
        // {{"A",1},{"B",2}} gives "INSERT INTO T (A,B) VALUES (:A,:B)".
        QStringList spalten, marken;
        for (const auto& [spalte, wert] : werte) {
            spalten << spalte;
            marken << QLatin1Char(':') + spalte;
        }
        db::Query& h = dc->Query_Help;
        // The shared helper query is closed before it takes a new statement, since zeilen and
        // other callers leave it in use.
        h.close();
        h.setSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabelle, spalten.join(QLatin1Char(',')), marken.join(QLatin1Char(','))));
        for (const auto& [spalte, wert] : werte)
            h.setParam(spalte, wert);
        // ASSERT_TRUE inside a void helper only leaves einfuegen; the calling test keeps running
        // after a failed insert.
        ASSERT_TRUE(h.execSQL()) << h.lastError().toStdString();
    }

    void verein(const QString& nummer, const QString& name, const Werte& mehr = {})
    {
        Werte w = {{QStringLiteral("VEREINSNUMMER"), nummer}, {QStringLiteral("VERSION"), QString()},
                   {QStringLiteral("VERSION_RES"), QStringLiteral("4711")}, {QStringLiteral("VEREINSNAME"), name},
                   {QStringLiteral("AKT_JAHR"), qint64(2023)}, {QStringLiteral("AKT_SORT"), Sortierungen::Standard}};
        // Extra columns are appended after the defaults, so the INSERT lists them in that order.
        w.insert(w.end(), mehr.begin(), mehr.end());
        einfuegen(QStringLiteral("QORXQ_VEREIN_STAMM"), w);
    }

    void konto(int schluessel, int jahr, int nummer, const QString& name, const QString& kurz, const QString& verein = QStringLiteral("123456"),
               const QString& bereiche = QStringLiteral("2"))
    {
        // STATUS is "eröffnet" only for account numbers below 200; the long area name is "Bereich
        // " plus the short one, e.g. "I" gives "Bereich I", and the creation date is 2 January of
        // the given year.
        einfuegen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"),
                  {{QStringLiteral("SCHLUESSEL"), qint64(schluessel)}, {QStringLiteral("VEREINSNUMMER"), verein},
                   {QStringLiteral("JAHR"), qint64(jahr)}, {QStringLiteral("KONTONUMMER"), qint64(nummer)},
                   {QStringLiteral("KONTENBEZEICHNUNG"), name}, {QStringLiteral("VEREINSBEREICH_LANG"), QStringLiteral("Bereich ") + kurz},
                   {QStringLiteral("VEREINSBEREICH_KURZ"), kurz}, {QStringLiteral("ANZAHL_BEREICHE"), bereiche},
                   {QStringLiteral("STATUS"), nummer < 200 ? QStringLiteral("eröffnet") : QString()},
                   {QStringLiteral("ANGELEGT_VON"), QStringLiteral("Erstregistrierung")},
                   {QStringLiteral("ANGELEGT_DATUM"), QDate(jahr, 1, 2)}, {QStringLiteral("ANGELEGT_ZEIT"), QTime(9, 30, 17)},
                   {QStringLiteral("GEAENDERT_VON"), QStringLiteral("März")}});
    }

    // The defaults describe a booking of 10 on 1 March 2023 from account 100 against 200, entirely
    // in share I, so a test sets only the fields it needs.
    struct Buchung {
        int schluessel = 0;
        int jahr = 2023;
        QString verein = QStringLiteral("123456");
        int beleg = 1;
        QDate datum = QDate(2023, 3, 1);
        QString betrag = QStringLiteral("10");
        QString text = QStringLiteral("Beitrag");
        int fin = 100;
        int gegen = 200;
        double iAnteil = 100, wAnteil = 0, zAnteil = 0, vAnteil = 0;
        QString iBetrag, wBetrag, zBetrag, vBetrag; // empty: NULL
        int fingegen = 0;
        QString fest;                               // locked by
        QString geaendert;                          // changed by, as a reversal marks its booking
        int storno = 0;                             // 0: NULL
    };

    static db::Value geld(const QString& betrag)
    {
        // Empty text becomes NULL; any other text is parsed as money with four places, e.g. "10"
        // stored as 10.0000.
        return betrag.isEmpty() ? db::Value() : db::Value(*Money::parse(betrag, 4));
    }

    void buchung(const Buchung& b)
    {
        // BETRAG, BETRAG_EINNAHMEN and TOT_LINE all take the same amount, and the creation date
        // equals the booking date.
        Werte w = {{QStringLiteral("SCHLUESSEL"), qint64(b.schluessel)}, {QStringLiteral("JAHR"), qint64(b.jahr)},
                   {QStringLiteral("VEREINSNUMMER"), b.verein}, {QStringLiteral("BELEGNUMMER"), qint64(b.beleg)},
                   {QStringLiteral("DATUM"), b.datum}, {QStringLiteral("BETRAG"), geld(b.betrag)},
                   {QStringLiteral("BEMERKUNG"), b.text}, {QStringLiteral("FINANZKONTONUMMER"), qint64(b.fin)},
                   {QStringLiteral("FINANZKONTO_BEZEICHNUNG"), QStringLiteral("Konto %1").arg(b.fin)},
                   {QStringLiteral("GEGENKONTONUMMER"), qint64(b.gegen)},
                   {QStringLiteral("GEGENKONTOBEZEICHNUNG"), QStringLiteral("Gegenkonto %1").arg(b.gegen)},
                   {QStringLiteral("I_ANTEIL"), b.iAnteil}, {QStringLiteral("W_ANTEIL"), b.wAnteil},
                   {QStringLiteral("Z_ANTEIL"), b.zAnteil}, {QStringLiteral("V_ANTEIL"), b.vAnteil},
                   {QStringLiteral("I_BETRAG"), geld(b.iBetrag)}, {QStringLiteral("W_BETRAG"), geld(b.wBetrag)},
                   {QStringLiteral("Z_BETRAG"), geld(b.zBetrag)}, {QStringLiteral("V_BETRAG"), geld(b.vBetrag)},
                   {QStringLiteral("FINGEGENKTO"), qint64(b.fingegen)},
                   {QStringLiteral("ANGELEGT_VON"), QStringLiteral("Erika Kassenwart")},
                   {QStringLiteral("ANGELEGT_DATUM"), b.datum}, {QStringLiteral("ANGELEGT_ZEIT"), QTime(18, 5, 42)},
                   {QStringLiteral("STORNOSCHLUESSEL"), b.storno ? db::Value(qint64(b.storno)) : db::Value()},
                   {QStringLiteral("BETRAG_EINNAHMEN"), geld(b.betrag)}, {QStringLiteral("TOT_LINE"), geld(b.betrag)}};
        // Lock columns are written only when a locker is named, dated one day after the booking,
        // e.g. 2023-03-01 gives 2023-03-02 at 07:01:59.
        if (!b.fest.isEmpty()) {
            w.push_back({QStringLiteral("FESTGESCHRIEBEN_VON"), b.fest});
            w.push_back({QStringLiteral("FESTGESCHRIEBEN_DATUM"), b.datum.addDays(1)});
            w.push_back({QStringLiteral("FESTGESCHRIEBEN_ZEIT"), QTime(7, 1, 59)});
        }
        // Change columns follow the same rule two days after the booking, e.g. 2023-03-03 at
        // 12:00:00; otherwise they stay NULL.
        if (!b.geaendert.isEmpty()) {
            w.push_back({QStringLiteral("GEAENDERT_VON"), b.geaendert});
            w.push_back({QStringLiteral("GEAENDERT_DATUM"), b.datum.addDays(2)});
            w.push_back({QStringLiteral("GEAENDERT_ZEIT"), QTime(12, 0, 0)});
        }
        einfuegen(QStringLiteral("QORXQ_BUCHUNGEN"), w);
    }

    void protokoll(int schluessel, int jahr, const QString& status, const QString& konto, const QString& verein = QStringLiteral("123456"))
    {
        // The audit table's columns are VEREINNUMMER and ANGELEGT_UM, spelled as they stand there;
        // the entry is dated 6 May of the given year.
        einfuegen(QStringLiteral("QORXQ_AUDITLOG"),
                  {{QStringLiteral("SCHLUESSEL"), qint64(schluessel)}, {QStringLiteral("TABELLENNAME"), QStringLiteral("KONTENPLAN_LIVE")},
                   {QStringLiteral("STATUS"), status}, {QStringLiteral("VEREINNUMMER"), verein}, {QStringLiteral("JAHR"), qint64(jahr)},
                   {QStringLiteral("FELDNAME1"), QStringLiteral("Kontonummer")}, {QStringLiteral("FELDINHALT1"), konto},
                   {QStringLiteral("FELDNAME2"), QStringLiteral("Kontenbezeichnung")}, {QStringLiteral("FELDINHALT2"), QStringLiteral("Spenden")},
                   {QStringLiteral("ANGELEGT_VON"), QStringLiteral("Erika Kassenwart")},
                   {QStringLiteral("ANGELEGT_DATUM"), QDate(jahr, 5, 6)}, {QStringLiteral("ANGELEGT_UM"), QTime(11, 12, 13)}});
    }

    // As the start-up sets them: the highest key of each table plus 1.
    void schluesselLesen()
    {
        // COALESCE makes an empty table yield 1; keys 3 and 7 yield 8.
        k.IntegerSchluesselBuchungen = wert(QStringLiteral("SELECT COALESCE(MAX(SCHLUESSEL), 0) + 1 FROM QORXQ_BUCHUNGEN")).toInt();
        k.IntegerSchluesselKONTENPLAN_LIVE = wert(QStringLiteral("SELECT COALESCE(MAX(SCHLUESSEL), 0) + 1 FROM QORXQ_KONTENPLAN_LIVE")).toInt();
        k.IntegerSchluesselAUDITLOG = wert(QStringLiteral("SELECT COALESCE(MAX(SCHLUESSEL), 0) + 1 FROM QORXQ_AUDITLOG")).toInt();
    }

    // The stored value in full: amounts with four places, times with seconds.
    static QString genau(const db::Field& f)
    {
        // NULL is checked before the type, so a NULL of any type prints as "-".
        if (f.isNull())
            return QStringLiteral("-");
        switch (f.type()) {
        case db::FieldType::Money:
            return f.asMoney().toString4();
        case db::FieldType::Time:
            return f.asTime().toString(QStringLiteral("HH:mm:ss"));
        case db::FieldType::Single:
        case db::FieldType::Double:
            // Floating values print with nine significant digits, so 100 shows as "100" and small
            // rounding differences stay visible.
            return QString::number(f.asFloat(), 'g', 9);
        default:
            // Any other type, such as text or dates, falls back to asString.
            return f.asString();
        }
    }

    // Every row of the statement, each as "COLUMN=value;..." (NULL as "-").
    QStringList zeilen(const QString& select)
    {
        QStringList out;
        db::Query& q = dc->Query_Help;
        q.close();
        EXPECT_TRUE(q.open(select)) << q.lastError().toStdString();
        // Each row becomes its columns as NAME=value joined by ';', in the column order of the
        // query.
        for (q.first(); !q.eof(); q.next()) {
            QStringList z;
            for (int i = 0; i < q.fieldCount(); ++i)
                z << q.fieldAt(i).name() + QLatin1Char('=') + genau(q.fieldAt(i));
            out << z.join(QLatin1Char(';'));
        }
        // Closing here frees the shared helper query for the next einfuegen or zeilen call.
        q.close();
        return out;
    }

    // The whole content of the four tables.
    QStringList alles()
    {
        QStringList a;
        // Every table is read in a fixed order, clubs by number and the rest by key, so two
        // snapshots of the same content give equal lists.
        a << zeilen(QStringLiteral("SELECT * FROM QORXQ_VEREIN_STAMM ORDER BY VEREINSNUMMER"));
        for (const char* t : {"QORXQ_KONTENPLAN_LIVE", "QORXQ_BUCHUNGEN", "QORXQ_AUDITLOG"})
            a << zeilen(QStringLiteral("SELECT * FROM %1 ORDER BY SCHLUESSEL").arg(QLatin1String(t)));
        return a;
    }
};
