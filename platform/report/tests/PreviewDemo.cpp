// Shows a two-page sample journal in the preview, with its outline, for a look at the screen.
// --pdf FILE also writes the PDF export; --quit-after SECONDS ends the program by itself.
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/tests/Sample.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace report;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::installFonts();
    auto buchungen = sample::buchungen();
    auto verein = sample::vereinsdaten();
    sample::fillJournal(*buchungen, 60, 3);
    DataSets sets;
    sets.add(buchungen.get());
    sets.add(verein.get());
    Report report(sets);
    // Both loading the journal template and preparing it must succeed before anything is shown;
    // either failure prints report.error() and exits with 1.
    if (!report.loadText(sample::journalTemplate(), QStringLiteral("Journal.fr3")) || !report.prepare()) {
        qWarning("%s", qPrintable(report.error()));
        return 1;
    }
    const QStringList args = app.arguments();
    // indexOf gives -1 when the option is absent. pdfAt > 0 also rules out index 0, the program
    // name, and a file name must follow the option.
    const int pdfAt = static_cast<int>(args.indexOf(QStringLiteral("--pdf")));
    if (pdfAt > 0 && pdfAt + 1 < args.size()) {
        QString error;
        // A failed export only prints a warning; the preview still opens.
        if (!writeExport(*report.prepared(), ExportFormat::Pdf, args[pdfAt + 1], &error))
            qWarning("%s", qPrintable(error));
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("QOR Kassenlotse – Vorschau"));
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QHBoxLayout;
    auto* preview = new Preview(&window);
    // Each caption is paired with a Preview slot without parameters, wired below to one button's
    // clicked signal.
    const std::pair<const char*, void (Preview::*)()> buttons[] = {
        {"erste Seite", &Preview::firstPage}, {"vorherige Seite", &Preview::previousPage},
        {"nächste Seite", &Preview::nextPage}, {"letzte Seite", &Preview::lastPage},
        {"Ansicht 100%", &Preview::zoomActualSize}, {"Ansicht vergrößern", &Preview::zoomIn},
        {"Ansicht verkleinern", &Preview::zoomOut}, {"Ansicht ganze Seite", &Preview::zoomWholePage},
        {"Ansicht Seitenbreite", &Preview::zoomPageWidth},
    };
    for (const auto& [caption, slot] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), &window);
        QObject::connect(b, &QPushButton::clicked, preview, slot);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    layout->addLayout(bar);
    layout->addWidget(preview, 1);
    preview->setReport(report.prepared());
    window.setGeometry(0, 0, 1280, 800);
    window.show();
    if (args.contains(QStringLiteral("--whole-page")))
        preview->zoomWholePage();
    const int quitAt = static_cast<int>(args.indexOf(QStringLiteral("--quit-after")));
    if (quitAt > 0 && quitAt + 1 < args.size())
        QTimer::singleShot(args[quitAt + 1].toInt() * 1000, &app, &QApplication::quit);
    return app.exec();
}
