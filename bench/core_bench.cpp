// Render speed of the core as a multiple of real time: 60 s of a full mix at 48 kHz in
// 512-frame blocks.
#include <benchmark/benchmark.h>

#include <vector>

#include "selvo/sound.h"

namespace {

constexpr double k_rate = 48000.0;
constexpr uint32_t k_block = 512;
constexpr double k_seconds = 60.0;

void full_mix(sound_engine* e, int theme) {
    for (int id : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13}) sound_set(e, id, 1.0f);
    sound_set(e, 15, static_cast<float>(theme));
    for (int id = 18; id <= 33; ++id) sound_set(e, id, 1.0f);
}

void BM_FullMix(benchmark::State& state) {
    const int theme = static_cast<int>(state.range(0));
    std::vector<float> left(k_block), right(k_block);
    const auto blocks = static_cast<int64_t>(k_seconds * k_rate / k_block);
    for (auto _ : state) {
        sound_engine* e = sound_create(k_rate);
        full_mix(e, theme);
        for (int64_t b = 0; b < blocks; ++b) sound_render(e, left.data(), right.data(), k_block);
        benchmark::DoNotOptimize(left.data());
        sound_destroy(e);
    }
    // Seconds of audio per second of wall time, shown as items per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(k_seconds));
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * k_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullMix)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
