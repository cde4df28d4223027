#include "platform/base/Formate.h"
#include "platform/base/Win1252.h"
#include "platform/report/Export.h"
#include "platform/report/Render.h"
#include "platform/report/tests/Sample.h"
#include "platform/ui/Meldungen.h"
#include "tests/support/RtfZeilen.h"
#include "tests/support/Tabellenplatz.h"
#include "tests/support/XmlZellen.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A journal of two pages; one booking text holds markup and control characters of every format.
struct Sample {
    std::unique_ptr<MemoryDataSet> buchungen = sample::buchungen();
    std::unique_ptr<MemoryDataSet> verein = sample::vereinsdaten();
    DataSets sets;
    PreparedReport report;

    explicit Sample(int rows = 60, const QString& vorlage = sample::journalTemplate())
    {
        sets.add(buchungen.get());
        sets.add(verein.get());
        sample::fillJournal(*buchungen, rows, 2);
        sample::Buchung b;
        b.konto = 101;
        b.kontoName = QStringLiteral("Bankkonto 2");
        b.text = QStringLiteral("<b>&\"; {x}\\y");
        b.betrag = Money::fromCents(123456);
        sample::add(*buchungen, b);
        ParseResult t = parseTemplate(vorlage.split(QLatin1Char('\n')));
        EXPECT_TRUE(t.templ);
        QString error;
        PrepareOptions o;
        o.today = QDate(2024, 12, 24);
        EXPECT_TRUE(prepare(*t.templ, sets, report, &error, o)) << error.toStdString();
    }
};

int pdfPages(const QByteArray& pdf)
{
    static const QRegularExpression re(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(pdf).count(re));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Export, PdfHasThePreparedPagesAndAnEmptyReportGivesAnEmptyDocument)
{
    Sample s;
    ASSERT_EQ(s.report.pageCount(), 2);
    const QByteArray pdf = toPdf(s.report);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));

    const QByteArray empty = toPdf(PreparedReport());
    EXPECT_TRUE(empty.startsWith("%PDF-"));
    EXPECT_EQ(pdfPages(empty), 0);
    EXPECT_TRUE(empty.contains("/Count 0"));
}

TEST(Export, CsvAndTextAreWindows1252WithCrLf)
{
    Sample s;
    for (const QByteArray& bytes : {toCsv(s.report), toText(s.report)}) {
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")); // no bare line feed
        EXPECT_TRUE(bytes.contains("Heimatverein Musterdorf"));
        EXPECT_TRUE(bytes.contains("\xdc" "bungsleiterpauschale")); // Ü as one byte
        EXPECT_TRUE(bytes.contains("\x80")); // the euro sign of the currency total
        EXPECT_FALSE(bytes.contains("\xc3")); // no UTF-8
    }
    const QString csv = win1252::decode(toCsv(s.report));
    const QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // A field holding ";" or a quote is quoted, quotes doubled; the others are not.
    EXPECT_TRUE(csv.contains(QStringLiteral(";\"<b>&\"\"; {x}\\y\";"))) << csv.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Datum;Beleg;Buchungstext;;Gegenkonto;;Betrag;Saldo")));
    // Every line has the same columns.
    const int separators = static_cast<int>(lines.first().count(QLatin1Char(';')));
    for (const QString& l : lines) {
        if (!l.contains(QLatin1Char('"'))) {
            EXPECT_EQ(l.count(QLatin1Char(';')), separators) << l.toStdString();
        }
    }
}

TEST(Export, TextHasNoFramesNoEmptyLinesAndNoEmptyColumns)
{
    Sample s;
    const QString text = win1252::decode(toText(s.report));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 60);
    EXPECT_TRUE(lines.last().isEmpty()); // after the last CR LF
    for (int i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].trimmed().isEmpty()) << i;
        EXPECT_FALSE(lines[i].contains(QLatin1Char('|')) || lines[i].contains(QStringLiteral("---")));
    }
    // The blank columns before the first text are gone, and of the columns between the texts
    // that are blank in every line one stays.
    EXPECT_EQ(lines[0], QStringLiteral("Journal der Finanzkonten"));
    static const QRegularExpression header(QStringLiteral("^Datum +Beleg +Buchungstext +Gegenkonto +Betrag +Saldo$"));
    EXPECT_TRUE(lines[2].contains(header)) << lines[2].toStdString();
    // Right-aligned amounts end in one column.
    QList<int> ends;
    static const QRegularExpression amount(QStringLiteral("(-?\\d{1,3}(\\.\\d{3})*,\\d\\d)\\s+(-?\\d{1,3}(\\.\\d{3})*,\\d\\d)$"));
    for (const QString& l : lines) {
        const auto m = amount.match(l);
        if (m.hasMatch())
            ends << m.capturedEnd(1);
    }
    ASSERT_GT(ends.size(), 50);
    for (int e : ends)
        EXPECT_EQ(e, ends.first());
}

TEST(Export, MarkupInDataIsEscapedInHtmlXmlAndRtf)
{
    Sample s;
    const QString html = QString::fromUtf8(toHtml(s.report));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&amp;&quot;; {x}\\y")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>&")));
    EXPECT_TRUE(html.contains(QStringLiteral("width:210.00mm")));
    EXPECT_TRUE(html.contains(QStringLiteral("Porto &amp; Papier &lt;Büro&gt;")));

    const QString xml = QString::fromUtf8(toXml(s.report));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Data ss:Type=\"String\">&lt;b&gt;&amp;&quot;; {x}\\y</Data>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<b>&")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Data ss:Type=\"Number\">1234.56</Data>"))); // an amount stays a number
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));

    const QByteArray rtf = toRtf(s.report);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("<b>&\"; \\{x\\}\\\\y")); // braces and backslash escaped, the rest is plain text in RTF
    EXPECT_TRUE(rtf.contains("\\'dcbungsleiterpauschale"));
    EXPECT_EQ(rtf.count("\\page"), 1);
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
}

TEST(Export, PicturesAreA4At96DpiOneFilePerPage)
{
    Sample s;
    EXPECT_EQ(pageSizePixels(s.report, 96), QSize(794, 1123));
    for (ExportFormat f : {ExportFormat::Jpeg, ExportFormat::Bmp}) {
        const QByteArray bytes = toImage(s.report, 1, f);
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes, f == ExportFormat::Bmp ? "BMP" : "JPEG"));
        EXPECT_EQ(image.size(), QSize(794, 1123));
        EXPECT_TRUE(bytes.startsWith(f == ExportFormat::Bmp ? QByteArray("BM") : QByteArray("\xff\xd8")));
        // Something dark is drawn on the white paper.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 100);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.bmp"));
    QString error;
    ASSERT_TRUE(writeExport(s.report, ExportFormat::Bmp, path, &error)) << error.toStdString();
    const QStringList names = exportFileNames(path, ExportFormat::Bmp, 2);
    EXPECT_EQ(names, (QStringList {path, dir.filePath(QStringLiteral("Journal_2.bmp"))}));
    for (const QString& n : names) {
        QImage image(n);
        EXPECT_EQ(image.size(), QSize(794, 1123)) << n.toStdString();
        EXPECT_EQ(QFile::permissions(n) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    }
}

