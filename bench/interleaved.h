#pragma once

// Times a routine and plain memcpy copies of the same bytes (the memory-bandwidth bound) in turn, iteration
// by iteration, so that load from other work on the machine falls on both alike. The reported time is the
// routine's; the counter x_memcpy is the routine's fastest time over the copies' fastest, x_memcpy_all the
// same over all iterations, best_per_s the routine's runs per second at its fastest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace bench {

// Other work on the machine slows single runs down; the fastest of a few repetitions is the figure to compare.
// A benchmark whose every repetition failed has no values.
inline double Fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

struct Alternation {
    double fastestOther = 1e30, fastestRoutine = 1e30, allOther = 0, allRoutine = 0;
};

// Seconds one call of f takes; f that returns a double times itself (leaving out its setting up and
// clearing away) and returns its seconds.
template <class F>
double Timed(F& f)
{
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, double>) {
        return f();
    } else {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        f();
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
}

// other, then routine, once per iteration; the routine's time is the iteration's.
template <class Other, class Routine>
Alternation Alternate(benchmark::State& state, Other&& other, Routine&& routine)
{
    Alternation a;
    for (auto _ : state) {
        const double before = Timed(other);
        const double own = Timed(routine);
        a.fastestOther = std::min(a.fastestOther, before);
        a.allOther += before;
        a.allRoutine += own;
        a.fastestRoutine = std::min(a.fastestRoutine, own);
        state.SetIterationTime(own);
    }
    return a;
}

// copies buffers of bytes each are copied beside every run of routine.
template <class Routine>
void Interleaved(benchmark::State& state, long long bytes, int copies, Routine&& routine)
{
    std::vector<std::vector<unsigned char>> from(size_t(copies), std::vector<unsigned char>(size_t(bytes), 1));
    std::vector<std::vector<unsigned char>> to(size_t(copies), std::vector<unsigned char>(size_t(bytes), 2));
    const Alternation a = Alternate(
        state,
        [&] {
            for (size_t i = 0; i < from.size(); ++i)
                std::memcpy(to[i].data(), from[i].data(), size_t(bytes));
        },
        routine);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes * copies);
    state.counters["x_memcpy"] = a.fastestRoutine / a.fastestOther;
    state.counters["x_memcpy_all"] = a.allRoutine / a.allOther;
    state.counters["best_per_s"] = 1.0 / a.fastestRoutine;
}

// A routine and its reference (another program's way to the same result) timed in turn, iteration by
// iteration; the counter x_ref is the routine's fastest time over the reference's fastest, x_ref_all the
// same over all iterations.
template <class Routine, class Reference>
void AgainstReference(benchmark::State& state, Routine&& routine, Reference&& reference)
{
    const Alternation a = Alternate(state, reference, routine);
    state.counters["x_ref"] = a.fastestRoutine / a.fastestOther;
    state.counters["x_ref_all"] = a.allRoutine / a.allOther;
    state.counters["best_per_s"] = 1.0 / a.fastestRoutine;
}

}  // namespace bench

#define ZOETRIX_BENCH(name)                                                                                 \
    BENCHMARK(name)->UseManualTime()->Repetitions(5)->ComputeStatistics("min", bench::Fastest)->ReportAggregatesOnly()
