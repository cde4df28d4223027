/*
 * Checks the template designer dialog on a report loaded from a journal template in a temporary
 * directory: which data sets it offers, inserting fields, checking the template with errors naming
 * lines, a preview that follows the text, new, save and save as, asking before closing, opening
 * modally, and saving an unchanged template byte for byte. Fixture builds the data sets, writes
 * the template file and loads it into a Report that shares those sets. ScriptedMessages answers
 * questions and file dialogs as the test scripts them and records what was shown. Each test builds
 * a fresh Fixture, so no test sees another's file.
 */
#include "platform/base/Win1252.h"
#include "platform/report/Designer.h"
#include "platform/report/Preview.h"
#include "platform/report/tests/Sample.h"
#include "platform/ui/Meldungen.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Members are built in the order declared, so sets exists before report is built on it.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<MemoryDataSet> buchungen = sample::buchungen();
    std::unique_ptr<MemoryDataSet> verein = sample::vereinsdaten();
    std::unique_ptr<MemoryDataSet> konten = std::make_unique<MemoryDataSet>(
        QStringLiteral("Kontenplan"), std::vector<FieldInfo> {{QStringLiteral("KONTONUMMER"), FieldType::Integer}});
    DataSets sets;
    Report report {sets};
    QString path;

    Fixture()
    {
        sets.add(buchungen.get());
        sets.add(konten.get());
        sets.add(verein.get());
        // A switched-off data set is left out of the designer's tree, which therefore shows two
        // sets.
        konten->setEnabled(false); // switched off: not offered
        // 120 bookings over 3 accounts, enough for more than one page, as the second test
        // requires.
        sample::fillJournal(*buchungen, 120, 3);
        path = dir.filePath(QStringLiteral("Journal.fr3"));
        QStringList lines = sample::journalTemplate().split(QLatin1Char('\n'));
        // The template text ends with "\n", so the split leaves an empty last element; removing it
        // avoids an extra empty line at the end of the file.
        lines.removeLast();
        EXPECT_TRUE(textfile::writeLines(path, lines));
        EXPECT_TRUE(report.loadAndPrepare(path));
    }
};

// Where two prepared reports differ first; empty when their texts are the same.
QString unterschied(const QStringList& ist, const QStringList& soll)
{
    // Compares position by position up to the shorter list; if all of those agree, only the counts
    // can differ.
    for (qsizetype i = 0; i < std::min(ist.size(), soll.size()); ++i)
        if (ist[i] != soll[i])
            return QStringLiteral("Text %1: „%2“ statt „%3“").arg(i).arg(ist[i], soll[i]);
    return ist.size() == soll.size() ? QString() : QStringLiteral("%1 Texte statt %2").arg(ist.size()).arg(soll.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as no bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Designer, OffersTheEnabledDataSetsAndInsertsFieldReferences)
{
    Fixture f;
    Designer d(f.report);
    EXPECT_EQ(d.objectName(), QStringLiteral("frxDesigner1"));
    EXPECT_EQ(d.editor()->toPlainText(), f.report.text());
    QTreeWidget* tree = d.dataTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Buchungen"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Vereinsdaten"));
    QTreeWidgetItem* betrag = nullptr;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i) {
        if (tree->topLevelItem(0)->child(i)->text(0) == QStringLiteral("BETRAG"))
            betrag = tree->topLevelItem(0)->child(i);
    }
    ASSERT_TRUE(betrag);
    EXPECT_EQ(betrag->text(1), QStringLiteral("Betrag"));

    QTextCursor c = d.editor()->textCursor();
    c.movePosition(QTextCursor::End);
    // The cursor stands inside an open quote at the end, where the button inserts the field
    // reference.
    c.insertText(QStringLiteral("\n  text x=0 y=0 w=20 h=5 text=\""));
    d.editor()->setTextCursor(c);
    tree->setCurrentItem(betrag);
    d.findChild<QPushButton*>(QStringLiteral("ButtonFeldEinfuegen"))->click();
    EXPECT_TRUE(d.editor()->toPlainText().endsWith(QStringLiteral("text=\"[Buchungen.BETRAG]")));
    EXPECT_TRUE(d.isModified());
}

