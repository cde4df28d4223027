// Every one of the thirty templates, prepared on the sample club with two and with four areas
// over the loads that precede it in the program; the sums are read from the prepared pages
// and compared with sums over the sample bookings.
#include "reports/tests/Beispielverein.h"

#include "platform/report/Report.h"
#include "platform/ui/Meldungen.h"
#include "reports/Aufbereitung.h"
#include "reports/Datenquellen.h"
#include "reports/Vorlagen.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>

using beispiel::Buchung;
using report::BandKind;
using report::PreparedObject;
using report::PreparedReport;

namespace {

// --- sums over the sample bookings -----------------------------------------------------------

struct Summen {
    // Totals of the accepted bookings in Money. umbuchungen holds counter accounts 100–199 and
    // eroeffnung holds counter account 999.
    Money betrag, einnahmen, ausgaben, umbuchungen, eroeffnung;
    // bereich takes every accepted booking. bereichEin and bereichAus take only Sachkonto
    // bookings.
    std::map<char, Money> bereich;       // signed area amounts
    std::map<char, Money> bereichEin;    // area amounts that are not negative
    std::map<char, Money> bereichAus;    // negative area amounts
    // Count of accepted bookings, whatever their counter account.
    int anzahl = 0;
};

// Counter accounts 200 to 998, inclusive at both ends. In summieren, counter accounts 100 to 199
// count as transfers and 999 as account opening, so each booking lands in at most one of those
// three groups.
bool sachkonto(const Buchung& b) { return b.gegenkonto >= 200 && b.gegenkonto <= 998; }

// Folds the bookings that nimm accepts into one Summen. betrag, anzahl and the signed area map
// take every accepted booking. einnahmen and ausgaben take only bookings on a Sachkonto, split by
// the sign of the whole amount, with zero counted as a receipt. For example, +50 on counter
// account 300 adds 50 to betrag and einnahmen, while −20 on counter account 150 adds −20 to betrag
// and umbuchungen only.
Summen summieren(const std::vector<Buchung>& alle, const std::function<bool(const Buchung&)>& nimm)
{
    Summen s;
    for (const Buchung& b : alle) {
        if (!nimm(b))
            continue;
        ++s.anzahl;
        s.betrag += b.betrag;
        if (sachkonto(b))
            (b.betrag.isZero() || b.betrag > Money() ? s.einnahmen : s.ausgaben) += b.betrag;
        if (b.gegenkonto >= 100 && b.gegenkonto <= 199)
            s.umbuchungen += b.betrag;
        if (b.gegenkonto == 999)
            s.eroeffnung += b.betrag;
        // Adds each booking's four area shares. The maps get keys for all four letters as soon as
        // one booking is accepted, and stay empty when none is. The Ein/Aus split tests the sign
        // of the share m, not of b.betrag, so one booking can feed both maps for different areas.
        // A zero share counts as Ein.
        for (const auto& [c, m] : {std::pair {'I', b.i}, {'W', b.w}, {'Z', b.z}, {'V', b.v}}) {
            s.bereich[c] += m;
            if (sachkonto(b))
                (m < Money() ? s.bereichAus : s.bereichEin)[c] += m;
        }
    }
    return s;
}

// Column headings of the area columns in the journal and balance lists, keyed by area letter.
// kBereich below gives the full area names used in the GuV rows.
const std::map<char, QString> kSpalte = {{'I', QStringLiteral("Ideell")}, {'W', QStringLiteral("Wirtschaftl.")},
                                         {'Z', QStringLiteral("Zweckbetrieb")}, {'V', QStringLiteral("Vermögensv.")}};
const std::map<char, QString> kBereich = {{'I', QStringLiteral("Ideeller Bereich")},
                                          {'W', QStringLiteral("Wirtschaftlicher Geschäftsbetrieb")},
                                          {'Z', QStringLiteral("Zweckbetrieb")}, {'V', QStringLiteral("Vermögensverwaltung")}};

// Digit of a template name taken from "_0_", "_2_" or "_4_", tried in that order. A name with
// "_4_" gives "4", and a name with none of the three gives "".
QString stufeVon(const QString& name)
{
    for (const char* s : {"_0_", "_2_", "_4_"})
        if (name.contains(QLatin1String(s)))
            return QString(QLatin1Char(s[1]));
    return QString();
}

// Area letters whose columns a template of this digit shows. "0" and "" give none, so
// bereichsspalten then adds no column.
QList<char> bereicheDer(const QString& stufe)
{
    if (stufe == QLatin1String("2"))
        return {'I', 'W'};
    if (stufe == QLatin1String("4"))
        return {'I', 'W', 'Z', 'V'};
    return {};
}

// --- reading the prepared pages -------------------------------------------------------------------

struct Fundstelle {
    // Page index and pointer into that page's object list. The pointer is valid only as long as
    // the PreparedReport it was found in.
    int seite = -1;
    const PreparedObject* objekt = nullptr;
};

// Read-only lookups over a PreparedReport held by reference, so a Seiten must not outlive the
// report. In the test, both live in the same loop iteration.
class Seiten {
public:
    explicit Seiten(const PreparedReport& r) : m_r(r) {}

