/*
 * Tests the conversion of an old data set into the backup file that the main program restores. It
 * covers the rounding of area amounts and shares, the layout and content of the written file, and
 * the refusal of values the restore would reject. Most tests build an old data set, either through
 * the altbau helpers or by hand. They run Datensichern, konvertierteZeilen or
 * konvertierteSicherung with the fixed clock uhr, and the file-writing tests read the result back
 * with leseJahr or leseJahresliste. Where a failure is expected, the tests check that the message
 * names the old table, record, field and value, and that the target directory stays empty. The
 * kAnteile table feeds both the pure rounding test and a test that sends each share set summing to
 * 10000 through the whole conversion.
 */
#include "converter/Datensichern.h"
#include "converter/tests/Altbau.h"
#include "core/Aufteilung.h"
#include "platform/base/Win1252.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <gtest/gtest.h>

using namespace konvertierung;
using namespace sicherung;

namespace {

// Club number written into the file. Reading a year back takes the same number, so konvertieren
// passes it to both Datensichern and leseJahr.
const QString kNummer = QStringLiteral("123456");
// Fixed moment, including 450 ms, so the checks on creation times can show that the milliseconds
// are dropped while the seconds stay.
const QDateTime kMoment(QDate(2026, 12, 15), QTime(14, 3, 27, 450));

// Clock handed to every conversion call, so the header timestamp and every
// ANGELEGT_DATUM/ANGELEGT_ZEIT field come out the same on each run.
QDateTime uhr() { return kMoment; }

// Parses a decimal-comma literal such as "33,33" or "-250,5" into Money, for comparisons with
// converted amounts.
Money euro(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// Holds the raw lines of the written backup file together with the two years parsed back out of
// them.
struct Konvertiert {
    QStringList zeilen;
    QList<GelesenesJahr> jahre;
};

// Writes the old tables of two years into a temporary directory, reads them as an old data set,
// converts them and parses 2005 and 2006 back. vierBereiche selects the four-area variant of the
// old data. The directory is removed on return, so only the lines read into memory survive.
Konvertiert konvertieren(bool vierBereiche)
{
    QTemporaryDir dir;
    const QString o = dir.path() + QLatin1Char('/');
    altbau::zweiJahre(o, vierBereiche);
    // The old data is opened for the two year suffixes "05" and "06", which become the years 2005
    // and 2006 read at the end.
    const Altbestand a = altbestandBearbeiten(o, {QStringLiteral("05"), QStringLiteral("06")});
    EXPECT_FALSE(a.BooleanDateienKaputt);
    QString fehler;
    // The failure reason is streamed, so a failed conversion shows why in the test output.
    EXPECT_TRUE(Datensichern(a, kNummer, QStringLiteral("Turnverein Grün-Weiß"), o, &fehler, uhr)) << fehler.toStdString();
    Konvertiert k;
    // A missing or unreadable file yields an empty list, so the callers' size and content checks
    // fail instead of dereferencing an empty optional.
    k.zeilen = textfile::readLines(o + uebergabedateien::Sicherungsdatei).value_or(QStringList());
    for (int jahr : {2005, 2006})
        k.jahre << leseJahr(k.zeilen, kNummer, jahr);
    return k;
}

// Linear search by account number over the year's chart. It returns a pointer into j.kontenplan,
// valid only while j lives, or nullptr when the account is absent.
const KontenplanZeile* konto(const Sicherungsjahr& j, qint32 nummer)
{
    for (const KontenplanZeile& z : j.kontenplan)
        if (z.KONTONUMMER == nummer)
            return &z;
    return nullptr;
}

} // namespace

// Bereichsbetrag multiplies an amount in cents by a share in hundredths of a percent over
// kHundertstelProzent and rounds halves to the even cent. For example, 0,25 at 50 % is 12.5 cents,
// which gives 12, and 0,75 gives 37.5 cents, which rounds to 38. Likewise 1000000,01 at 33,33 % is
// 100000001 × 3333 / 10000 = 33330000.33 cents, which gives 333300,00.
TEST(Bereichsbetrag, ExaktInCentHalbGerade)
{
    struct Fall { double betrag; double prozent; const char* erwartet; };
    const Fall faelle[] = {
        {100.00, 33.33, "33,33"}, {100.00, 66.67, "66,67"}, {0.25, 50, "0,12"}, {0.75, 50, "0,38"},
        {-0.25, 50, "-0,12"},     {-0.75, 50, "-0,38"},     {0.05, 50, "0,02"}, {0.15, 50, "0,08"},
        {1234.56, 100, "1234,56"}, {19.99, 0, "0,00"},      {0.01, 12.5, "0,00"},  {1000000.01, 33.33, "333300,00"},
    };
    for (const Fall& f : faelle) {
        const Money m = aufteilung::Bereichsbetrag(Money::fromCents(centAusEuro(f.betrag)), hundertstelAusProzent(f.prozent),
                                                   aufteilung::kHundertstelProzent);
        EXPECT_EQ(m.toString(false), QString::fromLatin1(f.erwartet)) << f.betrag << " x " << f.prozent;
    }
    // Euro-to-cent conversion also rounds halves to even: 12.5 cents gives 12, 13.5 cents gives
    // 14.
    EXPECT_EQ(centAusEuro(0.125), 12) << "halves to even";
    EXPECT_EQ(centAusEuro(0.135), 14);
    EXPECT_EQ(centAusEuro(-250.5), -25050);
    // Percent to hundredths follows the same rule: 3333.5 gives 3334 and 1234.5 gives 1234.
    EXPECT_EQ(hundertstelAusProzent(33.335), 3334);
    EXPECT_EQ(hundertstelAusProzent(12.345), 1234);
}

namespace {

// Old shares in hundredths of a percent and the whole percentages they become.
const std::pair<aufteilung::Anteile, aufteilung::Anteile> kAnteile[] = {
    {{3333, 6667, 0, 0}, {33, 67, 0, 0}},
    {{3333, 3333, 3334, 0}, {33, 33, 34, 0}},
    {{5050, 4950, 0, 0}, {51, 49, 0, 0}},
    {{2550, 2550, 2450, 2450}, {26, 26, 24, 24}},
    {{10000, 0, 0, 0}, {100, 0, 0, 0}},
    {{0, 0, 0, 0}, {0, 0, 0, 0}},
    // not 100 to begin with: each rounded, half to even, for the restore to refuse
    {{3350, 0, 0, 0}, {34, 0, 0, 0}},
    {{2500, 2500, 2500, 2450}, {25, 25, 25, 24}},
    // a share below one percent keeps one, the others give it back
    {{21, 4979, 5000, 0}, {1, 49, 50, 0}},
    {{50, 9950, 0, 0}, {1, 99, 0, 0}},
    {{60, 60, 9880, 0}, {1, 1, 98, 0}},
    {{40, 40, 9920, 0}, {1, 1, 98, 0}},
    {{30, 30, 30, 9910}, {1, 1, 1, 97}},
    {{90, 90, 90, 9730}, {1, 1, 1, 97}},
    {{99, 1, 9900, 0}, {1, 1, 98, 0}},
};

} // namespace

// Every exact share set in kAnteile must map to its listed whole percentages. Sets summing to
// 10000 must come out at exactly 100, even where plain rounding would not, e.g. 5050/4950 becomes
// 51/49.
TEST(GanzeAnteile, HundertBleibtHundert)
{
    // Each pair holds the exact shares and the expected whole ones. All four fields are printed on
    // failure to identify the row.
    for (const auto& [genau, ganz] : kAnteile)
        EXPECT_EQ(aufteilung::GanzeAnteile(genau), ganz) << genau.I << " " << genau.W << " " << genau.Z << " " << genau.V;
}

// Converts the two-area old data and checks the file layout, the master data and the account rows
// of both years, as well as selected bookings in both years.
TEST(KonvertierteSicherung, ZweiJahreZweiBereicheVollstaendigUndLesbar)
{
    // Another locale must not change what the main program reads.
    const QLocale vorher;
    // A US English default locale would show up in the file if any number or date were formatted
    // through the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Konvertiert k = konvertieren(false);
    // The locale is restored before any ASSERT can return early, so later tests never run under
    // the changed locale.
    QLocale::setDefault(vorher);

    // Guards the slices below against a truncated file.
    ASSERT_GE(k.zeilen.size(), 8);
    // The header holds four lines: an identifier, the version "2100", the club number and the
    // conversion moment as dd.MM.yyyy - hh:mm:ss without milliseconds.
    EXPECT_EQ(k.zeilen.mid(0, 4),
              (QStringList{QStringLiteral("Sicherungsdatei QOR Software / Kassenlotse"), QStringLiteral("2100"), kNummer,
                           QStringLiteral("15.12.2026 - 14:03:27")}));
    // The list of converted years follows the header, then the master data section begins.
    EXPECT_EQ(k.zeilen.mid(4, 3), (QStringList{QStringLiteral("2005"), QStringLiteral("2006"), QStringLiteral("Stammdaten")}));
    // The old data has no audit entries, so the audit section holds only one marker per year plus
    // the end marker.
    EXPECT_EQ(k.zeilen.filter(QStringLiteral("AuditLog")),
              (QStringList{QStringLiteral("AuditLog 2005"), QStringLiteral("AuditLog 2006"), QStringLiteral("AuditLog Ende")}));
    const qsizetype audit = k.zeilen.indexOf(QStringLiteral("AuditLog 2005"));
    // Those three markers are also the last lines of the file.
    EXPECT_EQ(k.zeilen.mid(audit), (QStringList{QStringLiteral("AuditLog 2005"), QStringLiteral("AuditLog 2006"), QStringLiteral("AuditLog Ende")}));
    EXPECT_EQ(leseJahresliste(k.zeilen).jahre, (QList<int>{2005, 2006}));

    for (const GelesenesJahr& g : k.jahre) {
        ASSERT_EQ(g.status, Lesestatus::Ok) << g.meldung.toStdString();
        const VereinStammZeile& s = g.daten->stamm;
        EXPECT_EQ(s.VEREINSNUMMER, kNummer);
        EXPECT_EQ(s.VEREINSNAME, QStringLiteral("Turnverein Grün-Weiß"));
        EXPECT_EQ(s.VERSION, QStringLiteral("2100"));
        EXPECT_EQ(s.AKT_SORT, QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL"));
        EXPECT_EQ(s.ANGELEGT_VON, QStringLiteral("Übernahme aus alter Version"));
        EXPECT_EQ(s.ANGELEGT_DATUM, QDate(2026, 12, 15));
        // The 450 ms of the clock are cut off, but the seconds remain.
        EXPECT_EQ(s.ANGELEGT_ZEIT, QTime(14, 3, 27)) << "times keep their seconds";

        const Sicherungsjahr& j = g.daten->jahr;
        EXPECT_TRUE(j.auditlog.isEmpty());
        // The whole old chart in every year, with the account the repair added.
        ASSERT_EQ(j.kontenplan.size(), 9);
        struct Bereich { qint32 nummer; const char* lang; const char* kurz; };
        const Bereich bereiche[] = {
            {101, "Finanzkonto", "F"},         {210, "Einnahmen ideell", "I"},       {260, "Einnahmen ideell", "I"},
            {310, "Einnahmen wirtschaftlich", "W"}, {610, "Ausgaben zuteilbar", "A"}, {999, "Sonderkonto", "S"},
            {720, "Ausgaben zuteilbar", "A"}, {480, "Ausgaben zuteilbar", "A"},
        };
        for (const Bereich& b : bereiche) {
            const KontenplanZeile* z = konto(j, b.nummer);
            ASSERT_TRUE(z) << b.nummer;
            EXPECT_EQ(z->VEREINSBEREICH_LANG, QString::fromUtf8(b.lang)) << b.nummer;
            EXPECT_EQ(z->VEREINSBEREICH_KURZ, QString::fromLatin1(b.kurz)) << b.nummer;
            // With the two-area old data, every row records two areas.
            EXPECT_EQ(z->ANZAHL_BEREICHE, QStringLiteral("2"));
            EXPECT_EQ(z->ANGELEGT_VON, QStringLiteral("Übernahme aus alter Version"));
            EXPECT_EQ(z->ANGELEGT_ZEIT, QTime(14, 3, 27));
            EXPECT_EQ(z->GEAENDERT_VON, QString()) << "the fiscal year starts in January";
        }
        EXPECT_EQ(konto(j, 101)->STATUS, QStringLiteral("eröffnet"));
        // Account 480 carries exactly this placeholder name; booking 5 repeats it as its
        // counter-account name.
        EXPECT_EQ(konto(j, 480)->KONTENBEZEICHNUNG, QStringLiteral("Kontenname nicht definier"));

        ASSERT_EQ(j.buchungen.size(), 10);
        const BuchungZeile& beitrag = j.buchungen[1];
        EXPECT_EQ(beitrag.BETRAG, euro("100"));
        // whole percentages, the amounts as the old split had them
        EXPECT_EQ(beitrag.I_ANTEIL, Anteil::ausProzent(33));
        EXPECT_EQ(beitrag.I_BETRAG, euro("33,33"));
        EXPECT_EQ(beitrag.W_ANTEIL, Anteil::ausProzent(67));
        EXPECT_EQ(beitrag.W_BETRAG, euro("66,67"));
        EXPECT_EQ(beitrag.GEGENKONTOBEZEICHNUNG, QStringLiteral("Mitgliedsbeiträge"));
        EXPECT_EQ(beitrag.FINANZKONTO_BEZEICHNUNG, QStringLiteral("Girokonto Sparkasse"));
        EXPECT_EQ(beitrag.BEMERKUNG, QStringLiteral("Beiträge Januar"));
        // the cent left by rounding goes to I, as the booking frame gives it
        EXPECT_EQ(j.buchungen[2].I_BETRAG, euro("0,13"));
        EXPECT_EQ(j.buchungen[2].W_BETRAG, euro("0,12"));
        EXPECT_EQ(j.buchungen[3].I_BETRAG, euro("0,37"));
        EXPECT_EQ(j.buchungen[3].W_BETRAG, euro("0,38"));
        EXPECT_EQ(j.buchungen[4].BETRAG, euro("-250,5"));
        EXPECT_EQ(j.buchungen[4].I_BETRAG, euro("-250,5"));
        EXPECT_EQ(j.buchungen[5].GEGENKONTONUMMER, 480);
        EXPECT_EQ(j.buchungen[5].GEGENKONTOBEZEICHNUNG, QStringLiteral("Kontenname nicht definier"));
        // Booking 6 has no old date and takes the first day of its year.
        EXPECT_EQ(j.buchungen[6].DATUM, QDate(g.daten->jahr.jahr, 1, 1)) << "no old date: the first day of the year";
        EXPECT_EQ(j.buchungen[7].FINGEGENKTO, 7);
        EXPECT_EQ(j.buchungen[8].FINANZKONTONUMMER, 102);
        EXPECT_EQ(j.buchungen[8].FINGEGENKTO, 7);
        EXPECT_EQ(j.buchungen[9].GEGENKONTONUMMER, 720);
        EXPECT_EQ(j.buchungen[0].DATUM, QDate(g.daten->jahr.jahr, 1, 1));
        EXPECT_EQ(j.buchungen[0].BELEGNUMMER, 101001);
        // Every booking is marked as taken over, is not locked and carries no cancellation key.
        for (const BuchungZeile& b : j.buchungen) {
            EXPECT_EQ(b.ANGELEGT_VON, QStringLiteral("Übernahme aus alter Version"));
            EXPECT_TRUE(b.FESTGESCHRIEBEN_VON.isEmpty());
            EXPECT_EQ(b.STORNOSCHLUESSEL, std::nullopt);
        }
    }
}

// With the four-area old data, accounts take the four-area names, e.g. V for 260 and Z for 310 and
// 480, while the special account 999 stays S.
TEST(KonvertierteSicherung, VierBereicheGebenDieBereicheDerVierBereiche)
{
    const Konvertiert k = konvertieren(true);
    ASSERT_EQ(k.jahre[0].status, Lesestatus::Ok) << k.jahre[0].meldung.toStdString();
    const Sicherungsjahr& j = k.jahre[0].daten->jahr;
    EXPECT_EQ(konto(j, 260)->VEREINSBEREICH_KURZ, QStringLiteral("V"));
    EXPECT_EQ(konto(j, 260)->VEREINSBEREICH_LANG, QStringLiteral("Einnahmen Vermögensverw."));
    EXPECT_EQ(konto(j, 310)->VEREINSBEREICH_KURZ, QStringLiteral("Z"));
    EXPECT_EQ(konto(j, 480)->VEREINSBEREICH_KURZ, QStringLiteral("Z"));
    EXPECT_EQ(konto(j, 999)->VEREINSBEREICH_KURZ, QStringLiteral("S"));
    // Every chart row records four areas.
    for (const KontenplanZeile& z : j.kontenplan)
        EXPECT_EQ(z.ANZAHL_BEREICHE, QStringLiteral("4"));
}

// Each record line of the 2005 chart section must hold exactly kFelderKontenplan separators, one
// per field, so a missing or surplus field fails.
TEST(KonvertierteSicherung, JedeKontenzeileHatZwoelfFelder)
{
    const Konvertiert k = konvertieren(false);
    // The record lines of the first chart section.
    const qsizetype start = k.zeilen.indexOf(QStringLiteral("Kontenplan 2005")) + 1;
    // The section ends at the next year's header; the check below makes sure both markers were
    // found in order.
    const qsizetype ende = k.zeilen.indexOf(QStringLiteral("Kontenplan 2006"));
    ASSERT_GT(ende, start);
    for (qsizetype i = start; i < ende; ++i)
        EXPECT_EQ(k.zeilen[i].count(QLatin1Char('|')), kFelderKontenplan) << i;
}

// An empty old data set still gives a complete file of nine lines: the four header lines, no year
// lines, the master data section and the three end markers.
TEST(KonvertierteSicherung, OhneJahreNurStammdatenUndEndzeilen)
{
    QTemporaryDir dir;
    QString fehler;
    ASSERT_TRUE(Datensichern(Altbestand{}, kNummer, QStringLiteral("Verein"), dir.path() + QLatin1Char('/'), &fehler, uhr));
    const QStringList z = *textfile::readLines(QDir(dir.path()).filePath(uebergabedateien::Sicherungsdatei));
    ASSERT_EQ(z.size(), 9);
    EXPECT_EQ(z[4], QStringLiteral("Stammdaten"));
    EXPECT_EQ(z.mid(6), (QStringList{QStringLiteral("Kontenplan Ende"), QStringLiteral("Buchungen Ende"), QStringLiteral("AuditLog Ende")}));
    // A year list without years still reads as Ok.
    EXPECT_EQ(leseJahresliste(z).status, Jahresliste::Status::Ok);

    // A club number the scrambler cannot use writes nothing.
    QTemporaryDir leer;
    // The rejected club number also sets a reason and leaves the directory untouched.
    EXPECT_FALSE(Datensichern(Altbestand{}, QStringLiteral("12a45"), QStringLiteral("Verein"), leer.path() + QLatin1Char('/'), &fehler, uhr));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_TRUE(QDir(leer.path()).isEmpty());
}

// Checks that values the main program cannot read are refused with the old record named, and
// nothing is written.
TEST(KonvertierteSicherung, NurWasDasHauptprogrammLiestWirdGeschrieben)
{
    Altbestand a;
    // A single year without bookings and a single chart row without a name.
    a.jahre = {AltJahr{QStringLiteral("05"), {}}};
    a.kontenplan = {AltKonto{101, QString(), QStringLiteral("eröffnet")}};
    QTemporaryDir dir;
    const QString o = dir.path() + QLatin1Char('/');
    QString fehler;
    ASSERT_TRUE(Datensichern(a, kNummer, QStringLiteral("Verein"), o, &fehler, uhr)) << fehler.toStdString();
    // Reads the year straight from the written file rather than from lines held in memory.
    const GelesenesJahr g = leseJahrAusDatei(o + uebergabedateien::Sicherungsdatei, kNummer, 2005);
    ASSERT_EQ(g.status, Lesestatus::Ok) << g.meldung.toStdString();
    EXPECT_EQ(g.daten->jahr.kontenplan.at(0).KONTENBEZEICHNUNG, QStringLiteral("Kontenname nicht definiert"))
        << "a chart row without a name";

    // A status longer than the main program keeps: no file, and the reason with the old record.
    QTemporaryDir leer;
    // The fourth AltKonto argument is the old record number, which reappears as "Satz 4" in the
    // message.
    a.kontenplan = {AltKonto{101, QStringLiteral("Bank"), QStringLiteral("zwanzig Zeichen lang"), 4}};
    EXPECT_FALSE(Datensichern(a, kNummer, QStringLiteral("Verein"), leer.path() + QLatin1Char('/'), &fehler, uhr));
    EXPECT_TRUE(fehler.contains(QStringLiteral("Tabelle Sktopl.DB, Satz 4, Feld Status (\"zwanzig Zeichen lang\"): Der Text")))
        << fehler.toStdString();
    EXPECT_TRUE(QDir(leer.path()).isEmpty());

    // Values the restore would refuse: no file either, and the reason with the old record.
    a.kontenplan = {AltKonto{101, QStringLiteral("Bank"), QString()}, AltKonto{210, QStringLiteral("Beiträge"), QString()}};
    // Old shares are given in percent, so 250 lies outside the allowed whole range of 0 to 100.
    AltBuchung b;
    b.tabelle = QStringLiteral("S05101.DB");
    b.satz = 3;
    b.Belegnr = 1;
    b.Datum = QDate(2005, 3, 1);
    b.Betrag = 10;
    b.Gegenkonto = 210;
    b.Finkto = 101;
    b.Finktobez = QStringLiteral("Bank");
    b.Kontobez = QStringLiteral("Beiträge");
    b.Iant = 250;
    a.jahre = {AltJahr{QStringLiteral("05"), {b}}};
    EXPECT_FALSE(Datensichern(a, kNummer, QStringLiteral("Verein"), leer.path() + QLatin1Char('/'), &fehler, uhr));
    EXPECT_TRUE(fehler.contains(QStringLiteral("Tabelle S05101.DB, Satz 3, Feld Iant (250): Der Anteil 250 % ist keine ganze "
                                               "Zahl von 0 bis 100.")))
        << fehler.toStdString();
    EXPECT_TRUE(QDir(leer.path()).isEmpty());
    a.jahre[0].buchungen[0].Iant = 100;
    EXPECT_TRUE(Datensichern(a, kNummer, QStringLiteral("Verein"), leer.path() + QLatin1Char('/'), &fehler, uhr)) << fehler.toStdString();
}

namespace {

// Builds a booking from account 101 "Bank" to counter-account 210 "Beiträge" with shares in
// percent. The record number serves as both receipt number and satz, and tabelle is the old table
// name that messages report.
AltBuchung altBuchung(const QString& tabelle, int satz, double betrag, std::array<double, 4> anteile, QDate datum)
{
    AltBuchung b;
    b.Belegnr = satz;
    b.Datum = datum;
    b.Betrag = betrag;
    b.Gegenkonto = 210;
    b.Kontobez = QStringLiteral("Beiträge");
    b.Finkto = 101;
    b.Finktobez = QStringLiteral("Bank");
    b.Iant = anteile[0];
    b.Want = anteile[1];
    b.Zant = anteile[2];
    b.Vant = anteile[3];
    b.tabelle = tabelle;
    b.satz = satz;
    return b;
}

} // namespace

// Whatever whole percentages the old shares become, the area amounts of the old split fit them
// as the restore checks it: each old booking of these shares converts.
TEST(GanzeAnteile, JedeBuchungMitSolchenAnteilenNimmtDieRuecksicherung)
{
    // Four areas, so the Z and V shares are used. Account 101 is old record 1 and account 210 is
    // record 2.
    Altbestand a;
    a.IntegerVereinsbereiche = 4;
    a.kontenplan = {AltKonto{101, QStringLiteral("Bank"), QString(), 1}, AltKonto{210, QStringLiteral("Beiträge"), QString(), 2}};
    AltJahr jahr{QStringLiteral("05"), {}};
    int satz = 0;
    for (const auto& [genau, ganz] : kAnteile) {
        // Share sets not summing to 10000 are skipped, since the restore refuses those anyway.
        // That leaves 12 of the 15 sets, which at 6 amounts each give 72 bookings.
        if (genau.Summe() != aufteilung::kHundertstelProzent)
            continue;
        // The amounts include both signs, a single cent, a large value and a small negative one,
        // where leftover cents are most likely.
        for (const double betrag : {100.0, -100.0, 0.01, 1234.56, 9999999.99, -0.07}) {
            // The hundredths are turned back into percentages with two decimals, as old bookings
            // hold them, e.g. 3333 becomes 33.33.
            jahr.buchungen << altBuchung(QStringLiteral("S05101.DB"), ++satz, betrag,
                                         {genau.I / 100.0, genau.W / 100.0, genau.Z / 100.0, genau.V / 100.0}, QDate(2005, 6, 1));
        }
    }
    a.jahre = {jahr};
    QString fehler;
    // The message is cut to 3000 characters, since many of the 72 bookings could fail at once.
    EXPECT_TRUE(konvertierteZeilen(a, kNummer, QStringLiteral("Verein"), &fehler, uhr)) << fehler.left(3000).toStdString();
}

// Old opening balances and transfers may carry shares; they belong to no area, and the
// converted year must still be one the restore takes.
TEST(KonvertierteSicherung, KontoeroeffnungUndUmbuchungVerlierenIhreAlteAufteilung)
{
    // Account 999 is named "Kontoeröffnung". Accounts 101 and 102 are financial accounts that the
    // transfers move money between.
    Altbestand a;
    a.IntegerVereinsbereiche = 4;
    a.kontenplan = {AltKonto{101, QStringLiteral("Bank"), QString(), 1}, AltKonto{102, QStringLiteral("Sparbuch"), QString(), 1},
                    AltKonto{210, QStringLiteral("Beiträge"), QString(), 2}, AltKonto{999, QStringLiteral("Kontoeröffnung"), QString(), 3}};
    const QDate tag(2005, 6, 1);
    // An opening booking against 999, carrying 100 % I.
    AltBuchung eroeffnung = altBuchung(QStringLiteral("S05101.DB"), 1, 1234.56, {100, 0, 0, 0}, QDate(2005, 1, 1));
    eroeffnung.Gegenkonto = 999;
    // A transfer out of 101 to 102 and its counterpart into 102 from 101, both with shares and
    // marked "Umbuchung".
    AltBuchung hin = altBuchung(QStringLiteral("S05101.DB"), 2, -50, {50, 50, 0, 0}, tag);
    hin.Gegenkonto = 102;
    hin.Bemerkung = QStringLiteral("Umbuchung");
    AltBuchung her = altBuchung(QStringLiteral("S05102.DB"), 1, 50, {0, 0, 0, 100}, tag);
    her.Finkto = 102;
    her.Finktobez = QStringLiteral("Sparbuch");
    her.Gegenkonto = 101;
    her.Bemerkung = QStringLiteral("Umbuchung");
    // The fourth booking is an ordinary receipt on 210, used for comparison.
    a.jahre = {AltJahr{QStringLiteral("05"), {eroeffnung, hin, her, altBuchung(QStringLiteral("S05101.DB"), 3, 10, {100, 0, 0, 0}, tag)}}};

    // konvertierteSicherung returns the converted content without writing a file, so the booking
    // fields can be inspected directly.
    const Sicherungsinhalt s = konvertierteSicherung(a, kNummer, QStringLiteral("Verein"), uhr);
    ASSERT_EQ(s.jahre.size(), 1);
    ASSERT_EQ(s.jahre[0].buchungen.size(), 4);
    // The opening booking and both transfer bookings end up with every share and every area amount
    // at zero.
    for (int i = 0; i < 3; ++i) {
        const BuchungZeile& b = s.jahre[0].buchungen[i];
        SCOPED_TRACE(i);
        for (const auto& anteil : {b.I_ANTEIL, b.W_ANTEIL, b.Z_ANTEIL, b.V_ANTEIL})
            EXPECT_EQ(anteil.hundertstel(), 0);
        for (const Money& betrag : {b.I_BETRAG, b.W_BETRAG, b.Z_BETRAG, b.V_BETRAG})
            EXPECT_TRUE(betrag.isZero());
    }
    // the receipt keeps its split
    EXPECT_EQ(s.jahre[0].buchungen[3].I_ANTEIL.hundertstel(), 10000);
    EXPECT_EQ(s.jahre[0].buchungen[3].I_BETRAG, Money::fromCents(1000));
    QString fehler;
    EXPECT_TRUE(konvertierteZeilen(a, kNummer, QStringLiteral("Verein"), &fehler, uhr)) << fehler.toStdString();
}

// Converts 10 share sets × 2001 amounts from -10,00 to 10,00 in cent steps, i.e. 20010 bookings.
// Each booking's area amounts must add up to its total.
TEST(KonvertierteSicherung, JedeBuchungGehtInIhrenBereichenAuf)
{
    // Old shares with two decimals and small amounts, where a cent is left after rounding.
    const std::array<double, 4> aufteilungen[] = {
        {33.33, 66.67, 0, 0}, {50, 25, 25, 0}, {25, 25, 25, 25}, {12.5, 87.5, 0, 0}, {0, 50, 50, 0}, {0, 0, 50, 50}, {0, 100, 0, 0},
        {0.21, 49.79, 50, 0}, {99.5, 0, 0, 0.5}, {0.6, 0.6, 0, 98.8},
    };
    Altbestand a;
    a.IntegerVereinsbereiche = 4;
    a.kontenplan = {AltKonto{101, QStringLiteral("Bank"), QString(), 1}, AltKonto{210, QStringLiteral("Beiträge"), QString(), 2}};
    AltJahr jahr{QStringLiteral("05"), {}};
    int satz = 0;
    // Each booking gets its own record number, so a refused one would be named uniquely.
    for (const auto& anteile : aufteilungen)
        for (int cent = -1000; cent <= 1000; ++cent)
            jahr.buchungen << altBuchung(QStringLiteral("S05101.DB"), ++satz, cent / 100.0, anteile, QDate(2005, 6, 1));
    a.jahre = {jahr};

    const Sicherungsinhalt s = konvertierteSicherung(a, kNummer, QStringLiteral("Verein"), uhr);
    ASSERT_EQ(s.jahre.size(), 1);
    // One converted booking per old booking in the same order, which the index-based comparison
    // below relies on.
    ASSERT_EQ(s.jahre[0].buchungen.size(), jahr.buchungen.size());
    // Counts mismatches but prints only the first five, so 20010 possible failures do not flood
    // the output.
    int falsch = 0;
    for (qsizetype i = 0; i < jahr.buchungen.size(); ++i) {
        const BuchungZeile& b = s.jahre[0].buchungen[i];
        const Money summe = b.I_BETRAG + b.W_BETRAG + b.Z_BETRAG + b.V_BETRAG;
        if (summe != b.BETRAG && ++falsch <= 5)
            ADD_FAILURE() << b.BETRAG.toString(false).toStdString() << " bei " << jahr.buchungen[i].Iant << "/"
                          << jahr.buchungen[i].Want << "/" << jahr.buchungen[i].Zant << "/" << jahr.buchungen[i].Vant
                          << ": Bereiche ergeben " << summe.toString(false).toStdString();
        // W keeps its own share and never takes the remainder.
        EXPECT_EQ(b.W_BETRAG, aufteilung::Bereichsbetrag(b.BETRAG, hundertstelAusProzent(jahr.buchungen[i].Want),
                                                         aufteilung::kHundertstelProzent))
            << i;
    }
    EXPECT_EQ(falsch, 0);
    // The restore takes every one of them: each area with an amount has a share.
    QTemporaryDir dir;
    QString fehler;
    EXPECT_TRUE(Datensichern(a, kNummer, QStringLiteral("Verein"), dir.path() + QLatin1Char('/'), &fehler, uhr))
        << fehler.left(2000).toStdString();
    // Each area stays within a cent of its exact share.
    const BuchungZeile& drittel = s.jahre[0].buchungen[0];   // -10,00 at 33,33 / 66,67
    // -10,00 at 33,33 % is -333.3 cents, giving -3,33, and at 66,67 % is -666.7 cents, giving
    // -6,67. Together they make exactly -10,00.
    EXPECT_EQ(drittel.I_BETRAG, euro("-3,33"));
    EXPECT_EQ(drittel.W_BETRAG, euro("-6,67"));
}

TEST(KonvertierteSicherung, EineAbgelehnteAngabeNenntTabelleSatzFeldUndWert)
{
    // Each case changes one value in a fresh base data set and gives one line the message must
    // contain.
    struct Fall {
        const char* name;
        std::function<void(Altbestand&)> aendern;
        QString erwartet;   // one line of the message
    };
    // Covers a date outside the fiscal year, account numbers below 100 or above 999 in the chart
    // and in bookings, shares summing to neither 0 nor 100, shares all zero on a revenue account,
    // and an over-long remark.
    const Fall faelle[] = {
        {"Datum im Folgejahr", [](Altbestand& a) { a.jahre[0].buchungen[1].Datum = QDate(2006, 1, 3); },
         QStringLiteral("Tabelle S05101.DB, Satz 2, Feld Datum (03.01.2006): Das Datum 03.01.2006 liegt nicht im "
                        "Wirtschaftsjahr 2005 (01.01.2005 bis 31.12.2005).")},
        {"Gegenkonto unter 100", [](Altbestand& a) { a.jahre[1].buchungen[0].Gegenkonto = 50; },
         QStringLiteral("Tabelle S06102.DB, Satz 1, Feld Gegenkonto (50): Die Kontonummer 50 liegt unter 100.")},
        {"Anteile nicht 100", [](Altbestand& a) { a.jahre[0].buchungen[0].Want = 40; },
         QStringLiteral("Tabelle S05101.DB, Satz 1, Felder Iant, Want, Zant, Vant (50 / 40 / 0 / 0): Die Anteile der Bereiche "
                        "ergeben zusammen 90 %; erlaubt sind 0 oder 100.")},
        // The main program counts no booking on an account above 999 in any report.
        {"Konto ab 1000 im Kontenplan", [](Altbestand& a) { a.kontenplan.append(AltKonto{1200, QStringLiteral("Sonderposten"), QString(), 4}); },
         QStringLiteral("Tabelle Sktopl.DB, Satz 4, Feld Ktonr (1200): Die Kontonummer 1200 liegt über 999; Konten haben die "
                        "Nummern 100 bis 999.")},
        {"Gegenkonto ab 1000",
         [](Altbestand& a) {
             // The account is added to the chart as well, so the booking is refused for its number
             // alone.
             a.kontenplan.append(AltKonto{1200, QStringLiteral("Sonderposten"), QString(), 4});
             a.jahre[1].buchungen[0].Gegenkonto = 1200;
         },
         QStringLiteral("Tabelle S06102.DB, Satz 1, Feld Gegenkonto (1200): Die Kontonummer 1200 liegt über 999")},
        {"keine Anteile", [](Altbestand& a) { a.jahre[0].buchungen[0].Iant = a.jahre[0].buchungen[0].Want = 0; },
         QStringLiteral("Tabelle S05101.DB, Satz 1, Felder Iant, Want, Zant, Vant (0 / 0 / 0 / 0): Die Buchung auf das Sachkonto "
                        "210 ist auf keinen Bereich verteilt (alle Anteile 0 %); ihr Betrag 10 erschiene in keinem Bereich")},
        {"Bemerkung zu lang", [](Altbestand& a) { a.jahre[0].buchungen[1].Bemerkung = QString(31, QLatin1Char('x')); },
         QStringLiteral("Tabelle S05101.DB, Satz 2, Feld Bemerkung (\"%1\"): Der Text").arg(QString(31, QLatin1Char('x')))},
    };
    // Each case starts from the same base: a two-year data set with three chart rows numbered as
    // records 1 to 3.
    for (const Fall& f : faelle) {
        Altbestand a;
        a.kontenplan = {AltKonto{101, QStringLiteral("Bank"), QString(), 1}, AltKonto{102, QStringLiteral("Kasse"), QString(), 2},
                        AltKonto{210, QStringLiteral("Beiträge"), QString(), 3}};
        // The 2005 bookings sit on the first day of February and the last day of December, and the
        // 2006 booking on the first day of January. Only the changed case leaves the fiscal year.
        a.jahre = {AltJahr{QStringLiteral("05"), {altBuchung(QStringLiteral("S05101.DB"), 1, 10, {50, 50, 0, 0}, QDate(2005, 2, 1)),
                                                   altBuchung(QStringLiteral("S05101.DB"), 2, 20, {100, 0, 0, 0}, QDate(2005, 12, 31))}},
                   AltJahr{QStringLiteral("06"), {altBuchung(QStringLiteral("S06102.DB"), 1, 5, {0, 100, 0, 0}, QDate(2006, 1, 1))}}};
        // The 2006 booking runs on account 102, matching its table S06102.DB.
        a.jahre[1].buchungen[0].Finkto = 102;
        f.aendern(a);
        QTemporaryDir dir;
        QString fehler;
        EXPECT_FALSE(Datensichern(a, kNummer, QStringLiteral("Verein"), dir.path() + QLatin1Char('/'), &fehler, uhr)) << f.name;
        EXPECT_TRUE(fehler.contains(f.erwartet)) << f.name << ": " << fehler.toStdString();
        // Messages refer to old records only, never to lines of the new file.
        EXPECT_FALSE(fehler.contains(QStringLiteral("Zeile"))) << f.name << ": the new file was never written";
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << f.name;
    }

    // A chart row that no year can take is named once, not once per year.
    Altbestand a;
    // Account 50 cannot be written in either of the two years.
    a.kontenplan = {AltKonto{101, QStringLiteral("Bank"), QString(), 1}, AltKonto{50, QStringLiteral("Kasse alt"), QString(), 2}};
    a.jahre = {AltJahr{QStringLiteral("05"), {}}, AltJahr{QStringLiteral("06"), {}}};
    QTemporaryDir dir;
    QString fehler;
    EXPECT_FALSE(Datensichern(a, kNummer, QStringLiteral("Verein"), dir.path() + QLatin1Char('/'), &fehler, uhr));
    // The refused chart row appears exactly once in the message, although both years would carry
    // it.
    EXPECT_EQ(fehler.count(QStringLiteral("Tabelle Sktopl.DB, Satz 2, Feld Ktonr (50): ")), 1) << fehler.toStdString();
}
