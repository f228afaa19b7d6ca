/*
 * Turns a night's segments into chart geometry and totals without drawing anything. The layout
 * takes its rows from the stages and its horizontal scale from the span, so labels, bands and bars
 * agree on the same row order. Everything is computed afresh from the stored segments on each
 * call.
 */
#include "ui/sleep/SleepChartModel.h"

#include <algorithm>

namespace selvo {

namespace {

double length(const SleepSegment& s) {
    // A segment that ends before it starts counts as zero, so it cannot reduce a total or give a
    // bar a negative width.
    return std::max(0.0, s.end - s.start);
}

} // namespace

SleepChartModel::SleepChartModel(QList<SleepSegment> segments) : segments_(std::move(segments)) {}

QList<SleepStage> SleepChartModel::stages() const {
    QList<SleepStage> rows{SleepStage::awake, SleepStage::rem, SleepStage::core, SleepStage::deep};
    for (const SleepStage extra : {SleepStage::asleep, SleepStage::inBed}) {
        if (std::any_of(segments_.begin(), segments_.end(),
                        [extra](const SleepSegment& s) { return s.stage == extra; }))
            rows.append(extra);
    }
    return rows;
}

double SleepChartModel::span() const {
    if (segments_.isEmpty()) return 1.0;
    // Relies on the time order of the segments: only the first and last are looked at. The lower
    // bound of 1 also keeps the layout from dividing by zero.
    return std::max(1.0, segments_.last().end - segments_.first().start);
}

SleepChartModel::Layout SleepChartModel::layout(QSizeF size) const {
    Layout out;
    const QList<SleepStage> rows = stages();
    const double plotLeft = labelWidth + columnSpacing;
    const double plotHeight = std::max(0.0, size.height() - axisHeight - axisSpacing);
    out.canvas = QRectF(plotLeft, 0, std::max(0.0, size.width() - plotLeft), plotHeight);
    out.axis = QRectF(plotLeft, plotHeight + axisSpacing, out.canvas.width(), axisHeight);
    // There are always at least four rows, so the division is safe from zero. A height of 138
    // leaves 120 for the plot, which makes the pitch 30 with four rows.
    out.pitch = plotHeight / double(rows.size());

    // Bands and bars share this box, which keeps them aligned. It leaves a fifth of the pitch free
    // above and below: at a pitch of 30, row 1 starts at 36 and is 18 high.
    const auto rowBox = [&](qsizetype i, double x, double width) {
        return QRectF(x, out.pitch * double(i) + 0.2 * out.pitch, width, 0.6 * out.pitch);
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The labels share the column's height above the axis, each level with its row.
        out.labels.append(QRectF(0, out.pitch * double(i), labelWidth, out.pitch));
        out.bands.append(rowBox(i, out.canvas.left(), out.canvas.width()));
    }
    if (segments_.isEmpty()) return out;

    const SleepTime origin = segments_.first().start;
    const double total = span();
    const double w = out.canvas.width();
    for (const SleepSegment& s : segments_) {
        const qsizetype row = rows.indexOf(s.stage);
        if (row < 0) continue;
        const double x = w * (s.start - origin) / total;
        // Short segments are widened to stay visible. On a canvas 400 wide with a span of 28800
        // seconds, an hour is 50 wide, while 36 seconds would be 0.5 and becomes 1.
        const double width = std::max(w * length(s) / total, minimumBarWidth);
        out.bars.append({rowBox(row, out.canvas.left() + x, width), s.stage});
    }
    return out;
}

double SleepChartModel::stageTotal(SleepStage stage) const {
    double total = 0;
    for (const SleepSegment& s : segments_)
        if (s.stage == stage) total += length(s);
    return total;
}

double SleepChartModel::sleepTotal() const {
    double total = 0;
    for (const SleepSegment& s : segments_)
        if (countsAsSleep(s.stage)) total += length(s);
    return total;
}

// Walks the declared stages rather than the segments, so each stage is listed once however often
// it occurs.
QList<SleepStage> SleepChartModel::legend() const {
    QList<SleepStage> out;
    for (const SleepStage stage : allSleepStages)
        if (std::any_of(segments_.begin(), segments_.end(),
                        [stage](const SleepSegment& s) { return s.stage == stage; }))
            out.append(stage);
    return out;
}

} // namespace selvo