    // Every text that starts with the beginning, page by page, top to bottom.
    std::vector<Fundstelle> zeilen(const QString& anfang, std::optional<BandKind> band = std::nullopt) const
    {
        // Prefix search, so "Summe Finanzkonto 110" also finds "Summe Finanzkonto 110 (12
        // Buchungen)".
        return suchen(anfang, band, false);
    }
    // Every text that is exactly this one.
    std::vector<Fundstelle> genau(const QString& text, BandKind band) const { return suchen(text, band, true); }

    // Collects text objects matching t, either exactly (ganz) or as a prefix. When band is given,
    // only objects of that band count. Results come in page order, then in the objects' stored
    // order on each page.
    std::vector<Fundstelle> suchen(const QString& t, std::optional<BandKind> band, bool ganz) const
    {
        std::vector<Fundstelle> out;
        for (int p = 0; p < m_r.pageCount(); ++p) {
            for (const PreparedObject& o : m_r.pages[std::size_t(p)].objects) {
                if (o.kind == PreparedObject::Text && (ganz ? o.text == t : o.text.startsWith(t)) && (!band || o.band == *band))
                    out.push_back({p, &o});
            }
        }
        return out;
    }

    // The number in the row of the found text, under the column heading (the nearest text
    // above the row with this text); nullopt when the row holds none there.
    std::optional<qint64> unter(const Fundstelle& zeile, const QString& kopf) const
    {
        // Only the found row's page is searched, so the heading must stand on that same page. The
        // test checks that page headers repeat on every page.
        const auto& objekte = m_r.pages[std::size_t(zeile.seite)].objects;
        const PreparedObject* k = nullptr;
        for (const PreparedObject& o : objekte) {
            // Picks the text equal to kopf that lies above the row by more than 0.01 and is lowest
            // among those. With "Saldo" headings at tops 30 and 80 and the row at 95, the heading
            // at 80 is used. A heading level with the row is never taken.
            if (o.text == kopf && o.rect.top() < zeile.objekt->rect.top() - 0.01 && (!k || o.rect.top() > k->rect.top()))
                k = &o;
        }
        if (!k)
            return std::nullopt;
        // The number cell must share the row's top and the heading's left edge and width, each
        // within 0.01. The first such object with a number kind wins, and its raw number is
        // returned.
        for (const PreparedObject& o : objekte) {
            if (std::abs(o.rect.top() - zeile.objekt->rect.top()) < 0.01 && std::abs(o.rect.left() - k->rect.left()) < 0.01
                && std::abs(o.rect.width() - k->rect.width()) < 0.01 && o.numberKind != PreparedObject::NoNumber)
                return o.number;
        }
        return std::nullopt;
    }

    // The number right beside the found text.
    std::optional<qint64> daneben(const Fundstelle& zeile) const
    {
        // Looks for a number object on the same row whose left edge meets the found text's right
        // edge within 0.01. The first one in object order is taken.
        for (const PreparedObject& o : m_r.pages[std::size_t(zeile.seite)].objects) {
            if (std::abs(o.rect.top() - zeile.objekt->rect.top()) < 0.01 && std::abs(o.rect.left() - zeile.objekt->rect.right()) < 0.01
                && o.numberKind != PreparedObject::NoNumber)
                return o.number;
        }
        return std::nullopt;
    }

