/*
 * Tests club creation through VereinBasis::anlegen, which runs vereinsanlage::Pruefen on the typed
 * values and only calls VereinAnlegen when that returns no refusal. A success is checked on the
 * club row, on the chart copied from the type's template rows, on one change-log row per account,
 * on the key counters in the context and on the context's current club. Refusals and engine
 * failures must leave the club table, the chart, the change log and the context as they were.
 * Kontenplanfuellen is also called directly for a second year, and stale chart rows of a reused
 * number are checked for removal.
 */
#include "VereinBasis.h"


#include <QDate>

namespace {

using Vereinsanlage = VereinBasis;

// Every template of the shipped file makes a complete first chart with its change log.
TEST_F(Vereinsanlage, CreatesTheClubWithTheChartOfEachTemplate)
{
    // art is the index into vereinsarten(). vereinsart and bereiche select the template rows that
    // type should copy. vier is the expected four-area flag, for example art 3 gives "Andere
    // Vereine" with 4 areas and vier true.
    struct Fall { int art; const char* vereinsart; int bereiche; bool vier; };
    const Fall faelle[] = {
        {1, "Heidegildeverein", 2, false},
        {2, "Andere Vereine", 2, false},
        {3, "Andere Vereine", 4, true},
    };
    // n numbers the cases, giving clubs 10001, 10002 and 10003 named "Verein 1" to "Verein 3". The
    // clubs stay between rounds, so each creation must pass the duplicate checks against the ones
    // before it.
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art);
        const QString nummer = QStringLiteral("1000%1").arg(++n);
        const QString name = QStringLiteral("Verein %1").arg(n);
        // vorlage is the number of template rows for the type and area count, and it is the
        // expected size of the new chart. The area count is bound as an integer here, while the
        // live chart's ANZAHL_BEREICHE is compared as text further down.
        const qint64 vorlage = zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_VORLAGE WHERE VEREINSART = :A "
                                                   "AND ANZAHL_VEREINSBERICHE = :N"),
                                    {{QStringLiteral("A"), QString::fromLatin1(f.vereinsart)}, {QStringLiteral("N"), qint64(f.bereiche)}});
        // Without template rows, every count check below would compare zeros and pass.
        ASSERT_GT(vorlage, 0);
        // The counters are read before the creation. With a counter of 1 and 50 template rows, the
        // chart keys must be 1 to 50, and the counter 51 afterwards.
        const int ersterKonto = k.IntegerSchluesselKONTENPLAN_LIVE;
        const int ersterAudit = k.IntegerSchluesselAUDITLOG;
        const qint64 auditVorher = auditZeilen();
        // Clearing the scripted messages leaves only what this creation shows. A success must show
        // nothing.
        meldungen->clear();

        const Anlage a = anlegen(name, nummer, QStringLiteral("2024"), f.art);

        EXPECT_TRUE(a.angelegt);
        EXPECT_EQ(a.meldungen, QStringList());
        EXPECT_TRUE(meldungen->texts().isEmpty());

        // the club row
        const auto p = std::vector<std::pair<QString, db::Value>>{{QStringLiteral("NR"), nummer}};
        EXPECT_EQ(text(QStringLiteral("SELECT VEREINSNAME FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :NR"), p), name);
        EXPECT_EQ(zahl(QStringLiteral("SELECT AKT_JAHR FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :NR"), p), 2024);
        EXPECT_EQ(text(QStringLiteral("SELECT AKT_SORT FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :NR"), p),
                  QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL"));
        // No password is set at creation, so the stored value must be the no-password value
        // computed from this name and number.
        EXPECT_EQ(gespeicherterWert(nummer), QString::number(*passwort::keinPasswortWert(name, nummer)));
        EXPECT_EQ(text(QStringLiteral("SELECT VERSION FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :NR"), p), QString());
        // GELADEN and AKT_FINKO stay NULL in the new row, even though the context's financial
        // account becomes 0.
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :NR AND "
                                      "GELADEN IS NULL AND AKT_FINKO IS NULL"), p), 1);

        // the chart: one row per template row, keys following on from the counter
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :NR AND JAHR = 2024"), p), vorlage);
        // Together with the row count, the minimum and maximum keys prove the keys run without
        // gaps from the old counter upwards.
        EXPECT_EQ(zahl(QStringLiteral("SELECT MIN(SCHLUESSEL) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :NR"), p), ersterKonto);
        EXPECT_EQ(zahl(QStringLiteral("SELECT MAX(SCHLUESSEL) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :NR"), p),
                  ersterKonto + vorlage - 1);
        // Every row carries the area count as text, the start month "Januar" and today's date. The
        // fresh context has no user name, so the creator is "Erstregistrierung".
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :NR AND "
                                      "ANZAHL_BEREICHE = :B AND GEAENDERT_VON = 'Januar' AND ANGELEGT_VON = 'Erstregistrierung' "
                                      "AND ANGELEGT_DATUM = CURRENT_DATE"),
                       {{QStringLiteral("NR"), nummer}, {QStringLiteral("B"), QString::number(f.bereiche)}}),
                  vorlage);
        // The four-column join to the template rows of this type must match as many rows as the
        // chart has, so the accounts are copied unchanged.
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE L JOIN QORXQ_KONTENPLAN_VORLAGE V ON "
                                      "V.KONTONUMMER = L.KONTONUMMER AND V.KONTENBEZEICHNUNG = L.KONTENBEZEICHNUNG AND "
                                      "V.VEREINSBEREICH_LANG = L.VEREINSBEREICH_LANG AND V.VEREINSBEREICH_KURZ = L.VEREINSBEREICH_KURZ "
                                      "WHERE L.VEREINSNUMMER = :NR AND V.VEREINSART = :A AND V.ANZAHL_VEREINSBERICHE = :N"),
                       {{QStringLiteral("NR"), nummer}, {QStringLiteral("A"), QString::fromLatin1(f.vereinsart)},
                        {QStringLiteral("N"), qint64(f.bereiche)}}),
                  vorlage);
        // financial accounts are not opened yet; the status is not used on the others
        EXPECT_GT(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :NR AND "
                                      "VEREINSBEREICH_KURZ = 'F'"), p), 0);
        // IS DISTINCT FROM also counts a NULL status as wrong, so every financial account must say
        // "nicht eröffnet". The next check uses COALESCE so that NULL and the empty string both
        // pass on the other areas.
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :NR AND "
                                      "VEREINSBEREICH_KURZ = 'F' AND STATUS IS DISTINCT FROM 'nicht eröffnet'"), p), 0);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :NR AND "
                                      "VEREINSBEREICH_KURZ <> 'F' AND COALESCE(STATUS, '') <> ''"), p), 0);

        // one change-log row per account, with consecutive keys
        EXPECT_EQ(auditZeilen() - auditVorher, vorlage);
        // Each change-log row is matched to its account by the account number cast to text and by
        // the account name, within the same club and year.
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_AUDITLOG A JOIN QORXQ_KONTENPLAN_LIVE L ON "
                                      "A.FELDINHALT1 = CAST(L.KONTONUMMER AS VARCHAR(10)) AND A.FELDINHALT2 = L.KONTENBEZEICHNUNG "
                                      "AND L.VEREINSNUMMER = A.VEREINNUMMER AND L.JAHR = A.JAHR "
                                      "WHERE A.VEREINNUMMER = :NR AND A.STATUS = 'Neues Konto angelegt' AND "
                                      "A.TABELLENNAME = 'KONTENPLAN_LIVE' AND A.FELDNAME1 = 'Kontonummer' AND "
                                      "A.FELDNAME2 = 'Kontenbezeichnung' AND A.ANGELEGT_VON = 'Erstregistrierung'"), p),
                  vorlage);
        // The change-log keys follow on from the counter read before the creation, the same way
        // the chart keys do.
        EXPECT_EQ(zahl(QStringLiteral("SELECT MIN(SCHLUESSEL) FROM QORXQ_AUDITLOG WHERE VEREINNUMMER = :NR"), p), ersterAudit);
        EXPECT_EQ(zahl(QStringLiteral("SELECT MAX(SCHLUESSEL) FROM QORXQ_AUDITLOG WHERE VEREINNUMMER = :NR"), p),
                  ersterAudit + vorlage - 1);

        // the new club is the current club
        EXPECT_EQ(k.StringAktVereinsNummer, nummer);
        EXPECT_EQ(k.StringAktVereinsname, name);
        EXPECT_EQ(k.IntegerAktJahr, 2024);
        EXPECT_EQ(k.IntegerAktFinKto, 0);
        EXPECT_EQ(k.StringAktSort, QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL"));
        // The four-area flag follows the chosen template's area count.
        EXPECT_EQ(k.BooelanVierBereiche, f.vier);
        EXPECT_EQ(k.StringWirtschaftsJahrMonat, QStringLiteral("Januar"));
        // The month "Januar" makes the fiscal year of 2024 begin on 1 January 2024.
        EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2024, 1, 1));
        EXPECT_EQ(k.IntegerSchluesselKONTENPLAN_LIVE, ersterKonto + vorlage);
        EXPECT_EQ(k.IntegerSchluesselAUDITLOG, ersterAudit + vorlage);
        EXPECT_FALSE(k.BooleanAuditLogSchreiben);
    }
    // One club per case, since nothing is removed between rounds.
    EXPECT_EQ(vereine(), 3);
}

