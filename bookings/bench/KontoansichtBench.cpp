// The switch to a financial account of 20,000 bookings whose running balances are current, as
// the booking frame does it (load, running balances, labels, grid filled), beside a bare SELECT
// of the same rows into memory through the engine's interface. A third entry gives the first
// switch after a back-dated booking, when every balance has to be written again.
#include "bookings/bench/Bestand.h"
#include "platform/ui/Meldungen.h"
#include "tests/support/RoheLesung.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void programm(benchmark::State& state)
{
    ui::ScriptedMessages meldungen;
    Bestand& b = bestand();
    if (!b.fehler.isEmpty()) {
        state.SkipWithError(b.fehler.toStdString().c_str());
        return;
    }
    for (auto _ : state)
        b.rahmen->FinanzkontoWechseln();
    if (b.sicht.LinkGridTo1Buchungen->rowCount() != kZeilen || !meldungen->shown.empty())
        state.SkipWithError("the view is not complete");
    state.SetItemsProcessed(state.iterations() * kZeilen);
}

void rueckdatiert(benchmark::State& state)
{
    ui::ScriptedMessages meldungen;
    Bestand& b = bestand();
    if (!b.fehler.isEmpty()) {
        state.SkipWithError(b.fehler.toStdString().c_str());
        return;
    }
    int schluessel = 900000;
    for (auto _ : state) {
        state.PauseTiming();
        // a booking before every other one moves every running balance
        db::Query& h = b.dc->Query_Help;
        h.close();
        h.setSQL(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, "
                                "FINANZKONTONUMMER, GEGENKONTONUMMER, BETRAG) VALUES (:S, '123456', 2024, 1, '2023-12-31', "
                                "100, 200, 1)"));
        h.setParam(QStringLiteral("S"), qint64(++schluessel));
        if (!h.execSQL()) {
            state.SkipWithError(h.lastError().toStdString().c_str());
            return;
        }
        state.ResumeTiming();
        b.rahmen->FinanzkontoWechseln();
    }
    if (!meldungen->shown.empty())
        state.SkipWithError(meldungen->lastText().toStdString().c_str());
}

// The same statement, prepared and fetched through the engine's interface, each row's message
// copied into memory.
void roh(benchmark::State& state)
{
    Bestand& b = bestand();
    if (!b.fehler.isEmpty()) {
        state.SkipWithError(b.fehler.toStdString().c_str());
        return;
    }
    const char* sql = "SELECT * FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = '123456' AND JAHR = 2024 "
                      "AND FINANZKONTONUMMER = 100 AND STORNOSCHLUESSEL IS NULL ORDER BY DATUM, BELEGNUMMER, SCHLUESSEL";
    std::size_t zeilen = 0;
    for (auto _ : state)
        zeilen = testdb::rohLesen(b.dc->FDConnection_QORXQ, sql, std::size_t(kZeilen) + 100);
    if (zeilen < std::size_t(kZeilen))
        state.SkipWithError("not every row was read");
    state.SetItemsProcessed(state.iterations() * kZeilen);
}

} // namespace

BENCHMARK(programm)->Name("booking_view_20000/program")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(roh)->Name("booking_view_20000/bare")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(rueckdatiert)->Name("booking_view_20000/first_switch_after_back_dated_booking")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bestand.reset();
    return 0;
}
