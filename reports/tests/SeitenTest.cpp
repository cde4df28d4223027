// The printed pages of all thirty templates for the club with a name of the full 70 characters:
// the name and the report's name are never cut without a sign, headings keep room between
// them, group headings never stand alone and come again on the pages their group goes on; the
// widest figure fits every amount box, clear of the figure beside it.
#include "platform/report/Prepare.h"
#include "platform/report/Template.h"
#include "platform/report/Textlayout.h"
#include "reports/Vorlagen.h"
#include "reports/tests/Feuerwehrverein.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace report;
using feuerwehr::kVereinsname;

namespace {

// Where the ink of a text goes, by the renderers' own layout.
struct Tinte {
    QRectF rect;
    double blank = 0; // the width of a blank in its type
    QString text;
};

std::vector<Tinte> tinte(const PreparedReport& r, int page, BandKind band)
{
    std::vector<Tinte> out;
    for (const PreparedObject& o : r.pages[std::size_t(page)].objects) {
        if (o.kind != PreparedObject::Text || o.band != band || o.text.isEmpty())
            continue;
        const Style& s = r.styles[std::size_t(o.style)];
        const FontMeasure m(s);
        const TextPlacement p = placeText(o, s, m);
        QRectF ink;
        for (const TextLine& l : p.lines) {
            EXPECT_LE(l.width, o.rect.width() - 2 * kTextPadX + 1e-6) << "zu breit: " << l.text.toStdString();
            EXPECT_GE(l.baseline - m.ascent(), o.rect.top() - 0.01) << "zu hoch: " << l.text.toStdString();
            EXPECT_LE(l.baseline + m.descent(), o.rect.bottom() + 0.01) << "zu hoch: " << l.text.toStdString();
            ink |= QRectF(l.x, l.baseline - m.ascent(), l.width, m.ascent() + m.descent());
        }
        out.push_back({ink, m.advance(QLatin1Char(' ')), o.text});
    }
    return out;
}

// The distinct tops of the rows of a band kind on a page.
std::vector<double> tops(const PreparedReport& r, int page, BandKind band)
{
    std::vector<double> t;
    for (const PreparedObject& o : r.pages[std::size_t(page)].objects)
        if (o.band == band && o.kind == PreparedObject::Text && std::none_of(t.begin(), t.end(), [&](double y) { return std::abs(y - o.rect.top()) < 0.01; }))
            t.push_back(o.rect.top());
    std::sort(t.begin(), t.end());
    return t;
}

QString berichtsname(const PreparedReport& r)
{
    for (const PreparedObject& o : r.pages[0].objects)
        if (o.band == BandKind::Title && r.styles[std::size_t(o.style)].sizePt == 15)
            return o.text;
    return QString();
}

class Seiten : public ::testing::Test {
protected:
    feuerwehr::Daten d;
    const QString ordner = qEnvironmentVariable("QOR_TEST_BINARY_DIR") + QStringLiteral("/data/Berichte/");

    PreparedReport vorbereiten(const QString& name)
    {
        d.laden(name);
        const LoadResult l = loadTemplate(ordner + name);
        EXPECT_TRUE(l.templ) << name.toStdString() << ": " << l.error.toStdString();
        PreparedReport r;
        QString error;
        PrepareOptions o;
        o.today = QDate(2026, 12, 1);
        EXPECT_TRUE(l.templ && prepare(*l.templ, d.sets, r, &error, o)) << name.toStdString() << ": " << error.toStdString();
        return r;
    }
};

} // namespace

TEST_F(Seiten, TheLongClubNameAndTheReportNameAreNeverCutWithoutASign)
{
    for (const QString& name : vorlagen::alle()) {
        if (name == vorlagen::Leer)
            continue;
        SCOPED_TRACE(name.toStdString());
        const PreparedReport r = vorbereiten(name);
        ASSERT_GE(r.pageCount(), 1);
        // In the title the whole name, on one or two lines of at least 7 pt, clear of the
        // texts beside and below it.
        const std::vector<Tinte> titel = tinte(r, 0, BandKind::Title);
        EXPECT_EQ(std::count_if(titel.begin(), titel.end(), [](const Tinte& t) { return t.text == kVereinsname; }), 1);
        for (const PreparedObject& o : r.pages[0].objects) {
            if (o.band == BandKind::Title && o.kind == PreparedObject::Text) {
                EXPECT_GE(r.styles[std::size_t(o.style)].sizePt, 7) << o.text.toStdString();
            }
        }
        for (std::size_t i = 0; i < titel.size(); ++i)
            for (std::size_t j = i + 1; j < titel.size(); ++j)
                EXPECT_FALSE(titel[i].rect.intersects(titel[j].rect)) << titel[i].text.toStdString() << " / " << titel[j].text.toStdString();
        // In the footer of every page the report's name, the club's number and its whole name,
        // on one or two lines of at least 6 pt, clear of the date and the page number.
        const QString bericht = berichtsname(r);
        ASSERT_FALSE(bericht.isEmpty());
        const QString voll = bericht + QStringLiteral(" · Vereinsnummer 4711007 · ") + kVereinsname;
        for (int p = 0; p < r.pageCount(); ++p) {
            const std::vector<Tinte> fuss = tinte(r, p, BandKind::PageFooter);
            ASSERT_EQ(fuss.size(), 3u);
            EXPECT_EQ(fuss[0].text, voll);
            for (const PreparedObject& o : r.pages[std::size_t(p)].objects) {
                if (o.band == BandKind::PageFooter && o.kind == PreparedObject::Text) {
                    EXPECT_GE(r.styles[std::size_t(o.style)].sizePt, 6) << o.text.toStdString();
                }
            }
            for (std::size_t i = 0; i + 1 < fuss.size(); ++i)
                EXPECT_FALSE(fuss[i].rect.intersects(fuss[i + 1].rect)) << fuss[i].text.toStdString();
        }
    }
}

