/*
 * Tests year handling and deletion against the JahrFixture database and its context k. Covered are
 * checking a typed year, listing a club's years, building a new year's chart by copy or by a
 * template import, opening a year, and deleting a year or a whole club. The tests pin down that
 * every write is all or nothing, that context fields such as the current year and account follow
 * each outcome, and that rows of other clubs stay. Deleting a club other than the loaded one
 * requires its password.
 */
#include "clubs/tests/JahrFixture.h"

#include "clubs/Buchungsjahre.h"
#include "clubs/Loeschung.h"

using namespace buchungsjahre;

namespace {

// The refusal for a year that already exists, shared by the input check and both chart builders.
const QString kBereits = QStringLiteral("Das von Ihnen eingegebene Jahr ist bereits angelegt.");

} // namespace

// Accepted years lie from 2000 to 2099 inclusive and are compared as numbers: 02022 equals the
// existing 2022, and 02024 yields 2024. Empty text and a string of eleven digits count as no
// number at all.
TEST(NeuesJahrPruefen, RefusesWhatIsNoNewYearComparingYearsAsNumbers)
{
    const QString keineZahl = QStringLiteral("Bei dem eingegebenen Jahr handelt es sich um kein gültiges Zahlenformat. Es können "
                                             "Jahre zwischen 2000 und 2099 eingegeben werden.");
    const QString keinJahr = QStringLiteral("Bei dem eingegebenen Jahr handelt es sich um kein gültiges Jahr. Es können Jahre "
                                            "zwischen 2000 und 2099 eingegeben werden.");
    struct Fall {
        const char* text;
        QString meldung;
        int jahr;
    };
    const std::vector<int> vorhanden = {2022, 2023};
    for (const Fall& f : std::vector<Fall>{{"", keineZahl, 0},
                                           {"99999999999", keineZahl, 0},
                                           {"1999", keinJahr, 0},
                                           {"2100", keinJahr, 0},
                                           {"2023", kBereits, 0},
                                           {"02022", kBereits, 0},
                                           {"2000", QString(), 2000},
                                           {"2099", QString(), 2099},
                                           {"02024", QString(), 2024}}) {
        // Reset for each case, so a value left by the previous case cannot pass.
        int jahr = 0;
        EXPECT_EQ(NeuesJahrPruefen(QString::fromLatin1(f.text), vorhanden, jahr), f.meldung) << f.text;
        // The out value is only checked when the year is accepted.
        if (f.meldung.isEmpty()) {
            EXPECT_EQ(jahr, f.jahr) << f.text;
        }
    }
}

class Buchungsjahr : public JahrFixture {};

// 2023 has two accounts but appears once, 2025 belongs to club 654321 and is left out, and an
// unknown club yields an empty list with success.
TEST_F(Buchungsjahr, AreTheYearsOfTheClubsChartInEitherOrder)
{
    konto(2023, 101, QStringLiteral("Bank"));
    konto(2021, 101, QStringLiteral("Bank"));
    konto(2023, 200, QStringLiteral("Beiträge"));
    konto(2025, 101, QStringLiteral("Bank"), {}, QStringLiteral("Januar"), QStringLiteral("2"), QStringLiteral("654321"));
    std::vector<int> jahre;
    ASSERT_TRUE(Jahre(*dc, verein, Folge::NeuesteZuerst, jahre));
    EXPECT_EQ(jahre, (std::vector<int>{2023, 2021}));
    ASSERT_TRUE(Jahre(*dc, verein, Folge::Aufsteigend, jahre));
    EXPECT_EQ(jahre, (std::vector<int>{2021, 2023}));
    ASSERT_TRUE(Jahre(*dc, QStringLiteral("999999"), Folge::Aufsteigend, jahre));
    EXPECT_TRUE(jahre.empty());
}