TEST(Export, WritesOnlyAfterTheSaveDialogAndAsksForAnEndingThatWouldOverwrite)
{
    Sample s;
    QTemporaryDir dir;
    ui::ScriptedMessages messages;

    // Cancelled: nothing written.
    messages->cancelNext();
    EXPECT_FALSE(exportWithDialog(s.report, ExportFormat::Csv, dir.filePath(QStringLiteral("Journal.csv"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Journal.csv"))));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].kind, ui::Kind::SaveFile);
    EXPECT_EQ(messages->shown[0].filter, QStringLiteral("CSV-Dateien (*.csv)"));

    // A chosen file is written whole, readable by the owner only.
    const QString pdf = dir.filePath(QStringLiteral("Journal.pdf"));
    messages->answerFile(pdf);
    EXPECT_TRUE(exportWithDialog(s.report, ExportFormat::Pdf, pdf));
    EXPECT_EQ(pdfPages(readFile(pdf)), 2);
    EXPECT_EQ(QFile::permissions(pdf) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    // A name typed without ending gets it; when that file exists, the user is asked first.
    const QString html = dir.filePath(QStringLiteral("Journal.html"));
    ASSERT_TRUE(textfile::writeBytes(html, "alt"));
    messages->clear();
    messages->answerFile(dir.filePath(QStringLiteral("Journal")));
    messages->answerQuestion(false);
    EXPECT_FALSE(exportWithDialog(s.report, ExportFormat::Html, html));
    EXPECT_EQ(readFile(html), QByteArray("alt"));
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[1].text, QStringLiteral("Die Datei „Journal.html“ gibt es schon.\rSoll sie ersetzt werden?"));
    messages->answerFile(dir.filePath(QStringLiteral("Journal")));
    messages->answerQuestion(true);
    EXPECT_TRUE(exportWithDialog(s.report, ExportFormat::Html, html));
    EXPECT_TRUE(readFile(html).startsWith("<!DOCTYPE html>"));

    // Pictures of the further pages that exist already are asked about too; No writes none.
    const QString bmp = dir.filePath(QStringLiteral("Bild.bmp"));
    ASSERT_TRUE(textfile::writeBytes(dir.filePath(QStringLiteral("Bild_2.bmp")), "alt"));
    messages->clear();
    messages->answerFile(bmp);
    messages->answerQuestion(false);
    EXPECT_FALSE(exportWithDialog(s.report, ExportFormat::Bmp, bmp));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Die Datei „Bild_2.bmp“ gibt es schon.\rSoll sie ersetzt werden?"));
    EXPECT_FALSE(QFile::exists(bmp));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("Bild_2.bmp"))), QByteArray("alt"));

    // A folder that cannot be written: a German message, no success.
    messages->clear();
    messages->answerFile(dir.filePath(QStringLiteral("fehlt/Journal.txt")));
    EXPECT_FALSE(exportWithDialog(s.report, ExportFormat::Text, dir.filePath(QStringLiteral("Journal.txt"))));
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_TRUE(messages->lastText().startsWith(QStringLiteral("Die Datei ")));
}

TEST(Export, PrintsEveryPageOrTheChosenRange)
{
    Sample s;
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("druck.pdf")));
    QString error;
    ASSERT_TRUE(printPages(s.report, printer, &error)) << error.toStdString();
    EXPECT_EQ(pdfPages(readFile(dir.filePath(QStringLiteral("druck.pdf")))), 2);

    QPrinter second(QPrinter::HighResolution);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(dir.filePath(QStringLiteral("seite2.pdf")));
    second.setFromTo(2, 2);
    ASSERT_TRUE(printPages(s.report, second, &error));
    EXPECT_EQ(pdfPages(readFile(dir.filePath(QStringLiteral("seite2.pdf")))), 1);

    ui::ScriptedMessages messages;
    EXPECT_FALSE(printWithDialog(PreparedReport(), nullptr));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Der Bericht ist leer; es gibt nichts zu drucken."));
}

namespace {

// The box around the dark pixels of an image, in millimetres.
QRectF inkMm(const QImage& image, int dpi)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(line[x]) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    const double mmPerPx = 25.4 / dpi;
    return right < 0 ? QRectF() : QRectF(left * mmPerPx, top * mmPerPx, (right - left + 1) * mmPerPx, (bottom - top + 1) * mmPerPx);
}

PreparedReport onePage(HAlign align, const QString& text, double width = 60)
{
    PreparedReport r;
    Style s;
    s.family = QStringLiteral("Arial");
    s.sizePt = 12;
    s.align = align;
    r.styles.push_back(s);
    PreparedPage page;
    PreparedObject o;
    o.rect = QRectF(50, 100, width, 8);
    o.text = text;
    page.objects.push_back(o);
    r.pages.push_back(page);
    return r;
}

} // namespace

TEST(Render, PlacesTextsInMillimetresOnEveryResolution)
{
    struct Case { HAlign align; double left, right; };
    // The box runs from 50 to 110 mm with 0.5 mm of inner space on either side.
    const Case cases[] = {{HAlign::Left, 50.5, -1}, {HAlign::Right, -1, 109.5}, {HAlign::Center, -1, -1}};
    for (const Case& c : cases) {
        const PreparedReport r = onePage(c.align, QStringLiteral("8.888,88"));
        const QRectF low = inkMm(renderImage(r, 0, 96), 96);
        const QRectF high = inkMm(renderImage(r, 0, 192), 192);
        ASSERT_FALSE(low.isNull());
        // The same place and size in millimetres, whatever the device.
        EXPECT_NEAR(low.left(), high.left(), 0.4);
        EXPECT_NEAR(low.right(), high.right(), 0.4);
        EXPECT_NEAR(low.width(), high.width(), 0.5);
        // 12 pt digits are about 3 mm high, centred in the 8 mm box at 100 mm.
        EXPECT_NEAR(high.height(), 3.0, 0.6);
        EXPECT_NEAR(high.center().y(), 104, 0.8);
        if (c.left > 0) {
            EXPECT_NEAR(high.left(), c.left, 0.5);
        }
        if (c.right > 0) {
            EXPECT_NEAR(high.right(), c.right, 0.5);
        }
        if (c.align == HAlign::Center) {
            EXPECT_NEAR(high.center().x(), 80, 0.5);
        }
    }
    // A text longer than its box is cut at the box.
    const PreparedReport longText = onePage(HAlign::Left, QStringLiteral("Übungsleiterpauschale für das ganze Jahr 2024"), 20);
    const QRectF cut = inkMm(renderImage(longText, 0, 192), 192);
    EXPECT_LE(cut.right(), 70.1);
    EXPECT_GE(cut.right(), 68);
}

