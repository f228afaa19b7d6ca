// Render speed of the core, as a multiple of real time on the render thread's CPU time
// (x_realtime; x_realtime_wall on the wall clock), and its longest block. Each figure runs the
// current core and, when there is one, the reference core (reference_core.h) as variants
// interleaved in random order, five repetitions, medians:
//   taskset -c 3 core_bench --benchmark_filter=BM_FullMix       x_realtime per theme
//   taskset -c 3 core_bench --benchmark_filter=BM_WorstBlock --benchmark_repetitions=1
//                                                               worst_block_us, _pct_of_buffer
//   taskset -c 3 core_bench --benchmark_filter=BM_Voices24      x_realtime per instrument kind
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_main.h"
#include "engine.h"
#include "reference_core.h"
#include "voices/voices.h"

namespace {

constexpr double k_rate = 48000.0;
constexpr uint32_t k_block = 512;
constexpr double k_seconds = 60.0;
constexpr int64_t k_blocks = static_cast<int64_t>(k_seconds * k_rate / k_block);

// 60 s of the full mix at 48 kHz in 512-frame blocks.
void BM_FullMix(benchmark::State& state, const core_api* c) {
    const int theme = static_cast<int>(state.range(0));
    std::vector<float> left(k_block), right(k_block);
    render_clock clock;
    for (auto _ : state) {
        sound_engine* e = c->create(k_rate);
        full_mix(*c, e, theme);
        clock.start();
        for (int64_t b = 0; b < k_blocks; ++b)
            c->render(e, left.data(), right.data(), k_block);
        clock.stop();
        benchmark::DoNotOptimize(left.data());
        c->destroy(e);
    }
    clock.report(state, static_cast<double>(state.iterations()) * k_seconds);
}

// The longest 512-frame block of the full mix, robust against the machine taking the processor
// away: the same 60 s are rendered five times, each block keeps its shortest time, and the
// figure is the longest of those.
void BM_WorstBlock(benchmark::State& state, const core_api* c) {
    constexpr int k_passes = 5;
    const int theme = static_cast<int>(state.range(0));
    std::vector<float> left(k_block), right(k_block);
    std::vector<double> shortest(static_cast<size_t>(k_blocks));
    double worst = 0.0;
    for (auto _ : state) {
        std::fill(shortest.begin(), shortest.end(), 1e9);
        for (int pass = 0; pass < k_passes; ++pass) {
            sound_engine* e = c->create(k_rate);
            full_mix(*c, e, theme);
            for (int64_t b = 0; b < k_blocks; ++b) {
                const auto start = std::chrono::steady_clock::now();
                c->render(e, left.data(), right.data(), k_block);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                double& s = shortest[static_cast<size_t>(b)];
                s = std::min(s, took.count());
            }
            benchmark::DoNotOptimize(left.data());
            c->destroy(e);
        }
        worst = *std::max_element(shortest.begin(), shortest.end());
    }
    state.counters["worst_block_us"] = worst * 1e6;
    state.counters["worst_block_pct_of_buffer"] = 100.0 * worst / (k_block / k_rate);
}

// All 24 voices of one instrument kind sounding at once: 12 chord and 12 melody notes, retriggered
// every 4 s, with the theme of the same number. Current core only: it reaches inside.
void BM_Voices24(benchmark::State& state) {
    const auto kind = static_cast<int32_t>(state.range(0));
    constexpr double retrigger_s = 4.0;
    std::vector<float> left(k_block), right(k_block);
    const auto blocks_per_chord = static_cast<int64_t>(retrigger_s * k_rate / k_block);
    render_clock clock;
    for (auto _ : state) {
        sound_engine* e = sound_create(k_rate);
        for (int id : {0, 4, 11})
            sound_set(e, id, 1.0f);
        sound_set(e, 15, static_cast<float>(kind));
        clock.start();
        for (int64_t b = 0; b < k_blocks; ++b) {
            if (b % blocks_per_chord == 0) {
                for (int i = 0; i < SOUND_VOICE_SLOTS; ++i) {
                    const part_instrument inst{kind, 0, 0.5, i % 2 ? 0.4 : -0.4, 0.3};
                    trigger_part(e, 48 + (i * 5) % 36, i % 2, inst, retrigger_s, 0.7, 0.0);
                }
            }
            sound_render(e, left.data(), right.data(), k_block);
        }
        clock.stop();
        benchmark::DoNotOptimize(left.data());
        sound_destroy(e);
    }
    clock.report(state, static_cast<double>(state.iterations()) * k_seconds);
}

void register_all() {
    std::vector<const core_api*> cores{&current_core()};
    if (const core_api* ref = reference_core()) cores.push_back(ref);
    for (const core_api* c : cores) {
        const std::string name = c->name;
        benchmark::RegisterBenchmark(("BM_FullMix/" + name).c_str(), BM_FullMix, c)
            ->DenseRange(0, 6)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_WorstBlock/" + name).c_str(), BM_WorstBlock, c)
            ->DenseRange(0, 6)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_Voices24/current", BM_Voices24)
        ->DenseRange(0, 6)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    register_all();
    return run_benchmarks(argc, argv, 5);
}
