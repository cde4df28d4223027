// The carry-over of closing balances into a new year and the refresh of the opening balances.
#include "clubs/tests/JahrFixture.h"

#include "clubs/Bestandsuebernahme.h"
#include "clubs/Buchungsjahre.h"
#include "core/Kontext.h"
#include "core/Wirtschaftsjahr.h"

namespace {

// Parses a literal with comma decimals at four places. The result is dereferenced directly, so
// each literal passed must be one that Money::parse accepts.
Money geld(const char* text) { return *Money::parse(QString::fromLatin1(text), 4); }

} // namespace

TEST(Schlussbestand, RoundsEveryAmountToCentsBeforeSumming)
{
    struct Fall {
        std::vector<const char*> betraege;
        const char* summe;
    };
    // The cases pin the tie rule to half-to-even per amount: 0,005 gives 0,00 and 0,015 gives
    // 0,02. Traced on the first case: 0,00 + 0,02 + 0,02 − 0,02 = 0,02, while summing first would
    // give 0,03. The empty list sums to 0,00.
    for (const Fall& f : std::vector<Fall>{{{"0,0050", "0,0150", "0,0250", "-0,0150"}, "0,02"},
                                           {{"0,005"}, "0,00"},
                                           {{"0,015"}, "0,02"},
                                           {{"1000", "-250"}, "750,00"},
                                           {{"300", "-300"}, "0,00"},
                                           {{"0,1", "0,2", "-0,3"}, "0,00"},
                                           {{}, "0,00"}}) {
        std::vector<Money> b;
        for (const char* t : f.betraege)
            b.push_back(geld(t));
        // The expected sum is streamed so that a failure names its case.
        EXPECT_EQ(bestand::Schlussbestand(b), geld(f.summe)) << f.summe;
    }
}

// Adds to JahrFixture the prior-year bookings, a 2024 chart and helpers that read one booking row
// as text.
class Bestand : public JahrFixture {
protected:
    // The closing year 2023: 101 ends at 750,00, 102 at 0, 104 at 20,00.
    void vorjahr()
    {
        // Balances follow from the bookings: 101 is 1000 − 250 = 750, 102 is 300 − 300 = 0 and 104
        // is 20. 200 is the counter account for outflows, and 999 is the counter account the
        // carry-over itself uses for openings.
        for (int nr : {101, 102, 104})
            konto(2023, nr, nr == 101 ? QStringLiteral("Girokonto") : nr == 102 ? QStringLiteral("Kasse") : QStringLiteral("Sparbuch"));
        konto(2023, 200, QStringLiteral("Beiträge"));
        buchen({2023, 101, 999, "1000"});
        buchen({2023, 101, 200, "-250"});
        buchen({2023, 102, 999, "300"});
        buchen({2023, 102, 200, "-300"});
        buchen({2023, 104, 999, "20"});
    }

    void neuesJahr()
    {
        // The 2024 chart already marks all three accounts opened, with fiscal month April.
        for (int nr : {101, 102, 104})
            konto(2024, nr, nr == 101 ? QStringLiteral("Girokonto neu") : nr == 102 ? QStringLiteral("Kasse") : QStringLiteral("Sparbuch"),
                  QStringLiteral("eröffnet"), QStringLiteral("April"));
    }

    // Joins the named columns of the booking with this key into one string separated by '|'. Each
    // column is cast to text and trimmed, with NULL shown as '-'. The list is split on commas, so
    // each entry must be a plain column name.
    QString spalten(int schluessel, const QString& welche)
    {
        QStringList teile;
        for (const QString& s : welche.split(QLatin1Char(',')))
            teile << QStringLiteral("COALESCE(TRIM(CAST(%1 AS VARCHAR(60))), '-')").arg(s.trimmed());
        return wert(QStringLiteral("SELECT %1 FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %2").arg(teile.join(QStringLiteral(" || '|' || "))).arg(schluessel));
    }

