/*
 * Turns per-iteration samples into percentile counters, measuring CPU with the process-wide clock
 * so that work done on other threads counts too.
 */
#include "BenchStats.h"

#include <algorithm>
#include <ctime>

namespace BenchStats {

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void addPercentiles(benchmark::State& state, std::vector<double> seconds, const std::string& prefix)
{
    if (seconds.empty())
        return;
    std::sort(seconds.begin(), seconds.end());
    state.counters[prefix + "median_us"] = seconds[seconds.size() / 2] * 1e6;
    // The index is min(n − 1, n·99/100): 50 samples give index 49 (the largest) and 1500 give
    // 1485. The median index n/2 takes the upper middle.
    state.counters[prefix + "p99_us"] = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)] * 1e6;
}

void report(benchmark::State& state, const Samples& samples)
{
    addPercentiles(state, samples.wall);
    addPercentiles(state, samples.cpu, "cpu_");
}

} // namespace BenchStats