TEST(Designer, CheckNamesTheFaultyLinesAndThePreviewShowsTheCurrentData)
{
    Fixture f;
    ui::ScriptedMessages messages;
    Designer d(f.report);
    const int pages = d.preview()->pageCount();
    EXPECT_EQ(pages, f.report.prepared()->pageCount());
    EXPECT_GT(pages, 1);

    d.findChild<QPushButton*>(QStringLiteral("ButtonPruefen"))->click();
    EXPECT_EQ(messages->lastText(), QStringLiteral("Die Vorlage ist in Ordnung."));

    QString text = d.editor()->toPlainText();
    text.replace(QStringLiteral("[Buchungen.BEMERKUNG]"), QStringLiteral("[Buchungen.BEMERKUNK]"));
    // Breaks the template twice: an unknown field, and an unknown key on a band line.
    text.replace(QStringLiteral("pagefooter height=8"), QStringLiteral("pagefooter hoehe=8"));
    d.editor()->setPlainText(text);
    d.checkTemplate();
    // While the key error is there, only it is reported; the unknown field shows up only once the
    // template parses. The lines of the message are joined by "\r".
    EXPECT_EQ(messages->lastText(), QStringLiteral("Die Vorlage enthält Fehler:\rZeile 33: „hoehe“ ist bei „pagefooter“ nicht erlaubt."));
    ASSERT_EQ(d.problems()->count(), 1);
    text.replace(QStringLiteral("pagefooter hoehe=8"), QStringLiteral("pagefooter height=8"));
    d.editor()->setPlainText(text);
    d.checkTemplate();
    EXPECT_EQ(messages->lastText(), QStringLiteral("Die Vorlage enthält Fehler:\rZeile 21: Das Feld „BEMERKUNK“ gibt es in der Datenquelle „Buchungen“ nicht."));

    // The preview follows the text: fewer rows per page give more pages.
    text.replace(QStringLiteral("[Buchungen.BEMERKUNK]"), QStringLiteral("[Buchungen.BEMERKUNG]"));
    // Twice the detail height puts fewer rows on each page, so the same data needs more pages.
    text.replace(QStringLiteral("detail height=5"), QStringLiteral("detail height=10"));
    d.editor()->setPlainText(text);
    d.refreshPreview();
    EXPECT_GT(d.preview()->pageCount(), pages);
    EXPECT_EQ(d.problems()->count(), 0);
}

TEST(Designer, NewSaveAndSaveAsWriteTheTemplateAndHandItToTheReport)
{
    Fixture f;
    ui::ScriptedMessages messages;
    Designer d(f.report);
    QString text = d.editor()->toPlainText();
    text.replace(QStringLiteral("Journal der Finanzkonten"), QStringLiteral("Journal für Prüfer"));
    d.editor()->setPlainText(text);
    ASSERT_TRUE(d.save());
    EXPECT_TRUE(messages->shown.empty()); // the known file is written without a dialog
    const QByteArray bytes = readFile(f.path);
    // In Windows-1252 "ü" is the byte 0xFC; the literal is split because "\xfcfer" would read "fe"
    // as more hex digits.
    EXPECT_TRUE(bytes.contains("Journal f\xfcr Pr\xfc" "fer"));
    // The file ends with CR LF after the last line, and no empty line follows it.
    EXPECT_TRUE(bytes.endsWith("\"Seite [Page#] von [TotalPages#]\"\r\n"));
    EXPECT_FALSE(bytes.contains("\r\n\r\n"));
    EXPECT_FALSE(d.isModified());
    EXPECT_TRUE(d.wasSaved());
    EXPECT_TRUE(f.report.text().contains(QStringLiteral("Journal für Prüfer")));
    EXPECT_GT(f.report.prepared()->pageCount(), 1);

    // New: asks while there are unsaved changes; the answer No keeps the text.
    d.editor()->appendPlainText(QStringLiteral("# noch nicht gespeichert"));
    messages->answerQuestion(false);
    d.newTemplate();
    EXPECT_TRUE(d.editor()->toPlainText().endsWith(QStringLiteral("# noch nicht gespeichert")));
    messages->answerQuestion(true);
    d.newTemplate();
    EXPECT_EQ(d.editor()->toPlainText(), newTemplateText());
    EXPECT_EQ(d.editor()->toPlainText(), QStringLiteral("report version=1\npage orientation=portrait left=10 top=10 right=10 bottom=10\n"
                                                        "font family=\"Arial\" size=10\n"));
    EXPECT_TRUE(d.path().isEmpty());
    // A new template has no bands, so the preview shows a single empty page.
    EXPECT_EQ(d.preview()->pageCount(), 1); // an empty A4 page

    // Save of a new template asks for the file; the dialog confirms overwriting.
    messages->clear();
    const QString other = f.dir.filePath(QStringLiteral("Neu.fr3"));
    // The save dialog is answered with a new file next to the journal.
    messages->answerFile(other);
    ASSERT_TRUE(d.save());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].kind, ui::Kind::SaveFile);
    EXPECT_EQ(messages->shown[0].filter, QStringLiteral("Berichtsvorlagen (*.fr3)"));
    EXPECT_EQ(readFile(other), QByteArray("report version=1\r\npage orientation=portrait left=10 top=10 right=10 bottom=10\r\n"
                                          "font family=\"Arial\" size=10\r\n"));
    EXPECT_EQ(d.path(), other);
    EXPECT_EQ(f.report.path(), other);

    // Save as, cancelled: nothing written, the file stays.
    messages->cancelNext();
    d.editor()->appendPlainText(QStringLiteral("title height=5"));
    EXPECT_FALSE(d.saveAs());
    EXPECT_FALSE(readFile(other).contains("title"));
}

