#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

// Per-iteration timing for benchmarks that report percentiles rather than a mean: wall time and
// the whole process's CPU time (Qt's rasteriser fills large areas on its thread pool).
namespace BenchStats {

struct Samples {
    std::vector<double> wall;
    std::vector<double> cpu;
};

double processCpuSeconds();

// Adds <prefix>median_us and <prefix>p99_us counters.
void addPercentiles(benchmark::State& state, std::vector<double> seconds, const std::string& prefix = {});

// median_us/p99_us of the wall times and cpu_median_us/cpu_p99_us of the CPU times.
void report(benchmark::State& state, const Samples& samples);

// Runs `work` once, recording its time as the iteration's manual time and as a sample.
template <class F> void timed(benchmark::State& state, Samples& samples, F&& work)
{
    using Clock = std::chrono::steady_clock;
    const double cpu = processCpuSeconds();
    const auto start = Clock::now();
    work();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(s);
    samples.wall.push_back(s);
    samples.cpu.push_back(processCpuSeconds() - cpu);
}

} // namespace BenchStats
