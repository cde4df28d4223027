// Test support: clubs with several booking years for the year and carry-over tests.
#pragma once

#include "clubs/Passwort.h"
#include "core/Abfrage.h"
#include "core/tests/DataConBasis.h"

#include <ostream>

// googletest picks up this PrintTo overload for QString, so failed comparisons print the text in
// quotes instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A database with clubs, their yearly charts and bookings, written as plain rows; the key
// counters of the context follow them, as after a start-up.
class JahrFixture : public DataConTest {
protected:
    // The default club number, used by konto, buchen, auditZeile and vereinZeile's caller whenever
    // no other number is given.
    const QString verein = QStringLiteral("123456");

    // ASSERT_TRUE ends the setup if the copy fails; QFile::copy also fails when the target already
    // exists or QOR_TEST_SOURCE_DIR points to the wrong place.
    void SetUp() override
    {
        DataConTest::SetUp();
        // the chart templates are imported at the start
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("QOR_TEST_SOURCE_DIR")) + QStringLiteral("/core/data/KONTENVORLAGE.XQS"),
                                ordner.filePath(QStringLiteral("KONTENVORLAGE.XQS"))));
        starten();
        // The context is pointed at the fixture club after starten(), so the code under test works
        // on verein unless a test switches.
        k.StringAktVereinsNummer = verein;
        k.StringAktVereinsname = QStringLiteral("TSV Muster");
        k.StringBenutzerName = QStringLiteral("Kassenwart");
        k.BooleanFestschreibenProgrammEnde = true;
        // Written without a password, so the fixture club is stored with its no-password value.
        vereinZeile(verein, QStringLiteral("TSV Muster"));
    }

    // Runs one statement on the shared helper query and binds each named value. A failure is
    // recorded as a non-fatal expectation with the statement and the engine's error, and false is
    // returned, so the test carries on.
    bool ausfuehren(const QString& statement, const abfrage::Werte& werte = {})
    {
        db::Query& h = dc->Query_Help;
        // Closing first drops any result the helper query still holds from an earlier use.
        h.close();
        h.setSQL(statement);
        for (const auto& [n, v] : werte)
            h.setParam(n, v);
        const bool ok = h.execSQL();
        EXPECT_TRUE(ok) << statement.toStdString() << ": " << h.lastError().toStdString();
        return ok;
    }

    // A club row; passwort empty: unprotected.
    void vereinZeile(const QString& nummer, const QString& name, const QString& passwort = QString())
    {
        // With an empty password the no-password value is stored, so nummer must give one; per
        // PasswortTest that needs five leading digits. Otherwise a one-way value with cost 1 keeps
        // hashing quick. The value goes into VERSION_RES, and VERSION stays empty.
        const QString wert = passwort.isEmpty() ? QString::number(*passwort::keinPasswortWert(name, nummer))
                                                : passwort::einwegWert(passwort, 1);
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME) "
                                  "VALUES (:N, '', :W, :NAME)"),
                   {{QStringLiteral("N"), nummer}, {QStringLiteral("W"), wert}, {QStringLiteral("NAME"), name}});
    }

    // A chart row; financial accounts (below 200) get area "F".
    void konto(int jahr, int nummer, const QString& name, const QString& status = QString(), const QString& monat = QStringLiteral("Januar"),
               const QString& bereiche = QStringLiteral("2"), const QString& nr = QString())
    {
        // Example: 150 gives "F", 999 gives "S", 400 gives "I". The long area name only tells
        // below 200 apart, so 999 is stored with "Einnahmen ideell" and the short form "S".
        const QString kurz = nummer < 200 ? QStringLiteral("F") : nummer == 999 ? QStringLiteral("S") : QStringLiteral("I");
        // The post-increment gives the row the counter's current value and moves the counter on,
        // so the context counter stays at the next free key. An empty status is written as SQL
        // null, and an empty nr falls back to verein.
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                  "KONTENBEZEICHNUNG, VEREINSBEREICH_LANG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, STATUS, "
                                  "ANGELEGT_VON, GEAENDERT_VON) VALUES (:S, :V, :J, :K, :B, :L, :KURZ, :A, :ST, 'Altbestand', :M)"),
                   {{QStringLiteral("S"), qint64(k.IntegerSchluesselKONTENPLAN_LIVE++)},
                    {QStringLiteral("V"), nr.isEmpty() ? verein : nr},
                    {QStringLiteral("J"), qint64(jahr)},
                    {QStringLiteral("K"), qint64(nummer)},
                    {QStringLiteral("B"), name},
                    {QStringLiteral("L"), nummer < 200 ? QStringLiteral("Finanzkonto") : QStringLiteral("Einnahmen ideell")},
                    {QStringLiteral("KURZ"), kurz},
                    {QStringLiteral("A"), bereiche},
                    {QStringLiteral("ST"), status.isEmpty() ? db::Value() : db::Value(status)},
                    {QStringLiteral("M"), monat}});
    }

    // Aggregate that describes one booking. Leaving festgeschrieben and nr out means the booking
    // is not fixed and belongs to the fixture club.
    struct Buchung {
        int jahr;
        int finKto;
        int gegenKto;
        const char* betrag; // four places at most, decimal point
        // Null here stores SQL null in FESTGESCHRIEBEN_VON; otherwise the text is stored, read as
        // UTF-8.
        const char* festgeschrieben = nullptr;
        const char* nr = nullptr;
    };

    // A booking row; returns its key.
    int buchen(const Buchung& b)
    {
        // The key comes from the context counter, post-incremented like the chart keys.
        const int s = k.IntegerSchluesselBuchungen++;
        // Bookings against account 999 get voucher number finKto * 1000 + 1 (finKto 100 gives
        // 100001); all others use their key. The date is always the 1st of January of the year.
        // The amount travels as text and is cast to DECIMAL(14,4) by the engine, so no binary
        // fraction reaches the column.
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, BEMERKUNG, "
                                  "FINANZKONTONUMMER, GEGENKONTONUMMER, BETRAG, FESTGESCHRIEBEN_VON, ANGELEGT_VON) "
                                  "VALUES (:S, :V, :J, :BE, :D, 'Fixture', :F, :G, CAST(:BETRAG AS DECIMAL(14,4)), :FE, 'Altbestand')"),
                   {{QStringLiteral("S"), qint64(s)},
                    {QStringLiteral("V"), b.nr ? QString::fromLatin1(b.nr) : verein},
                    {QStringLiteral("J"), qint64(b.jahr)},
                    {QStringLiteral("BE"), qint64(b.gegenKto == 999 ? b.finKto * 1000 + 1 : s)},
                    {QStringLiteral("D"), QDate(b.jahr, 1, 1)},
                    {QStringLiteral("F"), qint64(b.finKto)},
                    {QStringLiteral("G"), qint64(b.gegenKto)},
                    {QStringLiteral("BETRAG"), QString::fromLatin1(b.betrag)},
                    {QStringLiteral("FE"), b.festgeschrieben ? db::Value(QString::fromUtf8(b.festgeschrieben)) : db::Value()}});
        // The key is returned even if the insert failed; that failure is already recorded by
        // ausfuehren.
        return s;
    }

    // Adds one audit row with status 'Konto gelöscht'. This table names its club column
    // VEREINNUMMER, which zeilen also takes into account.
    void auditZeile(int jahr, const QString& nr = QString())
    {
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_AUDITLOG (SCHLUESSEL, VEREINNUMMER, JAHR, STATUS) VALUES (:S, :V, :J, 'Konto gelöscht')"),
                   {{QStringLiteral("S"), qint64(k.IntegerSchluesselAUDITLOG++)},
                    {QStringLiteral("V"), nr.isEmpty() ? verein : nr},
                    {QStringLiteral("J"), qint64(jahr)}});
    }

    // Rows of a table for a club and, unless 0, a year.
    int zeilen(const QString& tabelle, const QString& nr, int jahr = 0)
    {
        // The audit log is the only table here whose club column is VEREINNUMMER.
        const QString spalte = tabelle == QLatin1String("QORXQ_AUDITLOG") ? QStringLiteral("VEREINNUMMER") : QStringLiteral("VEREINSNUMMER");
        QString sql = QStringLiteral("SELECT * FROM ") + tabelle + QStringLiteral(" WHERE ") + spalte + QStringLiteral(" = '") + nr + QLatin1Char('\'');
        // A year of 0 counts all years; 2023, for example, appends " AND JAHR = 2023".
        if (jahr)
            sql += QStringLiteral(" AND JAHR = ") + QString::number(jahr);
        return anzahl(sql);
    }

    // Makes every delete from the table fail inside the engine.
    void loeschenVerbieten(const QString& tabelle)
    {
        // The exception and the trigger have fixed names, so this works once per database; a
        // second call fails on CREATE and is reported by ausfuehren. The trigger raises the
        // exception before each row is deleted, so the whole DELETE statement fails.
        ausfuehren(QStringLiteral("CREATE EXCEPTION E_VERBOTEN 'Löschen verboten'"));
        ausfuehren(QStringLiteral("CREATE TRIGGER T_VERBOTEN FOR ") + tabelle
                   + QStringLiteral(" BEFORE DELETE AS BEGIN EXCEPTION E_VERBOTEN; END"));
    }
};