    // Counts bookings of every club and year, so the checks see any stray row.
    int buchungen() { return anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")); }
};

TEST_F(Bestand, ANewYearGetsTheClosingBalancesAsOpeningBookingsAtItsFiscalYearStart)
{
    vorjahr();
    k.IntegerAktJahr = 2023;
    k.StringWirtschaftsJahrMonat = QStringLiteral("April");
    // Copying the chart writes one change-log row per account, four here, which is the count the
    // last check expects unchanged by the carry-over.
    ASSERT_TRUE(buchungsjahre::KontenplanKopieren(*dc, k, 2024, 2023));
    // The counter holds the key the next booking gets, so the openings are expected at this key
    // and the one after it.
    const int naechster = k.IntegerSchluesselBuchungen;

    const Ergebnis e = bestand::Bestanduebernahme(*dc, k, 2024);
    ASSERT_TRUE(e) << e.meldung().toStdString();
    EXPECT_EQ(k.IntegerAktJahr, 2024);
    // The fiscal year start comes from the month April in the context: 1 April of the new year,
    // which is also the opening date.
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 4, 1));
    // 102 closes at 0 and gets no opening, so only 101 and 104 are written.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE JAHR = 2024")), 2);
    EXPECT_EQ(spalten(naechster, QStringLiteral("VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, BETRAG, BEMERKUNG, FINANZKONTONUMMER, "
                                                "FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, TOT_LINE, "
                                                "ANGELEGT_VON, FESTGESCHRIEBEN_VON")),
              QStringLiteral("123456|2024|101001|2024-04-01|750.0000|Kontoeröffnung Konto: 101|101|Girokonto|999|Kontoeröffnung|-|"
                             "Kassenwart|-"));
    // Openings go in account order: 101 takes the first key, 104 the second.
    EXPECT_EQ(spalten(naechster + 1, QStringLiteral("FINANZKONTONUMMER, BETRAG")), QStringLiteral("104|20.0000"));
    // 102 keeps the status nicht eröffnet because it got no opening.
    EXPECT_EQ(wert(QStringLiteral("SELECT CAST(LIST(KONTONUMMER || '=' || STATUS, ' ') AS VARCHAR(200)) FROM (SELECT KONTONUMMER, "
                                  "STATUS FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2024 AND VEREINSBEREICH_KURZ = 'F' ORDER BY KONTONUMMER)")),
              QStringLiteral("101=eröffnet 102=nicht eröffnet 104=eröffnet"));
    // the opening status writes no change-log row
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG WHERE JAHR = 2024")), 4);
}

