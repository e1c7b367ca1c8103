// The delay helper at scale 0 is what every wait costs under test; the reference is an empty loop turn.
#include "platform/delay.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

static void BM_Reference_EmptyTurn(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::ClobberMemory();
}
BENCHMARK(BM_Reference_EmptyTurn);

static void BM_DelayAtScaleZero(benchmark::State& state)
{
    platform::SetDelayScale(0);
    for (auto _ : state)
        platform::Delay(100);
}
BENCHMARK(BM_DelayAtScaleZero);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