TEST_F(Seiten, ColumnHeadingsFitTheirColumnsWithABlankBetweenThem)
{
    for (const QString& name : vorlagen::alle()) {
        if (name == vorlagen::Leer)
            continue;
        SCOPED_TRACE(name.toStdString());
        const PreparedReport r = vorbereiten(name);
        std::vector<Tinte> kopf = tinte(r, 0, BandKind::PageHeader);
        ASSERT_GE(kopf.size(), 4u);
        std::sort(kopf.begin(), kopf.end(), [](const Tinte& a, const Tinte& b) { return a.rect.left() < b.rect.left(); });
        for (std::size_t i = 0; i + 1 < kopf.size(); ++i)
            EXPECT_GE(kopf[i + 1].rect.left() - kopf[i].rect.right(), kopf[i].blank)
                << "„" << kopf[i].text.toStdString() << "“ und „" << kopf[i + 1].text.toStdString() << "“";
        // Every page the same headings.
        for (int p = 1; p < r.pageCount(); ++p)
            EXPECT_EQ(tinte(r, p, BandKind::PageHeader).size(), kopf.size());
    }
}

TEST_F(Seiten, HeadingsNeverStandAloneAndComeAgainWhereTheirGroupGoesOn)
{
    int fortgesetzt = 0;
    for (const QString& name : vorlagen::alle()) {
        SCOPED_TRACE(name.toStdString());
        const PreparedReport r = vorbereiten(name);
        bool ueberschriften = false;
        for (int p = 0; p < r.pageCount(); ++p)
            ueberschriften = ueberschriften || !tops(r, p, BandKind::GroupHeader).empty();
        if (!ueberschriften)
            continue; // the lists of sums have no headings
        for (int p = 0; p < r.pageCount(); ++p) {
            const std::vector<double> kopf = tops(r, p, BandKind::GroupHeader);
            std::vector<double> zeilen = tops(r, p, BandKind::Detail);
            const std::vector<double> summen = tops(r, p, BandKind::GroupFooter);
            zeilen.insert(zeilen.end(), summen.begin(), summen.end());
            // Below the last heading of a page at least two rows (or the sums of a short group).
            if (!kopf.empty()) {
                const auto darunter = std::count_if(zeilen.begin(), zeilen.end(), [&](double y) { return y > kopf.back(); });
                EXPECT_GE(darunter, 2) << "Seite " << p + 1;
            }
            // A page that goes on with a group starts with its heading.
            if (p > 0) {
                const std::vector<double> alles = [&] {
                    std::vector<double> a = zeilen;
                    a.insert(a.end(), kopf.begin(), kopf.end());
                    const std::vector<double> s = tops(r, p, BandKind::Summary);
                    a.insert(a.end(), s.begin(), s.end());
                    std::sort(a.begin(), a.end());
                    return a;
                }();
                ASSERT_FALSE(alles.empty()) << "Seite " << p + 1;
                EXPECT_FALSE(kopf.empty() || kopf.front() > alles.front() + 0.01) << "Seite " << p + 1 << " beginnt ohne Überschrift";
                fortgesetzt += !kopf.empty();
            }
        }
        // Sums never stand at the top of a page: two rows of their group, or its heading, above them.
        for (int p = 0; p < r.pageCount(); ++p) {
            const std::vector<double> kopf = tops(r, p, BandKind::GroupHeader);
            const std::vector<double> zeilen = tops(r, p, BandKind::Detail);
            for (const PreparedObject& o : r.pages[std::size_t(p)].objects) {
                if (o.band != BandKind::GroupFooter || !o.text.startsWith(QLatin1String("Summe ")))
                    continue;
                const auto darueber = std::count_if(zeilen.begin(), zeilen.end(), [&](double y) { return y < o.rect.top(); });
                const bool kopfDarueber = std::any_of(kopf.begin(), kopf.end(), [&](double y) { return y < o.rect.top(); });
                EXPECT_TRUE(darueber >= 2 || kopfDarueber) << o.text.toStdString() << " Seite " << p + 1;
            }
        }
    }
    EXPECT_GE(fortgesetzt, 10);

    // The financial journal over all accounts: the current account goes on over several pages,
    // each starting with its heading.
    const PreparedReport r = vorbereiten(QStringLiteral("Journal_Finanz_2_Gesamt.fr3"));
    ASSERT_GE(r.pageCount(), 3);
    for (int p = 1; p + 1 < r.pageCount(); ++p) {
        const auto kopf = tinte(r, p, BandKind::GroupHeader);
        ASSERT_FALSE(kopf.empty()) << p;
        EXPECT_EQ(kopf.front().text, QStringLiteral("Finanzkonto 110 Girokonto Sparkasse")) << p;
    }
}