    // Texts of one band on one page, in object order. The test compares these lists between pages,
    // so order matters.
    QStringList texte(int seite, BandKind band) const
    {
        QStringList out;
        for (const PreparedObject& o : m_r.pages[std::size_t(seite)].objects)
            if (o.kind == PreparedObject::Text && o.band == band)
                out << o.text;
        return out;
    }

    const PreparedReport& bericht() const { return m_r; }

private:
    const PreparedReport& m_r;
};

// Parameter true means the sample club with four areas, false the one with two.
class Vorlagen : public ::testing::TestWithParam<bool> {
protected:
    ui::ScriptedMessages meldungen;
    beispiel::Verein verein {GetParam()};
    // Declared after verein, so it is built after it. The same vector is booked into the club and
    // summed by the test, so the expected sums come from the very data the reports read.
    std::vector<Buchung> alle = beispiel::buchungen(GetParam(), 160);

    // The booking file is completed once here, before any report load runs.
    void SetUp() override
    {
        ASSERT_TRUE(verein.gueltig()) << verein.fehler().toStdString();
        ASSERT_TRUE(verein.buchen(alle)) << verein.fehler().toStdString();
        const berichte::Ergebnis e = berichte::BuchungsdateiVervollstaendigen(*verein.dc, verein.k);
        ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    }

    // Finds the row and checks the number under each column heading.
    void pruefen(const Seiten& s, const QString& zeile, const std::map<QString, Money>& soll, const std::string& wo,
                 std::optional<BandKind> band = std::nullopt)
    {
        // Exactly one row may start with zeile. Each heading must then carry the raw value of its
        // Money; a missing cell gives nullopt and fails the comparison.
        const auto z = s.zeilen(zeile, band);
        ASSERT_EQ(z.size(), 1u) << wo << ": " << zeile.toStdString();
        for (const auto& [kopf, m] : soll)
            EXPECT_EQ(s.unter(z[0], kopf), m.raw()) << wo << ": " << zeile.toStdString() << " / " << kopf.toStdString();
    }

    // Same lookup as pruefen, but the cell holds a count.
    void anzahl(const Seiten& s, const QString& zeile, const QString& kopf, int soll, const std::string& wo)
    {
        const auto z = s.zeilen(zeile);
        ASSERT_EQ(z.size(), 1u) << wo << ": " << zeile.toStdString();
        EXPECT_EQ(s.unter(z[0], kopf), soll) << wo << ": " << zeile.toStdString();
    }

    // For each of the four labels, takes the first text in the band that starts with it. The
    // number directly to its right must equal that part of soll.
    void aufteilung(const Seiten& s, BandKind band, const Summen& soll, const std::string& wo)
    {
        for (const auto& [label, m] : {std::pair {QStringLiteral("Einnahmen"), soll.einnahmen}, {QStringLiteral("Ausgaben"), soll.ausgaben},
                                      {QStringLiteral("Umbuchungen"), soll.umbuchungen},
                                      {QStringLiteral("Kontoeröffnung"), soll.eroeffnung}}) {
            const auto z = s.zeilen(label, band);
            ASSERT_FALSE(z.empty()) << wo << ": " << label.toStdString();
            EXPECT_EQ(s.daneben(z[0]), m.raw()) << wo << ": " << label.toStdString();
        }
    }

    // Maps each area column heading of the digit to the signed area total. Uses at(), so s must
    // hold at least one booking whenever the digit has areas.
    std::map<QString, Money> bereichsspalten(const QString& stufe, const Summen& s)
    {
        std::map<QString, Money> out;
        for (char c : bereicheDer(stufe))
            out[kSpalte.at(c)] = s.bereich.at(c);
        return out;
    }

    // std::map::insert keeps existing keys, so on a clash the value from a wins over the one from
    // b.
    static std::map<QString, Money> mit(std::map<QString, Money> a, const std::map<QString, Money>& b)
    {
        a.insert(b.begin(), b.end());
        return a;
    }
};

// Finance account and Sachkonto that the "Einzel" templates are loaded for.
constexpr int kEinzelFinanz = 110;
constexpr int kEinzelSach = 200;

} // namespace

