/*
 * Tests how a backup file is built and read back. sicherungszeilen turns a Sicherungsinhalt into
 * lines: a fixed header, three plain lines, the year list, "Stammdaten" with the master record,
 * then chart, booking and audit-log sections per year, each kind closed by an "Ende" line.
 * sicherungsbytes and sicherungSchreiben encode those lines as Windows-1252 with CRLF.
 * leseJahresliste reads only the lines before "Stammdaten", while leseJahr checks the whole
 * structure, the club number and every field. Each reader returns a status and a German message
 * with 1-based line numbers.
 */
#include "core/format/Sicherungsdatei.h"

#include "Beispielzeilen.h"
#include "platform/base/Win1252.h"
#include "core/format/Satzzeilen.h"

#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <gtest/gtest.h>

using namespace sicherung;

namespace {

const QString kNummer = QStringLiteral("12345");

// Records any writer error as a test failure and returns an empty list. Callers that index into
// the result first assert its size.
QStringList zeilenVon(const Sicherungsinhalt& inhalt)
{
    QString fehler;
    const auto z = sicherungszeilen(inhalt, &fehler, beispiel::zaehler());
    EXPECT_TRUE(z.has_value()) << fehler.toStdString();
    return z.value_or(QStringList());
}

// kNummer starts with five digits, so the optional can be dereferenced.
Feldschluessel schluessel() { return *Feldschluessel::ausVereinsnummer(kNummer); }

// indexOf gives -1 for a missing line. The expectation flags it, but -1 is still returned.
qsizetype zeileVon(const QStringList& zeilen, const QString& text)
{
    const qsizetype i = zeilen.indexOf(text);
    EXPECT_GE(i, 0) << text.toStdString();
    return i;
}

std::string s(const QString& t) { return t.toStdString(); }

} // namespace

TEST(Sicherungsdatei, LinesInOrder)
{
    const QStringList z = zeilenVon(beispiel::inhalt());
    // Two years give 27 lines. The first seven are the header, "3570", the club number, the
    // timestamp, the two years in list order, and "Stammdaten".
    ASSERT_EQ(z.size(), 27);
    EXPECT_EQ(z.mid(0, 7), (QStringList{"Sicherungsdatei QOR Software / Kassenlotse", "3570", "12345", "14.03.2024 - 18:05",
                                        "2023", "2022", "Stammdaten"}));
    // Sections are grouped by kind, and within a kind they follow the year list. One "Ende" line
    // closes each kind. List indices are 0-based.
    const std::pair<int, const char*> abschnittszeilen[] = {
        {8, "Kontenplan 2023"}, {12, "Kontenplan 2022"}, {14, "Kontenplan Ende"},
        {15, "Buchungen 2023"}, {19, "Buchungen 2022"}, {21, "Buchungen Ende"},
        {22, "AuditLog 2023"}, {24, "AuditLog 2022"}, {26, "AuditLog Ende"},
    };
    for (const auto& [i, text] : abschnittszeilen)
        EXPECT_EQ(z[i], QString::fromLatin1(text)) << i;
    // Record lines: n fields, each closed by "|".
    const std::pair<int, int> satzzeilen[] = {{7, 39}, {9, 12}, {11, 12}, {13, 12}, {16, 27}, {20, 27}, {23, 15}, {25, 15}};
    for (const auto& [i, felder] : satzzeilen) {
        EXPECT_EQ(z[i].count(QLatin1Char('|')), felder) << i;
        EXPECT_TRUE(z[i].endsWith(QLatin1Char('|'))) << i;
    }
}

TEST(Sicherungsdatei, ClubWithoutBookingsHasTheEndLinesRightAfterTheMasterRecord)
{
    Sicherungsinhalt inhalt = beispiel::inhalt();
    inhalt.jahre.clear();
    const QStringList z = zeilenVon(inhalt);
    // With no years, the year list is empty and the three "Ende" lines follow the master record at
    // index 5 directly.
    ASSERT_EQ(z.size(), 9);
    EXPECT_EQ(z[4], QStringLiteral("Stammdaten"));
    EXPECT_EQ(z.mid(6), (QStringList{"Kontenplan Ende", "Buchungen Ende", "AuditLog Ende"}));

    // A file without years still gives a valid, empty year list.
    const Jahresliste l = leseJahresliste(z);
    EXPECT_EQ(l.status, Jahresliste::Status::Ok);
    EXPECT_TRUE(l.jahre.isEmpty());
}

