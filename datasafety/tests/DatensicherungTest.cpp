/*
 * Checks what the backup writer puts out for a fixture database: the line layout and record field
 * counts, CRLF endings, owner-only rights, and values as sicherung::leseJahr reads them back. It
 * also checks the tab-separated year export in Windows-1252, with two or four areas. The automatic
 * backup must fill numbered slots per club and leave nothing behind, even when the writer fails.
 * The data of a second club is set up so that any leak into the output would show.
 */
#include "SicherungFixture.h"

#include "core/format/Sicherungsdatei.h"
#include "platform/base/Win1252.h"

#include <QDir>
#include <QRegularExpression>

namespace {

QByteArray dateiinhalt(const QString& pfad)
{
    QFile f(pfad);
    // A missing file gives an empty array, so content checks against it fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only group and other read and write bits are checked. Owner bits and execute bits may be
// anything.
bool nurFuerDenEigentuemer(const QString& pfad)
{
    return (QFile::permissions(pfad) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                        | QFileDevice::WriteOther)) == QFileDevice::Permissions();
}

class Datensicherung : public SicherungTest {
protected:
    // Bookings in 2023 and 2022, a chart only in 2021, and a second club.
    void dreiJahre()
    {
        // The extra club fields test the round trip of an umlaut, a date, and a time with seconds
        // (read back as 8:09). They also test a float that 0.25 holds exactly.
        verein(QStringLiteral("123456"), k.StringAktVereinsname,
               {{QStringLiteral("AN_ORT"), QStringLiteral("Köln")},
                {QStringLiteral("ANGELEGT_DATUM"), QDate(2021, 1, 4)},
                {QStringLiteral("ANGELEGT_ZEIT"), QTime(8, 9, 10)},
                {QStringLiteral("DEFFLOAT1"), 0.25}});
        verein(QStringLiteral("654321"), QStringLiteral("Schachclub"));
        konto(1, 2023, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
        konto(2, 2023, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
        konto(3, 2023, 999, QStringLiteral("Kontoeröffnung"), QStringLiteral("S"));
        konto(4, 2022, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
        konto(5, 2022, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
        // Year 2021 has only an account and an audit entry, no bookings. It must not appear among
        // the backup's years.
        konto(6, 2021, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
        konto(7, 2023, 100, QStringLiteral("Kasse"), QStringLiteral("F"), QStringLiteral("654321"));
        Buchung b;
        b.schluessel = 10;
        b.betrag = QStringLiteral("12,3456");
        b.text = QStringLiteral("Beitrag Müller");
        b.iAnteil = 33.333;
        b.wAnteil = 66.667;
        b.iBetrag = QStringLiteral("4,115");
        b.wBetrag = QStringLiteral("8,2306");
        buchung(b);
        // b is reset before each new booking so fields set for the previous one do not carry over.
        b = Buchung{};
        b.schluessel = 11;
        b.beleg = 2;
        b.fest = QStringLiteral("Erika");
        buchung(b);
        b = Buchung{};
        b.schluessel = 12;
        b.jahr = 2022;
        b.datum = QDate(2022, 6, 30);
        buchung(b);
        b = Buchung{};
        b.schluessel = 13;
        b.verein = QStringLiteral("654321");
        buchung(b);
        protokoll(1, 2023, QStringLiteral("Neues Konto angelegt"), QStringLiteral("200"));
        protokoll(2, 2021, QStringLiteral("Konto gelöscht"), QStringLiteral("300"));
        protokoll(3, 2023, QStringLiteral("Neues Konto angelegt"), QStringLiteral("100"), QStringLiteral("654321"));
    }
};

TEST_F(Datensicherung, DieSicherungHaeltJedesJahrMitBuchungenNeuestesZuerst)
{
    dreiJahre();
    // Hidden entries and folders are listed too, so any file the writer left in the data folder
    // would show.
    const QStringList vorher = QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const Ergebnis e = datensicherung::Datensichern(*dc, k);
    ASSERT_TRUE(e.ok()) << e.meldung().toStdString();
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), vorher)
        << "until the copy the backup has no name in the data folder";
    EXPECT_EQ(datensicherung::temporaerdatei(k), ordner.filePath(QStringLiteral("XQ_DATENSICHERUNG.XQ")));

    // ausgegeben() gives the path from which the written backup is read here. It is checked for
    // owner-only rights and its bytes.
    const QString datei = ausgegeben();
    EXPECT_TRUE(nurFuerDenEigentuemer(datei));
    const QByteArray bytes = dateiinhalt(datei);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Together these mean every \n and every \r belongs to a \r\n pair.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));

    // "#n": a record of n fields
    const QStringList erwartet = {
        QStringLiteral("Sicherungsdatei QOR Software / Kassenlotse"), QStringLiteral("3570"), QStringLiteral("123456"),
        QStringLiteral("@Zeitpunkt"), QStringLiteral("2023"), QStringLiteral("2022"), QStringLiteral("Stammdaten"),
        QStringLiteral("#39"),
        QStringLiteral("Kontenplan 2023"), QStringLiteral("#12"), QStringLiteral("#12"), QStringLiteral("#12"),
        QStringLiteral("Kontenplan 2022"), QStringLiteral("#12"), QStringLiteral("#12"), QStringLiteral("Kontenplan Ende"),
        QStringLiteral("Buchungen 2023"), QStringLiteral("#27"), QStringLiteral("#27"),
        QStringLiteral("Buchungen 2022"), QStringLiteral("#27"), QStringLiteral("Buchungen Ende"),
        QStringLiteral("AuditLog 2023"), QStringLiteral("#15"), QStringLiteral("AuditLog 2022"), QStringLiteral("AuditLog Ende")};
    // The expected list holds literal lines, "@Zeitpunkt" for the timestamp line, and "#n" for a
    // record of n fields. The n is checked as the count of '|', since every field ends with one.
    // Club 123456 has three accounts in 2023 and two in 2022, and 2021 is left out. AuditLog 2022
    // has a header but no record.
    const QStringList zeilen = sicherung::zeilenAusBytes(bytes);
    ASSERT_EQ(zeilen.size(), erwartet.size()) << zeilen.join(QLatin1Char('\n')).toStdString();
    const QRegularExpression zeitpunkt(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} - \\d\\d:\\d\\d$"));
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        SCOPED_TRACE(i + 1);
        if (erwartet[i].startsWith(QLatin1Char('#'))) {
            EXPECT_EQ(zeilen[i].count(QLatin1Char('|')), erwartet[i].mid(1).toInt());
            EXPECT_TRUE(zeilen[i].endsWith(QLatin1Char('|')));
        } else if (erwartet[i] == QLatin1String("@Zeitpunkt")) {
            EXPECT_TRUE(zeitpunkt.match(zeilen[i]).hasMatch()) << zeilen[i].toStdString();
        } else {
            EXPECT_EQ(zeilen[i], erwartet[i]);
        }
    }

