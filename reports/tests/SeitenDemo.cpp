// Writes templates for the club with the 70-character name as PDF files, for a look at the
// pages: reports_pages_demo FOLDER [TEMPLATE ...] (without names: every template).
#include "reports/tests/Feuerwehrverein.h"

#include "platform/report/Export.h"
#include "platform/report/Prepare.h"
#include "platform/report/Template.h"
#include "reports/Vorlagen.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "reports_pages_demo ORDNER [VORLAGE ...]\n");
        return 2;
    }
    const QString ziel = QString::fromLocal8Bit(argv[1]);
    QStringList namen;
    for (int i = 2; i < argc; ++i)
        namen << QString::fromLocal8Bit(argv[i]);
    if (namen.isEmpty())
        namen = vorlagen::alle();
    feuerwehr::Daten d;
    int fehler = 0;
    for (const QString& name : namen) {
        // The empty start page shows nothing, and no export writes it.
        if (name == vorlagen::Leer)
            continue;
        d.laden(name);
        const report::LoadResult l = report::loadTemplate(QStringLiteral(QOR_BERICHTE_ORDNER) + name);
        report::PreparedReport r;
        QString warum = l.error;
        if (l.templ && report::prepare(*l.templ, d.sets, r, &warum)
            && report::writeExport(r, report::ExportFormat::Pdf, ziel + QLatin1Char('/') + name + QStringLiteral(".pdf"), &warum)) {
            std::printf("%s: %d Seiten\n", qPrintable(name), r.pageCount());
        } else {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(warum));
            ++fehler;
        }
    }
    return fehler ? 1 : 0;
}
