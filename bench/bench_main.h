// The benchmarks' main: the figures are medians of interleaved repetitions unless the command
// line says otherwise (later flags win).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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
