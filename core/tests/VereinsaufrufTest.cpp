/*
 * Database tests for the vereinsaufruf functions that fill the context k when a club is opened.
 * They cover the fallback of year and financial account, the area count and account name from the
 * year's chart, whether a club has bookings, and VereinLaden from the club row. The inherited
 * fixture supplies dc, k, sql, buchung and meldungen, and the helpers below insert chart rows and
 * bookings from one key counter. Read failures must come back as Ergebnis messages, with nothing
 * put in meldungen->shown.
 */
#include "DataConBasis.h"

#include "core/Vereinsaufruf.h"

#include <QDate>

namespace {

class Vereinsaufruf : public DataConTest {
protected:
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
    }

    void konto(const QString& verein, int jahr, int nummer, const char* name, const char* bereiche)
    {
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                       "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, GEAENDERT_VON) VALUES "
                                       "(%1, '%2', %3, %4, '%5', '%6', '%7', 'Januar')")
                            .arg(++m_schluessel).arg(verein).arg(jahr).arg(nummer).arg(QString::fromUtf8(name))
                            .arg(nummer < 200 ? QStringLiteral("F") : QStringLiteral("I")).arg(QLatin1String(bereiche))));
    }
    // One booking on 1 March of the given year on the given financial account; the other arguments
    // stay fixed.
    void gebucht(const QString& verein, int jahr, int finanzkonto)
    {
        buchung(++m_schluessel, verein.toLatin1().constData(), jahr, QStringLiteral("%1-03-01").arg(jahr).toLatin1().constData(),
                finanzkonto, 200, "10", "Beitrag");
    }
    // Sets club, year and account in k as the state the functions start from.
    void laden(const QString& verein, int jahr, int finanzkonto)
    {
        k.StringAktVereinsNummer = verein;
        k.IntegerAktJahr = jahr;
        k.IntegerAktFinKto = finanzkonto;
    }

    // One counter for chart and booking keys, so no two inserted rows share a key.
    int m_schluessel = 0;
};

TEST_F(Vereinsaufruf, JahrUndKontoFallenAufDieBuchungenZurueck)
{
    struct Fall {
        const char* name;
        int gespeichert;
        std::vector<int> buchungsjahre;
        int erwartet;
    };
    // Read at run time, because without any booking and without a stored year the calendar year is
    // expected.
    const int heute = QDate::currentDate().year();
    const Fall faelle[] = {
        {"stored year without bookings: the newest year with bookings", 2024, {2021, 2022, 2023}, 2023},
        {"stored year with bookings stays", 2022, {2021, 2022, 2023}, 2022},
        {"no stored year: the newest year with bookings", 0, {2019}, 2019},
        {"no stored year and no bookings: the calendar year", 0, {}, heute},
        {"stored year and no bookings at all: the stored year", 2024, {}, 2024},
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case gets its own club number from 20001 on, so bookings of one case never count
        // for another.
        const QString nummer = QString::number(20000 + ++n);
        for (int jahr : f.buchungsjahre) {
            konto(nummer, jahr, 104, "Barkasse", "2");
            gebucht(nummer, jahr, 104);
        }
        laden(nummer, f.gespeichert, 0);
        ASSERT_TRUE(vereinsaufruf::JahrundFinanzkontoPruefen(*dc, k));
        EXPECT_EQ(k.IntegerAktJahr, f.erwartet);
        EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(f.erwartet, 1, 1));
        // The account falls back to 104, the only one booked, and stays 0 when there are no
        // bookings.
        EXPECT_EQ(k.IntegerAktFinKto, f.buchungsjahre.empty() ? 0 : 104);
    }
    // a chosen account stays, even one without bookings
    laden(QStringLiteral("20001"), 2023, 101);
    ASSERT_TRUE(vereinsaufruf::JahrundFinanzkontoPruefen(*dc, k));
    EXPECT_EQ(k.IntegerAktFinKto, 101);
}

TEST_F(Vereinsaufruf, BereicheUndKontonameAusDemKontenplanDesJahres)
{
    const QString nr = QStringLiteral("10001");
    konto(nr, 2024, 104, "Barkasse", "2");
    // 101 is the lowest account in 2024 and has "4", so the year counts as four areas even though
    // 104 has "2".
    konto(nr, 2024, 101, "Girokonto", "4"); // the lowest account number decides
    konto(nr, 2024, 200, "Beiträge", "2");
    konto(nr, 2023, 100, "Kasse 2023", "2");

    laden(nr, 2024, 104);
    k.BooelanVierBereiche = false;
    // With false as the third argument the name stays empty; the second call, with true, fills it.
    ASSERT_TRUE(vereinsaufruf::KontenplanLesen(*dc, k, false));
    EXPECT_TRUE(k.BooelanVierBereiche);
    EXPECT_EQ(k.StringAktFinKtoBez, QString()); // only with the account
    ASSERT_TRUE(vereinsaufruf::KontenplanLesen(*dc, k, true, true));
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Barkasse"));

    // a year without a chart books on two areas; the name stays as it was
    laden(nr, 2025, 104);
    // 2025 has no chart rows: two areas, the old name kept, and the chart query left closed.
    ASSERT_TRUE(vereinsaufruf::KontenplanLesen(*dc, k, true));
    EXPECT_FALSE(k.BooelanVierBereiche);
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Barkasse"));
    EXPECT_FALSE(dc->Query_KONTENPLAN_LIVE.active());
}

