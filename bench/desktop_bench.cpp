// The now-playing refresh: drawing one cover (a cache miss), encoding and writing it as the PNG
// the desktop reads, and the half-second update of an unchanged presentation (a cache hit, no bus).
#include <benchmark/benchmark.h>

#include "adaptation/CoverArt.h"
#include "adaptation/CoverArtFolder.h"
#include "adaptation/MprisNowPlaying.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using selvo::MusicTheme;

void drawCover(benchmark::State& state) {
    const auto theme = MusicTheme(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(selvo::CoverArt::image(theme, theme));
}
BENCHMARK(drawCover)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void writeCover(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("covers"));
    const auto art = selvo::CoverArt::artwork(MusicTheme::space, MusicTheme::space);
    qint64 bytes = 0;
    for (auto _ : state) {
        selvo::CoverArtFolder covers(path);
        const QString file = QUrl(covers.publish(*art)).toLocalFile();
        state.PauseTiming();
        bytes = QFileInfo(file).size();
        covers.clear();
        state.ResumeTiming();
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(writeCover)->Unit(benchmark::kMillisecond);

void unchangedUpdate(benchmark::State& state) {
    QTemporaryDir folder;
    selvo::MprisDesktop desktop;
    desktop.coverFolder = folder.filePath(QStringLiteral("covers"));
    // No bus: what is measured is the comparison and the cover lookup of every tick.
    selvo::MprisNowPlaying player(QDBusConnection(QStringLiteral("none")), {}, desktop);
    selvo::NowPlayingPresentation p;
    p.title = QStringLiteral("Космос");
    p.artist = QStringLiteral("Selvo · Выдох");
    p.album = QStringLiteral("Живая музыка · Далёкая орбита");
    p.contentID = QStringLiteral("selvo:theme:2");
    p.theme = MusicTheme::space;
    p.appearanceTheme = MusicTheme::space;
    player.update(p, true);
    for (auto _ : state)
        player.update(p, true);
}
BENCHMARK(unchangedUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
