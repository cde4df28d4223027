// Every template of the sample club with amounts up to 9.999.999,99 and negative totals,
// exported as the user gets it: the text holds every amount and date the PDF shows, the XML
// spreadsheet names the format of every number cell, the RTF keeps the page header and footer
// in its own header and footer; every figure on the laid-out pages stands whole in its own box,
// and so it does in a word processor and in a spreadsheet.
#include "reports/tests/Beispielverein.h"

#include "platform/base/Win1252.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/report/Textlayout.h"
#include "platform/ui/Meldungen.h"
#include "reports/Datenquellen.h"
#include "tests/support/RtfZeilen.h"
#include "tests/support/Tabellenplatz.h"
#include "tests/support/XmlZellen.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

namespace {

// Amounts and dates with their sign, each as often as it stands in the text.
std::map<QString, int> zahlen(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("(?<![\\d.,])(-?\\d{1,3}(?:\\.\\d{3})*,\\d\\d(?!\\d))|(?<![\\d.])(\\d\\d\\.\\d\\d\\.\\d{4})(?!\\d)"));
    std::map<QString, int> out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        ++out[it.next().captured(0)];
    return out;
}

QString pdfText(const QString& tool, const QString& pdf)
{
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The rows of a CSV file as a reader splits them that ends a field at every one of the
// separators given; a field in double quotes (a quote inside doubled) is read whole.
std::vector<QStringList> csvZeilen(const QString& text, const QString& trenner)
{
    std::vector<QStringList> zeilen;
    QStringList zeile;
    QString feld;
    bool inAnfuehrung = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inAnfuehrung) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                feld += text[++i];
            else if (c == QLatin1Char('"'))
                inAnfuehrung = false;
            else
                feld += c;
        } else if (c == QLatin1Char('"') && feld.isEmpty()) {
            inAnfuehrung = true;
        } else if (trenner.contains(c)) {
            zeile << feld;
            feld.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            zeile << feld;
            feld.clear();
            zeilen.push_back(zeile);
            zeile.clear();
            ++i;
        } else {
            feld += c;
        }
    }
    if (!feld.isEmpty() || !zeile.isEmpty())
        zeilen.push_back(zeile << feld);
    return zeilen;
}

// Number cells whose style names no number format.
int zahlenOhneFormat(const QByteArray& bytes, QString* fehler)
{
    int ohne = 0;
    for (const XmlZelle& z : xmlZellen(bytes, fehler))
        ohne += z.type == QLatin1String("Number") && z.format.isEmpty();
    return ohne;
}

class VorlagenExport : public ::testing::TestWithParam<bool> {
protected:
    ui::ScriptedMessages meldungen;
    beispiel::Verein verein {GetParam()};

    void SetUp() override
    {
        ASSERT_TRUE(verein.gueltig()) << verein.fehler().toStdString();
        ASSERT_TRUE(verein.buchen(beispiel::mitGrossbetraegen(beispiel::buchungen(GetParam(), 160), GetParam())))
            << verein.fehler().toStdString();
        const berichte::Ergebnis e = berichte::BuchungsdateiVervollstaendigen(*verein.dc, verein.k);
        ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    }

