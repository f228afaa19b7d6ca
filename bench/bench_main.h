// What the benchmarks share: their main, whose figures are medians of interleaved repetitions
// unless the command line says otherwise (later flags win), and the clock they report by.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

// This thread's CPU time, the whole process's (x_realtime_process: with the threads the work
// started) and the wall clock over the timed work, reported as seconds of audio per second of
// each. On a machine shared with other work the CPU time is the steadier figure.
class render_clock {
  public:
    void start() {
        cpu_start_ = cpu(CLOCK_THREAD_CPUTIME_ID);
        process_start_ = cpu(CLOCK_PROCESS_CPUTIME_ID);
        wall_start_ = std::chrono::steady_clock::now();
    }
    void stop() {
        cpu_ += cpu(CLOCK_THREAD_CPUTIME_ID) - cpu_start_;
        process_ += cpu(CLOCK_PROCESS_CPUTIME_ID) - process_start_;
        wall_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
    }
    // `calling_thread` off leaves out the calling thread's own figure, which tells nothing of a
    // render that runs on more threads than that one.
    void report(benchmark::State& state, double audio_seconds, bool calling_thread = true) const {
        if (calling_thread) state.counters["x_realtime"] = audio_seconds / cpu_;
        state.counters["x_realtime_process"] = audio_seconds / process_;
        state.counters["x_realtime_wall"] = audio_seconds / wall_;
    }

  private:
    static double cpu(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    }
    double cpu_start_ = 0.0, process_start_ = 0.0, cpu_ = 0.0, process_ = 0.0, wall_ = 0.0;
    std::chrono::steady_clock::time_point wall_start_;
};

inline int run_benchmarks(int argc, char** argv, int repetitions) {
    static std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::vector<char*> args{argv[0], reps.data(),
                            const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                            const_cast<char*>("--benchmark_report_aggregates_only=true")};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