TEST_F(Bestand, ARefreshCorrectsLockedOpeningsByReversalAndRewritesUnlockedOnes)
{
    vorjahr();
    neuesJahr();
    k.IntegerAktJahr = 2024;
    k.StringWirtschaftsJahrMonat = QStringLiteral("April");
    // 101 has an opening of 700, locked by Prüfer, that differs from its closing balance of 750.
    const int gesperrt = buchen({2024, 101, 999, "700", "Prüfer"});
    // An unlocked opening of 104 with 10, against a closing balance of 20.
    const int offen = buchen({2024, 104, 999, "10"});
    // 102 closes at 0, so its opening of 55 must stay as it is.
    const int kasse = buchen({2024, 102, 999, "55"});
    buchen({2024, 101, 200, "-5"});
    const int zaehler = k.IntegerSchluesselBuchungen;
    const int vorher = buchungen();

    ASSERT_TRUE(bestand::Bestanduebernahme(*dc, k, 2024));
    // Only the locked correction takes keys, zaehler and zaehler + 1; the unlocked opening is
    // changed in place.
    EXPECT_EQ(k.IntegerSchluesselBuchungen, zaehler + 2);
    EXPECT_EQ(buchungen(), vorher + 2);
    const QString heute = QDate::currentDate().toString(Qt::ISODate);
    // The locked row keeps its key but now holds 750, dated today, and is stamped and locked by
    // the current user.
    EXPECT_EQ(spalten(gesperrt, QStringLiteral("BETRAG, STORNOSCHLUESSEL, ANGELEGT_VON, ANGELEGT_DATUM, FESTGESCHRIEBEN_VON")),
              QStringLiteral("750.0000|-|Kassenwart|") + heute + QStringLiteral("|Kassenwart"));
    // The old 700 moves to a new row stamped Altbestand, still locked by Prüfer, whose reversal
    // key names its own key.
    EXPECT_EQ(spalten(zaehler, QStringLiteral("BETRAG, STORNOSCHLUESSEL, ANGELEGT_VON, FESTGESCHRIEBEN_VON, GEAENDERT_VON")),
              QStringLiteral("700.0000|%1|Altbestand|Prüfer|Kassenwart").arg(zaehler));
    // Its reversal of −700 points at the same key, so the pair nets to 0 and the account's
    // openings sum to 750.
    EXPECT_EQ(spalten(zaehler + 1, QStringLiteral("BETRAG, STORNOSCHLUESSEL, FESTGESCHRIEBEN_VON")),
              QStringLiteral("-700.0000|%1|Kassenwart").arg(zaehler));
    // The unlocked opening takes the new amount and the fiscal start date in place, and it stays
    // unlocked.
    EXPECT_EQ(spalten(offen, QStringLiteral("BETRAG, DATUM, FESTGESCHRIEBEN_VON")), QStringLiteral("20.0000|2024-04-01|-"));
    // a balance of 0 leaves the account's opening alone
    EXPECT_EQ(spalten(kasse, QStringLiteral("BETRAG, DATUM")), QStringLiteral("55.0000|2024-01-01"));

    // nothing new the second time
    ASSERT_TRUE(bestand::Bestanduebernahme(*dc, k, 2024));
    // The amounts now equal the balances, so no key is drawn and no row is added.
    EXPECT_EQ(k.IntegerSchluesselBuchungen, zaehler + 2);
    EXPECT_EQ(buchungen(), vorher + 2);
    EXPECT_EQ(spalten(gesperrt, QStringLiteral("BETRAG")), QStringLiteral("750.0000"));
}

// A backup keeps a lock stamp of blanks as it was written: such an opening is no locked one and
// is rewritten in place, not reversed.
TEST_F(Bestand, AnOpeningStampedWithBlanksIsRewrittenInPlace)
{
    vorjahr();
    neuesJahr();
    k.IntegerAktJahr = 2024;
    k.StringWirtschaftsJahrMonat = QStringLiteral("April");
    const int leer = buchen({2024, 101, 999, "700", "   "});
    const int vorher = buchungen();

    ASSERT_TRUE(bestand::Bestanduebernahme(*dc, k, 2024));
    // 101 is changed in place and 102 closes at 0. That leaves 104, which has no 2024 opening
    // here, as the only insert.
    EXPECT_EQ(buchungen(), vorher + 1) << "only the opening of 104 is new";
    EXPECT_EQ(spalten(leer, QStringLiteral("BETRAG, DATUM, STORNOSCHLUESSEL")), QStringLiteral("750.0000|2024-04-01|-"));
    // No row anywhere carries a reversal key, so no reversal pair was written.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE STORNOSCHLUESSEL IS NOT NULL")), 0);
}

TEST_F(Bestand, AmountsWithMorePlacesAreRoundedPerBooking)
{
    konto(2023, 103, QStringLiteral("Handkasse"));
    // Each booking against 200 counts toward 103's balance; the amounts are the same as in the
    // first Schlussbestand case.
    for (const char* b : {"0.0050", "0.0150", "0.0250", "-0.0150"})
        buchen({2023, 103, 200, b});
    konto(2024, 103, QStringLiteral("Handkasse"));
    const int naechster = k.IntegerSchluesselBuchungen;
    ASSERT_TRUE(bestand::Bestanduebernahme(*dc, k, 2024));
    // Rounded per booking, the balance is 0,02, not the 0,03 of the unrounded sum.
    EXPECT_EQ(spalten(naechster, QStringLiteral("FINANZKONTONUMMER, BETRAG")), QStringLiteral("103|0.0200"));
}