// Each refusal shows its message, leaves the dialog open and writes nothing.
TEST_F(Vereinsanlage, RefusesWrongInputBeforeWritingAnything)
{
    // Two existing clubs, each stored with its no-password value because versionRes is null. The
    // cases below use them for the duplicate checks.
    vereinEinfuegen({QStringLiteral("12345"), QStringLiteral("Schützenverein"), QString(), QString()});
    vereinEinfuegen({QStringLiteral("54321"), QStringLiteral("Kegelclub"), QString(), QString()});
    const QString bereits = QStringLiteral(" ist bereits registriert. Sie können einen Verein nicht zweimal registrieren");
    const QString jahrFalsch = QStringLiteral("Aktuelles Jahr falsch eingegeben");
    const QString nummerFalsch = QStringLiteral("Die Vereinsnummer muss aus 5 bis 10 Ziffern (0 bis 9) bestehen, bitte "
                                                "korrigieren Sie Ihre Eingabe.");
    struct Fall { QString name; QString nummer; QString jahr; int art; QStringList meldungen; };
    // The year range is checked with 1999 and 2501, and the bounds 2000 and 2500 are accepted in
    // the next test. A duplicate name plus a duplicate number reports only those two messages, not
    // the wrong year or the missing type of the same input. "schützenverein" differs from the
    // stored "Schützenverein" only in case and is not taken as a duplicate, so only the type
    // message shows. Numbers with four digits, a letter, a leading blank or non-ASCII digits are
    // refused with the same message.
    const Fall faelle[] = {
        {QStringLiteral("Neu"), QStringLiteral("11111"), QStringLiteral("1999"), 2, {jahrFalsch}},
        {QStringLiteral("Neu"), QStringLiteral("11111"), QStringLiteral("2501"), 2, {jahrFalsch}},
        {QStringLiteral("Neu"), QStringLiteral("11111"), QStringLiteral("20x4"), 2, {jahrFalsch}},
        {QStringLiteral("Neu"), QStringLiteral("11111"), QString(), 2, {jahrFalsch}},
        {QStringLiteral("Schützenverein"), QStringLiteral("11111"), QStringLiteral("2024"), 2,
         {QStringLiteral("Der Verein mit dem Namen Schützenverein") + bereits}},
        {QStringLiteral("Neu"), QStringLiteral("54321"), QStringLiteral("2024"), 2,
         {QStringLiteral("Der Verein mit der Nummer 54321") + bereits}},
        {QStringLiteral("Schützenverein"), QStringLiteral("54321"), QStringLiteral("1999"), 0,
         {QStringLiteral("Der Verein mit dem Namen Schützenverein") + bereits,
          QStringLiteral("Der Verein mit der Nummer 54321") + bereits}},
        {QStringLiteral("schützenverein"), QStringLiteral("11111"), QStringLiteral("2024"), 0,
         {QStringLiteral("Bitte legen Sie die Vereinsart fest, für die Sie das Programm registrieren möchten")}},
        {QString(), QStringLiteral("11111"), QStringLiteral("2024"), 2, {QStringLiteral("Bitte Vereinsname eingeben")}},
        // blanks and tabs alone are no name
        {QStringLiteral("   "), QStringLiteral("11111"), QStringLiteral("2024"), 2, {QStringLiteral("Bitte Vereinsname eingeben")}},
        {QStringLiteral("\t"), QStringLiteral("11111"), QStringLiteral("2024"), 2, {QStringLiteral("Bitte Vereinsname eingeben")}},
        {QStringLiteral(" \t "), QStringLiteral("11111"), QStringLiteral("2024"), 2, {QStringLiteral("Bitte Vereinsname eingeben")}},
        {QStringLiteral("TSV\t1860"), QStringLiteral("11111"), QStringLiteral("2024"), 2,
         {QStringLiteral("Der Vereinsname enthält ein Steuerzeichen (etwa einen Tabulator), das nicht gespeichert werden kann. "
                         "Bitte korrigieren Sie Ihre Eingabe.")}},
        // a character beyond the first plane is named whole
        {QString::fromUtf8("Verein \xF0\x9F\x8E\x89"), QStringLiteral("11111"), QStringLiteral("2024"), 2,
         {QString::fromUtf8("Der Vereinsname enthält das Zeichen \"\xF0\x9F\x8E\x89\", das nicht gespeichert werden kann. "
                            "Bitte korrigieren Sie Ihre Eingabe.")}},
        {QStringLiteral("Neu"), QString(), QStringLiteral("2024"), 2, {QStringLiteral("Bitte Vereinsnummer eingeben")}},
        {QStringLiteral("Neu"), QStringLiteral("1234"), QStringLiteral("2024"), 2, {nummerFalsch}},
        {QStringLiteral("Neu"), QStringLiteral("12a45"), QStringLiteral("2024"), 2, {nummerFalsch}},
        {QStringLiteral("Neu"), QStringLiteral(" 12345"), QStringLiteral("2024"), 2, {nummerFalsch}},
        {QStringLiteral("Neu"), QStringLiteral("١٢٣٤٥"), QStringLiteral("2024"), 2, {nummerFalsch}},
        {QStringLiteral("Verein Łódź"), QStringLiteral("11111"), QStringLiteral("2024"), 2,
         {QStringLiteral("Der Vereinsname enthält das Zeichen \"Ł\", das nicht gespeichert werden kann. Bitte korrigieren "
                         "Sie Ihre Eingabe.")}},
    };
    // The chart size is read once. Every refused case must leave it, the two clubs and the empty
    // current club unchanged.
    const qint64 konten = kontenplanZeilen();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name.toStdString() + " / " + f.nummer.toStdString() + " / " + f.jahr.toStdString());
        meldungen->clear();
        const Anlage a = anlegen(f.name, f.nummer, f.jahr, f.art);
        EXPECT_EQ(a.meldungen, f.meldungen);
        EXPECT_FALSE(a.angelegt);
        EXPECT_EQ(vereine(), 2);
        EXPECT_EQ(kontenplanZeilen(), konten);
        EXPECT_EQ(k.StringAktVereinsNummer, QString());
    }
}