TEST_F(Vereinsaufruf, EroeffnetIstEinVereinMitBuchungenInIrgendeinemJahr)
{
    // Club 10001 has bookings only in 2021, yet counts as opened in 2024, since any year is
    // enough.
    gebucht(QStringLiteral("10001"), 2021, 101);
    gebucht(QStringLiteral("10002"), 2024, 101);
    struct Fall { const char* verein; int jahr; bool eroeffnet; };
    for (const Fall& f : {Fall{"10001", 2024, true}, Fall{"10002", 2024, true}, Fall{"10003", 2024, false}}) {
        SCOPED_TRACE(f.verein);
        laden(QString::fromLatin1(f.verein), f.jahr, 0);
        // Starts from the opposite of the expected value, so the check proves the function wrote
        // the flag.
        bool eroeffnet = !f.eroeffnet;
        ASSERT_TRUE(vereinsaufruf::Pruef_Verein_Eroeffnet(*dc, k, eroeffnet));
        EXPECT_EQ(eroeffnet, f.eroeffnet);
    }
}

TEST_F(Vereinsaufruf, EinLesefehlerKommtAlsMeldungZurueck)
{
    laden(QStringLiteral("10001"), 2024, 101);
    // With the connection closed, all three functions must fail with the same message and leave
    // the year in k unchanged.
    dc->FDConnection_QORXQ.close();
    const QString erwartet = QStringLiteral("Die Daten des Vereins konnten nicht geladen werden.\r\rDie Daten konnten nicht gelesen "
                                            "werden.\r\rGrund: Die Datenbank ist nicht geöffnet.");
    bool eroeffnet = true;
    for (const Ergebnis& r : {vereinsaufruf::JahrundFinanzkontoPruefen(*dc, k), vereinsaufruf::KontenplanLesen(*dc, k, true),
                              vereinsaufruf::Pruef_Verein_Eroeffnet(*dc, k, eroeffnet)}) {
        EXPECT_FALSE(r);
        EXPECT_EQ(r.meldung(), erwartet);
    }
    EXPECT_EQ(k.IntegerAktJahr, 2024);
    EXPECT_TRUE(meldungen->shown.empty());
}

TEST_F(Vereinsaufruf, VereinLadenFuelltDenKontextAusDerVereinszeile)
{
    struct Fall {
        const char* name;
        int jahr;
        int finko;
        const char* sort;
        int erwartetJahr;
        int erwartetKonto;
        const char* erwartetName;
        const char* erwartetSort;
    };
    konto(QStringLiteral("30001"), 2024, 104, "Barkasse", "2");
    // The chart row above exists only for club 30001, 2024, account 104. An account below 100
    // becomes 0, an unknown sort the default order, and a year of 1000 becomes 0.
    const Fall faelle[] = {
        {"stored year and account with its chart name", 2024, 104, "BELEGNUMMER, DATUM, SCHLUESSEL", 2024, 104, "Barkasse",
         "BELEGNUMMER, DATUM, SCHLUESSEL"},
        {"an account without chart row has no name", 2024, 101, "SCHLUESSEL", 2024, 101, "", "SCHLUESSEL"},
        {"below 100 no account, an unknown sort the default", 2024, 99, "Unsinn", 2024, 0, "", "DATUM, BELEGNUMMER, SCHLUESSEL"},
        {"a year of 1000 or below is none", 1000, 104, "SCHLUESSEL", 0, 104, "", "SCHLUESSEL"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The club table holds only this one row, and VereinsstammOeffnen followed by first() puts
        // the query on it for VereinLaden.
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_VEREIN_STAMM")));
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VEREINSNAME, VERSION, VERSION_RES, "
                                       "AKT_JAHR, AKT_FINKO, AKT_SORT) VALUES ('30001', 'Turnverein', '', '0', %1, %2, '%3')")
                            .arg(f.jahr).arg(f.finko).arg(QLatin1String(f.sort))));
        ASSERT_TRUE(dc->VereinsstammOeffnen());
        dc->Query_VEREIN_STAMM.first();
        const vereinsaufruf::Vereinsladung l = vereinsaufruf::VereinLaden(*dc, k);
        EXPECT_TRUE(l.Wirtschaftsjahr) << l.Wirtschaftsjahr.meldung().toStdString();
        EXPECT_TRUE(l.Finanzkonto) << l.Finanzkonto.meldung().toStdString();
        EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("30001"));
        EXPECT_EQ(k.StringAktVereinsname, QStringLiteral("Turnverein"));
        EXPECT_EQ(k.StringAktSort, QLatin1String(f.erwartetSort));
        EXPECT_EQ(k.IntegerAktJahr, f.erwartetJahr);
        EXPECT_EQ(k.IntegerAktFinKto, f.erwartetKonto);
        EXPECT_EQ(k.StringAktFinKtoBez, QString::fromUtf8(f.erwartetName));
        if (f.erwartetJahr > 0) {
            EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(f.erwartetJahr, 1, 1));
        }
    }

    // a failed read is reported for each step, and no account is chosen
    dc->Query_KONTENPLAN_LIVE.close();
    // The chart query is closed first, then the table dropped. Both steps must then fail, and no
    // account may be chosen.
    ASSERT_TRUE(sql(QStringLiteral("DROP TABLE QORXQ_KONTENPLAN_LIVE")));
    const vereinsaufruf::Vereinsladung l = vereinsaufruf::VereinLaden(*dc, k);
    EXPECT_FALSE(l.Wirtschaftsjahr);
    EXPECT_FALSE(l.Finanzkonto);
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    EXPECT_TRUE(meldungen->shown.empty());
}

} // namespace
