// Writes every template of the sample club as a PDF into a folder, for a look at the layouts:
//   reports_templates_demo FOLDER [2|4]
#include "reports/tests/Beispielverein.h"

#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/ui/Meldungen.h"
#include "reports/Aufbereitung.h"
#include "reports/Datenquellen.h"
#include "reports/Vorlagen.h"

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
    if (!v.gueltig() || !v.buchen(beispiel::buchungen(vier, 160))) {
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
    const QDate beginn(2024, 1, 1), halbjahr(2024, 6, 30), september(2024, 9, 30), ende(2024, 12, 31);
    int fehler = 0;
    for (const QString& name : vorlagen::alle()) {
        const bool einzel = name.contains(QLatin1String("Einzel"));
        berichte::Ergebnis e;
        if (name == vorlagen::Kontenplan)
            e = berichte::KontenplanLaden(*v.dc, v.k);
        else if (name == vorlagen::Hauptbuch)
            e = berichte::HauptbuchLaden(*v.dc, v.k);
        else if (name.startsWith(QLatin1String("Abschluss_GuV")))
            e = berichte::GuVLaden(*v.dc, v.k);
        else if (name == vorlagen::Vermoegen)
            e = berichte::VermoegenLaden(*v.dc, v.k);
        else if (name.startsWith(QLatin1String("Journal_Sach")))
            e = einzel ? berichte::SachJournalKonto(*v.dc, v.k, {beginn, halbjahr}, 200, true)
                       : berichte::SachJournalAlleKonten(*v.dc, v.k, {beginn, halbjahr}, true);
        else if (name.startsWith(QLatin1String("Salden_Sach")))
            e = berichte::SachSaldenliste(*v.dc, v.k, september, true);
        else if (name.startsWith(QLatin1String("Journal_Finanz"))) {
            const berichte::Zeitraum z = name.contains(QLatin1String("Salden")) ? berichte::Zeitraum {QDate(2024, 4, 1), september}
                                                                                : berichte::Zeitraum {beginn, ende};
            e = einzel ? berichte::FinanzJournalKonto(*v.dc, v.k, z, 110, true) : berichte::FinanzJournalAlleKonten(*v.dc, v.k, z, true);
        } else if (name.startsWith(QLatin1String("Salden_Finanz")))
            e = berichte::FinanzSaldenliste(*v.dc, v.k, september, true);
        report::Report bericht(quellen.alle());
        QString warum = e.fehler;
        if (e.ok && bericht.load(QStringLiteral(QOR_BERICHTE_ORDNER) + name) && bericht.prepare()
            && report::writeExport(*bericht.prepared(), report::ExportFormat::Pdf, ziel + QLatin1Char('/') + name + QStringLiteral(".pdf"), &warum)) {
            std::printf("%s: %d Seiten\n", qPrintable(name), bericht.prepared()->pageCount());
        } else {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(warum + bericht.error()));
            ++fehler;
        }
    }
    return fehler ? 1 : 0;
}