TEST(Sicherungsdatei, EmptyFieldsAreLoneSeparators)
{
    Sicherungsinhalt inhalt = beispiel::inhalt();
    KontenplanZeile leer;
    leer.KONTONUMMER = 250;
    inhalt.jahre[0].kontenplan = {leer};
    const QStringList z = zeilenVon(inhalt);
    const QString satz = z[zeileVon(z, QStringLiteral("Kontenplan 2023")) + 1];
    // Only "250" is filled in: 3 characters times 4 gives 12 scrambled characters. Twelve
    // separators follow, and the 11 empty fields leave 11 "|" in a row.
    EXPECT_EQ(satz.size(), 3 * 4 + 12);
    EXPECT_TRUE(satz.endsWith(QString(11, QLatin1Char('|'))));
    EXPECT_EQ(Entschluessel(satz.left(12), schluessel()), QStringLiteral("250"));
}

TEST(Sicherungsdatei, EveryLineEndsWithCrLf)
{
    QString fehler;
    const auto bytes = sicherungsbytes(beispiel::inhalt(), &fehler, beispiel::zaehler());
    ASSERT_TRUE(bytes) << s(fehler);
    EXPECT_TRUE(bytes->endsWith("AuditLog Ende\r\n"));
    // 27 lines with exactly 27 CR and 27 LF bytes, so no bare CR or LF ends up inside a line.
    EXPECT_EQ(bytes->count("\r\n"), 27);
    EXPECT_EQ(bytes->count('\n'), 27);
    EXPECT_EQ(bytes->count('\r'), 27);
    // Umlauts of the plain lines are single Windows-1252 bytes; none of them here, the
    // records carry only digits and marked raw characters.
    EXPECT_TRUE(bytes->contains(QByteArray("X\xDFXX")));
}

TEST(Sicherungsdatei, RoundTripThroughTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pfad = dir.filePath(QStringLiteral("XQ Sicherungsdatei Test.XQS"));
    const Sicherungsinhalt inhalt = beispiel::inhalt();
    QString fehler;
    // Writes with the default start source, unlike the other writer calls here.
    ASSERT_TRUE(sicherungSchreiben(pfad, inhalt, &fehler)) << s(fehler);
    // The new file must have no read or write permission for group or others.
    EXPECT_EQ(QFile::permissions(pfad) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                          | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    const Jahresliste l = leseJahreslisteAusDatei(pfad);
    EXPECT_EQ(l.status, Jahresliste::Status::Ok);
    EXPECT_EQ(l.jahre, (QList<int>{2023, 2022}));

    // Each year is read on its own from the same file, and each result carries the master record
    // too.
    for (const Sicherungsjahr& erwartet : inhalt.jahre) {
        const GelesenesJahr g = leseJahrAusDatei(pfad, kNummer, erwartet.jahr);
        ASSERT_EQ(g.status, Lesestatus::Ok) << s(g.meldung);
        ASSERT_TRUE(g.daten);
        EXPECT_EQ(g.daten->stamm, inhalt.stamm);
        EXPECT_EQ(g.daten->jahr.kontenplan, erwartet.kontenplan) << erwartet.jahr;
        EXPECT_EQ(g.daten->jahr.buchungen, erwartet.buchungen) << erwartet.jahr;
        EXPECT_EQ(g.daten->jahr.auditlog, erwartet.auditlog) << erwartet.jahr;
        EXPECT_EQ(g.daten->jahr, erwartet);
    }
}

TEST(Sicherungsdatei, ValuesTheFileDoesNotCarryComeBackInTheirFileForm)
{
    Sicherungsinhalt inhalt = beispiel::inhalt();
    BuchungZeile& b = inhalt.jahre[0].buchungen[0];
    // Raw units are ten-thousandths of a euro, as the comments show. The file holds cents, so raw
    // 150 comes back as 2 cents and raw 50 as zero.
    b.BETRAG = Money::fromRaw(150);          // 0,015 -> 0,02
    b.I_BETRAG = Money::fromRaw(50);         // 0,005 -> 0
    b.BEMERKUNG = QStringLiteral("zwei\r\nZeilen\t");
    // A reversal key of 0 comes back unset.
    b.STORNOSCHLUESSEL = 0;
    // An unset change date takes its time with it when read back.
    b.GEAENDERT_DATUM.reset();               // its time is dropped with it
    const GelesenesJahr g = leseJahr(zeilenVon(inhalt), kNummer, 2023);
    ASSERT_EQ(g.status, Lesestatus::Ok) << s(g.meldung);
    const BuchungZeile& r = g.daten->jahr.buchungen[0];
    EXPECT_EQ(r.BETRAG, Money::fromCents(2));
    EXPECT_EQ(r.I_BETRAG, Money());
    // CR, LF and tab each become one space, as in the scrambling tests.
    EXPECT_EQ(r.BEMERKUNG, QStringLiteral("zwei  Zeilen "));
    EXPECT_FALSE(r.STORNOSCHLUESSEL.has_value());
    EXPECT_FALSE(r.GEAENDERT_ZEIT.has_value());
}

TEST(Sicherungsdatei, WriterRefusesBeforeWritingAnything)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("alt.XQS"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alte Sicherung\r\n");
    }
    struct Fall { Sicherungsinhalt inhalt; const char* teil; };
    std::vector<Fall> faelle;
    // None of these numbers has five leading digits, so no key can be built.
    for (const char* nummer : {"1234", "1234x6", "", "A2345"})
        faelle.push_back({beispiel::inhalt(QString::fromLatin1(nummer)), "beginnt nicht mit fünf Ziffern"});
    Sicherungsinhalt fremd = beispiel::inhalt();
    // "ő" is not a Windows-1252 character, so the message names the section, the record and the
    // field.
    fremd.jahre[1].buchungen[0].BEMERKUNG = QStringLiteral("Zahlung an Gőzsy");
    faelle.push_back({fremd, "Buchungen 2022, Datensatz 1, Feld 4"});
    Sicherungsinhalt keineZahl = beispiel::inhalt();
    // DEFFLOAT3 is field 31 of the master record. NaN is refused as "no number".
    keineZahl.stamm.DEFFLOAT3 = std::numeric_limits<float>::quiet_NaN();
    faelle.push_back({keineZahl, "Stammdaten, Feld 31: Der Wert ist keine Zahl."});

    for (const Fall& f : faelle) {
        QString fehler;
        // The refusal must come before the file is touched: the old content stays byte for byte
        // and no other file is left in the directory.
        EXPECT_FALSE(sicherungSchreiben(pfad, f.inhalt, &fehler, beispiel::zaehler()));
        EXPECT_TRUE(fehler.startsWith(QStringLiteral("Die Sicherung kann nicht geschrieben werden.\r\r"))) << s(fehler);
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.teil))) << s(fehler);
        QFile f2(pfad);
        ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
        EXPECT_EQ(f2.readAll(), QByteArray("alte Sicherung\r\n"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"alt.XQS"});
}

