// One redraw of the day chart at the sizes the window shows it (the sidebar's 144 × 42, the
// rhythm tab's 272 × 90, and a wide 600 × 90): its 578 levels, 240 slice tests and strokes on
// the main thread. The geometry alone is measured apart from the painting.
#include <benchmark/benchmark.h>

#include "ui/controls/RhythmChartItem.h"
#include "ui/controls/RhythmChartModel.h"

#include <QImage>
#include <QPainter>

namespace {

using selvo::DailyRhythm;
using selvo::RhythmChartItem;
using selvo::RhythmChartModel;

const RhythmChartModel chart{DailyRhythm{7.5, 23.5, 110.0}, 15.25, true};

void geometry(benchmark::State& state) {
    const QSizeF size(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(chart.shadedRuns(size));
        benchmark::DoNotOptimize(chart.dayCurve(size));
        benchmark::DoNotOptimize(chart.combinedCurve(size));
        benchmark::DoNotOptimize(chart.nowDot(size));
    }
}

void redraw(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    QImage image(w * 2, h * 2, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(2.0, 2.0); // a display at twice the point density
        RhythmChartItem::draw(p, chart, QSizeF(w, h), QColor(0xf2, 0xc9, 0x8a));
    }
}

BENCHMARK(geometry)->Args({144, 42})->Args({272, 90})->Args({600, 90});
BENCHMARK(redraw)->Args({144, 42})->Args({272, 90})->Args({600, 90});

} // namespace

BENCHMARK_MAIN();
