// A year of 20,000 bookings of the sample club: the opening of the reports tab (the derived
// columns of every booking, then the empty start page), and the general ledger of the year
// prepared and written as PDF.
#include "reports/tests/Beispielverein.h"

#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/ui/Meldungen.h"
#include "reports/Aufbereitung.h"
#include "reports/Datenquellen.h"
#include "reports/Vorlagen.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// The sample year must reach exactly this many rows; verein() refuses any other count.
constexpr int kBuchungen = 20000;

double peakRssMb()
{
    // On Linux, ru_maxrss is given in kilobytes, hence the division to get megabytes.
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// Both benchmarks share this club. main releases it while the QGuiApplication still exists.
std::unique_ptr<beispiel::Verein> v;

// One club with its year, made once for every entry.
beispiel::Verein* verein(QString* fehler)
{
    // The reason is static, so a failed set-up is reported again to every later caller without
    // building the club again.
    static QString warum;
    if (!v) {
        v = std::make_unique<beispiel::Verein>(false);
        // 17,495 entries give 20,000 rows with the openings, the mirror rows of the transfers and the reversed pair.
        const std::vector<beispiel::Buchung> b = beispiel::buchungen(false, 17495);
        if (!v->gueltig())
            warum = v->fehler();
        else if (b.size() != std::size_t(kBuchungen))
            warum = QStringLiteral("%1 Buchungen statt %2").arg(b.size()).arg(kBuchungen);
        else if (!v->buchen(b))
            warum = v->fehler();
    }
    *fehler = warum;
    // The result is nullptr whenever the set-up failed; the reason is then in *fehler.
    return warum.isEmpty() ? v.get() : nullptr;
}

// QOR_BERICHTE_ORDNER must be a string literal that ends in a path separator, because the name is
// appended directly.
QString vorlage(const QString& name) { return QStringLiteral(QOR_BERICHTE_ORDNER) + name; }

void open_tab(benchmark::State& state)
{
    QString fehler;
    beispiel::Verein* v = verein(&fehler);
    if (!v) {
        state.SkipWithError(fehler.toStdString().c_str());
        return;
    }
    Berichtsdatenquellen quellen(*v->dc);
    report::Report bericht(quellen.alle());
    for (auto _ : state) {
        // Clearing the derived columns and switching the data sets off are not timed. Each timed
        // iteration therefore measures a full recomputation of the year plus the empty start page.
        state.PauseTiming();
        // Every booking still without its derived values, as after a year of entries.
        v->sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BETRAG_UMBUCHUNG = NULL, BETRAG_EROEFFNUNG = NULL, BETRAG_ZUWACHS = NULL, "
                              "BETRAG_EINNAHMEN = NULL, BETRAG_AUSGABEN = NULL, I_BETRAG_EINNAHMEN = NULL, I_BETRAG_AUSGABEN = NULL, "
                              "W_BETRAG_EINNAHMEN = NULL, W_BETRAG_AUSGABEN = NULL, V_BETRAG_EINNAHMEN = NULL, V_BETRAG_AUSGABEN = NULL, "
                              "Z_BETRAG_EINNAHMEN = NULL, Z_BETRAG_AUSGABEN = NULL"));
        // The data sets are switched off as at a tab change and switched on after the pass, the
        // same order the tab follows when it opens.
        quellen.verbinden(false);
        state.ResumeTiming();

        const berichte::Ergebnis e = berichte::BuchungsdateiVervollstaendigen(*v->dc, v->k);
        quellen.verbinden(true);
        // A failure skips the entry. The message is the runner's error followed by the report's
        // error, either of which may be empty.
        if (!e.ok || !bericht.load(vorlage(vorlagen::Leer)) || !bericht.prepare()) {
            state.SkipWithError((e.fehler + bericht.error()).toStdString().c_str());
            return;
        }
        // This keeps the prepared pages in use, so the compiler cannot drop the preparation.
        benchmark::DoNotOptimize(bericht.prepared()->pages.data());
    }
    state.counters["bookings"] = v->dc->Query_BUCHUNGEN.recordCount();
    state.counters["peak_rss_MB"] = peakRssMb();
}

void general_ledger(benchmark::State& state)
{
    QString fehler;
    beispiel::Verein* v = verein(&fehler);
    if (!v) {
        state.SkipWithError(fehler.toStdString().c_str());
        return;
    }
    // The derived columns are filled once, outside the loop. The timed loop covers only loading
    // the ledger, preparing the report and writing the PDF.
    if (!berichte::BuchungsdateiVervollstaendigen(*v->dc, v->k).ok) {
        state.SkipWithError("derived columns");
        return;
    }
    Berichtsdatenquellen quellen(*v->dc);
    quellen.verbinden(true);
    report::Report bericht(quellen.alle());
    // Each iteration overwrites the PDF at the same path, so its size after the loop gives pdf_kB.
    // The folder is removed when the function returns.
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("Hauptbuch.pdf"));
    int seiten = 0;
    for (auto _ : state) {
        const berichte::Ergebnis e = berichte::HauptbuchLaden(*v->dc, v->k);
        if (!e.ok || !bericht.load(vorlage(vorlagen::Hauptbuch)) || !bericht.prepare()) {
            state.SkipWithError((e.fehler + bericht.error()).toStdString().c_str());
            return;
        }
        QString warum;
        if (!report::writeExport(*bericht.prepared(), report::ExportFormat::Pdf, pdf, &warum)) {
            state.SkipWithError(warum.toStdString().c_str());
            return;
        }
        seiten = bericht.prepared()->pageCount();
    }
    state.counters["bookings"] = v->dc->Query_BUCHUNGEN.recordCount();
    state.counters["pages"] = seiten;
    state.counters["pdf_kB"] = double(QFileInfo(pdf).size()) / 1024;
    state.counters["peak_rss_MB"] = peakRssMb();
}

} // namespace

BENCHMARK(open_tab)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(general_ledger)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The benchmark runs offscreen unless the caller chose a platform, so it needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ui::ScriptedMessages meldungen; // a failure is a skipped entry, not a dialog
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The club is released before the QGuiApplication is destroyed at the end of main.
    v.reset();
    return 0;
}