TEST(Sicherungsleser, TruncatedFileGivesNothing)
{
    QString fehler;
    const QByteArray ganz = *sicherungsbytes(beispiel::inhalt(), &fehler, beispiel::zaehler());
    const QStringList zeilen = zeilenAusBytes(ganz);
    // Cut at every line and inside the last record line.
    for (qsizetype k = 0; k < zeilen.size(); ++k) {
        for (int jahr : {2023, 2022}) {
            const GelesenesJahr g = leseJahr(zeilen.mid(0, k), kNummer, jahr);
            EXPECT_NE(g.status, Lesestatus::Ok) << k;
            EXPECT_FALSE(g.daten) << k;
            EXPECT_FALSE(g.meldung.isEmpty()) << k;
        }
    }
    // "AuditLog 2022\r\n" is 15 bytes, so letzterSatz is where the last record line starts. The
    // loop stops before the final "AuditLog Ende\r\n", so every cut falls inside that record line.
    const qsizetype letzterSatz = ganz.lastIndexOf("AuditLog 2022\r\n") + 15;
    for (qsizetype cut = letzterSatz + 1; cut < ganz.size() - 16; cut += 7) {
        const GelesenesJahr g = leseJahr(zeilenAusBytes(ganz.left(cut)), kNummer, 2022);
        EXPECT_EQ(g.status, Lesestatus::Fehlerhaft) << cut;
        EXPECT_FALSE(g.daten);
    }
}

