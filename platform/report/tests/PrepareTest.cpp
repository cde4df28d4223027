/*
 * Tests for report preparation. Each test adds booking rows to the sample Buchungen data set,
 * which sits next to the sample club data. It then writes a template in the line-based text format
 * and runs it through prepare with today fixed to 24.12.2024. templateOf and run record a failed
 * parse or prepare on the test but still return an empty template or whatever report was built, so
 * the test goes on to its own checks. texts and pageSketch read the prepared pages back in reading
 * order, and findText picks one object by its exact text for position checks. check is tested on
 * its own for its list of line-numbered messages.
 */
#include "platform/report/Prepare.h"
#include "platform/report/tests/Sample.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Owns the two sample data sets and registers them in sets by raw pointer. Members are built in
// declaration order, so both sets exist before the constructor body adds them. They are destroyed
// after sets, so sets never outlives what it points to.
struct Data {
    std::unique_ptr<MemoryDataSet> buchungen = sample::buchungen();
    std::unique_ptr<MemoryDataSet> verein = sample::vereinsdaten();
    DataSets sets;
    Data()
    {
        sets.add(buchungen.get());
        sets.add(verein.get());
    }
    // Appends one booking row to Buchungen; any field the test leaves alone keeps whatever
    // sample::Buchung starts with.
    void add(const sample::Buchung& b) { sample::add(*buchungen, b); }
};

// parseTemplate takes a list of lines, so the text is split at '\n'. On failure the parse errors
// are attached to the failed expectation and an empty Template is returned.
Template templateOf(const QString& text)
{
    ParseResult r = parseTemplate(text.split(QLatin1Char('\n')));
    EXPECT_TRUE(r.templ) << r.errors.join(QLatin1Char('\n')).toStdString();
    return r.templ ? *r.templ : Template();
}

// today is fixed so that [Date] always shows 24.12.2024. A failed prepare marks the test failed
// with its error text, and out is returned as it stands.
PreparedReport run(const QString& text, const DataSets& sets)
{
    PreparedReport out;
    QString error;
    PrepareOptions o;
    o.today = QDate(2024, 12, 24);
    EXPECT_TRUE(prepare(templateOf(text), sets, out, &error, o)) << error.toStdString();
    return out;
}

