/*
 * Computes the chart's shapes in the coordinates of the given size. Hours become x through hourX()
 * and levels become y through levelY(), so the shading, both curves and the dot line up.
 */
#include "ui/controls/RhythmChartModel.h"

#include <QRectF>
#include <algorithm>
#include <cmath>

namespace selvo {

bool RhythmChartModel::sliceShaded(int k) const {
    return !rhythm.awake(sliceStart(k));
}

QRectF RhythmChartModel::sliceRect(int k, QSizeF size) {
    return QRectF(hourX(sliceStart(k), size.width()), 0.0, size.width() / sliceCount + 1.0,
                  size.height());
}

QList<QRectF> RhythmChartModel::shadedRuns(QSizeF size) const {
    QList<QRectF> runs;
    for (int k = 0; k < sliceCount; ++k) {
        if (!sliceShaded(k)) continue;
        const QRectF slice = sliceRect(k, size);
        // A shaded predecessor means `runs` already holds its rectangle. At width 240, slices 0
        // and 1 cover 0 to 2 and 1 to 3, and join as 0 to 3.
        if (k > 0 && sliceShaded(k - 1))
            runs.back().setRight(slice.right());
        else
            runs << slice;
    }
    return runs;
}

double RhythmChartModel::levelY(double level, double height) {
    // The floor of 1 keeps a very low chart from turning upside down. At height 48, 40 points are
    // usable and level 0.25 lies at y = 34.
    const double usable = std::max(height - 2.0 * margin, 1.0);
    return margin + usable * (1.0 - level);
}

QPolygonF RhythmChartModel::dayCurve(QSizeF size) const {
    QPolygonF points;
    points.reserve(sampleCount);
    for (int i = 0; i < sampleCount; ++i) {
        // Twelve samples an hour; the last, 288, falls exactly on 24.
        const double t = i / 12.0;
        points << QPointF(hourX(t, size.width()), levelY(rhythm.dailyLevel(t), size.height()));
    }
    return points;
}

QPolygonF RhythmChartModel::combinedCurve(QSizeF size) const {
    QPolygonF points;
    points.reserve(sampleCount);
    for (int i = 0; i < sampleCount; ++i) {
        const double t = i / 12.0;
        points << QPointF(hourX(t, size.width()),
                          levelY(rhythm.combinedLevel(t, cycles), size.height()));
    }
    return points;
}

bool RhythmChartModel::hasNow() const {
    return std::isfinite(hour);
}

QPointF RhythmChartModel::nowDot(QSizeF size) const {
    return QPointF(nowX(size.width()), levelY(rhythm.combinedLevel(hour, cycles), size.height()));
}

QString RhythmChartModel::accessibleLabel() const {
    return QStringLiteral("Суточная кривая по расписанию. Сейчас: %1.").arg(rhythm.phase(hour));
}

} // namespace selvo