TEST(Sicherungsleser, DamagedStructureIsNamed)
{
    const QStringList gut = zeilenVon(beispiel::inhalt());
    // Removes the first line equal to the given text. The line must exist in gut.
    auto ohne = [&](const char* zeile) {
        QStringList z = gut;
        z.removeAt(z.indexOf(QString::fromLatin1(zeile)));
        return z;
    };
    // Inserts a line before the given 0-based index.
    auto mit = [&](qsizetype vor, const QString& zeile) {
        QStringList z = gut;
        z.insert(vor, zeile);
        return z;
    };
    struct Fall { const char* was; QStringList zeilen; int jahr; Lesestatus status; QString teil; };
    const Fall faelle[] = {
        {"header", mit(0, QStringLiteral("x")), 2023, Lesestatus::KeineSicherungsdatei,
         QStringLiteral("Datei kann nicht geladen werden.\rBei der ausgewählten Datei handelt es sich um keine Sicherungsdatei des QOR Kassenlotsen.")},
        {"no chart end", ohne("Kontenplan Ende"), 2023, Lesestatus::Fehlerhaft,
         QStringLiteral("Zeile 15: Hier steht \"Buchungen 2023\", erwartet wurde \"Kontenplan Ende\".")},
        {"no bookings end", ohne("Buchungen Ende"), 2023, Lesestatus::Fehlerhaft, QStringLiteral("erwartet wurde \"Buchungen Ende\"")},
        {"no log end", ohne("AuditLog Ende"), 2023, Lesestatus::Fehlerhaft,
         QStringLiteral("Die Datei endet nach Zeile 26; die Zeile \"AuditLog Ende\" fehlt. Sie ist unvollständig.")},
        {"no section", ohne("Buchungen 2022"), 2023, Lesestatus::Fehlerhaft,
         QStringLiteral("Zeile 21: Hier steht \"Buchungen Ende\", erwartet wurde \"Buchungen 2022\".")},
        {"year missing", gut, 2021, Lesestatus::Fehlerhaft,
         QStringLiteral("Das Buchungsjahr 2021 ist in der Sicherungsdatei nicht enthalten.")},
        {"year 1999", mit(6, QStringLiteral("1999")), 2023, Lesestatus::Fehlerhaft,
         QStringLiteral("Zeile 7: \"1999\" ist kein Buchungsjahr von 2000 bis 2099.")},
        {"year 2100", mit(4, QStringLiteral("2100")), 2023, Lesestatus::Fehlerhaft, QStringLiteral("Zeile 5: \"2100\"")},
        {"trailing line", mit(27, QStringLiteral("Nachtrag")), 2023, Lesestatus::Fehlerhaft,
         QStringLiteral("Zeile 28: Nach der Zeile \"AuditLog Ende\" folgt noch \"Nachtrag\".")},
        {"record before section", mit(8, gut[9]), 2023, Lesestatus::Fehlerhaft,
         QStringLiteral("Zeile 9: Ein Datensatz steht vor der Zeile \"Kontenplan 2023\".")},
        {"sections swapped", [&] { QStringList z = gut; z.swapItemsAt(8, 12); return z; }(), 2023, Lesestatus::Fehlerhaft,
         QStringLiteral("Zeile 9: Hier steht \"Kontenplan 2022\", erwartet wurde \"Kontenplan 2023\".")},
        {"no master record", [&] { QStringList z = gut; z.removeAt(7); return z; }(), 2023, Lesestatus::Fehlerhaft,
         QStringLiteral("Zeile 8: Der Datensatz der Stammdaten fehlt.")},
        {"no Stammdaten", [&] { QStringList z = gut; z.removeAt(6); return z; }(), 2023, Lesestatus::Fehlerhaft,
         QStringLiteral("Zeile 7: Vor diesem Datensatz fehlt die Zeile \"Stammdaten\".")},
    };
    for (const Fall& f : faelle) {
        const GelesenesJahr g = leseJahr(f.zeilen, kNummer, f.jahr);
        EXPECT_EQ(g.status, f.status) << f.was << ": " << s(g.meldung);
        EXPECT_FALSE(g.daten) << f.was;
        EXPECT_TRUE(g.meldung.contains(f.teil)) << f.was << ": " << s(g.meldung);
        // Only Fehlerhaft messages start with this heading. A file that is not a backup gets its
        // own wording, checked through teil.
        if (f.status == Lesestatus::Fehlerhaft) {
            EXPECT_TRUE(g.meldung.startsWith(QStringLiteral("Die Sicherungsdatei kann nicht geladen werden.\r\r"))) << f.was;
        }
    }

    // Empty lines after the end are what an editor leaves; they do no harm.
    EXPECT_EQ(leseJahr(mit(27, QString()), kNummer, 2023).status, Lesestatus::Ok);
}

