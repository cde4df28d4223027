// Texts that make room for themselves: a second line, a smaller type, then "…"; the band grows
// with them and what stands below moves down.
#include "platform/report/Prepare.h"
#include "platform/report/Textlayout.h"
#include "platform/report/tests/Sample.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

const QString kLang = QStringLiteral("Förderverein der Freiwilligen Feuerwehr Oberhausen-Sterkrade e.V. 1919");

// Builds a report for one club name: the sample club data is reduced to a single row carrying that
// name, the template text is parsed line by line and then prepared. Failures are only recorded,
// not fatal, so an empty report comes back and the callers' assertions stop the case.
PreparedReport prepared(const QString& text, const QString& name)
{
    auto verein = sample::vereinsdaten();
    verein->clearRows();
    verein->addRow({QStringLiteral("4711007"), name, qint64(2024), QStringLiteral("01.01.2024 bis 31.12.2024")});
    DataSets sets;
    sets.add(verein.get());
    ParseResult t = parseTemplate(text.split(QLatin1Char('\n')));
    // The parser's errors, one per line, become the failure message.
    EXPECT_TRUE(t.templ) << t.errors.join(QLatin1Char('\n')).toStdString();
    PreparedReport out;
    QString error;
    // When parsing failed, the && skips prepare entirely, so a null template is never
    // dereferenced.
    EXPECT_TRUE(t.templ && prepare(*t.templ, sets, out, &error)) << error.toStdString();
    return out;
}

// Returns the first text on page one whose text begins with the prefix, or null when none does;
// at(0) throws if the report has no page.
const PreparedObject* startingWith(const PreparedReport& r, const QString& start)
{
    for (const PreparedObject& o : r.pages.at(0).objects)
        if (o.kind == PreparedObject::Text && o.text.startsWith(start))
            return &o;
    return nullptr;
}

// The lines as the renderers place them; none may leave the box.
std::vector<TextLine> shown(const PreparedReport& r, const PreparedObject& o)
{
    const Style& s = r.styles[static_cast<std::size_t>(o.style)];
    const FontMeasure m(s);
    // placeText lays out the lines the way the renderers do, so these checks test what a reader
    // would see.
    const TextPlacement p = placeText(o, s, m);
    for (const TextLine& l : p.lines) {
        // The line must fit inside the box less the padding on both sides; the 1e-6 allows for
        // floating-point rounding.
        EXPECT_LE(l.width, o.rect.width() - 2 * kTextPadX + 1e-6) << l.text.toStdString();
        EXPECT_GE(l.baseline - m.ascent(), o.rect.top() - 1e-6) << l.text.toStdString();
        EXPECT_LE(l.baseline + m.descent(), o.rect.bottom() + 1e-6) << l.text.toStdString();
    }
    // A text that does not wrap must already have been shortened by prepare, so placing it never
    // needs to clip.
    if (!s.wrap) {
        EXPECT_FALSE(p.clip) << o.text.toStdString();
    }
    return p.lines;
}

// Worked positions with the 10 mm top margin: name top 10, number and date top 16, rule 22, page
// header 30 after the 20 high title. %1 is the footer text's width.
const QString kTitel = QStringLiteral(
    "report version=1\n"
    "page left=10 top=10 right=10 bottom=10\n"
    "font family=\"Arial\" size=8\n"
    "title height=20\n"
    " text x=0 y=0 w=104.5 h=6 size=11 bold wrap grow maxlines=2 shrink=7 text=\"[Vereinsdaten.VEREINSNAME]\"\n"
    " text x=0 y=6 w=104.5 h=5 text=\"Vereinsnummer [Vereinsdaten.VEREINSNUMMER]\"\n"
    " text x=104.5 y=6 w=85.5 h=5 align=right text=\"Zeitraum: [Vereinsdaten.DEFCHAR1]\"\n"
    " line x1=0 y1=12 x2=190 y2=12\n"
    "pageheader height=6\n text x=0 y=0 w=190 h=6 text=\"Kopf\"\n"
    "pagefooter height=6\n"
    " text x=0 y=0 w=%1 h=5 size=7 shrink=7 text=\"Finanzkontenjournal · Vereinsnummer [Vereinsdaten.VEREINSNUMMER] · [Vereinsdaten.VEREINSNAME]\"\n");

} // namespace

