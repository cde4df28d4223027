// The data module's database start-up: the shipped database put in place, the repairs, the
// templates, the key counters and the upgrade of the old form.
#include "DataConBasis.h"

#include "core/Start.h"
#include "core/Tabellen.h"
#include "platform/base/Win1252.h"

#include <QCryptographicHash>
#include "platform/base/Einstellungen.h"
#include <QDir>
#include <cmath>
#include <map>

namespace {

// SHA-256 over the whole file, used to tell whether a file's bytes changed.
QByteArray hash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST_F(DataConTest, FirstStartMovesTheShippedDatabaseIntoPlace)
{
    if (start::zaehleProzesse(QStringLiteral("QOR_XQ")) > 0)
        GTEST_SKIP() << "the program runs on this machine; the start-up would stop as a second instance";
    const QString inst = ordner.filePath(QStringLiteral("QOR_XQ_X_INST.IB"));
    // Renaming the fixture's database to the _INST name leaves only a shipped file in the data
    // folder; FormCreate must move it to QOR_XQ_X.IB.
    ASSERT_TRUE(QFile::rename(k.StringDatenbank, inst));
    dc = std::make_unique<TForm_DataCon>(k);
    // Form_DataCon points at the freshly built module before any start-up method runs, as in every
    // test here that builds one.
    Form_DataCon = dc.get();
    dc->FormCreate();
    EXPECT_FALSE(k.BooleanAndereInstanzLaeuft);
    EXPECT_FALSE(k.BooleanDatenbanktreiberNachinstallieren);
    EXPECT_EQ(k.StringDatenbank, ordner.filePath(QStringLiteral("QOR_XQ_X.IB")));
    EXPECT_TRUE(QFile::exists(k.StringDatenbank));
    EXPECT_FALSE(QFile::exists(inst));
    EXPECT_EQ(k.StringBerichtsPfad, ordner.path() + QStringLiteral("/Berichte/"));
    // An empty database starts every key counter at 1.
    EXPECT_EQ(k.IntegerSchluesselBuchungen, 1);
    EXPECT_EQ(k.IntegerSchluesselKONTENPLAN_LIVE, 1);
    EXPECT_EQ(k.IntegerSchluesselAUDITLOG, 1);
    QFile ini(ordner.filePath(QStringLiteral("Kassenlotse.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The version file is written byte for byte with CRLF line ends.
    EXPECT_EQ(ini.readAll(), QByteArray("VERSION=3570\r\nDBCHARSET=UTF8\r\nBACKUP=ON\r\n"));
    // With no version file before this start, the earlier version reads "0".
    EXPECT_EQ(k.StringVorgerigeVersion, QStringLiteral("0"));
}

TEST_F(DataConTest, AnExistingDatabaseStaysAndTheShippedOneGoes)
{
    const QString inst = ordner.filePath(QStringLiteral("QOR_XQ_X_INST.IB"));
    ASSERT_TRUE(testdb::copyEmptyDatabase(inst));
    // Opening for append and closing at once touches the file without changing its bytes. The hash
    // taken after it shows that PfadelesenWIN only deletes the shipped copy and leaves the
    // existing database as it was.
    QFile(k.StringDatenbank).open(QIODevice::Append); // same file, touched
    const QByteArray vorher = hash(k.StringDatenbank);
    dc = std::make_unique<TForm_DataCon>(k);
    Form_DataCon = dc.get();
    dc->PfadelesenWIN();
    EXPECT_FALSE(QFile::exists(inst));
    EXPECT_EQ(hash(k.StringDatenbank), vorher);
}

TEST_F(DataConTest, WithoutADatabaseTheUserIsToldWhichFileAndWhy)
{
    if (start::zaehleProzesse(QStringLiteral("QOR_XQ")) > 0)
        GTEST_SKIP() << "the program runs on this machine; the start-up would stop as a second instance";
    QFile::remove(k.StringDatenbank);
    // Records whether a shipped database lies beside the program before start-up, so the test can
    // check that start-up neither creates nor removes it there.
    const bool beimProgramm = QFile::exists(paths::programFolder() + QStringLiteral("QOR_XQ_X.IB"));
    dc = std::make_unique<TForm_DataCon>(k);
    Form_DataCon = dc.get();
    dc->FormCreate();
    // nothing in the data folder: it stays the data folder, and the one message names it
    EXPECT_EQ(k.StringDatenbank, ordner.filePath(QStringLiteral("QOR_XQ_X.IB")));
    EXPECT_TRUE(k.BooleanDatenbanktreiberNachinstallieren);
    // Exactly one message, naming the file in native separators, and the connection stays closed.
    ASSERT_EQ(meldungen->shown.size(), 1u);
    EXPECT_TRUE(meldungen->lastText().contains(QDir::toNativeSeparators(k.StringDatenbank)));
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Die Datenbank ")));
    EXPECT_FALSE(dc->FDConnection_QORXQ.isOpen());
    // no version is recorded for a program that could not start, here or beside the program
    EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("Kassenlotse.ini"))));
    EXPECT_EQ(QFile::exists(paths::programFolder() + QStringLiteral("QOR_XQ_X.IB")), beimProgramm);
    EXPECT_FALSE(QFile::exists(paths::programFolder() + QStringLiteral("Kassenlotse.ini")));

    meldungen->clear();
    // A path in a folder that does not exist leads, through the same set-up call, to the same
    // single message naming that path.
    k.StringDatenbank = ordner.filePath(QStringLiteral("fehlt/QOR_XQ_X.IB"));
    dc->Datenbankeinrichten_Schluessellesen();
    EXPECT_TRUE(k.BooleanDatenbanktreiberNachinstallieren);
    ASSERT_EQ(meldungen->shown.size(), 1u);
    EXPECT_TRUE(meldungen->lastText().contains(QDir::toNativeSeparators(k.StringDatenbank)));
}

TEST_F(DataConTest, RepairsAccount999AndDuplicateChartRows)
{
    starten();
    struct Row { int key; const char* verein; int jahr; int konto; const char* kurz; };
    const Row rows[] = {
        {1, "111111", 2023, 999, "S"}, {2, "111111", 2023, 999, "A"},  // the A row goes
        {3, "222222", 2023, 999, "A"},                                  // becomes the S row
        {4, "333333", 2024, 999, "I"}, {5, "333333", 2024, 999, "W"},   // both become S, then one stays
        {6, "444444", 2024, 400, "A"}, {7, "444444", 2024, 400, "A"}, {8, "444444", 2024, 400, "A"},
        {9, "444444", 2025, 400, "A"},
    };
    for (const Row& r : rows)
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                       "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE) VALUES (%1, '%2', %3, %4, "
                                       "'Konto', '%5', '2')")
                            .arg(r.key).arg(QLatin1String(r.verein)).arg(r.jahr).arg(r.konto).arg(QLatin1String(r.kurz))));
    // Account 999 rows are first turned into area S; only then are the duplicates removed. In club
    // 333333 both rows become S, and one of them goes.
    EXPECT_TRUE(dc->FelderInDatenbankAktualisieren());
    EXPECT_TRUE(dc->DoppelanalgenKontenplanLiveLoeschen());
    db::Query& q = dc->Query_Help;
    q.close();
    ASSERT_TRUE(q.open(QStringLiteral("SELECT SCHLUESSEL, VEREINSBEREICH_KURZ FROM QORXQ_KONTENPLAN_LIVE ORDER BY SCHLUESSEL")));
    std::map<int, QString> left;
    // Reads each remaining key with its area. By the expected set, the lowest key of each club,
    // year and account stays: 6 of 6, 7 and 8, while 9 differs in year and stays too.
    for (q.first(); !q.eof(); q.next())
        left[q.fieldAt(0).asInteger()] = q.fieldAt(1).asString();
    const std::map<int, QString> expected = {
        {1, QStringLiteral("S")}, {3, QStringLiteral("S")}, {4, QStringLiteral("S")}, {6, QStringLiteral("A")}, {9, QStringLiteral("A")}};
    EXPECT_EQ(left, expected);
    // a second run finds nothing to do
    EXPECT_TRUE(dc->DoppelanalgenKontenplanLiveLoeschen());
    // The second run removes nothing, so 5 rows remain.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE")), 5);
}