TEST(Sicherungsleser, FileOfAnotherClubIsRefusedByItsMasterRecord)
{
    const QStringList z = zeilenVon(beispiel::inhalt(QStringLiteral("12345")));
    // "123456" and "1234567890" build the same key as "12345", so the master record unscrambles.
    // They are still refused because the stored club number differs.
    for (const char* geladen : {"54321", "12346", "123456", "1234567890"}) {
        const GelesenesJahr g = leseJahr(z, QString::fromLatin1(geladen), 2023);
        EXPECT_EQ(g.status, Lesestatus::AndererVerein) << geladen;
        EXPECT_EQ(g.meldung, QStringLiteral("Die Sicherungsdatei kann nicht geladen werden.\r\rDie Sicherungsdatei wurde "
                                            "unter einer anderen Vereinsnummer angefertigt."));
        EXPECT_FALSE(g.daten);
    }
    // "1234" cannot build a key at all, so the file counts as faulty rather than from another
    // club.
    EXPECT_EQ(leseJahr(z, QStringLiteral("1234"), 2023).status, Lesestatus::Fehlerhaft);
}

TEST(Sicherungsleser, EveryValueIsChecked)
{
    const Sicherungsinhalt inhalt = beispiel::inhalt();
    const QStringList gut = zeilenVon(inhalt);
    // Indices are 0-based, so index 16 is "Zeile 17" in the messages.
    const qsizetype buchung = zeileVon(gut, QStringLiteral("Buchungen 2023")) + 1;  // line 17
    const qsizetype konto = zeileVon(gut, QStringLiteral("Kontenplan 2023")) + 1;   // line 10
    const qsizetype protokoll = zeileVon(gut, QStringLiteral("AuditLog 2023")) + 1; // line 24
    // wertetexte gives the plain field texts of a record. Each case replaces one of them and
    // scrambles the line again with satzzeile.
    const QStringList buchungswerte = wertetexte(inhalt.jahre[0].buchungen[0]);
    const QStringList kontowerte = wertetexte(inhalt.jahre[0].kontenplan[0]);
    const QStringList protokollwerte = wertetexte(inhalt.jahre[0].auditlog[0]);

    struct Fall { qsizetype zeile; int feld; const char* wert; const char* meldung; };
    // 2147483648 is one past the largest 32-bit int. Amounts take a decimal comma with at most
    // four places, with no thousands separator and no exponent. Text fields are checked against a
    // maximum length, and some may not be empty.
    const Fall faelle[] = {
        {buchung, 1, "12a", "Zeile 17, Feld 1 (BELEGNUMMER): \"12a\" ist keine ganze Zahl."},
        {buchung, 1, "2147483648", "Feld 1 (BELEGNUMMER)"},
        {buchung, 1, "", "Feld 1 (BELEGNUMMER)"},
        {buchung, 2, "31.02.2024", "Zeile 17, Feld 2 (DATUM): \"31.02.2024\" ist kein Datum der Form TT.MM.JJJJ."},
        {buchung, 2, "", "Feld 2 (DATUM)"},
        {buchung, 3, "12,34567", "Zeile 17, Feld 3 (BETRAG): \"12,34567\" ist kein Betrag in Euro mit höchstens vier Nachkommastellen."},
        {buchung, 3, "1.234,56", "Feld 3 (BETRAG)"},
        {buchung, 3, "12345678901", "Feld 3 (BETRAG)"},
        {buchung, 3, "", "Feld 3 (BETRAG)"},
        {buchung, 3, "1e3", "Feld 3 (BETRAG)"},
        {buchung, 4, "Dieser Buchungstext ist zu lang.", "Zeile 17, Feld 4 (BEMERKUNG): Der Text \"Dieser Buchungstext ist zu lang.\" ist 32 Zeichen lang; erlaubt sind 30."},
        {buchung, 9, "33,333", "Zeile 17, Feld 9 (I_ANTEIL): \"33,333\" ist kein Anteil in Prozent."},
        {buchung, 16, "-", "Feld 16 (V_BETRAG)"},
        {buchung, 19, "2024-03-14", "Feld 19 (ANGELEGT_DATUM)"},
        {buchung, 20, "25:00", "Zeile 17, Feld 20 (ANGELEGT_ZEIT): \"25:00\" ist keine Uhrzeit der Form hh:mm."},
        {buchung, 27, "x", "Feld 27 (STORNOSCHLUESSEL)"},
        {konto, 1, "", "Zeile 10, Feld 1 (KONTONUMMER)"},
        {konto, 2, "", "Zeile 10, Feld 2 (KONTENBEZEICHNUNG): Das Feld darf nicht leer sein."},
        {konto, 4, "FF", "Feld 4 (VEREINSBEREICH_KURZ): Der Text \"FF\" ist 2 Zeichen lang; erlaubt sind 1."},
        {konto, 5, "", "Feld 5 (ANZAHL_BEREICHE)"},
        {konto, 6, "nicht eröffnet!!", "Feld 6 (STATUS)"},
        {protokoll, 2, "Kontenbezeichnung geändert, neu", "Zeile 24, Feld 2 (STATUS)"},
        {protokoll, 15, "7", "Zeile 24, Feld 15 (ANGELEGT_UM)"},
    };
    for (const Fall& f : faelle) {
        QStringList werte = f.zeile == buchung ? buchungswerte : f.zeile == konto ? kontowerte : protokollwerte;
        werte[f.feld - 1] = QString::fromUtf8(f.wert);
        QStringList z = gut;
        z[f.zeile] = satzzeile(werte, schluessel(), beispiel::zaehler());
        const GelesenesJahr g = leseJahr(z, kNummer, 2023);
        EXPECT_EQ(g.status, Lesestatus::Fehlerhaft) << f.meldung;
        EXPECT_FALSE(g.daten) << f.meldung;
        EXPECT_TRUE(g.meldung.contains(QString::fromUtf8(f.meldung))) << f.meldung << "\n" << s(g.meldung);
        // Another year of the same file is not touched by it.
        EXPECT_EQ(leseJahr(z, kNummer, 2022).status, Lesestatus::Ok) << f.meldung;
    }
}