TEST(Fit, AClubNameTakesASecondLineThenASmallerTypeThenEndsWithAnEllipsis)
{
    // Doubled in the third case so that even two lines at 7 pt cannot hold it.
    const QString sehrLang = kLang + QStringLiteral(" und der Jugendfeuerwehr des Stadtbezirks mit allen Freunden und Gönnern");
    struct Case {
        const char* what;
        QString name;
        int lines;
        bool smaller; // than 11 pt
        bool cut;
    };
    const Case cases[] = {
        {"a short name stands on one line as it is", QStringLiteral("Heimatverein Musterdorf e. V."), 1, false, false},
        {"seventy characters take a second line", kLang, 2, false, false},
        {"what two lines of 7 pt do not hold ends with the sign", sehrLang + QLatin1Char(' ') + sehrLang, 2, true, true},
    };
    for (const Case& c : cases) {
        // The footer gets the full 190 width so it does not interfere with the title checks.
        const PreparedReport r = prepared(kTitel.arg(190), c.name);
        ASSERT_EQ(r.pageCount(), 1) << c.what;
        // The name is the first object because it is the first one in the template.
        const PreparedObject* name = r.pages[0].objects.data();
        const std::vector<TextLine> lines = shown(r, *name);
        EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << c.what;
        // Shrinking switches the object to another style entry, so the size is read from the
        // object's own style.
        const double size = r.styles[static_cast<std::size_t>(name->style)].sizePt;
        EXPECT_EQ(size < 11, c.smaller) << c.what;
        EXPECT_GE(size, 7) << c.what;
        EXPECT_EQ(name->text.endsWith(QChar(0x2026)), c.cut) << c.what;
        if (c.cut) {
            // Whole words only, then the sign.
            const QString kept = name->text.chopped(1);
            EXPECT_TRUE(c.name.startsWith(kept)) << c.what;
            EXPECT_EQ(c.name.at(kept.size()), QLatin1Char(' ')) << c.what;
        } else {
            EXPECT_EQ(name->text, c.name) << c.what;
        }
        // The name's box holds its lines; the number and the rule below it moved down by as
        // much as it grew, the text beside it did not, and the page header follows the title.
        const double grown = name->rect.height() - 6;
        EXPECT_EQ(grown > 0, c.lines == 2) << c.what;
        const PreparedObject* nummer = startingWith(r, QStringLiteral("Vereinsnummer 4711007"));
        const PreparedObject* zeitraum = startingWith(r, QStringLiteral("Zeitraum:"));
        const PreparedObject* kopf = startingWith(r, QStringLiteral("Kopf"));
        ASSERT_TRUE(nummer && zeitraum && kopf);
        // 16 is 10 margin plus y=6; the number sits below the name and moves down by the full
        // growth.
        EXPECT_NEAR(nummer->rect.top(), 16 + grown, 1e-9) << c.what;
        EXPECT_GE(nummer->rect.top(), name->rect.bottom() - 1e-9) << c.what;
        EXPECT_NEAR(zeitraum->rect.top(), 16, 1e-9) << c.what;
        // 30 is 10 margin plus the title height of 20, so the title band grew by the same amount.
        EXPECT_NEAR(kopf->rect.top(), 30 + grown, 1e-9) << c.what;
        for (const PreparedObject& o : r.pages[0].objects) {
            if (o.kind == PreparedObject::Line) {
                // The rule is the only line object on the page: 10 margin plus y=12.
                EXPECT_NEAR(o.rect.top(), 22 + grown, 1e-9) << c.what;
            }
        }
    }
}

