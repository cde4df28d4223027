/*
 * Tests the template text format and its loading. parseTemplate turns lines into a Template of
 * page settings, bands, data bands with groups and styled objects, and it collects error messages
 * that start with "Zeile n: ". expr::parse and expr::parseText check the bracketed expressions and
 * split text into literal and expression pieces. The Report tests cover a missing file, which
 * counts as an empty report, and a damaged file, whose error names the file and the line and which
 * loadAndPrepare shows through the scripted message presenter.
 */
#include "platform/base/Win1252.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/report/tests/Sample.h"
#include "platform/ui/Meldungen.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// parseTemplate takes a list of lines, so the test text is split at each \n. Line numbers in the
// errors count from 1 in that list.
ParseResult parseText(const QString& text) { return parseTemplate(text.split(QLatin1Char('\n'))); }

} // namespace

TEST(TemplateFormat, ReadsBandsGroupsObjectsAndTheDefaultFont)
{
    // Parses one template using most statement kinds: a comment line, a landscape page, a default
    // font, quoted values with doubled quotes, two groups with footers, and line and text objects.
    const ParseResult r = parseText(QStringLiteral(
        "# a comment\n"
        "report version=1\n"
        "page orientation=landscape left=12,5 top=8 right=10 bottom=9\n"
        "font family=\"Arial\" size=9\n"
        "title height=10\n"
        "  text x=0 y=0 w=50 h=6 size=14 bold align=center text=\"Sagt \"\"Hallo\"\"\"\n"
        "data name=J dataset=Buchungen sort=\"FINANZKONTONUMMER, DATUM desc\"\n"
        "  groupheader name=Konto key=\"Buchungen.FINANZKONTONUMMER\" height=6 repeat\n"
        "  groupheader name=Tag key=\"Buchungen.DATUM\" height=0 outline=\"\"\n"
        "    text x=0 y=0 w=50 h=5 wrap grow maxlines=2 shrink=7 text=\"[Buchungen.BEMERKUNG]\"\n"
        "  detail height=5\n"
        "    text x=1 y=0 w=20 h=5 font=\"Courier New\" frame=lb fill=#EEEEEE text=\"[Buchungen.BETRAG]\"\n"
        "  groupfooter height=4\n"
        "  groupfooter height=7\n"
        "    line x1=0 y1=1 x2=100 y2=1 width=0.5\n"
        "pagefooter height=8\n"));
    // On failure the streamed message shows every collected error, one per line.
    ASSERT_TRUE(r.templ) << r.errors.join(QLatin1Char('\n')).toStdString();
    const Template& t = *r.templ;
    EXPECT_TRUE(t.landscape);
    // Landscape swaps the A4 size to 297 by 210. The margin "12,5" is accepted with a decimal
    // comma and read as 12.5.
    EXPECT_DOUBLE_EQ(t.pageWidth, 297);
    EXPECT_DOUBLE_EQ(t.pageHeight, 210);
    EXPECT_DOUBLE_EQ(t.marginLeft, 12.5);
    ASSERT_TRUE(t.title);
    const Object& title = t.title->objects.at(0);
    EXPECT_EQ(title.source, QStringLiteral("Sagt \"Hallo\""));
    // The family comes from the font statement, while size, bold and align on the object override
    // it.
    EXPECT_EQ(title.style.family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(title.style.sizePt, 14);
    EXPECT_TRUE(title.style.bold);
    EXPECT_EQ(title.style.align, HAlign::Center);
    ASSERT_EQ(t.data.size(), 1u);
    const DataBand& d = t.data[0];
    ASSERT_EQ(d.sort.size(), 2u);
    EXPECT_TRUE(d.sort[1].descending);
    ASSERT_EQ(d.groups.size(), 2u);
    EXPECT_TRUE(d.groups[0].repeat);
    // A group with no outline attribute is outlined, while an explicit empty outline="" turns the
    // outline entry off.
    EXPECT_TRUE(d.groups[0].outlined);
    EXPECT_FALSE(d.groups[1].repeat);
    EXPECT_FALSE(d.groups[1].outlined); // outline="": no entry
    const Object& fits = d.groups[1].header.objects.at(0);
    EXPECT_TRUE(fits.grow);
    EXPECT_EQ(fits.maxLines, 2);
    EXPECT_DOUBLE_EQ(fits.shrinkPt, 7);
    // A text without shrink keeps shrinkPt at 0.
    EXPECT_DOUBLE_EQ(d.detail.objects.at(0).shrinkPt, 0);
    // Footers pair with the headers innermost first.
    ASSERT_TRUE(d.groups[1].footer && d.groups[0].footer);
    EXPECT_DOUBLE_EQ(d.groups[1].footer->height, 4);
    EXPECT_DOUBLE_EQ(d.groups[0].footer->height, 7);
    EXPECT_EQ(d.groups[0].footer->objects.at(0).kind, Object::Line);
    const Object& amount = d.detail.objects.at(0);
    EXPECT_EQ(amount.style.family, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(amount.style.sizePt, 9); // from the font statement
    // frame=lb combines the left and bottom frame flags.
    EXPECT_EQ(amount.style.frame, FrameLeft | FrameBottom);
    EXPECT_EQ(amount.style.fill, QColor(0xEE, 0xEE, 0xEE));
    // A source that is a single bracketed field gives one piece holding an expression.
    ASSERT_EQ(amount.pieces.size(), 1u);
    EXPECT_TRUE(amount.pieces[0].expr);
}

TEST(TemplateFormat, NamesTheLineOfEveryFault)
{
    struct Case { const char* body; int line; const char* says; };
    const Case cases[] = {
        {"tekst x=0", 2, "Unbekannte Angabe „tekst“"},
        {"title height=5\n  text x=0 y=0 w=10 h=5 text=\"offen", 3, "Anführungszeichen"},
        {"text x=0 y=0 w=10 h=5", 2, "steht nicht in einem Bereich"},
        {"title height=abc", 2, "„height=abc“"},
        {"title height=400", 2, "passen"},
        {"title", 2, "fehlt „height=…“"},
        {"data dataset=Buchungen\n detail height=5\n groupheader key=\"Buchungen.X\" height=5", 4, "gehört vor „detail“"},
        {"data dataset=Buchungen\n detail height=5\n groupfooter height=5", 4, "fehlt ein „groupheader“"},
        {"groupheader key=\"Buchungen.X\" height=5", 2, "steht nur nach „data“"},
        {"title height=5\n text x=0 y=0 w=5 h=5 text=\"[SUM(Buchungen.BETRAG]\"", 3, "„)“ fehlt"},
        {"title height=5\n text x=0 y=0 w=5 h=5 text=\"[Buchungen.BETRAG|euro]\"", 3, "Format „euro“"},
        {"title height=5\n text x=0 y=0 w=5 h=5 text=\"[Buchungen.BETRAG\"", 3, "„[“ ohne schließendes „]“"},
        {"title height=5\n text x=0 y=0 w=5 h=5 text=\"[Seite]\"", 3, "„Seite“ ist unbekannt"},
        {"title height=5\n text x=0 y=0 w=5 h=5 text=\"[MAX(Buchungen.BETRAG)]\"", 3, "Funktion „MAX“"},
        {"title height=5\n text x=0 y=0 w=5 h=5 align=middle", 3, "align=middle"},
        {"title height=5\n text x=0 y=0 w=5 h=5 color=red", 3, "#RRGGBB"},
        {"title height=5\n text x=0 y=0 w=5 h=5 onclick=\"x\"", 3, "„onclick“ ist bei „text“ nicht erlaubt"},
        {"data dataset=Buchungen filter=\"SUM(Buchungen.BETRAG) > 0\"", 2, "Summen und Seitenzahlen"},
        {"data name=A dataset=Buchungen\ndata name=A dataset=Kontenplan", 3, "schon vergeben"},
        {"title height=5\ntitle height=5", 3, "zweimal"},
        {"page size=A5", 2, "A4"},
        {"title height=5\n text x=0 y=0 w=5 h=5 grow text=\"x\"", 3, "nur mit „wrap“"},
        {"title height=5\n text x=0 y=0 w=5 h=5 wrap maxlines=1.5 text=\"x\"", 3, "ganze Zahl von Zeilen"},
        {"title height=5\n text x=0 y=0 w=5 h=5 shrink=0 text=\"x\"", 3, "mindestens 1 Punkt"},
        {"data dataset=Buchungen\n groupheader key=\"Buchungen.X\" height=5 repeat=vielleicht", 3, "yes oder no"},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseText(QStringLiteral("report version=1\n") + QString::fromUtf8(c.body));
        ASSERT_FALSE(r.templ) << c.body;
        ASSERT_FALSE(r.errors.isEmpty()) << c.body;
        const QString first = r.errors.first();
        // Only the first error of each case is checked, for both its line prefix and its snippet.
        EXPECT_TRUE(first.startsWith(QStringLiteral("Zeile %1: ").arg(c.line))) << c.body << " -> " << first.toStdString();
        EXPECT_TRUE(first.contains(QString::fromUtf8(c.says))) << c.body << " -> " << first.toStdString();
    }
    // A file of another kind (an XML template of some other program) is refused at its first line.
    const ParseResult xml = parseText(QStringLiteral("<?xml version=\"1.0\"?>\n<TfrxReport>"));
    ASSERT_FALSE(xml.templ);
    EXPECT_TRUE(xml.errors.first().startsWith(QStringLiteral("Zeile 1: Die Datei ist keine Berichtsvorlage")));
    // Only version 1 is accepted; other versions are named in the error.
    const ParseResult v2 = parseText(QStringLiteral("report version=2"));
    ASSERT_FALSE(v2.templ);
    EXPECT_TRUE(v2.errors.first().contains(QStringLiteral("Version 2")));
}

TEST(TemplateFormat, KeepsGoingToReportEveryFaultyLine)
{
    const ParseResult r = parseText(QStringLiteral("report version=1\nfoo\ntitle height=5\nbar\n"));
    ASSERT_EQ(r.errors.size(), 2);
    EXPECT_TRUE(r.errors[0].startsWith(QStringLiteral("Zeile 2:")));
    EXPECT_TRUE(r.errors[1].startsWith(QStringLiteral("Zeile 4:")));
}

TEST(TemplateExpressions, ParsesTheFormsOfTheTemplates)
{
    struct Case { const char* text; bool ok; };
    // The rejected forms include IIF with other than three arguments, an aggregate inside an
    // aggregate, an unclosed quote or parenthesis, two operands with no operator, and a
    // multiplication. Five decimal places are refused while "-12.5" passes.
    const Case cases[] = {
        {"Buchungen.BETRAG", true},
        {"SUM(Buchungen.BETRAG - Buchungen.TOT_LINE, Konto)", true},
        {"COUNT()", true},
        {"COUNT(Konto)", true},
        {"RUNSUM(Buchungen.BETRAG)", true},
        {"Page# + 1", true},
        {"TotalPages#", true},
        {"Date", true},
        {"-12.5 + 3", true},
        {"Kontenplan.VEREINSBEREICH_KURZ = 'F' or not (Kontenplan.KONTONUMMER >= 200 and Kontenplan.KONTONUMMER <= 998)", true},
        {"'It''s'", true},
        {"IIF(COUNT() = 1, 'Buchung', 'Buchungen')", true},
        {"IIF(Buchungen.BETRAG < 0, -Buchungen.BETRAG, 0) + 1", true},
        {"IIF(1, 2)", false},
        {"IIF(1, 2, 3, 4)", false},
        {"", false},
        {"Buchungen.", false},
        {"SUM(SUM(Buchungen.BETRAG))", false},
        {"1.23456", false},
        {"'offen", false},
        {"Buchungen.BETRAG * 2", false},
        {"(1 + 2", false},
        {"1 2", false},
    };
    for (const Case& c : cases) {
        QString why;
        // parse returns an empty optional on failure and then fills why with the reason, which the
        // checks below require to be non-empty.
        const auto n = expr::parse(QString::fromUtf8(c.text), &why);
        EXPECT_EQ(n.has_value(), c.ok) << c.text << " " << why.toStdString();
        if (!c.ok) {
            EXPECT_FALSE(why.isEmpty()) << c.text;
        }
    }
    std::vector<expr::Piece> pieces;
    // "[[" stands for a literal bracket, so the text splits into four pieces: "Seite ", Page#, "
    // von [x] " and the sum. The "|currency" suffix sets that piece's format.
    ASSERT_TRUE(expr::parseText(QStringLiteral("Seite [Page#] von [[x] [SUM(Buchungen.BETRAG)|currency]"), pieces, nullptr));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].literal, QStringLiteral("Seite "));
    EXPECT_EQ(pieces[2].literal, QStringLiteral(" von [x] "));
    EXPECT_EQ(pieces[3].format, expr::Format::Currency);
}