TEST(Sicherungsleser, AmountsWithThreeOrFourPlacesAreReadAsTheyStand)
{
    const Sicherungsinhalt inhalt = beispiel::inhalt();
    const QStringList gut = zeilenVon(inhalt);
    const qsizetype buchung = zeileVon(gut, QStringLiteral("Buchungen 2023")) + 1;
    // Three or four places, a negative value and a single place are all taken exactly as written,
    // with no rounding to cents.
    for (const char* betrag : {"12,345", "12,3456", "-0,0001", "7,5"}) {
        QStringList werte = wertetexte(inhalt.jahre[0].buchungen[0]);
        werte[2] = QString::fromLatin1(betrag);
        QStringList z = gut;
        z[buchung] = satzzeile(werte, schluessel(), beispiel::zaehler());
        const GelesenesJahr g = leseJahr(z, kNummer, 2023);
        ASSERT_EQ(g.status, Lesestatus::Ok) << betrag << ": " << s(g.meldung);
        EXPECT_EQ(g.daten->jahr.buchungen[0].BETRAG, *Money::parse(QString::fromLatin1(betrag), 4)) << betrag;
    }
}

TEST(Sicherungsleser, FieldCountIsChecked)
{
    const QStringList gut = zeilenVon(beispiel::inhalt());
    const qsizetype buchung = zeileVon(gut, QStringLiteral("Buchungen 2023")) + 1;
    struct Fall { QString zeile; const char* meldung; };
    const Fall faelle[] = {
        {gut[buchung] + QStringLiteral("|"), "Zeile 17: Der Datensatz hat 28 statt 27 Felder."},
        {gut[buchung].left(gut[buchung].size() - 1), "Zeile 17: Der Datensatz endet nicht mit \"|\"."},
        {gut[buchung].section(QLatin1Char('|'), 1), "Zeile 17: Der Datensatz hat 26 statt 27 Felder."},
        {QStringLiteral("|"), "Zeile 17: Der Datensatz hat 1 statt 27 Felder."},
    };
    for (const Fall& f : faelle) {
        QStringList z = gut;
        z[buchung] = f.zeile;
        const GelesenesJahr g = leseJahr(z, kNummer, 2023);
        EXPECT_EQ(g.status, Lesestatus::Fehlerhaft);
        EXPECT_TRUE(g.meldung.contains(QString::fromUtf8(f.meldung))) << s(g.meldung);
    }
}

TEST(Sicherungsleser, UnscramblingErrorsAreCollectedIntoOneMessage)
{
    QStringList z = zeilenVon(beispiel::inhalt());
    const qsizetype buchung = zeileVon(z, QStringLiteral("Buchungen 2023")) + 1;
    // Field 4 of the first booking and field 2 of the third one damaged.
    auto beschaedige = [&](qsizetype zeile, int feld) {
        // Puts "#" in the second character of the field's first group. That is neither a digit nor
        // X, so the field cannot be unscrambled.
        QStringList felder = z[zeile].split(QLatin1Char('|'));
        felder[feld - 1][1] = QLatin1Char('#');
        z[zeile] = felder.join(QLatin1Char('|'));
    };
    beschaedige(buchung, 4);
    beschaedige(buchung + 2, 2);
    const GelesenesJahr g = leseJahr(z, kNummer, 2023);
    EXPECT_EQ(g.status, Lesestatus::Fehlerhaft);
    EXPECT_FALSE(g.daten);
    // Both unscrambling errors appear as separate lines under one heading, in file order.
    EXPECT_EQ(g.meldung, QStringLiteral("Die Sicherungsdatei kann nicht geladen werden.\r\r"
                                        "Diese Angaben der Datei sind fehlerhaft:\r"
                                        "Zeile 17, Feld 4 (BEMERKUNG): Der Inhalt lässt sich nicht entschlüsseln.\r"
                                        "Zeile 19, Feld 2 (DATUM): Der Inhalt lässt sich nicht entschlüsseln."));
}