TEST_F(Buchungsjahr, ACopiedChartTakesAccountsNamesAndAreasButNotStatusStampsOrMonth)
{
    konto(2023, 101, QStringLiteral("Girokonto"), QStringLiteral("eröffnet"), QStringLiteral("April"), QStringLiteral("4"));
    konto(2023, 102, QStringLiteral("Kasse"), QStringLiteral("nicht eröffnet"), QStringLiteral("April"), QStringLiteral("4"));
    konto(2023, 200, QStringLiteral("Beiträge"), QStringLiteral("alt"), QStringLiteral("April"), QStringLiteral("4"));
    // The context's year, current account and month are set to differing values to show which of
    // them the copy touches.
    k.IntegerAktJahr = 2023;
    k.IntegerAktFinKto = 101;
    k.StringWirtschaftsJahrMonat = QStringLiteral("Juli");
    const int audit = anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG"));

    const Ergebnis e = KontenplanKopieren(*dc, k, 2024, 2023);
    ASSERT_TRUE(e) << e.meldung().toStdString();

    // All three rows keep number, name and both area fields. The area count is '4' as in the
    // source, GEAENDERT_VON holds the context's month Juli rather than April, and ANGELEGT_VON is
    // Kassenwart.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT K.KONTONUMMER FROM QORXQ_KONTENPLAN_LIVE K JOIN QORXQ_KONTENPLAN_LIVE Q "
                                    "ON Q.VEREINSNUMMER = K.VEREINSNUMMER AND Q.KONTONUMMER = K.KONTONUMMER AND Q.JAHR = 2023 "
                                    "WHERE K.JAHR = 2024 AND K.VEREINSNUMMER = '123456' AND K.KONTENBEZEICHNUNG = Q.KONTENBEZEICHNUNG "
                                    "AND K.VEREINSBEREICH_LANG = Q.VEREINSBEREICH_LANG AND K.VEREINSBEREICH_KURZ = Q.VEREINSBEREICH_KURZ "
                                    "AND K.ANZAHL_BEREICHE = '4' AND K.GEAENDERT_VON = 'Juli' AND K.ANGELEGT_VON = 'Kassenwart'")),
              3);
    // Status is not copied: 101 and 102 become nicht eröffnet whatever they held, and 200 gets
    // none.
    EXPECT_EQ(wert(QStringLiteral("SELECT CAST(LIST(KONTONUMMER || '=' || COALESCE(STATUS, '-'), ' ') AS VARCHAR(200)) FROM (SELECT KONTONUMMER, STATUS "
                                  "FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2024 ORDER BY KONTONUMMER)")),
              QStringLiteral("101=nicht eröffnet 102=nicht eröffnet 200=-"));
    // Each copied account writes one change-log row, and nothing else is logged.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG WHERE JAHR = 2024 AND VEREINNUMMER = '123456' "
                                    "AND STATUS = 'Neues Konto angelegt'")),
              3);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), audit + 3);
    // The current account is cleared, while the current year stays 2023.
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    EXPECT_EQ(k.IntegerAktJahr, 2023);
}

TEST_F(Buchungsjahr, AnExistingYearOrAnEmptySourceChartWritesNothing)
{
    konto(2022, 101, QStringLiteral("Girokonto"));
    konto(2023, 101, QStringLiteral("Girokonto neu"));
    k.IntegerAktFinKto = 101;

    // 2023 already has a chart, so both builders refuse with the same text.
    Ergebnis e = KontenplanKopieren(*dc, k, 2023, 2022);
    EXPECT_EQ(e.meldung(), kBereits);
    // The callback would report success, but the existing year is still refused.
    e = KontenplanAusVorlage(*dc, k, 2023, QStringLiteral("egal"), [](const QString&, const QString&, int) { return true; });
    EXPECT_EQ(e.meldung(), kBereits);
    // 2019 has no chart rows to copy, and the message names that year.
    e = KontenplanKopieren(*dc, k, 2024, 2019);
    EXPECT_FALSE(e);
    EXPECT_TRUE(e.meldung().contains(QStringLiteral("2019"))) << e.meldung().toStdString();

    // Nothing changed: 2023 keeps its own name, the table keeps its two rows, the log stays empty
    // and the current account stays 101.
    EXPECT_EQ(wert(QStringLiteral("SELECT KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2023")), QStringLiteral("Girokonto neu"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), 0);
    EXPECT_EQ(k.IntegerAktFinKto, 101);
}