TEST(Designer, ClosingWithUnsavedChangesAsksFirst)
{
    Fixture f;
    ui::ScriptedMessages messages;
    Designer d(f.report);
    d.show();
    d.editor()->appendPlainText(QStringLiteral("# Änderung"));
    messages->answerQuestion(false);
    // The answer No keeps the dialog open; the second reject, answered Yes, closes it.
    d.reject();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages->lastText(), QStringLiteral("Die Änderungen an der Vorlage sind nicht gespeichert.\rOhne Speichern schließen?"));
    messages->answerQuestion(true);
    d.reject();
    EXPECT_FALSE(d.isVisible());
    // Nothing was saved: the file and the report object keep the old template.
    EXPECT_FALSE(readFile(f.path).contains("Änderung"));
    EXPECT_FALSE(d.wasSaved());
}

TEST(Designer, OpensModallyOnTheLoadedTemplate)
{
    Fixture f;
    bool sawDesigner = false;
    // Runs once openDesigner's modal loop is going, checks the active modal dialog and closes it
    // without saving.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<Designer*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        sawDesigner = d->isModal() && d->editor()->toPlainText() == f.report.text();
        d->findChild<QPushButton*>(QStringLiteral("ButtonSchliessen"))->click();
    });
    // Closed without saving, openDesigner returns false.
    EXPECT_FALSE(openDesigner(f.report, nullptr));
    EXPECT_TRUE(sawDesigner);

    // On an empty report (no template file yet) it starts with a new template for that file.
    const QString missing = f.dir.filePath(QStringLiteral("Kontenplan.fr3"));
    // Loading a missing file is no failure; the report keeps that path and has no template.
    ASSERT_TRUE(f.report.load(missing));
    Designer d(f.report);
    EXPECT_EQ(d.editor()->toPlainText(), newTemplateText());
    EXPECT_EQ(d.path(), missing);
}

// "Speichern" on an unchanged template writes what was read, so that the report stays as it was:
// characters the editor would turn into others (a non-breaking space), and line ends of other
// programs, which the editor and the reader both take as line ends.
TEST(Designer, SavingAnUnchangedTemplateWritesWhatWasRead)
{
    // U+00A0 has a byte in Windows-1252, so the no-break spaces survive the file.
    const QString geschuetzt = sample::journalTemplate().replace(QStringLiteral("Seite [Page#] von [TotalPages#]"),
                                                                 QStringLiteral("Seite\u00A0[Page#] von\u00A0[TotalPages#]"));
    struct Fall {
        const char* was;
        QString text;
        const char* zeilenende;
    };
    const Fall faelle[] = {
        {"geschützte Leerzeichen", geschuetzt, "\r\n"},
        {"Zeilenenden LF", sample::journalTemplate(), "\n"},
        {"Zeilenenden CR", sample::journalTemplate(), "\r"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Fixture fx;
        ui::ScriptedMessages messages;
        // Split on "\n" and the empty last element removed, the lines are written with the case's
        // line end, which also follows the last line.
        QStringList zeilen = f.text.split(QLatin1Char('\n'));
        zeilen.removeLast();
        QFile datei(fx.path);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(win1252::encode(zeilen.join(QLatin1String(f.zeilenende)) + QLatin1String(f.zeilenende)));
        datei.close();
        ASSERT_TRUE(fx.report.loadAndPrepare(fx.path)) << messages->lastText().toStdString();
        auto texte = [&fx] {
            QStringList out;
            for (const PreparedPage& p : fx.report.prepared()->pages)
                for (const PreparedObject& o : p.objects)
                    out << o.text;
            return out;
        };
        const QStringList vorher = texte();
        ASSERT_TRUE(vorher.contains(QStringLiteral("Journal der Finanzkonten")));

        Designer d(fx.report);
        ASSERT_TRUE(d.save());
        EXPECT_TRUE(messages->shown.empty()) << messages->lastText().toStdString();
        // The texts of all prepared objects must be the same as before saving.
        EXPECT_EQ(unterschied(texte(), vorher), QString());
        // the file's lines, now with CR LF
        const QByteArray gespeichert = readFile(fx.path);
        // The saved file holds the same lines, every one now ending with CR LF.
        EXPECT_TRUE(gespeichert == win1252::encode(zeilen.join(QLatin1String("\r\n")) + QLatin1String("\r\n")));
        ASSERT_TRUE(fx.report.loadAndPrepare(fx.path));
        EXPECT_EQ(unterschied(texte(), vorher), QString());
        // saved again, the same file
        Designer wieder(fx.report);
        // A second save from a new designer gives the same bytes again.
        ASSERT_TRUE(wieder.save());
        EXPECT_TRUE(readFile(fx.path) == gespeichert);
    }
}