TEST_F(DataConTest, TemplateImportReplacesTheTemplatesOrKeepsThem)
{
    const QString datei = ordner.filePath(QStringLiteral("KONTENVORLAGE.XQS"));
    QStringList lines;
    // 120 lines for accounts 600 to 719, then the finance lines of the two club types.
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("Andere Vereine\t4\t%1\tKonto %1\tAusgaben zuteilbar\tA").arg(600 + i);
    lines << QStringLiteral("Andere Vereine\t2\t100\tKasse\tFinanzkonto\tF") << QStringLiteral("Heidegildeverein\t2\t100\tKasse\tFinanzkonto\tF");
    ASSERT_TRUE(textfile::writeLines(datei, lines));
    starten();
    // A file that was imported is deleted.
    EXPECT_FALSE(QFile::exists(datei));
    // Keys run 1 to 122 in file order, so key 120 is the 120th line: account 600 + 119 = 719.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_VORLAGE")), 122);
    EXPECT_EQ(wert(QStringLiteral("SELECT MIN(SCHLUESSEL) || '-' || MAX(SCHLUESSEL) FROM QORXQ_KONTENPLAN_VORLAGE")),
              QStringLiteral("1-122"));
    EXPECT_EQ(wert(QStringLiteral("SELECT KONTONUMMER FROM QORXQ_KONTENPLAN_VORLAGE WHERE SCHLUESSEL = 120")),
              QStringLiteral("719"));

    // a bad line: the old templates stay, so does the file, and the message names the line
    ASSERT_TRUE(textfile::writeLines(datei, {QStringLiteral("Heidegildeverein\t2\t100\tKasse\tFinanzkonto\tF"),
                                             QStringLiteral("Heidegildeverein\t2\tx\tKasse\tFinanzkonto\tF")}));
    meldungen->clear();
    // The refused import returns false, keeps the file and leaves all 122 earlier templates.
    EXPECT_FALSE(dc->Kontenvorlagelesen());
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_VORLAGE")), 122);
    ASSERT_EQ(meldungen->shown.size(), 1u);
    EXPECT_TRUE(meldungen->lastText().contains(QStringLiteral("Zeile 2")));

    // an empty file, or one without an offered club type, is refused the same way
    struct Fall { QByteArray inhalt; const char* fehlt; };
    // Neither file has a Heidegildeverein line with 2 areas, so the message names that pair. The
    // second file shows that the two Andere Vereine sets alone are not enough.
    const Fall faelle[] = {{"", "\"Heidegildeverein\" mit 2"},
                           {"Andere Vereine\t2\t100\tKasse\tFinanzkonto\tF\rAndere Vereine\t4\t100\tKasse\tFinanzkonto\tF\r",
                            "\"Heidegildeverein\" mit 2"}};
    for (const Fall& f : faelle) {
        ASSERT_TRUE(textfile::writeBytes(datei, f.inhalt));
        meldungen->clear();
        EXPECT_FALSE(dc->Kontenvorlagelesen());
        EXPECT_TRUE(QFile::exists(datei));
        EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_VORLAGE")), 122);
        ASSERT_EQ(meldungen->shown.size(), 1u);
        EXPECT_TRUE(meldungen->lastText().contains(QString::fromUtf8(f.fehlt))) << meldungen->lastText().toStdString();
    }
    // lines ended by CR alone are lines
    ASSERT_TRUE(textfile::writeBytes(datei, "Heidegildeverein\t2\t100\tKasse\tFinanzkonto\tF\rAndere Vereine\t2\t100\tKasse\t"
                                            "Finanzkonto\tF\rAndere Vereine\t4\t100\tKasse\tFinanzkonto\tF\r"));
    meldungen->clear();
    EXPECT_TRUE(dc->Kontenvorlagelesen());
    EXPECT_FALSE(QFile::exists(datei));
    // One line per club type and area count: all three pairs are present, so the import succeeds
    // with no message.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_VORLAGE")), 3);
    EXPECT_TRUE(meldungen->shown.empty());
}