TEST_F(Buchungsjahr, AFailedChartRowTakesTheChangeLogRowsBackWithIt)
{
    konto(2023, 101, QStringLiteral("Girokonto"));
    konto(2023, 200, QStringLiteral("Beiträge"));
    // the second new chart row gets a key that is taken
    --k.IntegerSchluesselKONTENPLAN_LIVE;
    const Ergebnis e = KontenplanKopieren(*dc, k, 2024, 2023);
    EXPECT_FALSE(e);
    // The first row and its change-log row were already written, and they are taken back with the
    // failure.
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), 0);
    // No cached changes are left in the chart dataset.
    EXPECT_FALSE(dc->Query_KONTENPLAN_LIVE.updatesPending());
}

TEST_F(Buchungsjahr, AChartFromATemplateIsCreatedWholeOrNotAtAll)
{
    konto(2023, 101, QStringLiteral("Girokonto"));
    // Lets the callback write one chart row with the fixed key 77 for the year it is given.
    const auto zeile = [this](int jahr) {
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, KONTENBEZEICHNUNG, "
                                  "VEREINSBEREICH_KURZ, ANZAHL_BEREICHE) VALUES (77, '123456', %1, 100, 'Kasse', 'F', '2')")
                       .arg(jahr));
    };
    struct Fall {
        const char* was;
        bool schreibt;
        bool gelingt;
        bool angelegt;
    };
    // Key 77 can be reused across cases because every case before the last leaves no row; only the
    // last case, which writes and succeeds, creates the year. A callback that succeeds without
    // writing counts as a failure.
    for (const Fall& f : std::vector<Fall>{{"fails after writing", true, false, false},
                                           {"template without rows", false, true, false},
                                           {"fails", false, false, false},
                                           {"succeeds", true, true, true}}) {
        k.IntegerAktFinKto = 101;
        QString gerufen;
        const Ergebnis e = KontenplanAusVorlage(*dc, k, 2024, QStringLiteral("Vereine mit 4 Vereinsbereichen"),
                                                [&](const QString& art, const QString& nr, int jahr) {
                                                    gerufen = art + QLatin1Char('/') + nr + QLatin1Char('/') + QString::number(jahr);
                                                    if (f.schreibt)
                                                        zeile(jahr);
                                                    return f.gelingt;
                                                });
        EXPECT_EQ(gerufen, QStringLiteral("Vereine mit 4 Vereinsbereichen/123456/2024")) << f.was;
        EXPECT_EQ(bool(e), f.angelegt) << f.was;
        EXPECT_EQ(!e.meldung().isEmpty(), !f.angelegt) << f.was;
        EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024), f.angelegt ? 1 : 0) << f.was;
        // Only a created year clears the current account.
        EXPECT_EQ(k.IntegerAktFinKto, f.angelegt ? 0 : 101) << f.was;
    }
}

TEST_F(Buchungsjahr, OpeningAYearTakesItsFiscalYearAndItsLowestOpenedAccount)
{
    konto(2023, 103, QStringLiteral("Sparbuch"), QStringLiteral("eröffnet"), QStringLiteral("April"));
    konto(2023, 101, QStringLiteral("Girokonto"), QStringLiteral("nicht eröffnet"), QStringLiteral("April"));
    konto(2023, 102, QStringLiteral("Kasse"), QStringLiteral("eröffnet"), QStringLiteral("April"));
    konto(2024, 101, QStringLiteral("Girokonto"), QStringLiteral("nicht eröffnet"));
    konto(2022, 100, QStringLiteral("Kasse"), QStringLiteral("eröffnet"), QStringLiteral("Januar"), QStringLiteral("2"),
          QStringLiteral("654321"));

    // The fiscal bounds come from 2023's month April: 1 April 2023 to 31 March 2024.
    ASSERT_TRUE(JahrOeffnen(*dc, k, 2023));
    EXPECT_EQ(k.IntegerAktJahr, 2023);
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2023, 4, 1));
    EXPECT_EQ(k.WirtschaftsJahresende, QDate(2024, 3, 31));
    // The lowest account with status eröffnet wins: 102 over 103, since 101 is not opened. Account
    // 100 belongs to club 654321 in 2022.
    ASSERT_TRUE(ErstesEroeffnetesKonto(*dc, k));
    EXPECT_EQ(k.IntegerAktFinKto, 102);
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Kasse"));

    ASSERT_TRUE(JahrOeffnen(*dc, k, 2024));
    // 2024 has no opened account; this is still success but leaves no current account.
    ASSERT_TRUE(ErstesEroeffnetesKonto(*dc, k));
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    EXPECT_TRUE(k.StringAktFinKtoBez.isEmpty());
    // 2024's row was made without a month argument, and its fiscal year starts on 1 January.
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 1, 1));
}

