/*
 * Tests the converter's reading and in-place repair of old backups. Each test builds tables with
 * altbau into a temporary folder, runs altbestandBearbeiten or the child-process variant, and
 * checks the areas, the defect flag, the reasons, the chart and the years. inhalt and texte read
 * files and fields back, to show that the tables themselves were rewritten and that a second run
 * leaves every byte unchanged. The defect cases each spoil one table of a sound backup and expect
 * its file name among the reasons.
 */
#include "converter/Altbestand.h"
#include "converter/tests/Altbau.h"
#include "platform/paradox/Tabelle.h"
#include "platform/paradox/tests/Tabellenbau.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace konvertierung;
using namespace std::chrono_literals;

namespace {

QByteArray inhalt(const QString& pfad)
{
    // A file that cannot be opened reads as empty, so a vanished table shows up in a comparison
    // instead of failing here.
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The names of one old table's records: field name -> value per record.
QStringList texte(const QString& pfad, const QString& feld)
{
    paradox::Tabelle t;
    // An unreadable table becomes a one-entry list holding the error, so the comparing expectation
    // prints why.
    if (!t.oeffnen(pfad))
        return {QStringLiteral("nicht lesbar: ") + t.fehler()};
    QStringList l;
    for (t.erster(); !t.ende(); t.naechster())
        l << t.text(t.feldIndex(feld));
    return l;
}

class AltbestandTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Ends in a slash because callers append file names directly.
    QString ordner() const { return dir.path() + QLatin1Char('/'); }
    QString datei(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

altbau::Buchung buchung(double gegenkonto, double betrag = 10)
{
    altbau::Buchung b;
    b.Belegnr = 1;
    b.Datum = QDate(2005, 1, 2);
    b.Betrag = betrag;
    b.Gegenkonto = gegenkonto;
    b.Iant = 100;
    b.Finkto = 101;
    return b;
}

} // namespace

TEST_F(AltbestandTest, JahreSindDieVorhandenenFinanzkontentabellenAufsteigend)
{
    // An empty folder yields no years.
    EXPECT_EQ(Jahreermitteln(ordner()), QStringList());
    altbau::finanzkonten(ordner(), QStringLiteral("05"), {101});
    altbau::finanzkonten(ordner(), QStringLiteral("03"), {101});
    altbau::finanzkonten(ordner(), QStringLiteral("30"), {101});
    // Four years are written but only three are expected: 31 is left out, and the result is
    // ascending although the tables were written as 05, 03, 30, 31.
    altbau::finanzkonten(ordner(), QStringLiteral("31"), {101});
    // The year search spells the name "S05Finko.db"; the case of the file does not matter.
    QFile::rename(datei(QStringLiteral("S03Finko.DB")), datei(QStringLiteral("S03FINKO.DB")));
    EXPECT_EQ(Jahreermitteln(ordner()), (QStringList{QStringLiteral("03"), QStringLiteral("05"), QStringLiteral("30")}));
}

TEST_F(AltbestandTest, ReparaturSchreibtDieNamenUndErgaenztFehlendeKontenEinmal)
{
    altbau::zweiJahre(ordner(), false);
    const Altbestand a = altbestandBearbeiten(ordner(), {QStringLiteral("05"), QStringLiteral("06")});
    ASSERT_FALSE(a.BooleanDateienKaputt) << a.gruende.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(a.IntegerVereinsbereiche, 2);

    // Account 480 is used in both years, twice a year, and added once, with the name cut to 25.
    int neu = 0;
    for (const AltKonto& k : a.kontenplan)
        if (k.Ktonr == 480) {
            ++neu;
            EXPECT_EQ(k.Ktobez, QStringLiteral("Kontenname nicht definier"));
            EXPECT_EQ(k.Status, QString());
        }
    EXPECT_EQ(neu, 1);
    // The eight accounts of zweiJahre plus the added 480.
    EXPECT_EQ(a.kontenplan.size(), 9);

    ASSERT_EQ(a.jahre.size(), 2);
    const QList<AltBuchung>& b = a.jahre[0].buchungen;
    // The eight records of account 101 come first, then the two of 102, so b[8] is the incoming
    // side of the transfer.
    ASSERT_EQ(b.size(), 10);
    // The table said "alt"; the chart's names for counter account 210 and for financial account
    // 101 replace it.
    EXPECT_EQ(b[1].Kontobez, QStringLiteral("Mitgliedsbeiträge"));
    EXPECT_EQ(b[1].Finktobez, QStringLiteral("Girokonto Sparkasse"));
    EXPECT_EQ(b[5].Kontobez, QStringLiteral("Kontenname nicht definier"));
    EXPECT_EQ(b[6].Kontobez, QStringLiteral("Kontenname nicht definier"));
    EXPECT_EQ(b[6].Datum, std::nullopt);
    EXPECT_EQ(b[8].Finkto, 102) << "the tables of the financial accounts follow each other";
    EXPECT_EQ(b[8].Finktobez, QStringLiteral("Barkasse"));
    // The opening booking's empty Kontobez receives the name of account 999 from the chart.
    EXPECT_EQ(b[0].Kontobez, QStringLiteral("Kontoeröffnung"));

    // The old tables themselves are repaired.
    EXPECT_EQ(texte(datei(QStringLiteral("S06101.DB")), QStringLiteral("Kontobez")).at(5), QStringLiteral("Kontenname nicht definier"));

    // A second run changes no byte.
    const QStringList tabellen = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // Contents are taken in name order, so vorher[i] belongs to tabellen[i].
    QList<QByteArray> vorher;
    for (const QString& t : tabellen)
        vorher << inhalt(datei(t));
    const Altbestand zweiter = altbestandBearbeiten(ordner(), {QStringLiteral("05"), QStringLiteral("06")});
    EXPECT_FALSE(zweiter.BooleanDateienKaputt);
    EXPECT_EQ(zweiter.kontenplan.size(), 9);
    for (int i = 0; i < tabellen.size(); ++i)
        EXPECT_EQ(inhalt(datei(tabellen[i])), vorher[i]) << tabellen[i].toStdString();
}

TEST_F(AltbestandTest, VierBereicheNachKontenplanOderAnteilen)
{
    struct Fall {
        const char* name;
        QList<altbau::Konto> zusatz;
        altbau::Buchung b;
        int bereiche;
    };
    // Copies the base booking and lets the given lambda change one field.
    auto mit = [](auto aendern) {
        altbau::Buchung b = buchung(210);
        aendern(b);
        return b;
    };
    // Only the misspelt name under 260 counts, and case matters. Account 290 alone, a nonzero V
    // share, or any Z amount or share gives four areas. A negative V amount with a zero V share
    // does not.
    const Fall faelle[] = {
        {"nichts", {}, buchung(210), 2},
        {"260 richtig geschrieben", {{260, QStringLiteral("Vermögensverwaltung"), {}}}, buchung(210), 2},
        {"260 wie im alten Kontenplan", {{260, QStringLiteral("Vermögensvewaltung"), {}}}, buchung(210), 4},
        {"260 klein", {{260, QStringLiteral("vermögensvewaltung"), {}}}, buchung(210), 2},
        {"261 mit dem Namen", {{261, QStringLiteral("Vermögensvewaltung"), {}}}, buchung(210), 2},
        {"290", {{290, QStringLiteral("sonstiger Zweckbetrieb"), {}}}, buchung(210), 4},
        {"V-Anteil 10", {}, mit([](altbau::Buchung& b) { b.Vant = 10; }), 4},
        {"V-Anteil 0, V-Betrag negativ", {}, mit([](altbau::Buchung& b) { b.Vbet = -5; }), 2},
        {"Z-Betrag", {}, mit([](altbau::Buchung& b) { b.Zbet = 0.01; }), 4},
        {"Z-Anteil", {}, mit([](altbau::Buchung& b) { b.Zant = 1; }), 4},
    };
    for (const Fall& f : faelle) {
        // Each case uses its own folder, so no table from an earlier case carries over.
        QTemporaryDir d;
        const QString o = d.path() + QLatin1Char('/');
        QList<altbau::Konto> konten{{101, QStringLiteral("Bank"), {}}, {210, QStringLiteral("Beiträge"), {}}};
        konten << f.zusatz;
        altbau::kontenplan(o, konten);
        altbau::finanzkonten(o, QStringLiteral("05"), {101});
        altbau::buchungen(o, QStringLiteral("05"), 101, {f.b});
        const Altbestand a = altbestandBearbeiten(o, {QStringLiteral("05")});
        EXPECT_FALSE(a.BooleanDateienKaputt) << f.name;
        EXPECT_EQ(a.IntegerVereinsbereiche, f.bereiche) << f.name;
    }
}

TEST_F(AltbestandTest, FehlendeOderFremdeTabellenMachenDieSicherungDefekt)
{
    struct Fall {
        const char* name;
        std::function<void(const QString&)> verderben;
        QString tabelle;   // the reason names it
    };
    // Overwrites a table with the given bytes; results are not checked.
    const auto ersetzen = [](const QString& pfad, const QByteArray& b) {
        QFile f(pfad);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
    };
    // Each case spoils one table of a four-area backup; tabelle is the file name the joined
    // reasons must contain.
    const Fall faelle[] = {
        {"Buchungen eines Kontos im zweiten Jahr fehlen", [](const QString& o) { QFile::remove(o + QStringLiteral("S06102.DB")); },
         QStringLiteral("S06102.DB")},
        {"Kontenplan fehlt", [](const QString& o) { QFile::remove(o + QStringLiteral("Sktopl.DB")); }, QStringLiteral("Sktopl.DB")},
        {"Kontenplan abgeschnitten",
         [&](const QString& o) { ersetzen(o + QStringLiteral("Sktopl.DB"), inhalt(o + QStringLiteral("Sktopl.DB")).chopped(100)); },
         QStringLiteral("Sktopl.DB")},
        {"Kontenplan beschaedigt wie einer aus dem Feld",
         [&](const QString& o) { ersetzen(o + QStringLiteral("Sktopl.DB"), inhalt(paradox::bau::beschaedigterKontenplan())); },
         QStringLiteral("Sktopl.DB")},
        {"Buchungstabelle ist eine Textdatei", [&](const QString& o) { ersetzen(o + QStringLiteral("S05101.DB"), "Belegnr;Betrag\r\n"); },
         QStringLiteral("S05101.DB")},
        {"Ktonr als Text",
         [](const QString& o) {
             // A chart whose Ktonr column is alpha instead of numeric, with no records.
             paradox::bau::tabelleSchreiben(o + QStringLiteral("Sktopl.DB"),
                                            {{QStringLiteral("Ktonr"), paradox::Feldtyp::Alpha, 10},
                                             {QStringLiteral("Ktobez"), paradox::Feldtyp::Alpha, 25},
                                             {QStringLiteral("Status"), paradox::Feldtyp::Alpha, 15}},
                                            {});
         },
         QStringLiteral("Sktopl.DB")},
        {"Tabelle eines anderen Programms",
         [](const QString& o) {
             paradox::bau::tabelleSchreiben(o + QStringLiteral("S05102.DB"),
                                            {{QStringLiteral("Kundennr"), paradox::Feldtyp::Zahl, 0},
                                             {QStringLiteral("Name"), paradox::Feldtyp::Alpha, 40}},
                                            {{1.0, QStringLiteral("Meier")}});
         },
         QStringLiteral("S05102.DB")},
        {"Betrag ist keine Zahl",
         [](const QString& o) {
             // An infinite amount in the second year's table of account 101.
             altbau::Buchung b = buchung(210, std::numeric_limits<double>::infinity());
             altbau::buchungen(o, QStringLiteral("06"), 101, {b});
         },
         QStringLiteral("S06101.DB")},
    };
    for (const Fall& f : faelle) {
        QTemporaryDir d;
        const QString o = d.path() + QLatin1Char('/');
        altbau::zweiJahre(o, true);
        f.verderben(o);
        // Reading happens in a child process with a 10 second limit, so the test process does not
        // read the spoilt tables itself.
        const Altbestand a = altbestandImKindprozess(o, {QStringLiteral("05"), QStringLiteral("06")}, 10s);
        EXPECT_TRUE(a.BooleanDateienKaputt) << f.name;
        EXPECT_TRUE(a.gruende.join(QLatin1Char('\n')).contains(f.tabelle)) << f.name << ": "
                                                                          << a.gruende.join(QLatin1Char('\n')).toStdString();
        // A defective backup carries neither chart nor years.
        EXPECT_TRUE(a.jahre.isEmpty() && a.kontenplan.isEmpty()) << f.name;
    }

    // The chart's completion in this process refuses the damaged chart before pxlib reads it,
    // and leaves it as it was.
    {
        QTemporaryDir d;
        const QString o = d.path() + QLatin1Char('/');
        altbau::zweiJahre(o, false);
        ersetzen(o + QStringLiteral("Sktopl.DB"), inhalt(paradox::bau::beschaedigterKontenplan()));
        // The chart completion is called directly with a fresh state and year "05".
        Reparaturzustand z;
        paradox::Tabelle TableKontenplan;
        Kontenplanvervollstaendigen(o, QStringLiteral("05"), z, TableKontenplan);
        EXPECT_TRUE(z.BooleanDateienKaputt);
        EXPECT_TRUE(z.gruende.join(QLatin1Char('\n')).contains(o + QStringLiteral("Sktopl.DB")))
            << z.gruende.join(QLatin1Char('\n')).toStdString();
        // The damaged chart is left byte for byte as it was.
        EXPECT_EQ(inhalt(o + QStringLiteral("Sktopl.DB")), inhalt(paradox::bau::beschaedigterKontenplan()));
    }

    // A year in the list whose financial accounts are gone.
    altbau::zweiJahre(ordner(), false);
    // zweiJahre writes only 05 and 06, so year 07 has no table of financial accounts.
    EXPECT_TRUE(altbestandBearbeiten(ordner(), {QStringLiteral("05"), QStringLiteral("07")}).BooleanDateienKaputt);
}

TEST_F(AltbestandTest, ErgebnisKommtUnveraendertAusDemKindprozess)
{
    altbau::zweiJahre(dir.path() + QStringLiteral("/"), true);
    const Altbestand direkt = altbestandBearbeiten(ordner(), {QStringLiteral("05"), QStringLiteral("06")});
    const Altbestand kind = altbestandImKindprozess(ordner(), {QStringLiteral("05"), QStringLiteral("06")}, 10s);
    EXPECT_FALSE(kind.BooleanDateienKaputt) << kind.gruende.join(QLatin1Char('\n')).toStdString();
    // The serialised results are equal, so nothing is lost passing the result through the child
    // process.
    EXPECT_EQ(kind.alsBytes(), direkt.alsBytes());
    EXPECT_EQ(kind.IntegerVereinsbereiche, 4);

    // Past the time limit the backup counts as defective.
    const Altbestand zuSpaet = altbestandImKindprozess(ordner(), {QStringLiteral("05"), QStringLiteral("06")}, 1ms);
    EXPECT_TRUE(zuSpaet.BooleanDateienKaputt);
    EXPECT_TRUE(zuSpaet.jahre.isEmpty());

    // A serialisation cut by one byte and plain text are both rejected with nullopt.
    EXPECT_EQ(Altbestand::ausBytes(direkt.alsBytes().chopped(1)), std::nullopt);
    EXPECT_EQ(Altbestand::ausBytes(QByteArray("Unsinn")), std::nullopt);
}
