// A journal over 20,000 bookings in 12 accounts: prepared and written as PDF.
#include "platform/report/Export.h"
#include "platform/report/Prepare.h"
#include "platform/report/tests/Sample.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace report;

namespace {

// ru_maxrss is the peak resident size of the whole process so far; dividing by 1024 gives
// megabytes.
double peakRssMb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0; // kilobytes on Linux
}

// The data and the template are set up once; only the loop body is timed, and each pass prepares
// the report and writes it as a PDF.
void JournalToPdf(benchmark::State& state)
{
    auto buchungen = sample::buchungen();
    auto verein = sample::vereinsdaten();
    // state.range(0) rows, 20,000 by the Arg below, spread over 12 accounts.
    sample::fillJournal(*buchungen, static_cast<int>(state.range(0)), 12);
    DataSets sets;
    sets.add(buchungen.get());
    sets.add(verein.get());
    const ParseResult t = parseTemplate(sample::journalTemplate().split(QLatin1Char('\n')));
    if (!t.templ) {
        state.SkipWithError("template");
        return;
    }
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        PreparedReport r;
        QString error;
        if (!prepare(*t.templ, sets, r, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        const QByteArray pdf = toPdf(r);
        // The counters keep the values of the last pass.
        pages = r.pageCount();
        bytes = pdf.size();
        // Keeps the PDF bytes in use, so the compiler cannot drop the writing.
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
    // The peak includes the setup and every benchmark run before this one in the process.
    state.counters["peak_rss_MB"] = peakRssMb();
}

void JournalPrepareOnly(benchmark::State& state)
{
    auto buchungen = sample::buchungen();
    auto verein = sample::vereinsdaten();
    sample::fillJournal(*buchungen, static_cast<int>(state.range(0)), 12);
    DataSets sets;
    sets.add(buchungen.get());
    sets.add(verein.get());
    const ParseResult t = parseTemplate(sample::journalTemplate().split(QLatin1Char('\n')));
    // Times preparation alone, without the PDF, to set against JournalToPdf.
    for (auto _ : state) {
        PreparedReport r;
        prepare(*t.templ, sets, r, nullptr);
        benchmark::DoNotOptimize(r.pages.data());
    }
}

} // namespace

// Three fixed passes, as each one prepares and writes the whole journal.
BENCHMARK(JournalToPdf)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(JournalPrepareOnly)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // offscreen lets the benchmark run without a display; an explicitly set platform is left as it
    // is.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fonts are measured through Qt's font metrics, which need a QGuiApplication to exist
    // first.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