TEST_F(Bestand, RefusalsWriteNothingButTheYearBecomesCurrent)
{
    struct Fall {
        const char* was;
        std::function<void()> daten;
        QString meldung;
    };
    // The cases share the fixture and run in order, each adding to the data of the one before. "no
    // bookings" must therefore come first, and the last case still holds 102's zero balance next
    // to 101 and 105.
    const std::vector<Fall> faelle = {
        {"no bookings", [] {},
         QStringLiteral("Die Übernahme der Eröffnungsbestände aus dem Vorjahr kann nicht durchgeführt werden, da im Vorjahr keine "
                        "Buchungen vorhanden sind.")},
        {"only zero balances",
         [this] {
             konto(2023, 102, QStringLiteral("Kasse"));
             buchen({2023, 102, 999, "300"});
             buchen({2023, 102, 200, "-300"});
         },
         QStringLiteral("Eröffnungsbestände können nicht übernommen werden, da es im Vorjahr keine Finanzkonten mit einem "
                        "Schlussbestand ungleich 0 € gibt.")},
        {"account missing",
         [this] {
             konto(2023, 101, QStringLiteral("Girokonto"));
             buchen({2023, 101, 999, "100"});
             konto(2023, 105, QStringLiteral("Festgeld"));
             buchen({2023, 105, 999, "1"});
         },
         QStringLiteral("Eröffnungsbestände können nicht übernommen werden, da im Vorjahr eröffnete Finanzkonten existieren, die "
                        "im Kontenplan des aktuellen Jahres nicht angelegt sind.")},
    };
    // The 2024 chart holds 101, 102 and 104, so 105 from the last case has no row in it.
    neuesJahr();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.daten();
        const int vorher = buchungen();
        // Setting an older year first shows that even a refusal makes 2024 current.
        k.IntegerAktJahr = 2022;
        const Ergebnis e = bestand::Bestanduebernahme(*dc, k, 2024);
        EXPECT_EQ(e.meldung(), f.meldung);
        // A refusal writes no booking.
        EXPECT_EQ(buchungen(), vorher);
        EXPECT_EQ(k.IntegerAktJahr, 2024);
        EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 4, 1));
    }
}