    // Every template loaded by its dialog's selection and prepared; pruefen gets its name, the
    // name with the number of areas for the messages, and the pages.
    template <typename F>
    void jedeVorlage(F&& pruefen)
    {
        Berichtsdatenquellen quellen(*verein.dc);
        quellen.verbinden(true);
        const QString ordner = QStringLiteral(QOR_BERICHTE_ORDNER);
        for (const QString& name : vorlagen::alle()) {
            const std::string wo = name.toStdString() + (GetParam() ? " (vier Bereiche)" : " (zwei Bereiche)");
            const berichte::Ergebnis e = beispiel::vorlageLaden(name, *verein.dc, verein.k);
            ASSERT_TRUE(e.ok) << wo << ": " << e.fehler.toStdString();
            report::Report bericht(quellen.alle());
            ASSERT_TRUE(bericht.load(ordner + name)) << wo << ": " << bericht.error().toStdString();
            ASSERT_TRUE(bericht.hasTemplate()) << wo;
            ASSERT_TRUE(bericht.prepare()) << wo << ": " << bericht.error().toStdString();
            pruefen(name, wo, *bericht.prepared());
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
};

} // namespace

TEST_P(VorlagenExport, EveryExportShowsTheFiguresOfThePdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) fehlt";
    QTemporaryDir dir;
    bool millionen = false, negativeSumme = false;
    jedeVorlage([&](const QString& name, const std::string& wo, const report::PreparedReport& r) {

        const QString pdf = dir.filePath(QStringLiteral("bericht.pdf"));
        ASSERT_TRUE(textfile::writeBytes(pdf, report::toPdf(r))) << wo;
        const QString angezeigt = pdfText(pdftotext, pdf);
        if (name != vorlagen::Leer) {
            ASSERT_FALSE(angezeigt.trimmed().isEmpty()) << wo;
            ASSERT_FALSE(angezeigt.startsWith(QStringLiteral("pdftotext: "))) << wo << angezeigt.toStdString();
        }
        const std::map<QString, int> soll = zahlen(angezeigt);
        const std::map<QString, int> ist = zahlen(win1252::decode(report::toText(r)));
        for (const auto& [zahl, n] : soll) {
            const auto it = ist.find(zahl);
            EXPECT_EQ(it == ist.end() ? 0 : it->second, n) << wo << ": " << zahl.toStdString();
            millionen = millionen || zahl.contains(QStringLiteral("9.999.999,99"));
            negativeSumme = negativeSumme || (zahl.startsWith(QLatin1Char('-')) && zahl.size() >= 13);
        }

        QString fehler;
        EXPECT_EQ(zahlenOhneFormat(report::toXml(r), &fehler), 0) << wo;
        EXPECT_TRUE(fehler.isEmpty()) << wo << ": " << fehler.toStdString();

        // The body of the RTF holds no page header or footer; the footer counts the pages.
        const QByteArray rtf = report::toRtf(r);
        if (name != vorlagen::Leer) {
            EXPECT_TRUE(rtf.contains("{\\header ")) << wo;
            EXPECT_TRUE(rtf.contains("{\\footer ")) << wo;
            if (r.pageCount() > 1) {
                EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst PAGE}")) << wo;
                EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst NUMPAGES}")) << wo;
            }
            // the first page has a header and footer of its own, with the title above the header
            EXPECT_EQ(rtf.count("Erstellt am"), rtf.contains("\\titlepg") ? 2 : 1) << wo;
            EXPECT_EQ(rtf.count("\\page\\par"), r.pageCount() - 1) << wo;
        }
    });
    EXPECT_TRUE(millionen);
    EXPECT_TRUE(negativeSumme); // a total of more than ten million below zero
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
}

TEST_P(VorlagenExport, EveryFigureStandsWholeInItsOwnColumn)
{
    static const QRegularExpression betrag(QStringLiteral("^-?\\d{1,3}(?:\\.\\d{3})*,\\d\\d$"));
    static const QRegularExpression zahlMitZeichen(QStringLiteral("^-?[\\d.,]+\u2026$"));
    int zehnMillionen = 0;
    jedeVorlage([&](const QString&, const std::string& wo, const report::PreparedReport& r) {
        for (int p = 0; p < r.pageCount(); ++p) {
            for (const report::PreparedObject& o : r.pages[std::size_t(p)].objects) {
                if (o.kind != report::PreparedObject::Text || o.text.isEmpty())
                    continue;
                const std::string was = wo + ", Seite " + std::to_string(p + 1) + ": " + o.text.toStdString();
                EXPECT_FALSE(zahlMitZeichen.match(o.text).hasMatch()) << was; // a figure cut with "…"
                if (o.numberKind == report::PreparedObject::NoNumber)
                    continue;
                const report::Style& s = r.styles[std::size_t(o.style)];
                const report::FontMeasure m(s);
                EXPECT_LE(m.width(o.text) + 2 * report::kTextPadX, o.rect.width() + 1e-6)
                    << was << " in " << s.sizePt << " pt, Spalte " << o.rect.width() << " mm";
                EXPECT_FALSE(report::placeText(o, s, m).clip) << was;
                if (o.numberKind != report::PreparedObject::MoneyNumber)
                    continue;
                // The whole amount to the cent, with its sign.
                ASSERT_TRUE(betrag.match(o.text).hasMatch()) << was;
                ASSERT_EQ(o.number % 100, 0) << was;
                EXPECT_EQ(QString(o.text).remove(QLatin1Char('.')).remove(QLatin1Char(',')).toLongLong(), o.number / 100) << was;
                zehnMillionen += o.text.size() >= 14 && o.text.startsWith(QLatin1Char('-'));
            }
        }
    });
    EXPECT_GT(zehnMillionen, 0); // totals of ten million and more below zero were laid out
}