TEST_F(Vereinsanlage, AcceptsTheFirstAndLastYearOfTheRange)
{
    // The numbers 72000 and 72500 have five digits and the names differ, so only the year decides
    // here. Each creation becomes the current club, which is why the current year follows the
    // loop.
    for (const char* jahr : {"2000", "2500"}) {
        meldungen->clear();
        const Anlage a = anlegen(QStringLiteral("Verein ") + QLatin1String(jahr), QStringLiteral("7") + QLatin1String(jahr),
                                 QLatin1String(jahr), 2);
        EXPECT_TRUE(a.angelegt) << jahr;
        EXPECT_EQ(a.meldungen, QStringList()) << jahr;
        EXPECT_EQ(k.IntegerAktJahr, QByteArray(jahr).toInt());
    }
    EXPECT_EQ(vereine(), 2);
}

// Chart rows left behind by a deleted club of the same number go, in every year; its
// bookings and change log stay.
TEST_F(Vereinsanlage, RemovesStaleChartRowsOfTheNumber)
{
    // Stale chart rows of number 24680 in 2019 and 2020, with keys 11019 and 11020.
    for (int jahr : {2019, 2020}) {
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                  "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE) VALUES (:K, '24680', :J, 100, 'Alt', 'F', '2')"),
                   {{QStringLiteral("K"), qint64(9000 + jahr)}, {QStringLiteral("J"), qint64(jahr)}});
    }
    // A row of another club, with key 8000, which must survive.
    ausfuehren(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                              "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE) VALUES (8000, '13579', 2019, 100, 'Fremd', 'F', '2')"));
    // A booking and a change-log row of the reused number, which the creation must leave in place.
    ausfuehren(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, JAHR, VEREINSNUMMER, BETRAG) VALUES (1, 2019, '24680', 12.34)"));
    ausfuehren(QStringLiteral("INSERT INTO QORXQ_AUDITLOG (SCHLUESSEL, VEREINNUMMER, JAHR, STATUS) VALUES (500, '24680', 2019, 'Konto gelöscht')"));

    EXPECT_TRUE(anlegen(QStringLiteral("Neuer Verein"), QStringLiteral("24680"), QStringLiteral("2024"), 1).angelegt);

    // No row of the number is left in any year other than the new one.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = '24680' AND JAHR <> 2024")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = '13579'")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = '24680'")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_AUDITLOG WHERE VEREINNUMMER = '24680' AND STATUS = 'Konto gelöscht'")), 1);
    // the key counter follows the highest key of the table
    EXPECT_EQ(zahl(QStringLiteral("SELECT MIN(SCHLUESSEL) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = '24680'")), 8001);
}