TEST(TemplateFile, MissingFileIsAnEmptyReportWithoutError)
{
    QTemporaryDir dir;
    auto set = sample::buchungen();
    DataSets sets;
    sets.add(set.get());
    Report report(sets);
    // The path names a file in a subfolder that does not exist. Load still succeeds: the report
    // has no template, prepare gives 0 pages, and no error text is set.
    ASSERT_TRUE(report.load(dir.filePath(QStringLiteral("Berichte/leer.fr3"))));
    EXPECT_TRUE(report.error().isEmpty());
    EXPECT_FALSE(report.hasTemplate());
    ASSERT_TRUE(report.prepare());
    EXPECT_EQ(report.prepared()->pageCount(), 0);
    EXPECT_TRUE(report.error().isEmpty());
}

TEST(TemplateFile, ReadsWindows1252AndNamesFileAndLineOfADamagedOne)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("Kontenplan.fr3"));
    ASSERT_TRUE(textfile::writeLines(good, {QStringLiteral("report version=1"), QStringLiteral("title height=5"),
                                            QStringLiteral("  text x=0 y=0 w=50 h=5 text=\"Vermögen €\"")}));
    // The characters ö and € must round-trip through the file written by textfile::writeLines and
    // read by loadTemplate, as the test name says in Windows-1252.
    LoadResult r = loadTemplate(good);
    ASSERT_TRUE(r.templ) << r.error.toStdString();
    EXPECT_EQ(r.templ->title->objects.at(0).source, QStringLiteral("Vermögen €"));

    const QString bad = dir.filePath(QStringLiteral("Hauptbuch.fr3"));
    ASSERT_TRUE(textfile::writeLines(bad, {QStringLiteral("report version=1"), QStringLiteral("title height=5"),
                                           QStringLiteral("  txet x=0")}));
    DataSets sets;
    Report report(sets);
    EXPECT_FALSE(report.load(bad));
    // The error names only the file name, not the folder, then the line of the first fault,
    // separated by a CR.
    EXPECT_EQ(report.error(), QStringLiteral("Die Berichtsvorlage „Hauptbuch.fr3“ ist fehlerhaft:\rZeile 3: Unbekannte Angabe „txet“."));
    EXPECT_FALSE(report.hasTemplate());
    // text() keeps the raw lines joined with \n even when parsing failed.
    EXPECT_EQ(report.text(), QStringLiteral("report version=1\ntitle height=5\n  txet x=0"));

    // The guard installs a ScriptedPresenter until the end of the test, so the error box of
    // loadAndPrepare is recorded and not shown.
    ui::ScriptedMessages messages;
    EXPECT_FALSE(report.loadAndPrepare(bad));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->lastText().contains(QStringLiteral("Zeile 3")));
    // After the failed load a prepared report still exists, with 0 pages.
    EXPECT_EQ(report.prepared()->pageCount(), 0);
}