// The words of the RTF as a word processor shows them, page by page with its header and
// footer, are the words a PDF viewer reads off the same page: no text is dropped, doubled or
// put on another page, and no two texts of a row run together.
TEST_P(VorlagenExport, TheWordProcessorShowsTheWordsOfThePdfPageByPage)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) fehlt";
    QTemporaryDir dir;
    int woerter = 0;
    jedeVorlage([&](const QString&, const std::string& wo, const report::PreparedReport& r) {
        const QString pdf = dir.filePath(QStringLiteral("bericht.pdf"));
        ASSERT_TRUE(textfile::writeBytes(pdf, report::toPdf(r))) << wo;
        const QString angezeigt = pdfText(pdftotext, pdf);
        ASSERT_FALSE(angezeigt.startsWith(QStringLiteral("pdftotext: "))) << wo << angezeigt.toStdString();
        QStringList pdfSeiten = angezeigt.split(QLatin1Char('\f'));
        if (pdfSeiten.size() > r.pageCount() && pdfSeiten.back().trimmed().isEmpty())
            pdfSeiten.removeLast();
        const std::vector<QStringList> rtfSeiten = rtfSeitenwoerter(report::toRtf(r));
        ASSERT_EQ(rtfSeiten.size(), std::size_t(pdfSeiten.size())) << wo;
        for (std::size_t p = 0; p < rtfSeiten.size(); ++p) {
            QStringList soll = pdfSeiten[qsizetype(p)].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            QStringList ist = rtfSeiten[p];
            soll.sort();
            ist.sort();
            if (soll == ist) {
                woerter += int(ist.size());
                continue;
            }
            QStringList fehlt = soll, zuviel = ist;
            for (const QString& w : ist)
                fehlt.removeOne(w);
            for (const QString& w : soll)
                zuviel.removeOne(w);
            ADD_FAILURE() << wo << ", Seite " << p + 1 << ": fehlt " << fehlt.mid(0, 8).join(QLatin1Char(' ')).toStdString()
                          << " | zuviel " << zuviel.mid(0, 8).join(QLatin1Char(' ')).toStdString();
        }
    });
    EXPECT_GT(woerter, 10000);
}

// A word processor stretches the last cell of a row to the width of the text, so every row of
// the RTF ends there; in the XML spreadsheet every number and date fits its column and no text
// runs into the next one of its row.
TEST_P(VorlagenExport, TheWordProcessorAndTheSpreadsheetKeepEveryFigureInItsColumn)
{
    int zahlen = 0;
    jedeVorlage([&](const QString& name, const std::string& wo, const report::PreparedReport& r) {

        const QByteArray rtf = report::toRtf(r);
        const long breite = rtfTextbreite(rtf);
        int abweichend = 0;
        for (const RtfZeile& z : rtfZeilen(rtf))
            abweichend += z.grenzen.empty() || z.grenzen.back() != breite;
        EXPECT_EQ(abweichend, 0) << wo << ": Zeilen, die nicht bis zum rechten Rand (" << breite << " twips) reichen";

        QString fehler;
        const XmlBlatt blatt = xmlBlatt(report::toXml(r), &fehler);
        ASSERT_TRUE(fehler.isEmpty()) << wo << ": " << fehler.toStdString();
        EXPECT_EQ(blatt.name, QFileInfo(name).completeBaseName().left(31)) << wo; // the report's name
        const QStringList falsch = tabellenfehler(blatt);
        EXPECT_TRUE(falsch.isEmpty()) << wo << ": " << falsch.size() << " Fehler, zuerst " << falsch.mid(0, 5).join(QLatin1String("; ")).toStdString();
        for (const XmlZelle& z : blatt.zellen)
            zahlen += z.type != QLatin1String("String");
    });
    EXPECT_GT(zahlen, 5000);
}

// A spreadsheet that guesses the separator, or takes the comma and the tab for one too, reads
// the CSV as one that splits at ";" alone: no amount is cut at its decimal comma, no text at a
// comma of its own.
TEST_P(VorlagenExport, ASpreadsheetThatSplitsAtCommasTooReadsEveryFieldWhole)
{
    static const QRegularExpression betrag(QStringLiteral("^-?\\d{1,3}(?:\\.\\d{3})*,\\d\\d$"));
    int betraege = 0, mitKomma = 0;
    jedeVorlage([&](const QString&, const std::string& wo, const report::PreparedReport& r) {
        const QString csv = win1252::decode(report::toCsv(r));
        const std::vector<QStringList> semikolon = csvZeilen(csv, QStringLiteral(";"));
        const std::vector<QStringList> alle = csvZeilen(csv, QStringLiteral(";,\t"));
        ASSERT_EQ(alle.size(), semikolon.size()) << wo;
        for (std::size_t i = 0; i < alle.size(); ++i) {
            EXPECT_EQ(alle[i], semikolon[i]) << wo << ", Zeile " << i + 1;
            for (const QString& f : alle[i]) {
                betraege += betrag.match(f).hasMatch();
                mitKomma += !betrag.match(f).hasMatch() && f.contains(QLatin1Char(','));
            }
        }
    });
    EXPECT_GT(betraege, 5000);
    EXPECT_GT(mitKomma, 0); // texts with a comma of their own, such as "Finanzkonten (Kasse, Bank, Sparbuch)"
}

INSTANTIATE_TEST_SUITE_P(Bereiche, VorlagenExport, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "VierBereiche" : "ZweiBereiche"; });
