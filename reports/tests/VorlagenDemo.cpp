// Writes every template of the sample club into a folder, for a look at the layouts and the
// exports in their programs: for each template the PDF and beside it the same report as text,
// CSV, XML spreadsheet, RTF and HTML (same name, the format's ending). The sample club has
// amounts up to 9.999.999,99 and negative totals.
//   reports_templates_demo FOLDER [2|4]
#include "reports/tests/Beispielverein.h"

#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/ui/Meldungen.h"
#include "reports/Aufbereitung.h"
#include "reports/Datenquellen.h"
#include "reports/Vorlagen.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "reports_templates_demo ORDNER [2|4]\n");
        return 2;
    }
    const QString ziel = QString::fromLocal8Bit(argv[1]);
    const bool vier = argc > 2 && qstrcmp(argv[2], "4") == 0;
    beispiel::Verein v(vier);
    if (!v.gueltig() || !v.buchen(beispiel::mitGrossbetraegen(beispiel::buchungen(vier, 160), vier))) {
        std::fprintf(stderr, "%s\n", qPrintable(v.fehler()));
        return 1;
    }
    const berichte::Ergebnis vorbereitet = berichte::BuchungsdateiVervollstaendigen(*v.dc, v.k);
    if (!vorbereitet.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(vorbereitet.fehler));
        return 1;
    }
    Berichtsdatenquellen quellen(*v.dc);
    quellen.verbinden(true);
    using report::ExportFormat;
    const ExportFormat formate[] = {ExportFormat::Pdf, ExportFormat::Text, ExportFormat::Csv,
                                    ExportFormat::Xml, ExportFormat::Rtf, ExportFormat::Html};
    int fehler = 0;
    for (const QString& name : vorlagen::alle()) {
        // The empty start page shows nothing, and no export writes it.
        if (name == vorlagen::Leer)
            continue;
        const berichte::Ergebnis e = beispiel::vorlageLaden(name, *v.dc, v.k);
        report::Report bericht(quellen.alle());
        QString warum = e.fehler;
        bool ok = e.ok && bericht.load(QStringLiteral(QOR_BERICHTE_ORDNER) + name) && bericht.prepare();
        const QString basis = ziel + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QLatin1Char('.');
        for (ExportFormat f : formate)
            ok = ok && report::writeExport(*bericht.prepared(), f, basis + report::extension(f), &warum);
        if (ok) {
            std::printf("%s: %d Seiten\n", qPrintable(name), bericht.prepared()->pageCount());
        } else {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(warum + bericht.error()));
            ++fehler;
        }
    }
    return fehler ? 1 : 0;
}