TEST(Fit, AOneLineTextKeepsItsStartAndIsCutAfterAWholeWordWithTheSign)
{
    struct Case {
        const char* what;
        int width;
        QString name;
        QString shows; // empty: the whole text
    };
    const Case cases[] = {
        {"room enough: the whole text", 190, QStringLiteral("Heimatverein Musterdorf e. V."), QString()},
        {"a long club name is cut behind the report's name", 114, kLang, QStringLiteral("…")},
        {"a word longer than the box is cut inside it, with the sign", 14, kLang, QStringLiteral("…")},
    };
    for (const Case& c : cases) {
        const PreparedReport r = prepared(kTitel.arg(c.width), c.name);
        const PreparedObject* fuss = nullptr;
        // The footer holds a single text, so the last footer object found is that text.
        for (const PreparedObject& o : r.pages[0].objects)
            if (o.band == BandKind::PageFooter)
                fuss = &o;
        ASSERT_TRUE(fuss) << c.what;
        const QString voll = QStringLiteral("Finanzkontenjournal · Vereinsnummer 4711007 · ") + c.name;
        const std::vector<TextLine> lines = shown(r, *fuss);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        // The template sets size=7 with shrink=7, so the footer can only be cut, never made
        // smaller.
        EXPECT_EQ(r.styles[static_cast<std::size_t>(fuss->style)].sizePt, 7) << c.what; // never below 7 pt
        if (c.shows.isEmpty()) {
            EXPECT_EQ(fuss->text, voll) << c.what;
            continue;
        }
        ASSERT_TRUE(fuss->text.endsWith(QChar(0x2026))) << c.what;
        const QString kept = fuss->text.chopped(1);
        EXPECT_TRUE(voll.startsWith(kept)) << c.what << " " << fuss->text.toStdString();
        // In the 14 wide box even the first word does not fit and is cut inside, so the whole-word
        // check applies only to the wide boxes.
        if (c.width >= 100) {
            EXPECT_TRUE(kept.startsWith(QStringLiteral("Finanzkontenjournal · Vereinsnummer 4711007 · ")));
            EXPECT_EQ(voll.at(kept.size()), QLatin1Char(' ')) << c.what;
        }
    }
}

TEST(Fit, ASmallerTypeIsTakenInHalfPointsWhereItFitsAndTheSizeIsKeptWhereItDoes)
{
    Style s;
    s.sizePt = 10;
    std::map<int, std::unique_ptr<FontMeasure>> cache;
    // Measures are cached per half point: size*2 as an int, e.g. 9.5 gives key 19, so each size is
    // built once.
    auto at = [&](double size) -> const FontMeasure& {
        auto& m = cache[static_cast<int>(size * 2)];
        if (!m) {
            Style t = s;
            t.sizePt = size;
            m = std::make_unique<FontMeasure>(t);
        }
        return *m;
    };
    const QString text = QStringLiteral("Wirtschaftlicher Geschäftsbetrieb");
    const double full = at(10).width(text);
    FitRequest box;
    box.height = 6;
    box.minSizePt = 7;
    // The extra 0.01 leaves the full width just inside the box, so 10 pt is kept.
    box.width = full + 2 * kTextPadX + 0.01;
    FittedText f = fitText(text, s, box, at);
    EXPECT_EQ(f.sizePt, 10);
    EXPECT_FALSE(f.cut);
    // If widths scale with size, 9 pt needs 0.90 and 9.5 pt 0.95 of the full width, and 0.92 lies
    // between them.
    box.width = full * 0.92 + 2 * kTextPadX; // 9 pt fits, 9.5 does not
    f = fitText(text, s, box, at);
    EXPECT_EQ(f.sizePt, 9);
    EXPECT_EQ(f.text, text);
    EXPECT_FALSE(f.cut);
    // Even at 7 pt the text needs about 0.7 of the full width, so at the minimum size it is cut
    // after the first word.
    box.width = full * 0.5;
    f = fitText(text, s, box, at);
    EXPECT_EQ(f.sizePt, 7);
    EXPECT_TRUE(f.cut);
    EXPECT_EQ(f.text, QStringLiteral("Wirtschaftlicher…"));
}