TEST(Sicherungsleser, ManyProblemsAreCutShort)
{
    Sicherungsinhalt inhalt = beispiel::inhalt();
    // 25 bookings, each given a 28th field. Only the first ten problems are listed, then a count
    // of the other 15.
    inhalt.jahre[0].buchungen = QList<BuchungZeile>(25, beispiel::buchung(1, "1"));
    QStringList z = zeilenVon(inhalt);
    for (qsizetype i = zeileVon(z, QStringLiteral("Buchungen 2023")) + 1; z[i] != QStringLiteral("Buchungen 2022"); ++i)
        z[i] += QLatin1Char('|');
    const GelesenesJahr g = leseJahr(z, kNummer, 2023);
    EXPECT_EQ(g.meldung.count(QStringLiteral("statt 27 Felder")), 10);
    EXPECT_TRUE(g.meldung.endsWith(QStringLiteral("\r… und 15 weitere Fehler."))) << s(g.meldung);
}

TEST(Sicherungsleser, AcceptsWhatTheOldConverterLeftEmpty)
{
    // Empty integers, spare numbers and spare dates in the master record, times with
    // seconds, an empty reversal key.
    const Feldschluessel k = schluessel();
    // A master record of 39 fields, mostly empty.
    QStringList stamm(39);
    stamm[0] = kNummer;
    stamm[1] = QStringLiteral("Heideverein");
    stamm[2] = QStringLiteral("2100");
    stamm[7] = QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL");
    stamm[17] = QStringLiteral("Übernahme aus alter Version");
    stamm[18] = QStringLiteral("14.03.2024");
    // A time with seconds is accepted and keeps its seconds.
    stamm[19] = QStringLiteral("18:05:33");
    QStringList buchung = wertetexte(beispiel::buchung(4, "0,12"));
    // Clears the booking's fields 21 to 27, which include the reversal key.
    for (int i = 20; i < 27; ++i)
        buchung[i].clear();
    // A file with one year: the header timestamp has seconds, and the audit log has no records.
    const QStringList z = {
        "Sicherungsdatei QOR Software / Kassenlotse", "2100", kNummer, "14.03.2024 - 18:05:33", "2023", "Stammdaten",
        satzzeile(stamm, k), "Kontenplan 2023", satzzeile(wertetexte(beispiel::konto(101, "Kasse", "F")), k), "Kontenplan Ende",
        "Buchungen 2023", satzzeile(buchung, k), "Buchungen Ende", "AuditLog 2023", "AuditLog Ende",
    };
    const GelesenesJahr g = leseJahr(z, kNummer, 2023);
    ASSERT_EQ(g.status, Lesestatus::Ok) << s(g.meldung);
    // An empty integer reads as 0, and an empty spare date stays unset.
    EXPECT_EQ(g.daten->stamm.AKT_JAHR, 0);
    EXPECT_FALSE(g.daten->stamm.DEFFDATE1.has_value());
    EXPECT_EQ(g.daten->stamm.ANGELEGT_ZEIT, QTime(18, 5, 33));
    ASSERT_EQ(g.daten->jahr.buchungen.size(), 1);
    EXPECT_FALSE(g.daten->jahr.buchungen[0].STORNOSCHLUESSEL.has_value());
    EXPECT_EQ(g.daten->jahr.buchungen[0].BETRAG, Money::fromCents(12));
    EXPECT_TRUE(g.daten->jahr.auditlog.isEmpty());
}