class Loeschen : public JahrFixture {
protected:
    // A second club whose rows must outlive every deletion of the loaded club.
    const QString anderer = QStringLiteral("654321");

    // Three years of the club, and rows of another club in the same years.
    void dreiJahre()
    {
        // Each year gets three accounts, an audit row for each club, and a chart row and a booking
        // of the other club, so every table holds rows of both clubs.
        for (int jahr : {2022, 2023, 2024}) {
            const QString monat = jahr == 2024 ? QStringLiteral("April") : QStringLiteral("Januar");
            const QString bereiche = jahr == 2024 ? QStringLiteral("4") : QStringLiteral("2");
            konto(jahr, 101, QStringLiteral("Girokonto"), QStringLiteral("eröffnet"), monat, bereiche);
            konto(jahr, 102, QStringLiteral("Kasse"), QStringLiteral("eröffnet"), monat, bereiche);
            konto(jahr, 200, QStringLiteral("Beiträge"), {}, monat, bereiche);
            auditZeile(jahr);
            auditZeile(jahr, anderer);
            konto(jahr, 101, QStringLiteral("Bank"), {}, QStringLiteral("Januar"), QStringLiteral("2"), anderer);
            // The null lock stamp leaves the booking unlocked; the last field puts it on the other
            // club.
            buchen({jahr, 101, 999, "100", nullptr, "654321"});
        }
        vereinZeile(anderer, QStringLiteral("SV Nachbar"));
        buchen({2022, 101, 999, "500"});
        buchen({2022, 101, 200, "20"});
        buchen({2023, 101, 999, "480"});
        // 2024: opened on 103 only, booked on 102 and 103
        buchen({2024, 103, 999, "10"});
        buchen({2024, 102, 200, "5"});
        // 2024 is current with account 103, which has no chart row in that year.
        k.IntegerAktJahr = 2024;
        k.IntegerAktFinKto = 103;
    }
};

TEST_F(Loeschen, AYearGoesWithItsRowsAndTheLatestOpenedYearBecomesCurrent)
{
    dreiJahre();
    bool vereinWeg = true;
    // vereinWeg starts true to show that the call sets it false while years remain.
    const Ergebnis e = loeschung::JahrLoeschen(*dc, k, 2022, vereinWeg);
    ASSERT_TRUE(e) << e.meldung().toStdString();
    EXPECT_FALSE(vereinWeg);
    // The other club's 2022 row stays in each table.
    for (const char* t : {"QORXQ_BUCHUNGEN", "QORXQ_KONTENPLAN_LIVE", "QORXQ_AUDITLOG"}) {
        EXPECT_EQ(zeilen(QString::fromLatin1(t), verein, 2022), 0) << t;
        EXPECT_GT(zeilen(QString::fromLatin1(t), verein, 2023), 0) << t;
        EXPECT_EQ(zeilen(QString::fromLatin1(t), anderer, 2022), 1) << t;
    }
    // 2024 becomes current, and the context takes its fiscal start from April and its four-area
    // flag from the area count 4. The club stays loaded and the end-of-program flag stays set.
    EXPECT_EQ(k.IntegerAktJahr, 2024);
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 4, 1));
    EXPECT_EQ(k.IntegerAktFinKto, 102);
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Kasse"));
    EXPECT_TRUE(k.BooelanVierBereiche);
    EXPECT_EQ(k.StringAktVereinsNummer, verein);
    EXPECT_TRUE(k.BooleanFestschreibenProgrammEnde);
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_VEREIN_STAMM"), verein), 1);
}

TEST_F(Loeschen, WithoutAnyOpeningTheLatestRemainingYearBecomesCurrentWithoutAccount)
{
    konto(2021, 101, QStringLiteral("Girokonto"));
    konto(2022, 101, QStringLiteral("Girokonto"), {}, QStringLiteral("März"));
    konto(2023, 101, QStringLiteral("Girokonto"));
    buchen({2023, 101, 999, "100"});
    // bookings but no opening in the year made current, and an orphan opening of a year without chart
    buchen({2021, 101, 200, "7"});
    buchen({2025, 101, 999, "1"});
    k.IntegerAktJahr = 2023;
    k.IntegerAktFinKto = 101;
    bool vereinWeg = true;
    ASSERT_TRUE(loeschung::JahrLoeschen(*dc, k, 2023, vereinWeg));
    EXPECT_FALSE(vereinWeg);
    // 2025 has only an orphan booking and no chart, so 2022 is the latest remaining year. Its
    // month März gives 1 March, and with no opening in 2022 there is no current account.
    EXPECT_EQ(k.IntegerAktJahr, 2022);
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2022, 3, 1));
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    EXPECT_FALSE(k.BooelanVierBereiche);
}