TEST_F(Seiten, OneBookingIsCountedInTheSingular)
{
    struct Case {
        QString vorlage;
        QStringList zeilen;
    };
    const Case cases[] = {
        {QStringLiteral("Hauptbuch.fr3"), {QStringLiteral("Summe Finanzkonto 120 (1 Buchung)"), QStringLiteral("Summe Finanzkonto 100 (2 Buchungen)"),
                                           QStringLiteral("Summe aller Buchungen (95 Buchungen)")}},
        {QStringLiteral("Journal_Finanz_0_Gesamt.fr3"), {QStringLiteral("Summe Finanzkonto 120 (1 Buchung)"),
                                                         QStringLiteral("Summe Finanzkonto 110 (92 Buchungen)")}},
        {QStringLiteral("Journal_Finanz_4_Gesamt_mit_Salden.fr3"), {QStringLiteral("Summe Finanzkonto 120 (1 Buchung)")}},
        {QStringLiteral("Journal_Sach_4_Gesamt.fr3"), {QStringLiteral("Summe Sachkonto 300 (1 Buchung)"), QStringLiteral("Summe Sachkonto 210 (16 Buchungen)"),
                                                       QStringLiteral("Summe aller Sachkonten (92 Buchungen)")}},
    };
    for (const Case& c : cases) {
        const PreparedReport r = vorbereiten(c.vorlage);
        QStringList alle;
        for (const PreparedPage& p : r.pages)
            for (const PreparedObject& o : p.objects)
                alle << o.text;
        for (const QString& z : c.zeilen)
            EXPECT_TRUE(alle.contains(z)) << c.vorlage.toStdString() << ": " << z.toStdString();
        EXPECT_FALSE(alle.join(QLatin1Char('|')).contains(QLatin1String("(1 Buchungen)"))) << c.vorlage.toStdString();
    }
}

TEST_F(Seiten, TheWidestFigureFitsEveryAmountBoxClearOfTheFigureBesideIt)
{
    // A sum of sums of amounts up to 9.999.999,99: its figure at the smallest type the box allows.
    const QString breiteste = QStringLiteral("-99.999.999,99");
    static const QRegularExpression betrag(QStringLiteral("^\\[.*(BETRAG|TOT_).*\\]$"));
    int geprueft = 0;
    for (const QString& name : vorlagen::alle()) {
        SCOPED_TRACE(name.toStdString());
        const LoadResult l = loadTemplate(ordner + name);
        ASSERT_TRUE(l.templ) << l.error.toStdString();
        std::vector<const Band*> baender;
        for (const std::optional<Band>* b : {&l.templ->title, &l.templ->pageHeader, &l.templ->summary, &l.templ->pageFooter})
            if (*b)
                baender.push_back(&**b);
        for (const DataBand& d : l.templ->data) {
            baender.push_back(&d.detail);
            for (const Group& g : d.groups) {
                baender.push_back(&g.header);
                if (g.footer)
                    baender.push_back(&*g.footer);
            }
        }
        for (const Band* b : baender) {
            for (const Object& o : b->objects) {
                if (o.kind != Object::Text || o.style.align != HAlign::Right || !betrag.match(o.source).hasMatch())
                    continue;
                ++geprueft;
                const std::string was = "Zeile " + std::to_string(o.line) + ": " + o.source.toStdString();
                Style klein = o.style;
                klein.sizePt = o.shrinkPt > 0 ? std::min(o.shrinkPt, o.style.sizePt) : o.style.sizePt;
                const double breite = FontMeasure(klein).width(breiteste);
                EXPECT_LE(breite + 2 * kTextPadX, o.w + 1e-6) << was << " in " << klein.sizePt << " pt";
                // Between it and a right-aligned figure to its left at least 1.5 mm of paper.
                for (const Object& links : b->objects) {
                    if (&links == &o || links.kind != Object::Text || links.style.align != HAlign::Right
                        || links.x + links.w > o.x + 0.01 || links.y >= o.y + o.h || o.y >= links.y + links.h)
                        continue;
                    EXPECT_GE((o.x + kTextPadX) - (links.x + links.w - kTextPadX), 1.5)
                        << was << " neben Zeile " << links.line;
                }
            }
        }
    }
    EXPECT_GT(geprueft, 400); // the amount boxes of all templates
}
