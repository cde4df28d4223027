#include "core/Umbuchungspaare.h"
#include "../tests/UmbuchungenQuadratisch.h"

#include <benchmark/benchmark.h>

// The pairing over 100,000 transfer rows (50,000 pairs with duplicates and orphans).
static void BM_PaarungIndex(benchmark::State& state)
{
    const auto z = umbuchungsBestand(int(state.range(0)) / 2, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(umbuchungenPaaren(z));
    state.counters["rows"] = double(z.size());
}
BENCHMARK(BM_PaarungIndex)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The direct walk on a 5,000-row subset, and proof that both give the same pairing.
static void BM_PaarungQuadratisch(benchmark::State& state)
{
    const auto z = umbuchungsBestand(int(state.range(0)) / 2, 3);
    if (umbuchungenPaarenQuadratisch(z) != umbuchungenPaaren(z))
        state.SkipWithError("pairings differ");
    for (auto _ : state)
        benchmark::DoNotOptimize(umbuchungenPaarenQuadratisch(z));
}
BENCHMARK(BM_PaarungQuadratisch)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
