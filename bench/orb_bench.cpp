// Painting one frame of the theme orb: while music plays every frame repaints it, so its cost is
// most of what the window costs per frame. Each theme at the home screen's size and at the
// studio's largest, at the point density of an ordinary and of a high-resolution screen.
#include "ui/controls/ThemeOrbRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void OrbPaint(benchmark::State& state) {
    const selvo::MusicAppearance a =
        selvo::appearance(selvo::allMusicThemes[static_cast<std::size_t>(state.range(0))]);
    const QSizeF points = state.range(1) == 0 ? QSizeF(600, 112) : QSizeF(560, 260);
    const int scale = static_cast<int>(state.range(2));
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    double phase = 0.0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        selvo::ThemeOrbRenderer::draw(p, points, a, phase);
        phase += 0.01;
    }
}
BENCHMARK(OrbPaint)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0, 1}, {1, 2}})
    ->ArgNames({"theme", "studio", "scale"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