TEST_F(Bestand, AFailedAccountTakesTheEarlierAccountsBack)
{
    vorjahr();
    neuesJahr();
    // 101 already has an unlocked opening of 10 in 2024, which the carry-over changes in place.
    const int offen = buchen({2024, 101, 999, "10"});
    // the opening of 104 is written with a key that is taken
    k.IntegerSchluesselBuchungen = offen;
    const Ergebnis e = bestand::Bestanduebernahme(*dc, k, 2024);
    EXPECT_FALSE(e);
    EXPECT_TRUE(e.meldung().startsWith(QStringLiteral("Die Eröffnungsbestände konnten nicht übernommen werden, es wurde nichts "
                                                      "gespeichert.")))
        << e.meldung().toStdString();
    // 101's in-place change to 750 is undone with the failure, so the row keeps the fixture's
    // amount and date.
    EXPECT_EQ(spalten(offen, QStringLiteral("BETRAG, DATUM")), QStringLiteral("10.0000|2024-01-01"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE JAHR = 2024")), 1);
    // The bookings dataset is left closed after the failure.
    EXPECT_FALSE(dc->Query_BUCHUNGEN.active());
}

TEST_F(Bestand, ANewYearWithCarryOverIsWrittenWholeOrNotAtAll)
{
    vorjahr();
    k.IntegerAktJahr = 2023;
    k.StringWirtschaftsJahrMonat = QStringLiteral("Januar");
    // Sets the 2023 fiscal bounds from the month Januar, so the unchanged start checked later is 1
    // January 2023.
    ASSERT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
    AktFinKtoSetzen(k, 104, QStringLiteral("Sparbuch"));
    // Both counts are taken after the setup, so the checks compare against the state just before
    // the call.
    const int audit = anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG"));
    const int vorher = buchungen();
    // the second opening booking of the carry-over fails inside the engine, after the chart,
    // its change-log rows, the first opening and its status are written
    ausfuehren(QStringLiteral("CREATE EXCEPTION E_VOLL 'Datenträger voll'"));
    ausfuehren(QStringLiteral("CREATE TRIGGER T_VOLL FOR QORXQ_BUCHUNGEN BEFORE INSERT AS BEGIN "
                              "IF (NEW.FINANZKONTONUMMER = 104) THEN EXCEPTION E_VOLL; END"));

    QString ablehnung;
    // The last argument true asks for the carry-over; ablehnung receives a refusal text, not an
    // engine error.
    const Ergebnis e = buchungsjahre::JahrAusKopieAnlegen(*dc, k, 2024, 2023, true, ablehnung);
    EXPECT_FALSE(e);
    EXPECT_TRUE(e.meldung().startsWith(QStringLiteral("Das Buchungsjahr wurde nicht angelegt, es wurde nichts gespeichert.")))
        << e.meldung().toStdString();
    EXPECT_TRUE(e.meldung().contains(QStringLiteral("Datenträger voll"))) << e.meldung().toStdString();
    // An engine failure is no refusal, so ablehnung stays empty and the error is carried in the
    // result instead.
    EXPECT_TRUE(ablehnung.isEmpty());
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), audit);
    EXPECT_EQ(buchungen(), vorher);
    // The context is as it was before the call: year, fiscal start and current account.
    EXPECT_EQ(k.IntegerAktJahr, 2023);
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2023, 1, 1));
    EXPECT_EQ(std::make_pair(k.IntegerAktFinKto, k.StringAktFinKtoBez), std::make_pair(104, QStringLiteral("Sparbuch")));
    // Neither dataset is left open.
    EXPECT_FALSE(dc->Query_BUCHUNGEN.active());
    EXPECT_FALSE(dc->Query_KONTENPLAN_LIVE.active());

    // the same year once the engine takes it: chart and openings together
    ausfuehren(QStringLiteral("DROP TRIGGER T_VOLL"));
    ausfuehren(QStringLiteral("DROP EXCEPTION E_VOLL"));
    const Ergebnis nochmal = buchungsjahre::JahrAusKopieAnlegen(*dc, k, 2024, 2023, true, ablehnung);
    ASSERT_TRUE(nochmal) << nochmal.meldung().toStdString();
    EXPECT_TRUE(ablehnung.isEmpty());
    // The chart rows are 101, 102, 104 and 200, and the openings are those of 101 and 104, since
    // 102 closes at 0.
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024), 4);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE JAHR = 2024 AND GEGENKONTONUMMER = 999")), 2);
    EXPECT_EQ(k.IntegerAktJahr, 2024);
}

TEST_F(Bestand, ARefusedCarryOverKeepsTheNewYearWithItsChart)
{
    konto(2023, 101, QStringLiteral("Girokonto"));
    konto(2023, 200, QStringLiteral("Beiträge"));
    k.IntegerAktJahr = 2023;
    k.StringWirtschaftsJahrMonat = QStringLiteral("Januar");
    QString ablehnung;
    // No bookings exist in 2023, so the carry-over is refused while the year itself is still
    // created.
    const Ergebnis e = buchungsjahre::JahrAusKopieAnlegen(*dc, k, 2024, 2023, true, ablehnung);
    // A refused carry-over still counts as success; the refusal arrives only in ablehnung.
    ASSERT_TRUE(e) << e.meldung().toStdString();
    EXPECT_EQ(ablehnung, QStringLiteral("Die Übernahme der Eröffnungsbestände aus dem Vorjahr kann nicht durchgeführt werden, da im "
                                        "Vorjahr keine Buchungen vorhanden sind."));
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024), 2);
    // One change-log row is written per copied account.
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_AUDITLOG"), verein, 2024), 2);
    EXPECT_EQ(buchungen(), 0);
    EXPECT_EQ(k.IntegerAktJahr, 2024);
    // Without openings there is no current account.
    EXPECT_EQ(k.IntegerAktFinKto, 0);
}