// A known user stamps the chart; the month comes from the new club, not from the one before.
TEST_F(Vereinsanlage, StampsTheKnownUserAndJanuary)
{
    // The context looks as if a user were logged in and another club with April and four areas
    // were loaded.
    k.StringBenutzerName = QStringLiteral("Jürgen Kassenwart");
    k.StringWirtschaftsJahrMonat = QStringLiteral("April");
    k.StringAktVereinsNummer = QStringLiteral("99999");
    k.BooelanVierBereiche = true;
    EXPECT_TRUE(anlegen(QStringLiteral("Gesangverein"), QStringLiteral("31415"), QStringLiteral("2030"), 2).angelegt);
    EXPECT_EQ(k.StringBenutzerName, QStringLiteral("Jürgen Kassenwart"));
    // The rows carry the user's name instead of "Erstregistrierung", and "Januar" instead of the
    // earlier club's "April".
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = '31415' AND "
                                  "(ANGELEGT_VON <> 'Jürgen Kassenwart' OR GEAENDERT_VON <> 'Januar')")), 0);
    // Type 2 has two areas, so the four-area flag of the earlier club is cleared.
    EXPECT_FALSE(k.BooelanVierBereiche);
}

TEST_F(Vereinsanlage, ChartForAnotherYearLeavesTheAreaFlag)
{
    ASSERT_TRUE(anlegen(QStringLiteral("Vierer"), QStringLiteral("44444"), QStringLiteral("2024"), 3).angelegt);
    ASSERT_TRUE(k.BooelanVierBereiche);
    // Kontenplanfuellen is called directly for 2025 with the two-area "Andere Vereine" type. It
    // fills that chart but leaves the four-area flag that the creation set.
    EXPECT_TRUE(vereinsanlage::Kontenplanfuellen(*Form_DataCon, k, vereinsanlage::Vereinsarten()[2], QStringLiteral("44444"), 2025));
    EXPECT_TRUE(k.BooelanVierBereiche);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = '44444' AND JAHR = 2025 "
                                  "AND ANZAHL_BEREICHE = '2'")),
              zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_VORLAGE WHERE VEREINSART = 'Andere Vereine' AND "
                                  "ANZAHL_VEREINSBERICHE = 2")));
    // the chart query stays open on the whole table, ordered by account number again
    EXPECT_TRUE(Form_DataCon->Query_KONTENPLAN_LIVE.active());
    EXPECT_TRUE(Form_DataCon->Query_KONTENPLAN_LIVE.indexesActive());
}