namespace {

// The PDF as a viewer shows it: poppler's pdftoppm and pdftotext; empty when they are missing.
QString popplerTool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QImage pdfPageImage(const QByteArray& pdf, int dpi, QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("seite.pdf"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    const QString stem = dir.filePath(QStringLiteral("bild"));
    QProcess p;
    p.start(popplerTool("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), file, stem});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QString pdfText(const QByteArray& pdf, QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("text.pdf"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    QProcess p;
    p.start(popplerTool("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(Pdf, AViewerShowsTheTextsWhereThePreviewDrawsThem)
{
    if (popplerTool("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) fehlt";
    QTemporaryDir dir;
    struct Case {
        HAlign align;
        QString text;
        double width;
        bool bold;
    };
    const Case cases[] = {
        {HAlign::Left, QStringLiteral("8.888,88"), 60, false},
        {HAlign::Right, QStringLiteral("-1.234.567,89"), 60, true},
        {HAlign::Center, QStringLiteral("Übungsleiter (Jugend) & Co."), 60, false},
        // cut at its box, in the PDF too
        {HAlign::Left, QStringLiteral("Übungsleiterpauschale für das ganze Jahr 2024"), 20, false},
    };
    for (const Case& c : cases) {
        PreparedReport r = onePage(c.align, c.text, c.width);
        r.styles[0].bold = c.bold;
        const QRectF preview = inkMm(renderImage(r, 0, 192), 192);
        const QRectF pdf = inkMm(pdfPageImage(toPdf(r), 192, dir), 192);
        ASSERT_FALSE(pdf.isNull()) << c.text.toStdString();
        EXPECT_NEAR(pdf.left(), preview.left(), 0.3) << c.text.toStdString();
        EXPECT_NEAR(pdf.right(), preview.right(), 0.3) << c.text.toStdString();
        EXPECT_NEAR(pdf.top(), preview.top(), 0.3) << c.text.toStdString();
        EXPECT_NEAR(pdf.bottom(), preview.bottom(), 0.3) << c.text.toStdString();
    }

    // A landscape page keeps its size; a line runs where the preview draws it.
    PreparedReport quer = onePage(HAlign::Left, QString());
    quer.landscape = true;
    std::swap(quer.pageWidth, quer.pageHeight);
    PreparedObject strich;
    strich.kind = PreparedObject::Line;
    strich.rect = QRectF(QPointF(20, 150), QPointF(250, 150));
    quer.pages[0].objects.push_back(strich);
    const QImage bild = pdfPageImage(toPdf(quer), 96, dir);
    EXPECT_EQ(bild.size(), pageSizePixels(quer, 96));
    const QRectF linie = inkMm(bild, 96);
    EXPECT_NEAR(linie.left(), 20, 0.4);
    EXPECT_NEAR(linie.right(), 250, 0.4);
    EXPECT_NEAR(linie.center().y(), 150, 0.4);
}

TEST(Pdf, TextsReachTheViewerAsTheyAreWritten)
{
    if (popplerTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) fehlt";
    QTemporaryDir dir;
    Sample s;
    const QString text = pdfText(toPdf(s.report), dir);
    // The characters that PDF strings escape, markup and the code page's upper half arrive as data.
    EXPECT_TRUE(text.contains(QStringLiteral("<b>&\"; {x}\\y"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,56")));
    const PreparedReport zeichen = onePage(HAlign::Left, QStringLiteral("(Köln) 100 € „Zuschuss“ – Ω"), 150);
    EXPECT_TRUE(pdfText(toPdf(zeichen), dir).contains(QStringLiteral("(Köln) 100 € „Zuschuss“ – ?")));
}

namespace {

// Texts in boxes on one page; a box is (x, y, w) in mm, 5 mm high.
struct Text {
    double x, y, w;
    QString text;
    HAlign align = HAlign::Left;
    PreparedObject::Number kind = PreparedObject::NoNumber;
};

PreparedReport pageOf(const std::vector<Text>& texts)
{
    PreparedReport r;
    for (HAlign a : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        Style s;
        s.align = a;
        r.styles.push_back(s);
    }
    PreparedPage page;
    for (const Text& t : texts) {
        PreparedObject o;
        o.rect = QRectF(t.x, t.y, t.w, 5);
        o.text = t.text;
        o.style = static_cast<int>(t.align);
        o.numberKind = t.kind;
        // the value behind the figure, as the layout keeps it
        if (t.kind == PreparedObject::MoneyNumber)
            o.number = Money::parse(t.text).value_or(Money()).raw();
        else if (t.kind == PreparedObject::IntegerNumber)
            o.number = t.text.toLongLong();
        else if (t.kind == PreparedObject::DateNumber)
            o.number = formats::parseDate(t.text).value_or(QDate()).toJulianDay();
        page.objects.push_back(o);
    }
    r.pages.push_back(page);
    return r;
}

// The journal of two pages with the texts that break careless exports.
struct Hostile : Sample {
    Hostile() : Sample(52)
    {
        const QString texts[] = {
            QStringLiteral("<script>alert('x')</script>"), QStringLiteral("a & b \"c\" 'd'"), QStringLiteral("Müller;Schütz"),
            QStringLiteral("Zeile 1\nZeile 2"), QStringLiteral("Spalte\tSpalte"), QStringLiteral("=HYPERLINK(\"http://x\")"),
            QStringLiteral("€ äöüß"), QString(200, QLatin1Char('x')), QStringLiteral("-Rabatt"), QStringLiteral("@SUM(A1)")};
        int day = 1;
        for (const QString& t : texts) {
            sample::Buchung b;
            b.konto = 101;
            b.kontoName = QStringLiteral("Bankkonto 2");
            b.datum = QDate(2024, 12, day++);
            b.text = t;
            b.betrag = Money::fromCents(-123456);
            sample::add(*buchungen, b);
        }
        ParseResult t = parseTemplate(sample::journalTemplate().split(QLatin1Char('\n')));
        QString error;
        EXPECT_TRUE(prepare(*t.templ, sets, report, &error)) << error.toStdString();
    }
};

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A field that holds the separator, a quote, a line break, a comma (every amount's decimal
// comma) or a tab is quoted: a spreadsheet that guesses the separator reads it whole.
TEST(Export, CsvKeepsTextsThatBeginLikeAFormulaTextsAndAmountsNumbers)
{
    struct Case { const char* text; PreparedObject::Number kind; QByteArray field; };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\")", PreparedObject::NoNumber, "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"=1+1", PreparedObject::NoNumber, "'=1+1"},
        {"+49 170 1234567", PreparedObject::NoNumber, "'+49 170 1234567"},
        {"-Rabatt", PreparedObject::NoNumber, "'-Rabatt"},
        {"@SUM(A1)", PreparedObject::NoNumber, "'@SUM(A1)"},
        {"\t=1+1", PreparedObject::NoNumber, "\"'\t=1+1\""},
        {"\r=1+1", PreparedObject::NoNumber, "\"'\r\n=1+1\""},
        {"-1.234,56", PreparedObject::NoNumber, "\"'-1.234,56\""}, // a text that only looks like an amount
        {"-1.234,56", PreparedObject::MoneyNumber, "\"-1.234,56\""},
        {"-1.234,56 €", PreparedObject::MoneyNumber, "\"-1.234,56 \x80\""},
        {"-12", PreparedObject::IntegerNumber, "-12"},
        {"1.234", PreparedObject::IntegerNumber, "1.234"},
        {"Summe = 12", PreparedObject::NoNumber, "Summe = 12"},
        {"Müller;Schütz", PreparedObject::NoNumber, "\"M\xfcller;Sch\xfctz\""},
        {"Kasse, Bank", PreparedObject::NoNumber, "\"Kasse, Bank\""},
        {"Kasse\tBank", PreparedObject::NoNumber, "\"Kasse\tBank\""},
        {"a & b \"c\" 'd'", PreparedObject::NoNumber, "\"a & b \"\"c\"\" 'd'\""},
    };
    for (const Case& c : cases) {
        const PreparedReport r = pageOf({{10, 10, 60, QString::fromUtf8(c.text), HAlign::Left, c.kind}});
        EXPECT_EQ(toCsv(r), c.field + "\r\n") << c.text;
    }
}

TEST(Export, CsvWritesEveryLineBreakAsCrLf)
{
    struct Case { const char* text; QByteArray line; };
    const Case cases[] = {
        {"Zeile 1\nZeile 2", "\"Zeile 1\r\nZeile 2\";1\r\n"},
        {"Zeile 1\r\nZeile 2", "\"Zeile 1\r\nZeile 2\";1\r\n"},
        {"Zeile 1\rZeile 2", "\"Zeile 1\r\nZeile 2\";1\r\n"},
        {"a\n\nb\n", "\"a\r\n\r\nb\r\n\";1\r\n"},
    };
    for (const Case& c : cases) {
        const PreparedReport r = pageOf({{10, 10, 60, QString::fromUtf8(c.text)},
                                         {70, 10, 20, QStringLiteral("1"), HAlign::Right, PreparedObject::IntegerNumber}});
        EXPECT_EQ(toCsv(r), c.line) << c.text;
    }
    Hostile h;
    ASSERT_EQ(h.report.pageCount(), 2);
    const QByteArray csv = toCsv(h.report);
    EXPECT_TRUE(csv.contains("\"Zeile 1\r\nZeile 2\""));
    EXPECT_EQ(csv.count("\n"), csv.count("\r\n"));
    EXPECT_EQ(csv.count("\r"), csv.count("\r\n"));
}

TEST(Export, TextKeepsEveryFigureWholeAndCutsOnlyFreeTexts)
{
    const QString longText = QStringLiteral("Übungsleiterpauschale für das ganze Jahr 2024");
    struct Case { HAlign align; QString text; QString amount; QString row; };
    // A row that ends in "…" and the amount: the text is cut to what its box of 36 mm shows.
    const QString cut = QStringLiteral("…");
    const Case cases[] = {
        {HAlign::Left, QStringLiteral("Beitrag"), QStringLiteral("1.234,56"), QStringLiteral("Beitrag 1.234,56")},
        {HAlign::Left, longText, QStringLiteral("1.234,56"), cut},
        {HAlign::Left, QString(200, QLatin1Char('x')), QStringLiteral("1.234,56"), cut},
        {HAlign::Right, QStringLiteral("Beitrag"), QStringLiteral("1.234,56"), QStringLiteral("Beitrag 1.234,56")},
        {HAlign::Right, longText, QStringLiteral("1.234,56"), cut},
        {HAlign::Center, longText, QStringLiteral("1.234,56"), cut},
        // Figures stand whole, in their own column and inside a text: the columns grow instead.
        {HAlign::Left, QStringLiteral("Beitrag"), QStringLiteral("-9.999.999,99"), QStringLiteral("Beitrag -9.999.999,99")},
        {HAlign::Right, QStringLiteral("Beitrag"), QStringLiteral("-10.123.456,78 €"), QStringLiteral("Beitrag -10.123.456,78 €")},
        {HAlign::Left, QStringLiteral("Zeitraum 01.01.2024 bis 31.12.2024 und 01.01.2025 bis 31.12.2025"), QStringLiteral("1.234,56"),
         QStringLiteral("Zeitraum 01.01.2024 bis 31.12.2024 und 01.01.2025 bis 31.12.2025 1.234,56")},
        {HAlign::Right, QStringLiteral("Umbuchung um 18:30 Uhr am 04.01.2024 von Kasse an Girokonto"), QStringLiteral("-0,01"),
         QStringLiteral("Umbuchung um 18:30 Uhr am 04.01.2024 von Kasse an Girokonto  -0,01")},
    };
    for (const Case& c : cases) {
        const PreparedReport r = pageOf({{10, 10, 36, QStringLiteral("Text")},
                                         {46, 10, 18, QStringLiteral("Betrag"), HAlign::Right},
                                         {10, 20, 36, c.text, c.align},
                                         {46, 20, 18, c.amount, HAlign::Right, PreparedObject::MoneyNumber}});
        const QByteArray bytes = toText(r);
        const QStringList lines = win1252::decode(bytes).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3) << c.text.toStdString();
        if (c.row == cut) {
            const QString end = cut + QLatin1Char(' ') + c.amount;
            ASSERT_TRUE(lines[1].endsWith(end)) << lines[1].toStdString();
            const QString shown = lines[1].left(lines[1].size() - end.size());
            EXPECT_TRUE(c.text.startsWith(shown)) << lines[1].toStdString(); // the start of the text, whatever its alignment
            EXPECT_GE(shown.size(), 15);
            EXPECT_LE(shown.size(), 25);
            EXPECT_TRUE(bytes.contains('\x85')); // the ellipsis of Windows-1252
        } else {
            EXPECT_EQ(lines[1], c.row);
        }
        EXPECT_EQ(lines[1].size(), lines[0].size()) << lines[0].toStdString(); // the amount ends under "Betrag"
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Betrag"))) << lines[0].toStdString();
    }
    // A date, a number and a column heading wider than their boxes; a title over both columns.
    const PreparedReport r = pageOf({{10, 0, 80, QStringLiteral("Kassenbericht 2024")},
                                     {10, 10, 9, QStringLiteral("Datum"), HAlign::Center},
                                     {19, 10, 9, QStringLiteral("Wirtschaftl."), HAlign::Right},
                                     {10, 20, 9, QStringLiteral("04.01.2024"), HAlign::Center, PreparedObject::DateNumber},
                                     {19, 20, 9, QStringLiteral("100001"), HAlign::Right, PreparedObject::IntegerNumber}});
    PreparedReport withHeading = r;
    for (PreparedObject& o : withHeading.pages[0].objects)
        o.band = o.rect.top() == 10 ? BandKind::PageHeader : BandKind::Detail;
    EXPECT_EQ(win1252::decode(toText(withHeading)), QStringLiteral("Kassenbericht 2024\r\n"
                                                                   "  Datum    Wirtschaftl.\r\n"
                                                                   "04.01.2024       100001\r\n"));
    // In the whole journal no line is wider than the page's widest row of texts.
    Hostile h;
    const QStringList lines = win1252::decode(toText(h.report)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const auto header = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QStringLiteral("Datum")); });
    ASSERT_NE(header, lines.end());
    for (const QString& l : lines)
        EXPECT_LE(l.size(), header->size()) << l.toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("-10.607,56")).first().endsWith(QStringLiteral("-1.234,56 -10.607,56")));
}

TEST(Export, PicturesAreWrittenAllOrNone)
{
    Sample s;
    ASSERT_EQ(s.report.pageCount(), 2);
    enum Obstacle { Folder, WriteProtected };
    struct Case { Obstacle second; const char* error; };
    const Case cases[] = {
        {Folder, "Die Datei %1 kann nicht geschrieben werden: Das ist ein Ordner"},
        {WriteProtected, "Die Datei „%1“ ist schreibgeschützt und wird nicht ersetzt."},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("Journal.jpg")), second = dir.filePath(QStringLiteral("Journal_2.jpg"));
        ASSERT_TRUE(textfile::writeBytes(first, "alt"));
        if (c.second == Folder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Journal_2.jpg")));
        } else {
            ASSERT_TRUE(textfile::writeBytes(second, "alt"));
            ASSERT_TRUE(QFile::setPermissions(second, QFileDevice::ReadOwner));
        }
        QString error;
        EXPECT_FALSE(writeExport(s.report, ExportFormat::Jpeg, first, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.error).arg(second));
        EXPECT_EQ(readFile(first), QByteArray("alt"));
        EXPECT_EQ(filesIn(dir.path()), (QStringList {QStringLiteral("Journal.jpg"), QStringLiteral("Journal_2.jpg")}));
    }
}

TEST(Export, AWriteProtectedFileIsNotReplaced)
{
    Sample s;
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xml, ExportFormat::Rtf, ExportFormat::Csv, ExportFormat::Text,
                           ExportFormat::Html, ExportFormat::Bmp}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Journal.") + extension(f));
        ASSERT_TRUE(textfile::writeBytes(path, "alt"));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QString refusal = QStringLiteral("Die Datei „%1“ ist schreibgeschützt und wird nicht ersetzt.").arg(path);
        QString error;
        EXPECT_FALSE(writeExport(s.report, f, path, &error));
        EXPECT_EQ(error, refusal);
        EXPECT_EQ(readFile(path), QByteArray("alt"));
        EXPECT_EQ(filesIn(dir.path()).size(), 1);

        // Through the save dialog the user is told so and asked nothing more.
        ui::ScriptedMessages messages;
        messages->answerFile(path);
        EXPECT_FALSE(exportWithDialog(s.report, f, path));
        ASSERT_EQ(messages->shown.size(), 2u);
        EXPECT_EQ(messages->shown[1].kind, ui::Kind::Message);
        EXPECT_EQ(messages->shown[1].text, refusal);
        EXPECT_EQ(readFile(path), QByteArray("alt"));
    }
}

// A report without pages (its template is missing), and one of a blank page (the empty start
// page), writes no file in any format: a PDF of no pages is no document, and nothing is said to
// have been written.
TEST(Export, AReportWithoutPagesWritesNoFileAndSaysSo)
{
    ui::ScriptedMessages messages;
    QTemporaryDir dir;
    PreparedReport blank;
    blank.pages.resize(1);
    for (const PreparedReport& r : {PreparedReport(), blank}) {
        SCOPED_TRACE(r.pageCount());
        for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xml, ExportFormat::Rtf, ExportFormat::Csv, ExportFormat::Text,
                               ExportFormat::Jpeg, ExportFormat::Bmp, ExportFormat::Html}) {
            const QString path = dir.filePath(QStringLiteral("bericht.") + extension(f));
            QString error;
            EXPECT_FALSE(writeExport(r, f, path, &error)) << extension(f).toStdString();
            EXPECT_EQ(error, QStringLiteral("Der Bericht hat keine Seiten; es wird keine Datei geschrieben."));

            // The save dialog is not even shown.
            messages->clear();
            messages->answerFile(path);
            EXPECT_FALSE(exportWithDialog(r, f, path));
            ASSERT_EQ(messages->shown.size(), 1u) << extension(f).toStdString();
            EXPECT_EQ(messages->shown[0].kind, ui::Kind::Message);
            EXPECT_EQ(messages->lastText(), QStringLiteral("Der Bericht hat keine Seiten; es wird keine Datei geschrieben."));
            EXPECT_EQ(filesIn(dir.path()), QStringList()) << extension(f).toStdString();
        }
    }
}

TEST(Export, XmlWritesDatesAsDateCellsInTheGermanFormat)
{
    struct Case { QDate date; const char* type; const char* data; const char* format; };
    const Case cases[] = {
        {QDate(2024, 1, 2), "DateTime", "2024-01-02T00:00:00.000", "dd\\.mm\\.yyyy"},
        {QDate(2024, 2, 29), "DateTime", "2024-02-29T00:00:00.000", "dd\\.mm\\.yyyy"},
        {QDate(1899, 12, 31), "String", "31.12.1899", ""}, // before the spreadsheets' first day
    };
    const QString templ = QStringLiteral(
        "report version=1\n"
        "page orientation=portrait left=10 top=10 right=10 bottom=10\n"
        "data dataset=Buchungen\n"
        "  detail height=5\n"
        "    text x=0 y=0 w=20 h=5 text=\"[Buchungen.DATUM]\"\n"
        "    text x=20 y=0 w=60 h=5 text=\"am [Buchungen.DATUM]\"\n");
    for (const Case& c : cases) {
        auto buchungen = sample::buchungen();
        sample::Buchung b;
        b.datum = c.date;
        sample::add(*buchungen, b);
        DataSets sets;
        sets.add(buchungen.get());
        PreparedReport r;
        QString error;
        ASSERT_TRUE(prepare(*parseTemplate(templ.split(QLatin1Char('\n'))).templ, sets, r, &error)) << error.toStdString();

        const std::vector<XmlZelle> cells = xmlZellen(toXml(r), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0].type, QLatin1String(c.type));
        EXPECT_EQ(cells[0].data, QLatin1String(c.data));
        EXPECT_EQ(cells[0].format, QLatin1String(c.format));
        // A text around a date stays a text.
        EXPECT_EQ(cells[1].type, QLatin1String("String"));
        EXPECT_EQ(cells[1].data, QStringLiteral("am ") + formats::formatDate(c.date));
    }
}

TEST(Export, XmlGivesEveryNumberCellItsFormat)
{
    Sample s;
    QString error;
    const std::vector<XmlZelle> cells = xmlZellen(toXml(s.report), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    int whole = 0, amounts = 0;
    for (const XmlZelle& c : cells) {
        if (c.type != QLatin1String("Number"))
            continue;
        // A spreadsheet without a format may show a voucher number as a date.
        if (c.data.contains(QLatin1Char('.'))) {
            EXPECT_EQ(c.format, QStringLiteral("#,##0.00")) << c.data.toStdString();
            ++amounts;
        } else {
            EXPECT_EQ(c.format, QStringLiteral("0")) << c.data.toStdString();
            ++whole;
        }
    }
    EXPECT_GT(whole, 50); // the voucher numbers
    EXPECT_GT(amounts, 100);
}

// A spreadsheet shows a number wider than its column as "###" and cuts a text where the next
// text of its row begins; the distances between the left edges on the page are no measure for
// either, nor are the type sizes (Calc may show every cell at 10 pt).
TEST(Export, XmlColumnsHoldEveryFigureAndKeepTheTextsOfARowApart)
{
    using N = PreparedObject;
    struct Case {
        const char* what;
        std::vector<Text> texts;
        double sizePt = 10;
        bool whiteOnRed = false;
    };
    const Case cases[] = {
        {"an amount whose column ends where a text of another row begins 1 mm further",
         {{10, 10, 60, QStringLiteral("Summe")}, {70, 10, 40, QStringLiteral("-1.234.567,89"), HAlign::Right, N::MoneyNumber},
          {71, 20, 30, QStringLiteral("Bemerkung")}}},
        {"an amount, a date and a voucher number in boxes of 6 pt type",
         {{10, 10, 14, QStringLiteral("-9.999.999,99"), HAlign::Right, N::MoneyNumber},
          {24, 10, 9, QStringLiteral("04.01.2024"), HAlign::Center, N::DateNumber},
          {33, 10, 5, QStringLiteral("1000001"), HAlign::Right, N::IntegerNumber}},
         6},
        {"the club name and the year aligned right in a box that begins under the name",
         {{10, 10, 120, QStringLiteral("Turn- und Sportverein Lindenau 1911 e. V.")},
          {60, 10, 140, QStringLiteral("Buchungsjahr 2024"), HAlign::Right},
          {60, 20, 20, QStringLiteral("1,00"), HAlign::Right, N::MoneyNumber}}},
        {"a footer with the date centred between a long text and the page number",
         {{10, 10, 90, QStringLiteral("Gewinn- und Verlustrechnung · Vereinsnummer 4711007 · Turn- und Sportverein Lindenau")},
          {80, 10, 50, QStringLiteral("Erstellt am 24.12.2024"), HAlign::Center},
          {150, 10, 50, QStringLiteral("Seite 1 von 2"), HAlign::Right}},
         7},
        {"a heading aligned right at the sheet's left edge and a centred one after it",
         {{10, 10, 8, QStringLiteral("Kontonummer"), HAlign::Right}, {18, 10, 4, QStringLiteral("Bereich"), HAlign::Center},
          {22, 10, 50, QStringLiteral("Bezeichnung")}}},
        {"white headings on dark red, which show only on their own cells",
         {{10, 10, 5, QStringLiteral("Vereinsbereich")}, {15, 10, 20, QStringLiteral("Einnahmen"), HAlign::Right}}, 8, true},
    };
    for (const Case& c : cases) {
        PreparedReport r = pageOf(c.texts);
        for (Style& st : r.styles) {
            st.sizePt = c.sizePt;
            if (c.whiteOnRed) {
                st.fill = QColor(0x8B, 0, 0);
                st.color = Qt::white;
            }
        }
        QString error;
        const XmlBlatt sheet = xmlBlatt(toXml(r), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(sheet.zellen.size(), c.texts.size()) << c.what;
        EXPECT_EQ(tabellenfehler(sheet), QStringList()) << c.what;
    }
    // The whole journal, with its texts that break careless exports.
    Hostile h;
    QString error;
    const XmlBlatt sheet = xmlBlatt(toXml(h.report), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(tabellenfehler(sheet), QStringList());
}

TEST(Export, RtfWritesThePageHeaderAndFooterAsItsOwnHeaderAndFooter)
{
    Sample s;
    ASSERT_EQ(s.report.pageCount(), 2);
    QByteArray body = toRtf(s.report);
    const QByteArray header = rtfGruppe(body, "{\\header ");
    const QByteArray firstHeader = rtfGruppe(body, "{\\headerf ");
    const QByteArray footer = rtfGruppe(body, "{\\footer ");
    const QByteArray firstFooter = rtfGruppe(body, "{\\footerf ");
    // The column headings once, in the header; the first page has its own header, the title
    // above the headings, so that it shows them in the order of the printed page.
    EXPECT_TRUE(body.contains("\\titlepg"));
    EXPECT_EQ(header.count("}\\cell"), 6) << header.toStdString();
    for (const char* heading : {"Datum", "Beleg", "Buchungstext", "Gegenkonto", "Betrag", "Saldo"}) {
        EXPECT_TRUE(header.contains(heading)) << heading;
        EXPECT_TRUE(firstHeader.contains(QByteArray(" ") + heading + "}\\cell")) << heading;
        EXPECT_FALSE(body.contains(QByteArray(" ") + heading + "}\\cell")) << heading;
    }
    EXPECT_LT(firstHeader.indexOf("Journal der Finanzkonten"), firstHeader.indexOf("Datum"));
    EXPECT_FALSE(header.contains("Journal der Finanzkonten"));
    // The page number and count as fields, in the footer of every page.
    EXPECT_EQ(firstFooter.mid(QByteArray("{\\footerf").size()), footer.mid(QByteArray("{\\footer").size()));
    EXPECT_TRUE(footer.contains("Erstellt am 24.12.2024"));
    EXPECT_TRUE(footer.contains("Seite {\\field{\\*\\fldinst PAGE}{\\fldrslt 2}} von {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 2}}"))
        << footer.toStdString();
    EXPECT_FALSE(body.contains("Erstellt am"));
    EXPECT_FALSE(body.contains("Seite "));
    // The body keeps its rows and its one page break.
    EXPECT_FALSE(body.contains("Journal der Finanzkonten"));
    EXPECT_TRUE(body.contains("Summe aller Konten"));
    EXPECT_EQ(body.count("\\page"), 1);
    // The page leaves room for the header above and the footer below the rows.
    static const QRegularExpression margins(QStringLiteral("\\\\margt(\\d+)\\\\headery(\\d+)\\\\margb(\\d+)\\\\footery(\\d+)"));
    const auto m = margins.match(QString::fromLatin1(body));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toInt(), m.captured(2).toInt());
    EXPECT_GT(m.captured(3).toInt(), m.captured(4).toInt());
}

// The rows begin right below the header band (10 mm page top, 7 mm band: 17 mm, 964 twips),
// also where the header's texts fill the band and the first row starts where it ends.
TEST(Export, RtfBodyBeginsBelowTheHeaderBand)
{
    for (const QString& vorlage : {sample::journalTemplate(), QString(sample::journalTemplate()).replace(
                                                                  QStringLiteral("h=6 bold fill"), QStringLiteral("h=7 bold fill"))}) {
        Sample s(60, vorlage);
        ASSERT_EQ(s.report.pageCount(), 2);
        const QByteArray rtf = toRtf(s.report);
        EXPECT_TRUE(rtf.contains("\\margt964\\headery567")) << rtf.left(900).toStdString();
    }
}

// A word processor shows what the page draws: the lines (under the title, above the total,
// in the footer) as borders where they stand, the filled band of headings without a gap, texts
// apart by the room the page leaves around them, and a colour and a font that only the title
// uses.
TEST(Export, RtfDrawsTheLinesTheFilledBandTheRoomOfTheTextsAndTheTitleColour)
{
    const QString templ = QStringLiteral(
        "report version=1\n"
        "page orientation=portrait left=10 top=10 right=10 bottom=10\n"
        "title height=14\n"
        "  text x=0 y=0 w=190 h=8 size=14 font=\"Courier New\" color=#123456 text=\"Kontenplan\"\n"
        "  line x1=0 y1=12 x2=190 y2=12 width=0.4\n"
        "pageheader height=7\n"
        "  text x=0 y=0 w=18 h=6 color=#FFFFFF fill=#8B0000 align=right bold text=\"Konto\"\n"
        "  text x=18 y=0 w=2 h=6 fill=#8B0000 text=\"\"\n"
        "  text x=20 y=0 w=170 h=6 color=#FFFFFF fill=#8B0000 bold text=\"Bezeichnung\"\n"
        "data name=Konten dataset=Buchungen\n"
        "  detail height=5\n"
        "    text x=0 y=0 w=18 h=5 align=right text=\"[Buchungen.GEGENKONTONUMMER]\"\n"
        "    text x=20 y=0 w=170 h=5 text=\"[Buchungen.GEGENKONTOBEZEICHNUNG]\"\n"
        "summary height=8\n"
        "  line x1=0 y1=1 x2=190 y2=1 width=0.4 color=#555555\n"
        "  text x=0 y=2 w=18 h=5 align=right bold text=\"[COUNT(Konten)]\"\n"
        "  text x=18 y=2 w=70 h=5 bold text=\"Konten insgesamt\"\n"
        "pagefooter height=8\n"
        "  line x1=100 y1=1 x2=190 y2=1 width=0.2\n"
        "  text x=0 y=2 w=190 h=5 align=right text=\"Seite [Page#]\"\n");
    auto buchungen = sample::buchungen();
    for (int i = 0; i < 3; ++i)
        sample::add(*buchungen, sample::Buchung());
    DataSets sets;
    sets.add(buchungen.get());
    PreparedReport r;
    QString error;
    ASSERT_TRUE(prepare(*parseTemplate(templ.split(QLatin1Char('\n'))).templ, sets, r, &error)) << error.toStdString();
    const QByteArray rtf = toRtf(r);

    // The tables, read from the document's start: colours from 1 on, fonts from 0 on.
    const qsizetype colours = rtf.indexOf("{\\colortbl;");
    ASSERT_GE(colours, 0);
    const QList<QByteArray> colourTable = rtf.mid(colours + 11, rtf.indexOf('}', colours) - colours - 11).split(';');
    auto colour = [&](const char* rgb) { return QByteArray::number(colourTable.indexOf(QByteArray(rgb)) + 1); };
    static const QRegularExpression courier(QStringLiteral("\\{\\\\f(\\d+)\\\\fswiss\\\\fcharset0 Courier New;\\}"));
    const auto font = courier.match(QString::fromLatin1(rtf.left(colours)));
    ASSERT_TRUE(font.hasMatch()) << rtf.left(colours).toStdString();
    ASSERT_NE(colour("\\red18\\green52\\blue86"), "0") << rtf.left(400).toStdString();
    ASSERT_NE(colour("\\red139\\green0\\blue0"), "0");
    ASSERT_NE(colour("\\red85\\green85\\blue85"), "0");

    QByteArray body = rtf;
    const std::vector<RtfZeile> firstHeader = rtfZeilen(rtfGruppe(body, "{\\headerf "));
    const std::vector<RtfZeile> header = rtfZeilen(rtfGruppe(body, "{\\header "));
    const std::vector<RtfZeile> footer = rtfZeilen(rtfGruppe(body, "{\\footer "));
    // The title in its colour and font.
    ASSERT_FALSE(firstHeader.empty());
    EXPECT_TRUE(firstHeader[0].zellen[0].contains("{\\f" + font.captured(1).toLatin1() + "\\fs28\\cf" + colour("\\red18\\green52\\blue86") + " Kontenplan}"))
        << firstHeader[0].zellen[0].toStdString();

    // A line: a row with a cell that has a top border from its start to its end.
    auto line = [](const std::vector<RtfZeile>& rows, long from, long to, const QByteArray& border) {
        for (const RtfZeile& z : rows) {
            for (std::size_t i = 0; i < z.grenzen.size(); ++i) {
                if ((i == 0 ? 0 : z.grenzen[i - 1]) == from && z.grenzen[i] == to && z.formate[i].contains(border))
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(line(firstHeader, 0, 10772, "\\clbrdrt\\brdrs\\brdrw23\\brdrcf1")); // under the title, 190 mm
    EXPECT_TRUE(line(rtfZeilen(body), 0, 10772, "\\clbrdrt\\brdrs\\brdrw23\\brdrcf" + colour("\\red85\\green85\\blue85")));
    EXPECT_TRUE(line(footer, 5669, 10772, "\\clbrdrt\\brdrs\\brdrw11\\brdrcf1")); // 100 to 190 mm

    // The band of headings is filled from end to end, on every page, with one cell for each
    // heading: the room between them lies inside the cell of "Konto", whose text keeps its
    // right edge, and the seam between the two cells is covered by a line of the fill.
    const QByteArray red = colour("\\red139\\green0\\blue0");
    for (const std::vector<RtfZeile>* rows : {&firstHeader, &header}) {
        const auto band = std::find_if(rows->begin(), rows->end(), [](const RtfZeile& z) { return z.zellen[0].contains(" Konto}"); });
        ASSERT_NE(band, rows->end());
        ASSERT_EQ(band->grenzen, (std::vector<long> {1134, 10772}));
        for (const QByteArray& f : band->formate)
            EXPECT_TRUE(f.contains("\\clcbpat" + red)) << f.toStdString();
        EXPECT_TRUE(band->formate[0].contains("\\clpadt28\\clpadft3\\clpadr142\\clpadfr3")) << band->formate[0].toStdString();
        EXPECT_FALSE(band->formate[0].contains("\\clbrdr")) << band->formate[0].toStdString();
        EXPECT_TRUE(band->formate[1].contains("\\clbrdrl\\brdrs\\brdrw10\\brdrcf" + red)) << band->formate[1].toStdString();
        EXPECT_TRUE(band->formate[1].contains("\\clpadt28\\clpadft3\\clpadr28\\clpadfr3")) << band->formate[1].toStdString();
    }

    // The count aligned right and the text beside it stay two words.
    const std::vector<QStringList> pages = rtfSeitenwoerter(rtf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].count(QStringLiteral("3")), 1) << pages[0].join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(pages[0].count(QStringLiteral("Konten")), 1);
    EXPECT_EQ(pages[0].count(QStringLiteral("Seite")), 1);
}

// A filled band gets one cell for each of its texts: empty pieces of its fill beside a text
// become room inside the text's cell, so that the text stays where the page puts it; a piece of
// another fill, and the side of a framed text, stay cells of their own.
TEST(Export, RtfGivesAFilledBandOneCellForEachTextAndKeepsEveryTextInItsPlace)
{
    struct Case {
        const char* name;
        QStringList objects; // of a title band, x from the left margin
        std::vector<long> edges;
        std::vector<QByteArray> formats; // a part of each cell's definition; empty: none at all
    };
    const QByteArray red = "\\clcbpat2", blue = "\\clcbpat3";
    const Case cases[] = {
        {"filled room before the first text",
         {QStringLiteral("text x=0 y=0 w=3 h=6 fill=#8B0000 text=\"\""),
          QStringLiteral("text x=3 y=0 w=50 h=6 fill=#8B0000 color=#FFFFFF text=\"Konto\"")},
         {3005, 10772},
         {"\\clpadt198\\clpadft3\\clpadr28\\clpadfr3" + red, ""}},
        {"two pieces of room before it",
         {QStringLiteral("text x=0 y=0 w=10 h=6 fill=#8B0000 text=\"\""), QStringLiteral("text x=10 y=0 w=10 h=6 fill=#8B0000 text=\"\""),
          QStringLiteral("text x=20 y=0 w=30 h=6 fill=#8B0000 color=#FFFFFF align=center text=\"Konto\"")},
         {2835, 10772},
         {"\\clpadt1162\\clpadft3\\clpadr28\\clpadfr3" + red, ""}},
        {"room of another fill",
         {QStringLiteral("text x=0 y=0 w=3 h=6 fill=#8B0000 text=\"\""),
          QStringLiteral("text x=3 y=0 w=50 h=6 fill=#00008B color=#FFFFFF text=\"Konto\"")},
         {170, 3005, 10772},
         {red, "\\clpadt28\\clpadft3\\clpadr28\\clpadfr3" + blue, ""}},
        {"a framed text keeps its side",
         {QStringLiteral("text x=0 y=0 w=20 h=6 fill=#8B0000 color=#FFFFFF frame=r text=\"Konto\""),
          QStringLiteral("text x=20 y=0 w=2 h=6 fill=#8B0000 text=\"\""),
          QStringLiteral("text x=22 y=0 w=30 h=6 fill=#8B0000 color=#FFFFFF align=right text=\"Betrag\"")},
         {1134, 2948, 10772},
         {"\\clbrdrr", "\\clvertalc\\clpadt142\\clpadft3\\clpadr28\\clpadfr3" + red, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString templ = QStringLiteral("report version=1\npage orientation=portrait left=10 top=10 right=10 bottom=10\n"
                                             "title height=8\n  ")
            + c.objects.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
        const ParseResult parsed = parseTemplate(templ.split(QLatin1Char('\n')));
        ASSERT_TRUE(parsed.templ) << parsed.errors.join(QLatin1Char(' ')).toStdString();
        PreparedReport r;
        QString error;
        ASSERT_TRUE(prepare(*parsed.templ, DataSets(), r, &error)) << error.toStdString();
        const QByteArray rtf = toRtf(r);
        const std::vector<RtfZeile> rows = rtfZeilen(rtf);
        ASSERT_EQ(rows.size(), 1u) << rtf.toStdString();
        EXPECT_EQ(rows[0].grenzen, c.edges) << rtf.toStdString();
        ASSERT_EQ(rows[0].formate.size(), c.formats.size());
        for (std::size_t i = 0; i < c.formats.size(); ++i) {
            const QByteArray& f = rows[0].formate[i];
            EXPECT_TRUE(c.formats[i].isEmpty() ? f.isEmpty() : f.contains(c.formats[i])) << i << ": " << f.toStdString();
        }
    }
}

TEST(Export, RtfKeepsAPageHeaderThatChangesFromPageToPageInTheBody)
{
    const PreparedReport one = pageOf({{10, 10, 60, QStringLiteral("Konto 100")}, {10, 20, 60, QStringLiteral("Beitrag")}});
    PreparedReport r = one;
    r.pages.push_back(one.pages[0]);
    r.pages[1].objects[0].text = QStringLiteral("Konto 110");
    for (PreparedPage& p : r.pages)
        p.objects[0].band = BandKind::PageHeader;
    const QByteArray rtf = toRtf(r);
    EXPECT_FALSE(rtf.contains("{\\header"));
    EXPECT_TRUE(rtf.contains("Konto 100"));
    EXPECT_TRUE(rtf.contains("Konto 110"));
}

// A word processor stretches the last cell of a row to the width of the text: a row that ends
// earlier would move its last figure under another heading.
TEST(Export, RtfRowsReachTheRightEdgeOfTheTextAndKeepTheirFiguresUnderTheirHeadings)
{
    // The journal: 15 mm left margin, texts up to 10 mm before the paper's right edge; the sums
    // of the accounts end under "Betrag".
    Sample s;
    const QByteArray rtf = toRtf(s.report);
    ASSERT_EQ(rtfTextbreite(rtf), 10488) << rtf.left(500).toStdString(); // 185 mm
    long betrag = -1, saldo = -1;
    int sums = 0;
    for (const RtfZeile& z : rtfZeilen(rtf)) {
        ASSERT_FALSE(z.grenzen.empty());
        EXPECT_EQ(z.grenzen.back(), 10488) << z.zellen.front().toStdString();
        ASSERT_EQ(z.grenzen.size(), z.zellen.size());
        for (std::size_t i = 0; i < z.zellen.size(); ++i) {
            if (z.zellen[i].endsWith(" Betrag}\\cell"))
                betrag = z.grenzen[i];
            if (z.zellen[i].endsWith(" Saldo}\\cell"))
                saldo = z.grenzen[i];
        }
    }
    EXPECT_EQ(betrag, 9354); // 165 mm
    EXPECT_EQ(saldo, 10488);
    for (const RtfZeile& z : rtfZeilen(rtf)) {
        for (std::size_t i = 0; i + 1 < z.zellen.size(); ++i) {
            if (z.zellen[i].contains("Summe Konto")) {
                EXPECT_EQ(z.grenzen[i + 1], betrag) << z.zellen[i + 1].toStdString();
                ++sums;
            }
            if (z.zellen[i].contains("Summe aller Konten")) {
                EXPECT_EQ(z.grenzen[i + 1], saldo) << z.zellen[i + 1].toStdString();
            }
        }
    }
    EXPECT_EQ(sums, 2); // one for each account

    // A text beyond the right margin of the left one: the text reaches to its end.
    const PreparedReport wide = pageOf({{10, 10, 30, QStringLiteral("Konto 100")}, {150, 20, 55, QStringLiteral("1.234,56"), HAlign::Right}});
    const QByteArray wideRtf = toRtf(wide);
    EXPECT_EQ(rtfTextbreite(wideRtf), 11055) << wideRtf.left(500).toStdString(); // 195 mm
    for (const RtfZeile& z : rtfZeilen(wideRtf))
        EXPECT_EQ(z.grenzen.back(), 11055);
}

TEST(Export, EveryFormatNamesTheReportAndTheProgram)
{
    // The sheet of the spreadsheet has at most 31 characters, none of []:*?/\.
    struct Case { QString name; QByteArray pdfTitle; QByteArray rtfTitle; QString shownTitle; QString sheet; };
    const Case cases[] = {
        {QStringLiteral("Journal_Sach_4_Gesamt"), "(Journal_Sach_4_Gesamt)", "Journal_Sach_4_Gesamt", QStringLiteral("Journal_Sach_4_Gesamt"),
         QStringLiteral("Journal_Sach_4_Gesamt")},
        {QStringLiteral("Vermögen (2024)"), "<FEFF005600650072006D00F600670065006E0020002800320030003200340029>",
         "Verm\\'f6gen (2024)", QStringLiteral("Vermögen (2024)"), QStringLiteral("Vermögen (2024)")},
        {QString(), "(Bericht)", "Bericht", QStringLiteral("Bericht"), QStringLiteral("Bericht")},
        {QStringLiteral("Journal_Finanz_4_Gesamt_mit_Salden"), "(Journal_Finanz_4_Gesamt_mit_Salden)", "Journal_Finanz_4_Gesamt_mit_Salden",
         QStringLiteral("Journal_Finanz_4_Gesamt_mit_Salden"), QStringLiteral("Journal_Finanz_4_Gesamt_mit_Sal")},
        {QStringLiteral("Kasse: [100]"), "(Kasse: [100])", "Kasse: [100]", QStringLiteral("Kasse: [100]"), QStringLiteral("Kasse 100")},
    };
    for (const Case& c : cases) {
        Sample s;
        s.report.name = c.name;
        const QByteArray pdf = toPdf(s.report);
        EXPECT_TRUE(pdf.contains("/Title " + c.pdfTitle + " /Subject " + c.pdfTitle)) << c.name.toStdString();
        EXPECT_TRUE(pdf.contains("/Author (QOR Kassenlotse) /Creator (QOR Kassenlotse) /Producer (QOR Kassenlotse)"));
        const QByteArray rtf = toRtf(s.report);
        EXPECT_TRUE(rtf.contains("{\\*\\generator QOR Kassenlotse;}"));
        EXPECT_TRUE(rtf.contains("{\\info{\\title " + c.rtfTitle + "}{\\subject " + c.rtfTitle + "}{\\author QOR Kassenlotse}"))
            << rtf.left(600).toStdString();
        const QString xml = QString::fromUtf8(toXml(s.report));
        EXPECT_TRUE(xml.contains(QStringLiteral("<Title>%1</Title>").arg(c.shownTitle)));
        EXPECT_TRUE(xml.contains(QStringLiteral("<Author>QOR Kassenlotse</Author>")));
        QString error;
        EXPECT_EQ(xmlBlatt(toXml(s.report), &error).name, c.sheet);
        const QString html = QString::fromUtf8(toHtml(s.report));
        EXPECT_TRUE(html.contains(QStringLiteral("<title>%1</title>").arg(c.shownTitle)));
        EXPECT_TRUE(html.contains(QStringLiteral("<meta name=\"generator\" content=\"QOR Kassenlotse\">")));
    }
    // The viewer reads the title back as it was given.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) fehlt";
    Sample s;
    s.report.name = QStringLiteral("Vermögen (2024)");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.pdf"));
    ASSERT_TRUE(textfile::writeBytes(path, toPdf(s.report)));
    QProcess p;
    p.start(pdfinfo, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Vermögen \\(2024\\)\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author: +QOR Kassenlotse\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator: +QOR Kassenlotse\n")))) << info.toStdString();
}
