// Offline rendering to 16-bit WAV files, as a multiple of real time on the wall clock
// (x_realtime_wall) and on the whole process's CPU time (x_realtime_process: every thread it
// runs), for the current core and, when there is one, the reference core (reference_core.h),
// interleaved in random order, medians of five repetitions:
//   taskset -c 3 export_bench --benchmark_filter=BM_Export300s     the export, 300 s
//   taskset -c 3 export_bench --benchmark_filter=BM_ToneBed600s    pink noise + binaural, 600 s
//   taskset -c 3 export_bench --benchmark_filter=BM_CoreAlone300s  the export's core calls alone
//   taskset -c 3 export_bench --benchmark_filter=BM_WriteOnly300s  the export behind a silent core
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "bench_main.h"
#include "reference_core.h"
#include "selvo/sound.h"
#include "session/NativeMusicExportWriter.h"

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

NativeMusicExportWriter::Core writerCore(const core_api& c) {
    NativeMusicExportWriter::Core core;
    core.create = c.create;
    core.set = c.set;
    core.setDrumDesign = c.set_drum_design;
    core.setMusicalIntent = c.set_musical_intent;
    core.setVoiceDuck = c.set_voice_duck;
    core.render = c.render;
    core.destroy = c.destroy;
    return core;
}

void exportWith(benchmark::State& state, const NativeMusicExportWriter::Core& core) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.wav"));
    const MusicExportSnapshot snapshot = fullSnapshot();
    render_clock clock;
    for (auto _ : state) {
        MusicExportCancellation cancellation;
        clock.start();
        NativeMusicExportWriter::render(snapshot, k_seconds, QUrl::fromLocalFile(path),
                                        cancellation, {}, core);
        clock.stop();
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    clock.report(state, static_cast<double>(state.iterations()) * k_seconds, false);
}

// The whole export of 300 s: core, fades, conversion, file write and sync.
void BM_Export300s(benchmark::State& state, const core_api* c) {
    exportWith(state, writerCore(*c));
}

// The core calls of that export alone, in the same blocks.
void BM_CoreAlone300s(benchmark::State& state, const core_api* c) {
    const auto params = NativeMusicExportWriter::parameters(fullSnapshot());
    const std::uint32_t block = NativeMusicExportWriter::blockFrames;
    std::vector<float> left(block);
    std::vector<float> right(block);
    const std::int64_t frames = std::int64_t{NativeMusicExportWriter::sampleRate} * k_seconds;
    render_clock clock;
    for (auto _ : state) {
        sound_engine* e = c->create(NativeMusicExportWriter::sampleRate);
        for (int id = 0; id < NativeMusicExportWriter::parameterCount; ++id)
            c->set(e, id, static_cast<float>(params[static_cast<std::size_t>(id)]));
        clock.start();
        for (std::int64_t n = 0; n < frames; n += block) {
            const auto count =
                static_cast<std::uint32_t>(std::min<std::int64_t>(frames - n, block));
            c->render(e, left.data(), right.data(), count);
        }
        clock.stop();
        benchmark::DoNotOptimize(left.data());
        c->destroy(e);
    }
    clock.report(state, static_cast<double>(state.iterations()) * k_seconds, false);
}

// The export's own cost: fades, conversion to 16 bits, 52.9 MB written and synced.
void BM_WriteOnly300s(benchmark::State& state) {
    static int token;
    NativeMusicExportWriter::Core silent;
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

void put32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Ten minutes of pink noise and a binaural tone (200 Hz, 10 Hz beat) at 44.1 kHz into a 16-bit
// stereo WAV file: the task a plain binaural generator does, for comparison with one.
void BM_ToneBed600s(benchmark::State& state, const core_api* c) {
    constexpr int k_bed_seconds = 600;
    constexpr std::uint32_t k_frames = 44100u * k_bed_seconds;
    constexpr std::uint32_t k_chunk = NativeMusicExportWriter::blockFrames;
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("bed.wav")));
    std::vector<float> left(k_chunk), right(k_chunk);
    std::vector<std::int16_t> pcm(2 * k_chunk);
    render_clock clock;
    for (auto _ : state) {
        sound_engine* e = c->create(44100.0);
        c->set(e, 0, 1.0f);  // master
        c->set(e, 1, 0.5f);  // noise
        c->set(e, 19, 0.0f); // noise warmth 0: pink
        c->set(e, 5, 1.0f);  // tone
        c->set(e, 7, 200.0f);
        c->set(e, 8, 10.0f);
        clock.start();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        NativeMusicExportWriter::Header head = NativeMusicExportWriter::header(1);
        put32(head.data() + 4, 4 * k_frames + 36);
        put32(head.data() + 40, 4 * k_frames);
        if (::write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()))
            state.SkipWithError("write failed");
        for (std::uint32_t n = 0; n < k_frames; n += k_chunk) {
            const std::uint32_t count = std::min(k_frames - n, k_chunk);
            c->render(e, left.data(), right.data(), count);
            for (std::uint32_t i = 0; i < count; ++i) {
                pcm[2 * i] = NativeMusicExportWriter::pcm(left[i], 1.0f);
                pcm[2 * i + 1] = NativeMusicExportWriter::pcm(right[i], 1.0f);
            }
            const auto bytes = static_cast<ssize_t>(4 * count);
            if (::write(fd, pcm.data(), static_cast<size_t>(bytes)) != bytes)
                state.SkipWithError("write failed");
        }
        ::close(fd);
        clock.stop();
        c->destroy(e);
    }
    clock.report(state, static_cast<double>(state.iterations()) * k_bed_seconds, false);
}

void register_all() {
    std::vector<const core_api*> cores{&current_core()};
    if (const core_api* ref = reference_core()) cores.push_back(ref);
    for (const core_api* c : cores) {
        const std::string name = c->name;
        benchmark::RegisterBenchmark(("BM_Export300s/" + name).c_str(), BM_Export300s, c)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_ToneBed600s/" + name).c_str(), BM_ToneBed600s, c)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_CoreAlone300s/" + name).c_str(), BM_CoreAlone300s, c)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("BM_WriteOnly300s", BM_WriteOnly300s)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv) {
    register_all();
    return run_benchmarks(argc, argv, 5);
}