TEST_F(DataConTest, ShippedTemplatesHoldTheThreeClubTypes)
{
    // The shipped template file comes from the source folder named by QOR_TEST_SOURCE_DIR.
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("QOR_TEST_SOURCE_DIR")) + QStringLiteral("/core/data/KONTENVORLAGE.XQS"),
                            ordner.filePath(QStringLiteral("KONTENVORLAGE.XQS"))));
    starten();
    for (const auto& [art, bereiche] : {std::pair{"Andere Vereine", 2}, std::pair{"Andere Vereine", 4}, std::pair{"Heidegildeverein", 2}}) {
        const QString wo = QStringLiteral(" FROM QORXQ_KONTENPLAN_VORLAGE WHERE VEREINSART = '%1' AND ANZAHL_VEREINSBERICHE = %2")
                               .arg(QLatin1String(art)).arg(bereiche);
        // For each club type and area count: more than 20 templates, exactly one 999 account in
        // area S, and at least three F accounts.
        EXPECT_GT(anzahl(QStringLiteral("SELECT *") + wo), 20) << art;
        EXPECT_EQ(anzahl(QStringLiteral("SELECT *") + wo + QStringLiteral(" AND KONTONUMMER = 999 AND VEREINSBEREICH_KURZ = 'S'")), 1);
        EXPECT_GE(anzahl(QStringLiteral("SELECT *") + wo + QStringLiteral(" AND VEREINSBEREICH_KURZ = 'F'")), 3);
    }
}

