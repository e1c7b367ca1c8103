#pragma once

// Times a routine and plain memcpy copies of the same bytes (the memory-bandwidth bound) in turn, iteration
// by iteration, so that load from other work on the machine falls on both alike. The reported time is the
// routine's; the counter x_memcpy is the routine's fastest time over the copies' fastest, x_memcpy_all the
// same over all iterations, best_per_s the routine's runs per second at its fastest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace bench {

// Other work on the machine slows single runs down; the fastest of a few repetitions is the figure to compare.
inline double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// copies buffers of bytes each are copied beside every run of routine.
template <class Routine>
void Interleaved(benchmark::State& state, long long bytes, int copies, Routine&& routine)
{
    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<unsigned char>> from(size_t(copies), std::vector<unsigned char>(size_t(bytes), 1));
    std::vector<std::vector<unsigned char>> to(size_t(copies), std::vector<unsigned char>(size_t(bytes), 2));
    double fastestCopy = 1e30, fastestRoutine = 1e30, allCopy = 0, allRoutine = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (size_t i = 0; i < from.size(); ++i)
            std::memcpy(to[i].data(), from[i].data(), size_t(bytes));
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        routine();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double own = std::chrono::duration<double>(t2 - t1).count();
        const double copy = std::chrono::duration<double>(t1 - t0).count();
        fastestCopy = std::min(fastestCopy, copy);
        allCopy += copy;
        allRoutine += own;
        fastestRoutine = std::min(fastestRoutine, own);
        state.SetIterationTime(own);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes * copies);
    state.counters["x_memcpy"] = fastestRoutine / fastestCopy;
    state.counters["x_memcpy_all"] = allRoutine / allCopy;
    state.counters["best_per_s"] = 1.0 / fastestRoutine;
}

}  // namespace bench

#define ZOETRIX_BENCH(name)                                                                                 \
    BENCHMARK(name)->UseManualTime()->Repetitions(5)->ComputeStatistics("min", bench::Fastest)->ReportAggregatesOnly()
