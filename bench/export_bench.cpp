// Offline WAV export of 300 s: wall time and multiple of real time, for the whole export
// (real core, conversion, file write and sync) and for its two halves apart: the core alone in
// the same 8192-frame blocks, and the conversion and write behind a silent core.
#include <benchmark/benchmark.h>

#include "selvo/sound.h"
#include "session/NativeMusicExportWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

using selvo::MusicExportCancellation;
using selvo::MusicExportSnapshot;
using selvo::NativeMusicExportWriter;

constexpr int k_seconds = 300;

MusicExportSnapshot fullSnapshot() {
    MusicExportSnapshot s;
    s.mix.drums = 0.5;
    s.mix.ocean = 0.3;
    s.balance = 0.5;
    s.character = 0.5;
    s.exportGain = 0.65;
    return s;
}

void report(benchmark::State& state) {
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * k_seconds, benchmark::Counter::kIsRate);
}

void exportWith(benchmark::State& state, const NativeMusicExportWriter::Core& core) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.wav"));
    const MusicExportSnapshot snapshot = fullSnapshot();
    for (auto _ : state) {
        MusicExportCancellation cancellation;
        NativeMusicExportWriter::render(snapshot, k_seconds, QUrl::fromLocalFile(path),
                                        cancellation, {}, core);
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    report(state);
}

void BM_Export300s(benchmark::State& state) {
    exportWith(state, NativeMusicExportWriter::Core::real());
}
BENCHMARK(BM_Export300s)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

void BM_CoreAlone300s(benchmark::State& state) {
    const auto params = NativeMusicExportWriter::parameters(fullSnapshot());
    std::vector<float> left(NativeMusicExportWriter::blockFrames);
    std::vector<float> right(NativeMusicExportWriter::blockFrames);
    const std::int64_t frames = std::int64_t{NativeMusicExportWriter::sampleRate} * k_seconds;
    for (auto _ : state) {
        sound_engine* e = sound_create(NativeMusicExportWriter::sampleRate);
        for (int id = 0; id < NativeMusicExportWriter::parameterCount; ++id)
            sound_set(e, id, static_cast<float>(params[static_cast<std::size_t>(id)]));
        for (std::int64_t n = 0; n < frames; n += NativeMusicExportWriter::blockFrames) {
            const auto count = static_cast<std::uint32_t>(
                std::min<std::int64_t>(frames - n, NativeMusicExportWriter::blockFrames));
            sound_render(e, left.data(), right.data(), count);
        }
        benchmark::DoNotOptimize(left.data());
        sound_destroy(e);
    }
    report(state);
}
BENCHMARK(BM_CoreAlone300s)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

// The export's own cost: fades, conversion to 16 bits, 52.9 MB written and synced.
void BM_WriteOnly300s(benchmark::State& state) {
    static int token;
    NativeMusicExportWriter::Core silent = NativeMusicExportWriter::Core::real();
    silent.create = [](double) { return reinterpret_cast<sound_engine*>(&token); };
    silent.set = [](sound_engine*, std::int32_t, float) {};
    silent.setDrumDesign = [](sound_engine*, std::int32_t, std::uint16_t, std::uint16_t,
                              std::uint16_t, float, float) {};
    silent.setMusicalIntent = [](sound_engine*, std::int32_t, float) {};
    silent.setVoiceDuck = [](sound_engine*, float) {};
    silent.render = [](sound_engine*, float* l, float* r, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i)
            l[i] = r[i] = 0.25f;
    };
    silent.destroy = [](sound_engine*) {};
    exportWith(state, silent);
}
BENCHMARK(BM_WriteOnly300s)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