// The texts of a page from top to bottom, left to right.
QStringList texts(const PreparedReport& r, int page, std::optional<BandKind> band = std::nullopt)
{
    // Only Text objects count, optionally only those of one band. page must exist, since at()
    // throws otherwise.
    std::vector<const PreparedObject*> objs;
    for (const PreparedObject& o : r.pages.at(static_cast<std::size_t>(page)).objects) {
        if (o.kind == PreparedObject::Text && (!band || o.band == *band))
            objs.push_back(&o);
    }
    // Orders by top edge, then by left edge. stable_sort keeps the page's own order for objects at
    // the same spot.
    std::stable_sort(objs.begin(), objs.end(), [](auto a, auto b) {
        return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (auto* o : objs)
        out << o->text;
    return out;
}

// Returns the first object on the page whose text matches exactly, or null. Most callers
// dereference the result directly, so the text must be present.
const PreparedObject* findText(const PreparedReport& r, int page, const QString& text)
{
    for (const PreparedObject& o : r.pages.at(static_cast<std::size_t>(page)).objects) {
        if (o.text == text)
            return &o;
    }
    return nullptr;
}

// Every template starts with format version 1 and 10 mm margins on all sides, so the first band
// starts at top 10 and left 10.
const QString kHead = QStringLiteral("report version=1\npage left=10 top=10 right=10 bottom=10\n");

} // namespace

TEST(Prepare, PaginatesWithTitleOncePageHeaderEveryPageSummaryLastAndPageNofM)
{
    Data d;
    // Sixty rows whose BELEGNUMMER runs 1..60, so row order and page breaks can be read off the
    // numbers.
    for (int i = 1; i <= 60; ++i) {
        sample::Buchung b;
        b.beleg = i;
        d.add(b);
    }
    const PreparedReport r = run(kHead + QStringLiteral(
        "title height=15\n text x=0 y=0 w=100 h=10 text=\"Titel\"\n"
        "pageheader height=10\n text x=0 y=0 w=100 h=10 text=\"Kopf\"\n"
        "data dataset=Buchungen\n detail height=10\n  text x=0 y=0 w=30 h=10 text=\"[Buchungen.BELEGNUMMER]\"\n"
        "summary height=10\n text x=0 y=0 w=100 h=10 text=\"Ende\"\n"
        "pagefooter height=10\n text x=0 y=0 w=100 h=10 text=\"Seite [Page#] von [TotalPages#]\"\n"), d.sets);
    // Content from below the page header to 277 mm (297 - 10 margin - 10 footer): 24 rows under
    // the title on page 1, 25 rows on page 2, the remaining 11 and the summary on page 3.
    ASSERT_EQ(r.pageCount(), 3);
    // Worked from the heights. On page 1 the title takes 10..25 and the header 25..35, and rows
    // from 35 up to 277 fit 24 (the last ends at 275). Pages 2 and 3 start rows at 20, so 25 fit.
    // 60 - 24 - 25 leaves 11 for page 3.
    const int rowsPerPage[] = {24, 25, 11};
    // beleg runs across all pages, so rows must continue 1..60 with no gap or repeat at a page
    // break.
    int beleg = 1;
    for (int p = 0; p < 3; ++p) {
        const QStringList rows = texts(r, p, BandKind::Detail);
        ASSERT_EQ(rows.size(), rowsPerPage[p]) << p;
        for (const QString& t : rows)
            EXPECT_EQ(t, QString::number(beleg++));
        EXPECT_EQ(texts(r, p, BandKind::PageHeader), QStringList {QStringLiteral("Kopf")});
        EXPECT_EQ(texts(r, p, BandKind::PageFooter), QStringList {QStringLiteral("Seite %1 von 3").arg(p + 1)});
        EXPECT_EQ(texts(r, p, BandKind::Title).size(), p == 0 ? 1 : 0);
        EXPECT_EQ(texts(r, p, BandKind::Summary).size(), p == 2 ? 1 : 0);
        // Every band except the page footer must end by 277 mm; the footer itself takes 277..287.
        // The 1e-9 allows for rounding of the summed heights.
        for (const PreparedObject& o : r.pages[static_cast<std::size_t>(p)].objects) {
            if (o.band != BandKind::PageFooter) {
                EXPECT_LE(o.rect.bottom(), 277.0 + 1e-9) << o.text.toStdString();
            }
        }
    }
    EXPECT_DOUBLE_EQ(findText(r, 0, QStringLiteral("Titel"))->rect.top(), 10);
    // On page 1 the page header comes below the 15 mm title (10 + 15 = 25); on later pages it
    // stands at the top margin.
    EXPECT_DOUBLE_EQ(findText(r, 0, QStringLiteral("Kopf"))->rect.top(), 25);
    EXPECT_DOUBLE_EQ(findText(r, 1, QStringLiteral("Kopf"))->rect.top(), 10);
    EXPECT_DOUBLE_EQ(findText(r, 0, QStringLiteral("Seite 1 von 3"))->rect.top(), 277);
    // The summary follows the 11 rows that start at 20: 20 + 11 * 10 = 130.
    EXPECT_DOUBLE_EQ(findText(r, 2, QStringLiteral("Ende"))->rect.top(), 20 + 11 * 10);
    EXPECT_EQ(r.pages[0].objects.front().rect.left(), 10); // the left margin
}

TEST(Prepare, GroupHeaderStaysWithItsFirstRowAndFootersCloseEachGroup)
{
    Data d;
    // Account 100 gets 23 rows of 1,00 with no name; account 110, named Bank, gets 3 rows of 2,50.
    for (int i = 0; i < 23; ++i) {
        sample::Buchung b;
        b.konto = 100;
        b.betrag = Money::fromCents(100);
        d.add(b);
    }
    for (int i = 0; i < 3; ++i) {
        sample::Buchung b;
        b.konto = 110;
        b.kontoName = QStringLiteral("Bank");
        b.betrag = Money::fromCents(250);
        d.add(b);
    }
    const PreparedReport r = run(kHead + QStringLiteral(
        "pageheader height=10\n text x=0 y=0 w=100 h=10 text=\"Kopf\"\n"
        "data dataset=Buchungen\n"
        " groupheader key=\"Buchungen.FINANZKONTONUMMER\" height=10 outline=\"Konto [Buchungen.FINANZKONTONUMMER]\"\n"
        "  text x=0 y=0 w=100 h=10 text=\"Konto [Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]\"\n"
        " detail height=10\n  text x=0 y=0 w=30 h=10 text=\"[Buchungen.BETRAG]\"\n"
        " groupfooter height=10\n  text x=0 y=0 w=100 h=10 text=\"Summe [Buchungen.FINANZKONTONUMMER]: [SUM(Buchungen.BETRAG)] in [COUNT()]\"\n"
        "pagefooter height=10\n"), d.sets);
    // Group 100 fills page 1 to 270 mm; the header of 110 would fit alone, but not with its row.
    ASSERT_EQ(r.pageCount(), 2);
    const QStringList p1 = texts(r, 0);
    EXPECT_EQ(p1.first(), QStringLiteral("Kopf"));
    // The group footer shows its own group's sum, 23 × 1,00, and COUNT() of that group's rows.
    EXPECT_EQ(p1.last(), QStringLiteral("Summe 100: 23,00 in 23"));
    const QStringList p2 = texts(r, 1);
    EXPECT_EQ(p2, (QStringList {QStringLiteral("Kopf"), QStringLiteral("Konto 110 Bank"), QStringLiteral("2,50"),
                                QStringLiteral("2,50"), QStringLiteral("2,50"), QStringLiteral("Summe 110: 7,50 in 3")}));
    // The outline attribute gives one entry per group, holding the 0-based page its header is
    // placed on.
    ASSERT_EQ(r.outline.size(), 2u);
    EXPECT_EQ(r.outline[0].text, QStringLiteral("Konto 100"));
    EXPECT_EQ(r.outline[0].page, 0);
    EXPECT_EQ(r.outline[1].text, QStringLiteral("Konto 110"));
    EXPECT_EQ(r.outline[1].page, 1);
    // Group 110's header stands right below the page header on page 2, which takes 10..20.
    EXPECT_DOUBLE_EQ(r.outline[1].y, 20);
}

TEST(Prepare, SumsAndRunningSumsAreExactWhereADoubleIsNot)
{
    // 0.5075 + 0.5075 = 1.0150 rounds half to even to 1.02; as doubles the sum lies just below
    // 1.015 and shows 1.01. Small amounts added to a large one drift as doubles.
    Data d;
    // fromRaw works in ten-thousandths, as the expected texts show: 5075 is 0,5075, and ten times
    // 1 is 0,0010.
    const qint64 raws[] = {5075, 5075, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 12; ++i) {
        sample::Buchung b;
        b.konto = i < 2 ? 100 : 110;
        b.betrag = Money::fromRaw(raws[i]);
        d.add(b);
    }
    sample::Buchung big;
    big.konto = 120;
    big.betrag = Money::fromCents(888888888888); // 8.888.888.888,88
    d.add(big);
    // Adds the same amounts as a double, for comparison at the end.
    double asDouble = 8888888888.88;
    for (int i = 0; i < 10000; ++i) {
        sample::Buchung b;
        b.konto = 120;
        b.betrag = Money::fromCents(3); // 0,03 ten thousand times
        d.add(b);
        asDouble += 0.03;
    }
    // Group header and detail are 0 mm high, so only the footers and the summary produce text.
    // Each footer shows the account, the group's sum and the running sum over the whole data band
    // Alle.
    const PreparedReport r = run(kHead + QStringLiteral(
        "data name=Alle dataset=Buchungen\n"
        " groupheader name=Konto key=\"Buchungen.FINANZKONTONUMMER\" height=0\n"
        " detail height=0\n"
        " groupfooter height=5\n"
        "  text x=0 y=0 w=50 h=5 text=\"[Buchungen.FINANZKONTONUMMER]\"\n"
        "  text x=50 y=0 w=50 h=5 text=\"[SUM(Buchungen.BETRAG)]\"\n"
        "  text x=100 y=0 w=50 h=5 text=\"[RUNSUM(Buchungen.BETRAG, Alle)]\"\n"
        "summary height=5\n text x=0 y=0 w=50 h=5 text=\"[SUM(Buchungen.BETRAG)]\"\n"), d.sets);
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(texts(r, 0), (QStringList {
        QStringLiteral("100"), QStringLiteral("1,02"), QStringLiteral("1,02"),
        QStringLiteral("110"), QStringLiteral("0,00"), QStringLiteral("1,02"), // 0,0010 and 1,0160
        QStringLiteral("120"), QStringLiteral("8.888.889.188,88"), QStringLiteral("8.888.889.189,90"),
        QStringLiteral("8.888.889.189,90")}));
    // The same sums as doubles are a cent off.
    EXPECT_EQ(QString::number(asDouble, 'f', 2), QStringLiteral("8888889188.89"));
    EXPECT_EQ(QString::number(0.5075 + 0.5075, 'f', 2), QStringLiteral("1.01"));
}

TEST(Prepare, RunningSumPerGroupStartsFromTheOpeningBalanceAndCountsRowsBeforeAHeader)
{
    Data d;
    // Account 100 opens at 200,00 and books 10,00, -2,50 and 0,75. Account 110 opens at -50,00 and
    // books 5,00 and -1,25.
    const int konten[] = {100, 100, 100, 110, 110};
    const int cents[] = {1000, -250, 75, 500, -125};
    for (int i = 0; i < 5; ++i) {
        sample::Buchung b;
        b.konto = konten[i];
        b.betrag = Money::fromCents(cents[i]);
        b.totLine = konten[i] == 100 ? Money::fromCents(20000) : Money::fromCents(-5000);
        d.add(b);
    }
    const PreparedReport r = run(kHead + QStringLiteral(
        "data name=J dataset=Buchungen\n"
        " groupheader name=Konto key=\"Buchungen.FINANZKONTONUMMER\" height=5\n"
        "  text x=0 y=0 w=50 h=5 text=\"vorher [RUNSUM(Buchungen.BETRAG, J)]\"\n"
        " detail height=5\n"
        "  text x=0 y=0 w=50 h=5 text=\"[Buchungen.TOT_LINE + RUNSUM(Buchungen.BETRAG, Konto)]\"\n"
        " groupfooter height=5\n"
        "  text x=0 y=0 w=50 h=5 text=\"[COUNT()] / [Buchungen.TOT_LINE + SUM(Buchungen.BETRAG)]\"\n"), d.sets);
    // RUNSUM over Konto restarts for each account: 200 + 10 = 210,00, then 207,50 and 208,25.
    // RUNSUM over J in a heading counts only rows before it: 0,00 before account 100, and 10,00 -
    // 2,50 + 0,75 = 8,25 before account 110.
    EXPECT_EQ(texts(r, 0), (QStringList {
        QStringLiteral("vorher 0,00"), QStringLiteral("210,00"), QStringLiteral("207,50"), QStringLiteral("208,25"),
        QStringLiteral("3 / 208,25"),
        QStringLiteral("vorher 8,25"), QStringLiteral("-45,00"), QStringLiteral("-46,25"), QStringLiteral("2 / -46,25")}));
}

TEST(Prepare, FilterAndSortKeepTheSourceOrderForEqualKeys)
{
    Data d;
    struct Row { const char* text; int beleg; int day; FieldValue storno; };
    // A row with {} as storno still passes the filter "= 0", so only row 3 (storno 7) is dropped
    // by it; row 4 is dropped by its date.
    const Row rows[] = {
        {"Miete", 1, 5, {}}, {"Beitrag", 2, 3, {}}, {"Miete", 3, 1, qint64(7)}, {"Spende", 4, 20, {}},
        {"Beitrag", 5, 2, {}}, {"miete", 6, 4, {}}, {"Porto", 7, 9, {}},
    };
    for (const Row& row : rows) {
        sample::Buchung b;
        b.text = QString::fromUtf8(row.text);
        b.beleg = row.beleg;
        b.datum = QDate(2024, 3, row.day);
        b.storno = row.storno;
        d.add(b);
    }
    // The sort is descending and ignores case, and equal keys keep their source order: Miete 1
    // before miete 6, Beitrag 2 before Beitrag 5.
    const PreparedReport r = run(kHead + QStringLiteral(
        "data dataset=Buchungen filter=\"Buchungen.STORNOSCHLUESSEL = 0 and Buchungen.DATUM <= '10.03.2024'\""
        " sort=\"BEMERKUNG desc\"\n"
        " detail height=5\n  text x=0 y=0 w=50 h=5 text=\"[Buchungen.BEMERKUNG] [Buchungen.BELEGNUMMER]\"\n"), d.sets);
    // Reversed row 3 and row 4 (20.03.) are left out; "Miete" and "miete" sort alike.
    EXPECT_EQ(texts(r, 0), (QStringList {QStringLiteral("Porto 7"), QStringLiteral("Miete 1"), QStringLiteral("miete 6"),
                                         QStringLiteral("Beitrag 2"), QStringLiteral("Beitrag 5")}));
}

TEST(Prepare, ReadsTheSourcesWithoutMovingOrClosingThem)
{
    Data d;
    for (int i = 0; i < 4; ++i) {
        sample::Buchung b;
        b.beleg = i + 1;
        d.add(b);
    }
    const QString text = kHead + QStringLiteral(
        "title height=5\n text x=0 y=0 w=100 h=5 text=\"[Vereinsdaten.VEREINSNAME]|[Vereinsdaten.DEFCHAR1]\"\n"
        "data dataset=Buchungen\n detail height=5\n  text x=0 y=0 w=50 h=5 text=\"[Buchungen.BELEGNUMMER]\"\n");

    // The club's row is where the cursor stands; a switched-off data set is still found.
    d.verein->setPosition(1);
    d.verein->setEnabled(false);
    // The Buchungen cursor is parked on row 2, yet all four rows are listed from the first, and
    // the cursor is found where it was.
    d.buchungen->setPosition(2);
    PreparedReport r = run(text, d.sets);
    EXPECT_EQ(texts(r, 0), (QStringList {QStringLiteral("Schützenbruderschaft St. Georg|01.03.2024 bis 30.06.2024"),
                                         QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(d.verein->position(), 1);
    EXPECT_EQ(d.buchungen->position(), 2);

    // Behind the last club row there is no current club: empty texts, cursor stays behind.
    d.verein->setPosition(2);
    r = run(text, d.sets);
    EXPECT_EQ(texts(r, 0).first(), QStringLiteral("|"));
    EXPECT_EQ(d.verein->position(), 2);

    // A closed source that may not be opened shows no rows and stays closed.
    d.buchungen->setOpen(false);
    d.buchungen->setOpenAllowed(false);
    r = run(text, d.sets);
    EXPECT_EQ(texts(r, 0, BandKind::Detail).size(), 0);
    EXPECT_FALSE(d.buchungen->isOpen());
    // openCount stays 0, so this prepare made no attempt to open the set.
    EXPECT_EQ(d.buchungen->openCount(), 0);

    // Allowed to open: opened once and left open.
    d.buchungen->setOpenAllowed(true);
    r = run(text, d.sets);
    EXPECT_EQ(texts(r, 0, BandKind::Detail).size(), 4);
    EXPECT_TRUE(d.buchungen->isOpen());
    // Exactly one open during this prepare, and the set is not closed again afterwards.
    EXPECT_EQ(d.buchungen->openCount(), 1);
}

TEST(Prepare, FormatsMoneyDatesAndIntegersTheGermanWay)
{
    Data d;
    sample::Buchung b;
    b.beleg = 1234567;
    b.datum = QDate(2024, 3, 5);
    b.betrag = Money::fromCents(-123456);
    b.text = QStringLiteral("Büro");
    d.add(b);
    struct Case { const char* expr; const char* shows; };
    // Worked cases: the amount is -1.234,56, and adding the integer 1 gives -1.233,56. BELEGNUMMER
    // shows thousands dots only with |int, and a true comparison shows 1. An unset TOT_LINE shows
    // nothing. [[ writes a literal [, and a one-page report gives 1/1.
    const Case cases[] = {
        {"[Buchungen.BETRAG]", "-1.234,56"},
        {"[Buchungen.BETRAG|currency]", "-1.234,56 €"},
        {"[Buchungen.BETRAG + 1]", "-1.233,56"},
        {"[-Buchungen.BETRAG - 0.005]", "1.234,56"}, // 1.234,555 to even
        {"[Buchungen.BELEGNUMMER]", "1234567"},
        {"[Buchungen.BELEGNUMMER|int]", "1.234.567"},
        {"[Buchungen.DATUM]", "05.03.2024"},
        {"[Date]", "24.12.2024"},
        {"[Buchungen.I_ANTEIL]", "100"},
        {"[Buchungen.TOT_LINE]", ""},
        {"[Buchungen.BEMERKUNG + ' / ' + Vereinsdaten.VEREINSNUMMER]", "Büro / 100001"},
        {"[Buchungen.BETRAG < 0]", "1"},
        {"[[Klammer] [Page#]/[TotalPages#]", "[Klammer] 1/1"},
    };
    QString tmpl = kHead + QStringLiteral("data dataset=Buchungen\n detail height=5\n");
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        QString e = QString::fromUtf8(cases[i].expr);
        // A double quote inside the quoted text attribute is written twice.
        e.replace(QLatin1Char('"'), QLatin1String("\"\""));
        // Case i is placed at y = i with height 1, so texts() returns the cases in table order.
        tmpl += QStringLiteral("  text x=0 y=%1 w=50 h=1 text=\"%2\"\n").arg(i).arg(e);
    }
    const PreparedReport r = run(tmpl, d.sets);
    const QStringList got = texts(r, 0);
    ASSERT_EQ(got.size(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], QString::fromUtf8(cases[i].shows)) << cases[i].expr;
    // A text that is exactly one amount carries it for spreadsheets.
    const PreparedObject* amount = findText(r, 0, QStringLiteral("-1.234,56"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->numberKind, PreparedObject::MoneyNumber);
    // number is held in ten-thousandths, as with fromRaw: -1.234,56 × 10000 = -12345600.
    EXPECT_EQ(amount->number, -12345600);
}

TEST(Prepare, ChecksNamesTypesAndScopesAgainstTheDataSets)
{
    Data d;
    const Template t = templateOf(kHead + QStringLiteral(
        "title height=5\n"
        " text x=0 y=0 w=5 h=5 text=\"[Kasse.BETRAG]\"\n"                                  // 4
        " text x=0 y=0 w=5 h=5 text=\"[Buchungen.BETRG]\"\n"                               // 5
        " text x=0 y=0 w=5 h=5 text=\"[Buchungen.BETRAG + Buchungen.I_ANTEIL]\"\n"         // 6
        " text x=0 y=0 w=5 h=5 text=\"[Buchungen.DATUM < 5]\"\n"                           // 7
        " text x=0 y=0 w=5 h=5 text=\"[SUM(Buchungen.BEMERKUNG)]\"\n"                      // 8
        "data dataset=Buchungen sort=\"BEMERKUNX\"\n"                                        // 9
        " groupheader name=Konto key=\"Buchungen.FINANZKONTONUMMER\" height=5\n"           // 10
        " detail height=5\n"                                                                 // 11
        "summary height=5\n"                                                                 // 12
        " text x=0 y=0 w=5 h=5 text=\"[SUM(Buchungen.BETRAG, Konto)]\"\n"                  // 13
        " text x=0 y=0 w=5 h=5 text=\"[COUNT(Nirgends)]\"\n"                               // 14
        " text x=0 y=0 w=5 h=5 text=\"[Buchungen.DATUM = 'gestern']\"\n"                   // 15
        "data dataset=Journal\n"));                                                          // 16
    const QStringList errors = check(t, d.sets);
    const QStringList expected {
        QStringLiteral("Zeile 16: Die Datenquelle „Journal“ gibt es nicht."),
        QStringLiteral("Zeile 4: Die Datenquelle „Kasse“ gibt es nicht."),
        QStringLiteral("Zeile 5: Das Feld „BETRG“ gibt es in der Datenquelle „Buchungen“ nicht."),
        QStringLiteral("Zeile 6: „+“ passt nicht zwischen Betrag und Kommazahl."),
        QStringLiteral("Zeile 7: Datum und Ganzzahl lassen sich nicht vergleichen."),
        QStringLiteral("Zeile 8: SUM braucht Beträge oder Zahlen, nicht Text."),
        QStringLiteral("Zeile 9: Das Feld „BEMERKUNX“ zum Sortieren gibt es in der Datenquelle „Buchungen“ nicht."),
        QStringLiteral("Zeile 13: SUM über die Gruppe „Konto“ steht außerhalb dieser Gruppe."),
        QStringLiteral("Zeile 14: Eine Gruppe oder einen Datenbereich „Nirgends“ gibt es nicht."),
        QStringLiteral("Zeile 15: „gestern“ ist kein Datum (TT.MM.JJJJ)."),
    };
    EXPECT_EQ(errors, expected);
    PreparedReport out;
    QString why;
    EXPECT_FALSE(prepare(t, d.sets, out, &why));
    // prepare fails with the same messages joined by '\r' and leaves no pages in out.
    EXPECT_EQ(why, expected.join(QLatin1Char('\r')));
    EXPECT_EQ(out.pageCount(), 0);
}

TEST(Prepare, NestedGroupsGiveANestedOutlineAndTwoDataBandsShareOneSource)
{
    Data d;
    const int konten[] = {100, 100, 100, 110};
    const int gegen[] = {200, 200, 300, 200};
    for (int i = 0; i < 4; ++i) {
        sample::Buchung b;
        b.konto = konten[i];
        b.gegen = gegen[i];
        // Odd i books a negative amount: +1,00, -2,00, +3,00, -4,00.
        b.betrag = Money::fromCents(i % 2 ? -100 * (i + 1) : 100 * (i + 1));
        d.add(b);
    }
    // Both data bands read the same Buchungen set with opposite filters. Only Einnahmen has
    // groups, and its headers hold no text objects, so they show up only in the outline.
    const PreparedReport r = run(kHead + QStringLiteral(
        "data name=Einnahmen dataset=Buchungen filter=\"Buchungen.BETRAG >= 0\"\n"
        " groupheader key=\"Buchungen.FINANZKONTONUMMER\" height=5\n"
        " groupheader key=\"Buchungen.GEGENKONTONUMMER\" height=5\n"
        " detail height=5\n  text x=0 y=0 w=50 h=5 text=\"E [Buchungen.BETRAG]\"\n"
        "data name=Ausgaben dataset=Buchungen filter=\"Buchungen.BETRAG < 0\"\n"
        " detail height=5\n  text x=0 y=0 w=50 h=5 text=\"A [Buchungen.BETRAG]\"\n"
        "summary height=5\n text x=0 y=0 w=50 h=5 text=\"[SUM(Buchungen.BETRAG, Einnahmen)] [SUM(Buchungen.BETRAG, Ausgaben)] [COUNT(Ausgaben)]\"\n"),
        d.sets);
    EXPECT_EQ(texts(r, 0), (QStringList {QStringLiteral("E 1,00"), QStringLiteral("E 3,00"), QStringLiteral("A -2,00"),
                                         QStringLiteral("A -4,00"), QStringLiteral("4,00 -6,00 2")}));
    // Only the two income rows form groups: account 100 at level 0, with counter-accounts 200 and
    // 300 at level 1 beneath it.
    ASSERT_EQ(r.outline.size(), 3u);
    const std::pair<const char*, int> outline[] = {{"100", 0}, {"200", 1}, {"300", 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.outline[i].text, QString::fromUtf8(outline[i].first));
        EXPECT_EQ(r.outline[i].level, outline[i].second);
    }
}

namespace {

// The bands of each page in short: "H100" a group heading, "·n" n rows, "S100" a group's sums,
// "Ende" the summary; page headers and footers left out.
QStringList pageSketch(const PreparedReport& r)
{
    QStringList pages;
    for (int p = 0; p < r.pageCount(); ++p) {
        QStringList parts;
        int rows = 0;
        // Detail rows are counted, not listed. A run of them is written as one "·n" when another
        // band's text or the end of the page breaks it.
        auto flush = [&] {
            if (rows)
                parts << QStringLiteral("·%1").arg(rows);
            rows = 0;
        };
        std::vector<const PreparedObject*> objs;
        // Only Text objects count, so a band without text, such as a 0 mm footer, leaves no trace
        // in the sketch.
        for (const PreparedObject& o : r.pages[static_cast<std::size_t>(p)].objects)
            if (o.kind == PreparedObject::Text && o.band != BandKind::PageHeader && o.band != BandKind::PageFooter)
                objs.push_back(&o);
        std::stable_sort(objs.begin(), objs.end(), [](auto a, auto b) { return a->rect.top() < b->rect.top(); });
        for (const PreparedObject* o : objs) {
            if (o->band == BandKind::Detail) {
                ++rows;
                continue;
            }
            flush();
            parts << o->text;
        }
        flush();
        pages << parts.join(QLatin1Char(' '));
    }
    return pages;
}

} // namespace

TEST(Prepare, HeadingsNeedTwoRowsBelowThemSumsTakeTwoRowsAlongAndContinuedGroupsRepeatTheirHeading)
{
    // The page holds 257 mm below its header: a heading and 23 rows of 10 mm, and 7 mm more.
    struct Case {
        const char* what;
        std::vector<int> rows; // per account 100, 110, ...
        int footer;            // height of the group's sums
        int summary;           // 0: none
        // Adds the repeat flag to the group header, so it is shown again at the top of a continued
        // page.
        bool repeat;
        QStringList pages;
    };
    // Case 1 in numbers: H100, 20 rows and 20 mm of sums use 230 of the 257 mm. The 27 mm left
    // hold H110 and one row but not two, so H110 moves on. Case 6 is the same: 230 mm used, and
    // H110 with its row and sums would need 30.
    const Case cases[] = {
        {"a heading with room for one row moves to the next page", {20, 5}, 20, 0, true,
         {QStringLiteral("H100 ·20 S100"), QStringLiteral("H110 ·5 S110")}},
        {"the sums do not stand alone: the last two rows go with them", {24}, 10, 0, true,
         {QStringLiteral("H100 ·22"), QStringLiteral("H100 ·2 S100")}},
        {"a group that goes on shows its heading again", {40}, 10, 0, true,
         {QStringLiteral("H100 ·24"), QStringLiteral("H100 ·16 S100")}},
        {"without repeat the heading is not shown again", {40}, 10, 0, false,
         {QStringLiteral("H100 ·24"), QStringLiteral("·16 S100")}},
        {"the closing sums of the report take the group's sums and two rows along", {22}, 10, 20, true,
         {QStringLiteral("H100 ·20"), QStringLiteral("H100 ·2 S100 Ende")}},
        {"a group of one row stays whole", {21, 1}, 10, 0, true,
         {QStringLiteral("H100 ·21 S100"), QStringLiteral("H110 ·1 S110")}},
        {"everything that fits stays on one page", {10, 2, 1}, 10, 20, true,
         {QStringLiteral("H100 ·10 S100 H110 ·2 S110 H120 ·1 S120 Ende")}},
    };
    for (const Case& c : cases) {
        Data d;
        // Group g books its rows on account 100 + 10·g, so the groups come in key order.
        for (std::size_t g = 0; g < c.rows.size(); ++g) {
            for (int i = 0; i < c.rows[g]; ++i) {
                sample::Buchung b;
                b.konto = 100 + 10 * static_cast<int>(g);
                d.add(b);
            }
        }
        QString text = kHead + QStringLiteral(
            "pageheader height=10\n text x=0 y=0 w=100 h=10 text=\"Kopf\"\n"
            "data dataset=Buchungen\n"
            " groupheader name=Konto key=\"Buchungen.FINANZKONTONUMMER\" height=10%1\n"
            "  text x=0 y=0 w=100 h=10 text=\"H[Buchungen.FINANZKONTONUMMER]\"\n"
            " detail height=10\n  text x=0 y=0 w=30 h=10 text=\"[Buchungen.BETRAG]\"\n"
            " groupfooter height=%2\n  text x=0 y=0 w=100 h=10 text=\"S[Buchungen.FINANZKONTONUMMER]\"\n"
            "pagefooter height=10\n text x=0 y=0 w=100 h=10 text=\"Seite [Page#]\"\n")
                           .arg(c.repeat ? QStringLiteral(" repeat") : QString())
                           .arg(c.footer);
        // Case 5: 10 + 22 × 10 + 10 + 20 = 260 mm exceeds 257, so the summary pulls the sums and
        // the last two rows onto page 2.
        if (c.summary)
            text += QStringLiteral("summary height=%1\n text x=0 y=0 w=100 h=10 text=\"Ende\"\n").arg(c.summary);
        const PreparedReport r = run(text, d.sets);
        EXPECT_EQ(pageSketch(r), c.pages) << c.what;
        // One outline entry per group, on the page its heading first stands on.
        EXPECT_EQ(r.outline.size(), c.rows.size()) << c.what;
        for (int p = 0; p < r.pageCount(); ++p) {
            for (const PreparedObject& o : r.pages[static_cast<std::size_t>(p)].objects) {
                if (o.band != BandKind::PageFooter) {
                    // The same bound as in the first test: nothing but the footer may reach below
                    // 277 mm.
                    EXPECT_LE(o.rect.bottom(), 277.0 + 1e-9) << c.what;
                }
            }
        }
    }
}

TEST(Prepare, RepeatedHeadingOfAnOuterGroupOnlyAndAnOpeningLineOnce)
{
    // The opening balance stands in an inner group's heading without repeat and without an
    // outline entry: the continued page shows the account's heading, not the opening line again.
    Data d;
    for (int i = 0; i < 30; ++i) {
        sample::Buchung b;
        b.konto = 110;
        b.kontoName = QStringLiteral("Girokonto");
        b.betrag = Money::fromCents(100);
        b.totLine = Money::fromCents(5000);
        d.add(b);
    }
    // There is no page header or footer here, so content runs from 10 to 287 mm. Page 1 holds two
    // 10 mm headings and then 25 rows (30..280); the remaining 5 rows follow the repeated heading
    // on page 2.
    const PreparedReport r = run(kHead + QStringLiteral(
        "data dataset=Buchungen\n"
        " groupheader name=Konto key=\"Buchungen.FINANZKONTONUMMER\" height=10 outline=\"[Buchungen.FINANZKONTO_BEZEICHNUNG]\" repeat\n"
        "  text x=0 y=0 w=100 h=10 text=\"Finanzkonto [Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]\"\n"
        " groupheader name=Anfang key=\"Buchungen.FINANZKONTONUMMER\" height=10 outline=\"\"\n"
        "  text x=0 y=0 w=100 h=10 text=\"Anfangsbestand [Buchungen.TOT_LINE]\"\n"
        " detail height=10\n  text x=0 y=0 w=30 h=10 text=\"[Buchungen.TOT_LINE + RUNSUM(Buchungen.BETRAG, Konto)]\"\n"
        " groupfooter height=0\n"
        " groupfooter height=10\n  text x=0 y=0 w=100 h=10 text=\"Summe ([COUNT()] [IIF(COUNT() = 1, 'Buchung', 'Buchungen')])\"\n"),
        d.sets);
    ASSERT_EQ(r.pageCount(), 2);
    const QStringList p1 = texts(r, 0), p2 = texts(r, 1);
    EXPECT_EQ(p1.mid(0, 3), (QStringList {QStringLiteral("Finanzkonto 110 Girokonto"), QStringLiteral("Anfangsbestand 50,00"),
                                          QStringLiteral("51,00")}));
    EXPECT_EQ(p1.size(), 2 + 25);
    EXPECT_EQ(p2.first(), QStringLiteral("Finanzkonto 110 Girokonto"));
    // Row 26 opens page 2: 50,00 + 26 × 1,00 = 76,00.
    EXPECT_EQ(p2.at(1), QStringLiteral("76,00")); // the running balance goes on
    EXPECT_FALSE(p2.join(QLatin1Char('|')).contains(QLatin1String("Anfangsbestand")));
    EXPECT_EQ(p2.last(), QStringLiteral("Summe (30 Buchungen)"));
    // outline="" leaves Anfang out of the outline; Konto's entry uses the account name.
    ASSERT_EQ(r.outline.size(), 1u);
    EXPECT_EQ(r.outline[0].text, QStringLiteral("Girokonto"));
}

TEST(Prepare, IifChoosesTheNounByTheCountAndChecksItsTypes)
{
    Data d;
    const int konten[] = {100, 110, 110, 120, 120, 120};
    for (int k : konten) {
        sample::Buchung b;
        b.konto = k;
        b.betrag = Money::fromCents(k == 120 ? -250 : 1000);
        d.add(b);
    }
    const PreparedReport r = run(kHead + QStringLiteral(
        "data name=Alle dataset=Buchungen\n"
        " groupheader key=\"Buchungen.FINANZKONTONUMMER\" height=0\n"
        " detail height=0\n"
        " groupfooter height=5\n"
        "  text x=0 y=0 w=100 h=5 text=\"[Buchungen.FINANZKONTONUMMER] ([COUNT()] [IIF(COUNT() = 1, 'Buchung', 'Buchungen')])"
        " [IIF(SUM(Buchungen.BETRAG) < 0, -SUM(Buchungen.BETRAG), 0)]\"\n"
        "summary height=5\n text x=0 y=0 w=100 h=5 text=\"[COUNT(Alle)] [IIF(COUNT(Alle) = 1, 'Buchung', 'Buchungen')]\"\n"),
        d.sets);
    // Only account 120 sums below zero (3 × -2,50 = -7,50), so IIF yields 7,50. For the other
    // accounts the integer 0 branch is shown as an amount, 0,00.
    EXPECT_EQ(texts(r, 0), (QStringList {QStringLiteral("100 (1 Buchung) 0,00"), QStringLiteral("110 (2 Buchungen) 0,00"),
                                         QStringLiteral("120 (3 Buchungen) 7,50"), QStringLiteral("6 Buchungen")}));

    const Template t = templateOf(kHead + QStringLiteral(
        "title height=5\n"
        " text x=0 y=0 w=5 h=5 text=\"[IIF(Buchungen.BETRAG < 0, 1, 'keins')]\"\n"
        " text x=0 y=0 w=5 h=5 text=\"[IIF(Buchungen.DATUM, Buchungen.DATUM, Buchungen.BETRAG)]\"\n"
        "data dataset=Buchungen\n detail height=5\n"));
    EXPECT_EQ(check(t, d.sets), (QStringList {QStringLiteral("Zeile 4: In IIF passen Ganzzahl und Text nicht zusammen."),
                                              QStringLiteral("Zeile 5: In IIF passen Datum und Betrag nicht zusammen.")}));
    QString why;
    // IIF with only two arguments fails to parse and gives a reason.
    EXPECT_FALSE(expr::parse(QStringLiteral("IIF(1, 2)"), &why));
    EXPECT_FALSE(why.isEmpty());
}