    // The values as the reader gets them back: whole cents, hundredths, whole minutes.
    const sicherung::GelesenesJahr j = sicherung::leseJahr(zeilen, QStringLiteral("123456"), 2023);
    ASSERT_TRUE(j.daten) << j.meldung.toStdString();
    EXPECT_EQ(j.daten->stamm.VEREINSNAME, QStringLiteral("Turnverein Müller & Söhne e.V."));
    EXPECT_EQ(j.daten->stamm.AN_ORT, QStringLiteral("Köln"));
    EXPECT_EQ(j.daten->stamm.ANGELEGT_ZEIT, QTime(8, 9));
    EXPECT_EQ(j.daten->stamm.DEFFLOAT1, 0.25f);
    ASSERT_EQ(j.daten->jahr.kontenplan.size(), 3);
    EXPECT_EQ(j.daten->jahr.kontenplan[2].KONTENBEZEICHNUNG, QStringLiteral("Kontoeröffnung"));
    // These account values come from the fixture's konto helper. They check that times and umlauts
    // survive in the account records too.
    EXPECT_EQ(j.daten->jahr.kontenplan[0].ANGELEGT_ZEIT, QTime(9, 30));
    EXPECT_EQ(j.daten->jahr.kontenplan[0].GEAENDERT_VON, QStringLiteral("März"));
    ASSERT_EQ(j.daten->jahr.buchungen.size(), 2);
    const sicherung::BuchungZeile& b = j.daten->jahr.buchungen[0];
    EXPECT_EQ(b.BETRAG, Money::fromCents(1235));
    EXPECT_EQ(b.I_BETRAG, Money::fromCents(412));
    EXPECT_EQ(b.W_BETRAG, Money::fromCents(823));
    EXPECT_EQ(b.I_ANTEIL.hundertstel(), 3333);
    EXPECT_EQ(b.W_ANTEIL.hundertstel(), 6667);
    EXPECT_EQ(b.BEMERKUNG, QStringLiteral("Beitrag Müller"));
    EXPECT_EQ(b.ANGELEGT_ZEIT, QTime(18, 5));
    EXPECT_FALSE(b.STORNOSCHLUESSEL);
    EXPECT_EQ(j.daten->jahr.buchungen[1].FESTGESCHRIEBEN_VON, QStringLiteral("Erika"));
    EXPECT_EQ(j.daten->jahr.buchungen[1].FESTGESCHRIEBEN_ZEIT, QTime(7, 1));
    ASSERT_EQ(j.daten->jahr.auditlog.size(), 1);
    EXPECT_EQ(j.daten->jahr.auditlog[0].FELDINHALT1, QStringLiteral("200"));
    // 2022 has one booking and no audit entry. The 2021 log entry must not be counted for it.
    const sicherung::GelesenesJahr j2022 = sicherung::leseJahr(zeilen, QStringLiteral("123456"), 2022);
    ASSERT_TRUE(j2022.daten) << j2022.meldung.toStdString();
    EXPECT_EQ(j2022.daten->jahr.buchungen.size(), 1);
    EXPECT_TRUE(j2022.daten->jahr.auditlog.isEmpty());
}

TEST_F(Datensicherung, EinVereinOhneBuchungenGibtDieEndzeilenDirektNachDenStammdaten)
{
    verein(QStringLiteral("123456"), k.StringAktVereinsname);
    konto(1, 2023, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
    ASSERT_TRUE(datensicherung::Datensichern(*dc, k).ok());
    const QStringList zeilen = sicherung::zeilenAusBytes(dateiinhalt(ausgegeben()));
    // Header (4 lines), "Stammdaten", the club record and three end lines make 9. No year line and
    // no section header appear, although an account exists.
    ASSERT_EQ(zeilen.size(), 9);
    EXPECT_EQ(zeilen[4], QStringLiteral("Stammdaten"));
    EXPECT_EQ(zeilen.mid(6), (QStringList{QStringLiteral("Kontenplan Ende"), QStringLiteral("Buchungen Ende"),
                                          QStringLiteral("AuditLog Ende")}));
}

TEST_F(Datensicherung, EineZuKurzeVereinsnummerSchreibtNichts)
{
    laden(QStringLiteral("1234"), QStringLiteral("Kegelclub"));
    verein(QStringLiteral("1234"), QStringLiteral("Kegelclub"));
    Buchung b;
    b.schluessel = 1;
    b.verein = QStringLiteral("1234");
    buchung(b);
    const Ergebnis e = datensicherung::Datensichern(*dc, k);
    ASSERT_FALSE(e.ok());
    EXPECT_TRUE(e.meldung().contains(QStringLiteral("fünf Ziffern"))) << e.meldung().toStdString();
    // A four-digit club number fails before anything is written, so only the database file stays
    // in the folder.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList{QStringLiteral("QOR_XQ_X.IB")});
}

// One export run. vier switches the four-area columns on, jahr is the exported year, and erwartet
// holds the exact file bytes.
struct Exportfall {
    const char* name;
    bool vier;
    int jahr;
    QByteArray erwartet;
};

TEST_F(Datensicherung, DerExportHaeltJedeBuchungDesJahresInWindows1252)
{
    verein(QStringLiteral("123456"), k.StringAktVereinsname);
    Buchung b;
    b.schluessel = 20;
    b.beleg = 7;
    b.datum = QDate(2023, 2, 1);
    b.betrag = QStringLiteral("1234,5");
    // The umlaut and the euro sign must come out as single Windows-1252 bytes.
    b.text = QStringLiteral("Spende Bäcker €");
    b.fin = 101;
    b.iAnteil = 50;
    b.iBetrag = QStringLiteral("617,25");
    b.wBetrag = QStringLiteral("0");
    b.vAnteil = 25;
    b.vBetrag = QStringLiteral("308,625");
    b.zAnteil = 25;
    b.zBetrag = QStringLiteral("308,625");
    buchung(b);
    b = Buchung{};
    b.schluessel = 21;
    b.beleg = 3;
    b.betrag = QStringLiteral("-7,005");
    b.text = QStringLiteral("Porto");
    b.gegen = 400;
    b.iAnteil = 66.67;
    b.iBetrag = QStringLiteral("-4,67");
    b.wAnteil = 33.33;
    b.wBetrag = QStringLiteral("-2,335");
    buchung(b);
    // a reversed booking and its reversal, both with the key of the reversed one
    b = Buchung{};
    b.schluessel = 22;
    b.beleg = 2;
    b.betrag = QStringLiteral("25");
    b.iBetrag = QStringLiteral("25");
    b.text = QStringLiteral("Storno");
    b.storno = 22;
    buchung(b);
    // b is reused, so receipt number, text and reversal key 22 carry over. The output shows both
    // rows with Stornovermerk 22 and with their own amounts.
    b.schluessel = 23;
    b.betrag = QStringLiteral("-25");
    b.iBetrag = QStringLiteral("-25");
    b.fest = QStringLiteral("Erika");
    buchung(b);
    b = Buchung{};
    // A booking of another year, and then one of another club, both missing from every expected
    // output.
    b.schluessel = 24;
    b.jahr = 2022;
    buchung(b);
    b.schluessel = 25;
    b.jahr = 2023;
    b.verein = QStringLiteral("654321");
    buchung(b);
    // The expected row order must hold with the query's indexes switched off.
    dc->Query_BUCHUNGEN.setIndexesActive(false);

    const QByteArray kopf2 = "Belenummer\tDatum\tBetrag\tFinanzkontonummer\tFinanzkontenbezeichnung\tSachkontonummer\t"
                             "Sachkontenbezeichnung\tAnteil wirtschaftlich\tBetrag wirtschaftlich\tAnteil Ideell\tBetrag Ideell";
    const QByteArray kopfVier = "\tAnteil Verm\xF6gensverwaltung\tBereich Verm\xF6gensverwaltung\tAnteil Zweckbetrieb\t"
                                "Betrag Zweckbetrieb";
    const QByteArray kopfEnde = "\tBemerkung\tStornovermerk\r\n";
    // Rows are expected in receipt order 2, 2, 3, 7, each ending with a tab before CRLF. Amounts
    // come out with two decimals at most: -7,005 as -7, -2,335 as -2,34, 308,625 as 308,62, and
    // 1234,5 stays as it is. Four-area columns sit between the ideal amount and the remark. A year
    // without bookings gives the header only.
    const std::vector<Exportfall> faelle = {
        {"zwei Bereiche", false, 2023,
         kopf2 + kopfEnde
             + "2\t01.03.2023\t25\t100\tKonto 100\t200\tGegenkonto 200\t0\t0\t100\t25\tStorno\t22\t\r\n"
               "2\t01.03.2023\t-25\t100\tKonto 100\t200\tGegenkonto 200\t0\t0\t100\t-25\tStorno\t22\t\r\n"
               "3\t01.03.2023\t-7\t100\tKonto 100\t400\tGegenkonto 400\t33,33\t-2,34\t66,67\t-4,67\tPorto\t0\t\r\n"
               "7\t01.02.2023\t1234,5\t101\tKonto 101\t200\tGegenkonto 200\t0\t0\t50\t617,25\tSpende B\xE4" "cker \x80\t0\t\r\n"},
        {"vier Bereiche", true, 2023,
         kopf2 + kopfVier + kopfEnde
             + "2\t01.03.2023\t25\t100\tKonto 100\t200\tGegenkonto 200\t0\t0\t100\t25\t0\t0\t0\t0\tStorno\t22\t\r\n"
               "2\t01.03.2023\t-25\t100\tKonto 100\t200\tGegenkonto 200\t0\t0\t100\t-25\t0\t0\t0\t0\tStorno\t22\t\r\n"
               "3\t01.03.2023\t-7\t100\tKonto 100\t400\tGegenkonto 400\t33,33\t-2,34\t66,67\t-4,67\t0\t0\t0\t0\tPorto\t0\t\r\n"
               "7\t01.02.2023\t1234,5\t101\tKonto 101\t200\tGegenkonto 200\t0\t0\t50\t617,25\t25\t308,62\t25\t308,62\t"
               "Spende B\xE4" "cker \x80\t0\t\r\n"},
        {"ein Jahr ohne Buchungen", false, 2021, kopf2 + kopfEnde},
    };
    for (const Exportfall& f : faelle) {
        SCOPED_TRACE(f.name);
        k.BooelanVierBereiche = f.vier;
        k.IntegerAktJahr = f.jahr;
        const Ergebnis e = datensicherung::Datenexportieren(*dc, k);
        ASSERT_TRUE(e.ok()) << e.meldung().toStdString();
        // Each run writes Export.TXT again, so every case reads its own output.
        const QString datei = ausgegeben(QStringLiteral("Export.TXT"));
        EXPECT_EQ(dateiinhalt(datei), f.erwartet);
        EXPECT_TRUE(nurFuerDenEigentuemer(datei));
    }
}

TEST_F(Datensicherung, DieAutomatischeSicherungFuelltDiePlaetzeDesVereins)
{
    dreiJahre();
    const QString backup = ordner.filePath(QStringLiteral("Backup"));
    ASSERT_TRUE(datensicherung::Backup(*dc, k).ok());
    EXPECT_TRUE(QFileInfo(backup).isDir());
    // A second backup of the same club takes slot 2. The other club then starts its own slot 1.
    ASSERT_TRUE(datensicherung::Backup(*dc, k).ok());
    laden(QStringLiteral("654321"), QStringLiteral("Schachclub"));
    ASSERT_TRUE(datensicherung::Backup(*dc, k).ok());
    EXPECT_EQ(QDir(backup).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("123456_1"), QStringLiteral("123456_2"), QStringLiteral("654321_1")}));
    EXPECT_FALSE(QFile::exists(datensicherung::temporaerdatei(k)));
    // each slot is a complete backup that can be restored like any other
    const sicherung::GelesenesJahr j = sicherung::leseJahrAusDatei(backup + QStringLiteral("/123456_2"), QStringLiteral("123456"), 2022);
    ASSERT_TRUE(j.daten) << j.meldung.toStdString();
    EXPECT_TRUE(nurFuerDenEigentuemer(backup + QStringLiteral("/123456_2")));
}

TEST_F(Datensicherung, OhneGeladenenVereinSchreibtDieAutomatischeSicherungNichts)
{
    dreiJahre();
    k.StringAktVereinsNummer.clear();
    EXPECT_TRUE(datensicherung::Backup(*dc, k).ok());
    // Without a loaded club the backup succeeds, yet creates neither the Backup folder nor a
    // temporary file.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("QOR_XQ_X.IB")});
}

TEST_F(Datensicherung, EinFehlerDesSchreibersKommtZurueckUndLaesstDiePlaetze)
{
    laden(QStringLiteral("1234"), QStringLiteral("Kegelclub"));
    verein(QStringLiteral("1234"), QStringLiteral("Kegelclub"));
    const Ergebnis e = datensicherung::Backup(*dc, k);
    EXPECT_FALSE(e.ok());
    // The writer's failure for the four-digit number comes back unchanged, and no slot file is
    // written.
    EXPECT_TRUE(QDir(ordner.filePath(QStringLiteral("Backup"))).entryList(QDir::Files).isEmpty());
}

} // namespace
