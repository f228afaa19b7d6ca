// Render speed of the core as a multiple of real time: 60 s of a full mix at 48 kHz in
// 512-frame blocks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <vector>

#include "engine.h"
#include "selvo/sound.h"
#include "voices/voices.h"

namespace {

constexpr double k_rate = 48000.0;
constexpr uint32_t k_block = 512;
constexpr double k_seconds = 60.0;

void full_mix(sound_engine* e, int theme) {
    for (int id : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13})
        sound_set(e, id, 1.0f);
    sound_set(e, 15, static_cast<float>(theme));
    for (int id = 18; id <= 33; ++id)
        sound_set(e, id, 1.0f);
}

void BM_FullMix(benchmark::State& state) {
    const int theme = static_cast<int>(state.range(0));
    std::vector<float> left(k_block), right(k_block);
    const auto blocks = static_cast<int64_t>(k_seconds * k_rate / k_block);
    double worst = 0.0;
    for (auto _ : state) {
        sound_engine* e = sound_create(k_rate);
        full_mix(e, theme);
        for (int64_t b = 0; b < blocks; ++b) {
            const auto start = std::chrono::steady_clock::now();
            sound_render(e, left.data(), right.data(), k_block);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
        }
        benchmark::DoNotOptimize(left.data());
        sound_destroy(e);
    }
    // Seconds of audio per second of wall time, and the slowest call against its buffer.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * k_seconds, benchmark::Counter::kIsRate);
    state.counters["worst_call_us"] = worst * 1e6;
    state.counters["worst_call_pct_of_buffer"] = 100.0 * worst / (k_block / k_rate);
}
BENCHMARK(BM_FullMix)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime();

// All 24 voices of one instrument kind sounding at once: 12 chord and 12 melody notes, retriggered
// every 4 s, with the theme of the same number.
void BM_Voices24(benchmark::State& state) {
    const auto kind = static_cast<int32_t>(state.range(0));
    constexpr double retrigger_s = 4.0;
    std::vector<float> left(k_block), right(k_block);
    const auto blocks = static_cast<int64_t>(k_seconds * k_rate / k_block);
    const auto blocks_per_chord = static_cast<int64_t>(retrigger_s * k_rate / k_block);
    for (auto _ : state) {
        sound_engine* e = sound_create(k_rate);
        for (int id : {0, 4, 11})
            sound_set(e, id, 1.0f);
        sound_set(e, 15, static_cast<float>(kind));
        for (int64_t b = 0; b < blocks; ++b) {
            if (b % blocks_per_chord == 0) {
                for (int i = 0; i < SOUND_VOICE_SLOTS; ++i) {
                    const part_instrument inst{kind, 0, 0.5, i % 2 ? 0.4 : -0.4, 0.3};
                    trigger_part(e, 48 + (i * 5) % 36, i % 2, inst, retrigger_s, 0.7, 0.0);
                }
            }
            sound_render(e, left.data(), right.data(), k_block);
        }
        benchmark::DoNotOptimize(left.data());
        sound_destroy(e);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(k_seconds));
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * k_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Voices24)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