// A club whose type has no template rows would have no chart to book on.
TEST_F(Vereinsanlage, TypeWithoutTemplateIsRefusedAndWritesNothing)
{
    // Without the Heidegildeverein templates, type 1 has nothing to copy.
    ausfuehren(QStringLiteral("DELETE FROM QORXQ_KONTENPLAN_VORLAGE WHERE VEREINSART = 'Heidegildeverein'"));
    const int schluessel = k.IntegerSchluesselKONTENPLAN_LIVE;
    // The single message names the template that has no rows. The club table, the chart, the
    // change log, the key counter and the current club all stay empty or unchanged.
    const Anlage a = anlegen(QStringLiteral("Heide"), QStringLiteral("55555"), QStringLiteral("2024"), 1);
    EXPECT_FALSE(a.angelegt);
    ASSERT_EQ(a.meldungen.size(), 1);
    EXPECT_TRUE(a.meldungen.front().startsWith(QStringLiteral("Der Verein wurde nicht angelegt, es wurde nichts gespeichert.")));
    EXPECT_TRUE(a.meldungen.front().contains(QStringLiteral("\"HeideGilde mit 2 Vereinsbereichen\" ist keine Kontenvorlage")))
        << a.meldungen.front().toStdString();
    EXPECT_EQ(vereine(), 0);
    EXPECT_EQ(kontenplanZeilen(), 0);
    EXPECT_EQ(auditZeilen(), 0);
    EXPECT_EQ(k.IntegerSchluesselKONTENPLAN_LIVE, schluessel);
    EXPECT_TRUE(k.StringAktVereinsNummer.isEmpty());

    // the other types still have their templates
    EXPECT_TRUE(anlegen(QStringLiteral("Andere"), QStringLiteral("55556"), QStringLiteral("2024"), 2).angelegt);
}

