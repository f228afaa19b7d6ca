// Painting the layer shape pad and the drum map: every step of a drag repaints one of them, so a
// paint has to fit well inside one frame. Drawn at the card's and the sheet's sizes, at twice
// the point density of a high-resolution screen.
#include "ui/controls/DrumMapRenderer.h"
#include "ui/controls/LayerPadRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QImage canvas(QSizeF points) {
    QImage image((points * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    return image;
}

void LayerPadPaint(benchmark::State& state) {
    QImage image = canvas({272, 174});
    const selvo::LayerPadColours colours{QColor(37, 29, 22), QColor(242, 196, 135),
                                         QColor(184, 168, 148)};
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        selvo::LayerPadRenderer::draw(p, {272, 174}, {0.3, 0.7}, true, colours);
    }
}
BENCHMARK(LayerPadPaint)->Unit(benchmark::kMicrosecond);

void DrumMapPaint(benchmark::State& state) {
    QImage image = canvas({552, 260});
    const QStringList corners{"Мягкий карман", "Свободный шаг", "Ровный ход", "Ломаный ход"};
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        selvo::DrumMapRenderer::draw(p, {552, 260}, {0.35, 0.45}, QColor(242, 196, 135),
                                     QColor(184, 168, 148), corners);
    }
}
BENCHMARK(DrumMapPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Text needs a font database, which comes with a GUI application; no display is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