TEST_F(DataConTest, KeyCountersFollowTheHighestKeys)
{
    starten();
    // Keys are inserted out of order. Each counter is the table's highest key plus one: 42, not 8;
    // audit 3 gives 4; the empty chart gives 1.
    ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL) VALUES (41)")));
    ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL) VALUES (7)")));
    ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_AUDITLOG (SCHLUESSEL) VALUES (3)")));
    // Closing and starting again, because the counters are read at start-up.
    beenden();
    starten();
    EXPECT_EQ(k.IntegerSchluesselBuchungen, 42);
    EXPECT_EQ(k.IntegerSchluesselKONTENPLAN_LIVE, 1);
    EXPECT_EQ(k.IntegerSchluesselAUDITLOG, 4);
    EXPECT_TRUE(dc->Query_BUCHUNGEN.indexesActive());
}

class AlteDatenbank : public DataConTest {
protected:
    // Prepares a database in the old form instead of the default SetUp. Its money columns are
    // DOUBLE PRECISION, as the failure test checks.
    void SetUp() override { vorbereiten(testdb::TestDatabase::Form::Old); }

    // every money value of every booking, in ten-thousandths, from the old double columns
    std::map<std::pair<int, QString>, std::int64_t> betraegeVorher()
    {
        // A second old-form database, read before the upgrade. Its rows, keyed by SCHLUESSEL and
        // column, are the reference the upgraded file is compared with.
        testdb::TestDatabase probe(testdb::TestDatabase::Form::Old);
        EXPECT_TRUE(probe.isValid());
        db::Query q(probe.connection());
        std::map<std::pair<int, QString>, std::int64_t> out;
        EXPECT_TRUE(q.open(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")));
        for (q.first(); !q.eof(); q.next())
            for (const QString& c : tabellen::geldspaltenBuchungen())
                out[{q.field(QStringLiteral("SCHLUESSEL")).asInteger(), c}] = std::llround(q.field(c).asFloat() * 10000);
        return out;
    }
};

TEST_F(AlteDatenbank, UpgradeKeepsEveryAmountToTheCentAndWidensTheClubName)
{
    const auto vorher = betraegeVorher();
    ASSERT_FALSE(vorher.empty());
    starten();
    // After a successful upgrade no conversion is due any more, the copy kept from before it is
    // gone, and VEREINSNAME holds 70 characters.
    EXPECT_FALSE(dc->FloatumstellungNoetig());
    EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("QOR_XQ_X_VOR_UMSTELLUNG.IB"))));
    EXPECT_EQ(dc->FDConnection_QORXQ.columnInfo(QStringLiteral("QORXQ_VEREIN_STAMM"), QStringLiteral("VEREINSNAME"))->length, 70);

    db::Query& q = dc->Query_BUCHUNGEN;
    q.close();
    ASSERT_TRUE(q.open(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")));
    int gesehen = 0;
    for (q.first(); !q.eof(); q.next())
        for (const QString& c : tabellen::geldspaltenBuchungen()) {
            // four places as the old value had them: whole cents stay whole cents, and so on
            EXPECT_EQ(q.field(c).asMoney().raw(), vorher.at({dc->Query_BUCHUNGENSCHLUESSEL->asInteger(), c})) << c.toStdString();
            ++gesehen;
        }
    // Every money value of every booking is visited, none skipped.
    EXPECT_EQ(gesehen, int(vorher.size()));
    // A seven-digit amount keeps its cents: it reads back as 1234567,89.
    EXPECT_EQ(wert(QStringLiteral("SELECT BETRAG FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = 2")), QStringLiteral("1234567,89"));

    const QString lang(70, QLatin1Char('X'));
    // A 70-character name is stored and read back whole.
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_VEREIN_STAMM SET VEREINSNAME = '%1' WHERE VEREINSNUMMER = '123456'").arg(lang)));
    EXPECT_EQ(wert(QStringLiteral("SELECT VEREINSNAME FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = '123456'")), lang);
    // the columns stand in the order of the current schema
    const auto spalten = dc->FDConnection_QORXQ.columns(QStringLiteral("QORXQ_BUCHUNGEN"));
    const auto defs = tabellen::buchungen();
    ASSERT_EQ(spalten.size(), defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i)
        EXPECT_EQ(spalten[i].name, defs[i].name) << i;
}

TEST_F(AlteDatenbank, AFailedConversionPutsTheOldFileBack)
{
    {
        // an index on a money column makes dropping it fail halfway through the conversion
        db::Connection c;
        ASSERT_TRUE(c.open({k.StringDatenbank}));
        db::Query q(c);
        // The block ends before the module opens the file, so this connection is closed by then.
        ASSERT_TRUE(q.execSQL(QStringLiteral("CREATE INDEX IDX_TOT ON QORXQ_BUCHUNGEN (TOT_LINE)")));
    }
    dc = std::make_unique<TForm_DataCon>(k);
    Form_DataCon = dc.get();
    // The conversion runs inside database set-up. On failure it marks the driver for reinstalling
    // and shows a message that the file was put back.
    dc->Datenbankeinrichten_Schluessellesen();
    EXPECT_TRUE(k.BooleanDatenbanktreiberNachinstallieren);
    ASSERT_FALSE(meldungen->shown.empty());
    EXPECT_TRUE(meldungen->lastText().contains(QStringLiteral("zurückversetzt")));
    // The copy kept from before the conversion no longer exists under its own name after it is put
    // back.
    EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("QOR_XQ_X_VOR_UMSTELLUNG.IB"))));

    // the file is the one from before the conversion: every money column as it was
    db::Connection c;
    ASSERT_TRUE(c.open({k.StringDatenbank}));
    // Every money column is still DOUBLE PRECISION, so the file is the one from before the
    // conversion.
    for (const QString& col : tabellen::geldspaltenBuchungen()) {
        const auto info = c.columnInfo(QStringLiteral("QORXQ_BUCHUNGEN"), col);
        ASSERT_TRUE(info.has_value()) << col.toStdString();
        EXPECT_EQ(info->sqlType, QStringLiteral("DOUBLE PRECISION")) << col.toStdString();
    }
    db::Query q(c);
    ASSERT_TRUE(q.open(QStringLiteral("SELECT BETRAG FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = 2")));
    // The amount reads exactly as it was stored in the old form.
    EXPECT_DOUBLE_EQ(q.fieldAt(0).asFloat(), 1234567.89);
}