TEST_F(Loeschen, TheOnlyYearTakesTheWholeClubAndTheContextForgetsIt)
{
    konto(2024, 101, QStringLiteral("Girokonto"));
    buchen({2024, 101, 999, "100"});
    auditZeile(2024);
    // rows of the club number outside its years go too
    buchen({2019, 101, 200, "3"});
    auditZeile(2019);
    vereinZeile(anderer, QStringLiteral("SV Nachbar"));
    konto(2024, 101, QStringLiteral("Bank"), {}, QStringLiteral("Januar"), QStringLiteral("2"), anderer);
    k.IntegerAktJahr = 2024;
    k.IntegerAktFinKto = 101;

    bool vereinWeg = false;
    ASSERT_TRUE(loeschung::JahrLoeschen(*dc, k, 2024, vereinWeg));
    // When the last year goes, the whole club goes with it, including the 2019 rows outside its
    // chart years.
    EXPECT_TRUE(vereinWeg);
    for (const char* t : {"QORXQ_BUCHUNGEN", "QORXQ_KONTENPLAN_LIVE", "QORXQ_AUDITLOG", "QORXQ_VEREIN_STAMM"})
        EXPECT_EQ(zeilen(QString::fromLatin1(t), verein), 0) << t;
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_VEREIN_STAMM"), anderer), 1);
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), anderer), 1);
    // The context forgets the club: number, year and account are cleared, and the end-of-program
    // flag is off.
    EXPECT_TRUE(k.StringAktVereinsNummer.isEmpty());
    EXPECT_EQ(k.IntegerAktJahr, 0);
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    EXPECT_FALSE(k.BooleanFestschreibenProgrammEnde);
}

TEST_F(Loeschen, AFailingStatementLeavesEveryRowOfTheDeletion)
{
    konto(2024, 101, QStringLiteral("Girokonto"));
    buchen({2024, 101, 999, "100"});
    auditZeile(2024);
    k.IntegerAktJahr = 2024;
    struct Fall {
        const char* tabelle;
        bool verein; // delete the club instead of its only year
    };
    // In the cases, the audit delete fails in a year deletion, the master-row delete fails in a
    // year deletion that takes the club, and the master-row delete fails in a club deletion.
    for (const Fall& f : std::vector<Fall>{{"QORXQ_AUDITLOG", false}, {"QORXQ_VEREIN_STAMM", false}, {"QORXQ_VEREIN_STAMM", true}}) {
        SCOPED_TRACE(f.tabelle);
        // Makes deletes on that table fail. The trigger and exception are dropped at the end of
        // each case, so only one table is blocked at a time.
        loeschenVerbieten(QString::fromLatin1(f.tabelle));
        bool weg = false;
        const Ergebnis e = f.verein ? loeschung::VereinLoeschen(*dc, k, verein, QString(), weg) : loeschung::JahrLoeschen(*dc, k, 2024, weg);
        EXPECT_FALSE(e);
        EXPECT_TRUE(e.meldung().contains(QStringLiteral("Es wurde nichts gelöscht."))) << e.meldung().toStdString();
        // Each table still holds its one row of the club, so every earlier delete was taken back.
        for (const char* t : {"QORXQ_BUCHUNGEN", "QORXQ_KONTENPLAN_LIVE", "QORXQ_AUDITLOG", "QORXQ_VEREIN_STAMM"})
            EXPECT_EQ(zeilen(QString::fromLatin1(t), verein), 1) << t;
        EXPECT_EQ(k.StringAktVereinsNummer, verein);
        EXPECT_EQ(k.IntegerAktJahr, 2024);
        EXPECT_TRUE(k.BooleanFestschreibenProgrammEnde);
        ausfuehren(QStringLiteral("DROP TRIGGER T_VERBOTEN"));
        ausfuehren(QStringLiteral("DROP EXCEPTION E_VERBOTEN"));
    }
}

