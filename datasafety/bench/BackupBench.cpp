// A backup of a club with 10 years of 20,000 bookings each (written and copied to its
// destination, as the backup button does it), beside a bare pass that selects the same rows
// and writes them as plain text lines.
#include "Bestand.h"
#include "datasafety/Datensicherung.h"
#include "platform/ui/Meldungen.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Both benchmarks share one data set of kJahre × kProJahr = 10 × 20,000 = 200,000 bookings.
constexpr int kJahre = 10;
constexpr int kProJahr = 20000;

bestand::Bestand& daten()
{
    // Built on first call and kept for the rest of the run, so the program and bare passes read
    // the same database and share one temporary folder.
    static bestand::Bestand b(2014, kJahre, kProJahr);
    return b;
}

double spitzeMB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes; it is the peak of
    // the whole process, including building the Bestand.
    return double(r.ru_maxrss) / 1024.0;
}

void program(benchmark::State& state)
{
    bestand::Bestand& b = daten();
    if (!b.gueltig()) {
        state.SkipWithError(b.fehler.toStdString().c_str());
        return;
    }
    const QString ziel = b.ordner.filePath(QStringLiteral("Sicherung.XQS"));
    for (auto _ : state) {
        // The backup is written first and copied to ziel only when writing succeeded; the first
        // failure skips the benchmark with its message.
        Ergebnis e = datensicherung::Datensichern(*b.dc, b.k);
        if (e)
            e = datensicherung::Dateikopieren(b.k, ziel);
        if (!e) {
            state.SkipWithError(e.meldung().toStdString().c_str());
            return;
        }
    }
    // Only bookings are counted as items, e.g. 3 iterations × 200,000 = 600,000, although the
    // backup also carries accounts and change-log rows.
    state.SetItemsProcessed(state.iterations() * kJahre * kProJahr);
    state.counters["datei_MB"] = double(QFileInfo(ziel).size()) / (1024.0 * 1024.0);
    state.counters["spitze_MB"] = spitzeMB();
}

void bare(benchmark::State& state)
{
    bestand::Bestand& b = daten();
    if (!b.gueltig()) {
        state.SkipWithError(b.fehler.toStdString().c_str());
        return;
    }
    // The bare pass works on the engine attachment behind the connection and bypasses the query
    // layer.
    Firebird::IAttachment* att = b.dc->FDConnection_QORXQ.impl().att;
    const QString ziel = b.ordner.filePath(QStringLiteral("Klartext.txt"));
    for (auto _ : state) {
        QFile f(ziel);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("Die Textdatei kann nicht geschrieben werden.");
            return;
        }
        qint64 n = bestand::rohlesen(att, QStringLiteral("SELECT * FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = '123456'"), f);
        // mid(3) drops key, club and year, the first three columns, from each list.
        const QString kontenplan = bestand::kKontenspalten.mid(3).join(QLatin1Char(','));
        const QString buchungen = bestand::kBuchungsspalten.mid(3).join(QLatin1Char(','));
        // Years run from the newest, 2023, down to 2014.
        for (int j = 2014 + kJahre - 1; j >= 2014; --j) {
            n += bestand::rohlesen(att, QStringLiteral("SELECT %1 FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = '123456' "
                                                       "AND JAHR = %2").arg(kontenplan).arg(j), f);
            n += bestand::rohlesen(att, QStringLiteral("SELECT %1 FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = '123456' "
                                                       "AND JAHR = %2").arg(buchungen).arg(j), f);
            n += bestand::rohlesen(att, QStringLiteral("SELECT * FROM QORXQ_AUDITLOG WHERE VEREINNUMMER = '123456' AND JAHR = %1").arg(j), f);
        }
        f.close();
        // The threshold counts only the 200,000 bookings; the club row, accounts and change-log
        // rows add to n on top of them.
        if (n < qint64(kJahre) * kProJahr) {
            state.SkipWithError("Der Klartextdurchgang hat nicht alle Zeilen gelesen.");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kJahre * kProJahr);
    state.counters["datei_MB"] = double(QFileInfo(ziel).size()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(program)->Name("backup_write_10x20000/program")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);
BENCHMARK(bare)->Name("backup_write_10x20000/bare")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    // The application object exists before any benchmark runs, and so before the lazily built data
    // set.
    QCoreApplication app(argc, argv);
    ui::ScriptedMessages stumm; // the query layer's own reports go nowhere
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