// When the chart cannot be written, the club row written before it is taken back too.
TEST_F(Vereinsanlage, FailedChartWritesNothingAndShowsNoSuccess)
{
    // The constraint rejects any chart row with account number 999. The failure in this test comes
    // from the chart insert for type 2, and the engine's message names KEIN_999.
    ausfuehren(QStringLiteral("ALTER TABLE QORXQ_KONTENPLAN_LIVE ADD CONSTRAINT KEIN_999 CHECK (KONTONUMMER <> 999)"));
    // a stale row of the number with the highest key: deleted inside the transaction, back after the rollback
    ausfuehren(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                              "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE) VALUES (5000, '66666', 2019, 100, 'Alt', 'F', '2')"));
    // The counter is set one past the stale row's key 5000, and an earlier club is loaded. After
    // the failure, all of these values must be back as they were.
    k.IntegerSchluesselKONTENPLAN_LIVE = 5001;
    k.StringAktVereinsNummer = QStringLiteral("77777");
    k.StringAktVereinsname = QStringLiteral("Vorher geladen");
    k.IntegerAktJahr = 2023;
    const int audit = k.IntegerSchluesselAUDITLOG;

    const Anlage a = anlegen(QStringLiteral("Scheitert"), QStringLiteral("66666"), QStringLiteral("2024"), 2);

    EXPECT_FALSE(a.angelegt);
    // one message that says nothing was kept and names the engine's reason
    ASSERT_EQ(a.meldungen.size(), 1);
    EXPECT_TRUE(a.meldungen.front().startsWith(QStringLiteral("Der Verein wurde nicht angelegt, es wurde nichts gespeichert.")))
        << a.meldungen.front().toStdString();
    EXPECT_TRUE(a.meldungen.front().contains(QLatin1String("KEIN_999"))) << a.meldungen.front().toStdString();
    // The failure comes back only in the result. Nothing goes to the scripted messages.
    EXPECT_TRUE(meldungen->texts().isEmpty());
    EXPECT_EQ(vereine(), 0);
    // The stale row of 66666 is back after the rollback, with its key 5000.
    EXPECT_EQ(zahl(QStringLiteral("SELECT SCHLUESSEL FROM QORXQ_KONTENPLAN_LIVE")), 5000);
    EXPECT_EQ(kontenplanZeilen(), 1);
    EXPECT_EQ(auditZeilen(), 0);
    EXPECT_EQ(k.IntegerSchluesselKONTENPLAN_LIVE, 5001);
    EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("77777"));
    EXPECT_EQ(k.StringAktVereinsname, QStringLiteral("Vorher geladen"));
    EXPECT_EQ(k.IntegerAktJahr, 2023);
    EXPECT_EQ(k.StringBenutzerName, QString());
    EXPECT_EQ(k.IntegerSchluesselAUDITLOG, audit);

    // the same club can be created once the obstacle is gone
    ausfuehren(QStringLiteral("ALTER TABLE QORXQ_KONTENPLAN_LIVE DROP CONSTRAINT KEIN_999"));
    EXPECT_TRUE(anlegen(QStringLiteral("Scheitert"), QStringLiteral("66666"), QStringLiteral("2024"), 2).angelegt);
    EXPECT_EQ(vereine(), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2019")), 0);
}

} // namespace