TEST_F(Loeschen, AnotherProtectedClubGoesOnlyWithItsPassword)
{
    vereinZeile(anderer, QStringLiteral("SV Nachbar"), QStringLiteral("geheim1"));
    vereinZeile(QStringLiteral("111111"), QStringLiteral("Offener Verein"));
    konto(2024, 101, QStringLiteral("Bank"), {}, QStringLiteral("Januar"), QStringLiteral("2"), anderer);
    buchen({2024, 101, 999, "100", nullptr, "654321"});

    struct Noetig {
        QString nummer;
        bool noetig;
    };
    // noetig starts opposite to the expected value, so each result proves the call wrote it. Only
    // the other club, which has a stored password, needs one; the loaded club and the unprotected
    // club do not.
    for (const Noetig& n : std::vector<Noetig>{{verein, false}, {anderer, true}, {QStringLiteral("111111"), false}}) {
        bool noetig = !n.noetig;
        ASSERT_TRUE(loeschung::PasswortNoetig(*dc, k, n.nummer, noetig));
        EXPECT_EQ(noetig, n.noetig) << n.nummer.toStdString();
    }

    // Empty, a prefix and a different case are all refused, so the comparison is exact and
    // case-sensitive.
    for (const QString& falsch : {QString(), QStringLiteral("geheim"), QStringLiteral("GEHEIM1")}) {
        bool passwortFalsch = false;
        const Ergebnis e = loeschung::VereinLoeschen(*dc, k, anderer, falsch, passwortFalsch);
        EXPECT_FALSE(e);
        EXPECT_TRUE(passwortFalsch);
        EXPECT_EQ(zeilen(QStringLiteral("QORXQ_VEREIN_STAMM"), anderer), 1);
        EXPECT_EQ(zeilen(QStringLiteral("QORXQ_BUCHUNGEN"), anderer), 1);
    }
    bool passwortFalsch = true;
    // passwortFalsch starts true to show that success resets it.
    ASSERT_TRUE(loeschung::VereinLoeschen(*dc, k, anderer, QStringLiteral("geheim1"), passwortFalsch));
    EXPECT_FALSE(passwortFalsch);
    for (const char* t : {"QORXQ_BUCHUNGEN", "QORXQ_KONTENPLAN_LIVE", "QORXQ_VEREIN_STAMM"})
        EXPECT_EQ(zeilen(QString::fromLatin1(t), anderer), 0) << t;
    // the loaded club stays loaded, and the program ends as usual for it
    EXPECT_EQ(k.StringAktVereinsNummer, verein);
    EXPECT_TRUE(k.BooleanFestschreibenProgrammEnde);
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_VEREIN_STAMM"), verein), 1);
}

TEST_F(Loeschen, TheLoadedClubGoesWithoutPasswordAndIsForgotten)
{
    // Gives the loaded club the value of passwort::einwegWert for geheim1 in VERSION_RES; it is
    // still deleted with an empty password.
    ausfuehren(QStringLiteral("UPDATE QORXQ_VEREIN_STAMM SET VERSION_RES = :W WHERE VEREINSNUMMER = '123456'"),
               {{QStringLiteral("W"), passwort::einwegWert(QStringLiteral("geheim1"), 1)}});
    dreiJahre();
    bool passwortFalsch = true;
    ASSERT_TRUE(loeschung::VereinLoeschen(*dc, k, verein, QString(), passwortFalsch));
    EXPECT_FALSE(passwortFalsch);
    for (const char* t : {"QORXQ_BUCHUNGEN", "QORXQ_KONTENPLAN_LIVE", "QORXQ_AUDITLOG", "QORXQ_VEREIN_STAMM"}) {
        EXPECT_EQ(zeilen(QString::fromLatin1(t), verein), 0) << t;
        // Rows of the other club remain in every table.
        EXPECT_GT(zeilen(QString::fromLatin1(t), anderer), 0) << t;
    }
    EXPECT_TRUE(k.StringAktVereinsNummer.isEmpty());
    // The end-of-program flag is cleared along with the club.
    EXPECT_FALSE(k.BooleanFestschreibenProgrammEnde);
}