TEST(Jahresliste, FromTheLinesBeforeStammdaten)
{
    const QString kopf = QStringLiteral("Sicherungsdatei QOR Software / Kassenlotse");
    const QString keine = QStringLiteral("Datei kann nicht geladen werden.\rBei der ausgewählten Datei handelt es sich um "
                                         "keine Sicherungsdatei des QOR Kassenlotsen.");
    struct Fall { QStringList zeilen; Jahresliste::Status status; QList<int> jahre; QStringList meldungen; };
    // Years are read from index 4 up to "Stammdaten", so index 1 to 3 are skipped even when one of
    // them says "Stammdaten". Each bad year gets its own message while valid years are still
    // listed. The header must match exactly, so a trailing space means this is not a backup.
    const Fall faelle[] = {
        {{kopf, "3570", "12345", "x", "2024", "2000", "2099", "Stammdaten", "egal"}, Jahresliste::Status::Ok, {2024, 2000, 2099}, {}},
        {{kopf, "3570", "12345", "x", "Stammdaten"}, Jahresliste::Status::Ok, {}, {}},
        {{kopf, "3570", "12345", "x", "1999", "2023", "2100", "Stammdaten"}, Jahresliste::Status::Fehlerhaft, {2023},
         {keine + "\r\rZeile 5: \"1999\" ist kein Buchungsjahr von 2000 bis 2099.",
          keine + "\r\rZeile 7: \"2100\" ist kein Buchungsjahr von 2000 bis 2099."}},
        {{kopf, "3570", "12345", "x", " 2023", "Stammdaten"}, Jahresliste::Status::Fehlerhaft, {},
         {keine + "\r\rZeile 5: \" 2023\" ist kein Buchungsjahr von 2000 bis 2099."}},
        {{kopf, "3570", "12345", "x", "2023"}, Jahresliste::Status::Fehlerhaft, {2023},
         {"Datei kann nicht geladen werden.\r\rDie Datei endet nach Zeile 5, ohne dass die Zeile \"Stammdaten\" folgt; sie ist unvollständig."}},
        {{kopf, "3570"}, Jahresliste::Status::Fehlerhaft, {},
         {"Datei kann nicht geladen werden.\r\rDie Datei endet nach Zeile 2, ohne dass die Zeile \"Stammdaten\" folgt; sie ist unvollständig."}},
        {{kopf, "3570", "12345", "x", "2023", "1596|2787|"}, Jahresliste::Status::Fehlerhaft, {2023},
         {"Datei kann nicht geladen werden.\r\rZeile 6: Vor diesem Datensatz fehlt die Zeile \"Stammdaten\"."}},
        // "Stammdaten" among the skipped lines 2 to 4 does not end the year list.
        {{kopf, "Stammdaten", "12345", "x", "2023", "Stammdaten"}, Jahresliste::Status::Ok, {2023}, {}},
        {{"Sicherungsdatei QOR Software / Kassenlotse "}, Jahresliste::Status::KeineSicherungsdatei, {}, {keine}},
        {{}, Jahresliste::Status::KeineSicherungsdatei, {}, {keine}},
    };
    for (const Fall& f : faelle) {
        const Jahresliste l = leseJahresliste(f.zeilen);
        EXPECT_EQ(l.status, f.status) << s(f.zeilen.join('/'));
        EXPECT_EQ(l.jahre, f.jahre) << s(f.zeilen.join('/'));
        EXPECT_EQ(l.meldungen, f.meldungen) << s(f.zeilen.join('/'));
    }
}

TEST(Jahresliste, MissingFile)
{
    // A missing file is Fehlerhaft for the year list but NichtLesbar for reading a year.
    const Jahresliste l = leseJahreslisteAusDatei(QStringLiteral("/nonexistent/datei.XQS"));
    EXPECT_EQ(l.status, Jahresliste::Status::Fehlerhaft);
    EXPECT_EQ(l.meldungen, QStringList{"Die Datei \"/nonexistent/datei.XQS\" kann nicht gelesen werden."});
    EXPECT_EQ(leseJahrAusDatei(QStringLiteral("/nonexistent/datei.XQS"), kNummer, 2023).status, Lesestatus::NichtLesbar);
}

TEST(Zeilen, CarriageReturnsAreStrippedAndTheEndIsNoExtraLine)
{
    struct Fall { QByteArray bytes; QStringList zeilen; };
    // Lines split at LF, and only one CR before each LF is removed. A final newline adds no empty
    // line. Bytes are decoded as Windows-1252, so 0xC4 and 0x80 become "Ä" and "€".
    const Fall faelle[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\r\n", {"a\r"}},
        {"", {}},
        {"\xC4\x80\r\n", {QStringLiteral("Ä€")}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(zeilenAusBytes(f.bytes), f.zeilen) << f.bytes.toStdString();
}