// For each template: run its load, prepare the report, check the frame texts, then check the
// template's sums against summieren.
TEST_P(Vorlagen, EveryTemplatePreparesWithSumsThatMatchTheBookings)
{
    const bool vier = GetParam();
    Kontext& rahmen = verein.k;
    Berichtsdatenquellen quellen(*verein.dc);
    quellen.verbinden(true);
    // Templates are read from the build tree's data folder named by QOR_TEST_BINARY_DIR.
    const QString ordner = qEnvironmentVariable("QOR_TEST_BINARY_DIR") + QStringLiteral("/data/Berichte/");
    // Reversed bookings are left out of every sum except the Hauptbuch's.
    auto lebt = [](const Buchung& b) { return !b.storno; };
    // Both ends of the period count.
    auto imZeitraum = [](const Buchung& b, QDate von, QDate bis) { return b.datum >= von && b.datum <= bis; };
    const QDate jahresbeginn(2024, 1, 1), jahresende(2024, 12, 31);
    // Counts the non-empty reports that need more than one page.
    int mehrseitig = 0;

    for (const QString& name : vorlagen::alle()) {
        const std::string wo = name.toStdString() + (vier ? " (vier Bereiche)" : " (zwei Bereiche)");
        const QString stufe = stufeVon(name);
        // A digit of 2 or 4 asks the loaders for area details; digit 0 or no digit does not.
        const bool details = !stufe.isEmpty() && stufe != QLatin1String("0");
        const bool einzel = name.contains(QLatin1String("Einzel"));
        const bool salden = name.contains(QLatin1String("mit_Salden"));
        // The whole year 2024 unless a branch below narrows it. The same von and bis feed the
        // loader, the period title and the expected sums.
        QDate von = jahresbeginn, bis = jahresende;

        // The load that precedes the template in the program.
        berichte::Ergebnis e;
        // Each branch runs the load the program runs before showing this template.
        if (name == vorlagen::Kontenplan)
            e = berichte::KontenplanLaden(*verein.dc, rahmen);
        else if (name == vorlagen::Hauptbuch)
            e = berichte::HauptbuchLaden(*verein.dc, rahmen);
        else if (name.startsWith(QLatin1String("Abschluss_GuV")))
            e = berichte::GuVLaden(*verein.dc, rahmen);
        else if (name == vorlagen::Vermoegen)
            e = berichte::VermoegenLaden(*verein.dc, rahmen);
        else if (name.startsWith(QLatin1String("Journal_Sach"))) {
            // Sachkonto journals run to the end of June.
            bis = QDate(2024, 6, 30);
            e = einzel ? berichte::SachJournalKonto(*verein.dc, rahmen, {von, bis}, kEinzelSach, details)
                       : berichte::SachJournalAlleKonten(*verein.dc, rahmen, {von, bis}, details);
        } else if (name.startsWith(QLatin1String("Salden_Sach"))) {
            bis = QDate(2024, 9, 30);
            e = berichte::SachSaldenliste(*verein.dc, rahmen, bis, details);
        } else if (name.startsWith(QLatin1String("Journal_Finanz"))) {
            if (salden) {
                // The journal with balances starts in April, so bookings before the period give an
                // opening balance.
                von = QDate(2024, 4, 1);
                bis = QDate(2024, 9, 30);
            }
            e = einzel ? berichte::FinanzJournalKonto(*verein.dc, rahmen, {von, bis}, kEinzelFinanz, details)
                       : berichte::FinanzJournalAlleKonten(*verein.dc, rahmen, {von, bis}, details);
        } else if (name.startsWith(QLatin1String("Salden_Finanz"))) {
            bis = QDate(2024, 9, 30);
            e = berichte::FinanzSaldenliste(*verein.dc, rahmen, bis, details);
        }
        ASSERT_TRUE(e.ok) << wo << ": " << e.fehler.toStdString();
        if (!e.token.isEmpty()) { // the dialog's token names this template for a club of its digit
            EXPECT_EQ(vorlagen::nachToken(e.token, stufe == QLatin1String("4")), name) << wo;
        }

        // The report sees every data source of quellen, connected once before the loop.
        report::Report bericht(quellen.alle());
        ASSERT_TRUE(bericht.load(ordner + name)) << wo << ": " << bericht.error().toStdString();
        ASSERT_TRUE(bericht.hasTemplate()) << wo;
        report::PrepareOptions heute;
        // A fixed "today" keeps the footer's creation date at 01.12.2026.
        heute.today = QDate(2026, 12, 1);
        ASSERT_TRUE(bericht.prepare(heute)) << wo << ": " << bericht.error().toStdString();
        const PreparedReport& r = *bericht.prepared();
        const Seiten s(r);
        ASSERT_GE(r.pageCount(), 1) << wo;

        // Club and page n of m on every page, the column headings repeated, no stored password.
        if (name != vorlagen::Leer) {
            // The title band must carry the club's name and number.
            EXPECT_FALSE(s.zeilen(beispiel::kVereinsname, BandKind::Title).empty()) << wo;
            EXPECT_FALSE(s.zeilen(QStringLiteral("Vereinsnummer 4711007"), BandKind::Title).empty()) << wo;
            // The first page's header texts are the reference. Every page must repeat them in the
            // same order, with "Seite n von m" and the creation date in its footer.
            const QStringList kopf = s.texte(0, BandKind::PageHeader);
            EXPECT_GE(kopf.size(), 4) << wo;
            for (int p = 0; p < r.pageCount(); ++p) {
                EXPECT_EQ(s.texte(p, BandKind::PageHeader), kopf) << wo << " Seite " << p + 1;
                EXPECT_TRUE(s.texte(p, BandKind::PageFooter).contains(QStringLiteral("Seite %1 von %2").arg(p + 1).arg(r.pageCount())))
                    << wo << " Seite " << p + 1;
                EXPECT_TRUE(s.texte(p, BandKind::PageFooter).contains(QStringLiteral("Erstellt am 01.12.2026"))) << wo;
            }
            // No text anywhere may start with "pbkdf2".
            EXPECT_TRUE(s.zeilen(QStringLiteral("pbkdf2")).empty()) << wo;
            mehrseitig += r.pageCount() > 1;
        }
        // Journal and balance titles carry the period text; the other templates except Leer carry
        // the booking year.
        const QString zeitraum = QStringLiteral("Zeitraum: %1").arg(berichte::Zeitraumtext({von, bis}));
        const bool mitZeitraum = name.startsWith(QLatin1String("Journal")) || name.startsWith(QLatin1String("Salden"));
        if (mitZeitraum) {
            EXPECT_EQ(s.zeilen(zeitraum, BandKind::Title).size(), 1u) << wo;
        } else if (name != vorlagen::Leer) {
            EXPECT_EQ(s.zeilen(QStringLiteral("Buchungsjahr 2024"), BandKind::Title).size(), 1u) << wo;
        }

        // soll counts the accounts per kurz, and folge keeps each kurz in order of first
        // appearance. Kurz values I, I, W give folge [I, W] and soll {I: 2, W: 1}, so two "Konten
        // im Bereich" rows with counts 2 and 1 are expected.
        if (name == vorlagen::Kontenplan) {
            std::map<QString, int> soll;
            QStringList folge;
            for (const beispiel::Konto& k : beispiel::kontenplan(vier)) {
                if (!soll.count(k.kurz))
                    folge << k.kurz;
                ++soll[k.kurz];
            }
            const auto z = s.zeilen(QStringLiteral("Konten im Bereich"));
            ASSERT_EQ(z.size(), std::size_t(folge.size())) << wo;
            for (std::size_t i = 0; i < z.size(); ++i)
                EXPECT_EQ(s.unter(z[i], QStringLiteral("Konto")), soll[folge[int(i)]]) << wo << " " << folge[int(i)].toStdString();
            anzahl(s, QStringLiteral("Konten insgesamt"), QStringLiteral("Konto"), int(beispiel::kontenplan(vier).size()), wo);
        } else if (name == vorlagen::Hauptbuch) {
            // The Hauptbuch totals take every booking, reversed ones included, for each of the
            // finance accounts 100, 110 and 120.
            for (int konto : {100, 110, 120}) {
                const Summen k = summieren(alle, [&](const Buchung& b) { return b.finanzkonto == konto; });
                pruefen(s, QStringLiteral("Summe Finanzkonto %1 (%2 Buchungen)").arg(konto).arg(k.anzahl), {{QStringLiteral("Betrag"), k.betrag}}, wo);
            }
            const Summen g = summieren(alle, [](const Buchung&) { return true; });
            pruefen(s, QStringLiteral("Summe aller Buchungen (%1 Buchungen)").arg(g.anzahl), {{QStringLiteral("Betrag"), g.betrag}}, wo);
            // Both rows of the reversed pair are listed with their reversal key.
            EXPECT_EQ(s.zeilen(QStringLiteral("Fehlbuchung")).size(), 2u) << wo;
        } else if (name.startsWith(QLatin1String("Abschluss_GuV"))) {
            const QList<char> bereiche = name.contains(QLatin1String("_4")) ? QList<char> {'I', 'V', 'Z', 'W'} : QList<char> {'I', 'W'};
            const Summen g = summieren(alle, lebt);
            Money ein, aus;
            for (char c : bereiche) {
                // An area with no Sachkonto booking of that sign counts as zero.
                const Money e1 = g.bereichEin.count(c) ? g.bereichEin.at(c) : Money();
                const Money a1 = g.bereichAus.count(c) ? g.bereichAus.at(c) : Money();
                ein += e1;
                aus += a1;
                // Area row label such as "Ideeller Bereich (I)".
                const QString zeile = kBereich.at(c) + QStringLiteral(" (") + QLatin1Char(c) + QLatin1Char(')');
                pruefen(s, zeile, {{QStringLiteral("Einnahmen"), e1}, {QStringLiteral("Ausgaben"), a1}, {QStringLiteral("Ergebnis"), e1 + a1}}, wo);
                // Sum rows are checked only for a non-zero side. The area's result row is checked
                // together with the expenses row.
                if (!e1.isZero())
                    pruefen(s, QStringLiteral("Summe Einnahmen ") + kBereich.at(c), {{QStringLiteral("Betrag"), e1}}, wo);
                if (!a1.isZero()) {
                    pruefen(s, QStringLiteral("Summe Ausgaben ") + kBereich.at(c), {{QStringLiteral("Betrag"), a1}}, wo);
                    pruefen(s, QStringLiteral("Ergebnis ") + kBereich.at(c), {{QStringLiteral("Betrag"), e1 + a1}}, wo);
                }
            }
            // The overall row adds up only the areas this template lists.
            pruefen(s, QStringLiteral("Gesamtergebnis"), {{QStringLiteral("Einnahmen"), ein}, {QStringLiteral("Ausgaben"), aus},
                                                          {QStringLiteral("Ergebnis"), ein + aus}}, wo);
            // A club on all its areas: the result is the year's surplus of receipts over payments.
            if (bereiche.size() == (vier ? 4 : 2)) {
                EXPECT_EQ(ein, g.einnahmen) << wo;
                EXPECT_EQ(aus, g.ausgaben) << wo;
            }
        } else if (name == vorlagen::Vermoegen) {
            Summen gesamt;
            for (int konto : {100, 110, 120}) {
                // Per finance account: live bookings, found by the group footer text that is
                // exactly the account number.
                const Summen k = summieren(alle, [&](const Buchung& b) { return lebt(b) && b.finanzkonto == konto; });
                const auto z = s.genau(QString::number(konto), BandKind::GroupFooter);
                ASSERT_EQ(z.size(), 1u) << wo << konto;
                for (const auto& [kopf, m] : std::map<QString, Money> {
                         {QStringLiteral("Anfangsbestand"), k.eroeffnung}, {QStringLiteral("Einnahmen"), k.einnahmen},
                         {QStringLiteral("Ausgaben"), k.ausgaben}, {QStringLiteral("Umbuchungen"), k.umbuchungen},
                         {QStringLiteral("Veränderung"), k.betrag - k.eroeffnung}, {QStringLiteral("Endbestand"), k.betrag}})
                    EXPECT_EQ(s.unter(z[0], kopf), m.raw()) << wo << " " << konto << " " << kopf.toStdString();
            }
            // Club-wide figures over all live bookings.
            const Summen g = summieren(alle, lebt);
            pruefen(s, QStringLiteral("Vermögen des Vereins"),
                    {{QStringLiteral("Anfangsbestand"), g.eroeffnung}, {QStringLiteral("Einnahmen"), g.einnahmen},
                     {QStringLiteral("Ausgaben"), g.ausgaben}, {QStringLiteral("Umbuchungen"), g.umbuchungen},
                     {QStringLiteral("Endbestand"), g.betrag}}, wo);
            // The counter-account 100–199 amounts are expected to sum to zero over all live
            // bookings.
            EXPECT_TRUE(g.umbuchungen.isZero());
            // ausgaben is negative, so the surplus is their sum with einnahmen.
            pruefen(s, QStringLiteral("Überschuss der Einnahmen über die Ausgaben"), {{QStringLiteral("Endbestand"), g.einnahmen + g.ausgaben}}, wo);
        } else if (name.startsWith(QLatin1String("Journal_Sach")) || name.startsWith(QLatin1String("Salden_Sach"))) {
            // Salden_Sach templates are lists with one group footer per account; Journal_Sach
            // templates have a sum row per account.
            const bool liste = name.startsWith(QLatin1String("Salden"));
            // Live Sachkonto bookings in the period. konto 0 stands for every Sachkonto.
            auto zeile = [&](const Buchung& b, int konto) {
                return lebt(b) && sachkonto(b) && imZeitraum(b, von, bis) && (konto == 0 || b.gegenkonto == konto);
            };
            // Either the single account 200, or every chart account between 200 and 998.
            QList<int> konten = {kEinzelSach};
            if (!einzel) {
                konten.clear();
                for (const beispiel::Konto& k : beispiel::kontenplan(vier))
                    if (k.nummer >= 200 && k.nummer <= 998)
                        konten << k.nummer;
            }
            for (int konto : konten) {
                const Summen k = summieren(alle, [&](const Buchung& b) { return zeile(b, konto); });
                // Accounts without bookings in the period are not checked.
                if (k.anzahl == 0)
                    continue;
                // Receipts, expenses and balance, plus one column per area of the template's
                // digit.
                const std::map<QString, Money> soll = mit({{QStringLiteral("Einnahmen"), k.einnahmen}, {QStringLiteral("Ausgaben"), k.ausgaben},
                                                           {QStringLiteral("Saldo"), k.betrag}},
                                                          bereichsspalten(stufe, k));
                if (liste) {
                    // The list's group footer must also show the booking count.
                    const auto z = s.genau(QString::number(konto), BandKind::GroupFooter);
                    ASSERT_EQ(z.size(), 1u) << wo << konto;
                    for (const auto& [kopf, m] : soll)
                        EXPECT_EQ(s.unter(z[0], kopf), m.raw()) << wo << " " << konto << " " << kopf.toStdString();
                    EXPECT_EQ(s.unter(z[0], QStringLiteral("Buchungen")), k.anzahl) << wo << konto;
                } else {
                    pruefen(s, QStringLiteral("Summe Sachkonto %1 (%2 Buchungen)").arg(konto).arg(k.anzahl), soll, wo);
                }
            }
            // Total over the single account, or over every Sachkonto when konto is 0.
            const Summen g = summieren(alle, [&](const Buchung& b) { return zeile(b, einzel ? kEinzelSach : 0); });
            const std::map<QString, Money> soll = mit({{QStringLiteral("Einnahmen"), g.einnahmen}, {QStringLiteral("Ausgaben"), g.ausgaben},
                                                       {QStringLiteral("Saldo"), g.betrag}},
                                                      bereichsspalten(stufe, g));
            // Lists check the all-accounts total and the period result. Journals over all accounts
            // check their total row; the single-account journal has no total checked here.
            if (liste) {
                pruefen(s, QStringLiteral("Summe aller Sachkonten"), soll, wo);
                pruefen(s, QStringLiteral("Ergebnis des Zeitraums"), {{QStringLiteral("Saldo"), g.betrag}}, wo);
            } else if (!einzel) {
                pruefen(s, QStringLiteral("Summe aller Sachkonten (%1 Buchungen)").arg(g.anzahl), soll, wo);
            }
        } else if (name.startsWith(QLatin1String("Journal_Finanz"))) {
            // Finance journals cover either account 110 alone or all three finance accounts.
            const QList<int> konten = einzel ? QList<int> {kEinzelFinanz} : QList<int> {100, 110, 120};
            for (int konto : konten) {
                const Summen k = summieren(alle, [&](const Buchung& b) { return lebt(b) && b.finanzkonto == konto && imZeitraum(b, von, bis); });
                pruefen(s, QStringLiteral("Summe Finanzkonto %1 (%2 Buchungen)").arg(konto).arg(k.anzahl),
                        mit({{QStringLiteral("Betrag"), k.betrag}}, bereichsspalten(stufe, k)), wo);
                // Closing balance = live bookings before von plus those in the period. With von
                // 2024-04-01 and 300 before plus 50 within, 350 is expected.
                const Summen bisher = summieren(alle, [&](const Buchung& b) { return lebt(b) && b.finanzkonto == konto && b.datum < von; });
                const Money ende = bisher.betrag + k.betrag;
                // One closing balance per account, in account order.
                const auto endbestand = s.zeilen(QStringLiteral("Endbestand am Ende des Zeitraums"));
                ASSERT_EQ(endbestand.size(), std::size_t(konten.size())) << wo;
                // The row is picked by the account's position in konten, so account 110 in the
                // list of three uses the second closing row.
                EXPECT_EQ(s.unter(endbestand[std::size_t(konten.indexOf(konto))], QStringLiteral("Saldo")), ende.raw()) << wo << konto;
                if (salden) {
                    const auto anfang = s.zeilen(QStringLiteral("Anfangsbestand vor dem Zeitraum"));
                    ASSERT_EQ(anfang.size(), std::size_t(konten.size())) << wo;
                    EXPECT_EQ(s.unter(anfang[std::size_t(konten.indexOf(konto))], QStringLiteral("Saldo")), bisher.betrag.raw()) << wo << konto;
                } else {
                    // Without balances von is 1 January, so no live booking on the account may
                    // precede it.
                    EXPECT_TRUE(bisher.betrag.isZero()) << wo;
                }
            }
            // Period total, limited to account 110 for the single-account journal.
            const Summen g = summieren(alle, [&](const Buchung& b) {
                return lebt(b) && imZeitraum(b, von, bis) && (!einzel || b.finanzkonto == kEinzelFinanz);
            });
            // The split rows stand in the group footer of the single-account journal and in the
            // summary of the all-accounts one.
            if (einzel) {
                aufteilung(s, BandKind::GroupFooter, g, wo);
            } else {
                pruefen(s, QStringLiteral("Summe aller Finanzkonten (%1 Buchungen)").arg(g.anzahl),
                        mit({{QStringLiteral("Betrag"), g.betrag}}, bereichsspalten(stufe, g)), wo);
                aufteilung(s, BandKind::Summary, g, wo);
            }
        } else if (name.startsWith(QLatin1String("Salden_Finanz"))) {
            // Finance balance lists run from 1 January to 30 September, with one group footer per
            // account.
            for (int konto : {100, 110, 120}) {
                const Summen k = summieren(alle, [&](const Buchung& b) { return lebt(b) && b.finanzkonto == konto && imZeitraum(b, von, bis); });
                const auto z = s.genau(QString::number(konto), BandKind::GroupFooter);
                ASSERT_EQ(z.size(), 1u) << wo << konto;
                for (const auto& [kopf, m] : mit({{QStringLiteral("Anfangsbestand"), k.eroeffnung}, {QStringLiteral("Einnahmen"), k.einnahmen},
                                                  {QStringLiteral("Ausgaben"), k.ausgaben}, {QStringLiteral("Umbuchungen"), k.umbuchungen},
                                                  {QStringLiteral("Endbestand"), k.betrag}},
                                                 bereichsspalten(stufe, k)))
                    EXPECT_EQ(s.unter(z[0], kopf), m.raw()) << wo << " " << konto << " " << kopf.toStdString();
            }
            const Summen g = summieren(alle, [&](const Buchung& b) { return lebt(b) && imZeitraum(b, von, bis); });
            pruefen(s, QStringLiteral("Summe aller Finanzkonten"),
                    mit({{QStringLiteral("Anfangsbestand"), g.eroeffnung}, {QStringLiteral("Einnahmen"), g.einnahmen},
                         {QStringLiteral("Ausgaben"), g.ausgaben}, {QStringLiteral("Umbuchungen"), g.umbuchungen},
                         {QStringLiteral("Endbestand"), g.betrag}},
                        bereichsspalten(stufe, g)),
                    wo);
        }
    }
    // The long reports run over several pages (the headings were checked on each).
    EXPECT_GE(mehrseitig, 10);
    // No message may have been shown during the whole run.
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
}

// false runs the two-area club and true the four-area club, named accordingly.
INSTANTIATE_TEST_SUITE_P(Bereiche, Vorlagen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "VierBereiche" : "ZweiBereiche"; });
