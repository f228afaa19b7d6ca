/*
 * Paints the day chart and repaints it when an input changes. The setters go through assign(),
 * which stores the value, schedules the repaint and emits the shared signal. paint() only hands
 * the model to the static draw(), which works back to front: night shading, grid, day curve,
 * combined curve, then the current hour, so later layers lie over earlier ones.
 */
#include "ui/controls/RhythmChartItem.h"

#include <QPainter>
#include <cmath>

namespace selvo {

namespace {

QColor withOpacity(QColor c, double opacity) {
    // Scales the alpha the colour already has: an ink at 0.5 drawn with 0.25 ends at 0.125.
    c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return c;
}

// The width must be above zero, as the pattern is divided by it. At width 0.5 the pattern becomes
// 4 and 6 pen widths, still 2 and 3 points.
QPen dashed(const QColor& colour, double width) {
    QPen pen(colour, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10.0);
    // Qt counts dashes in pen widths; the pattern is 2 points on, 3 off.
    pen.setDashPattern({2.0 / width, 3.0 / width});
    pen.setDashOffset(0.0);
    return pen;
}

} // namespace

RhythmChartItem::RhythmChartItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

template <typename T> void RhythmChartItem::assign(T& field, const T& value) {
    // NaN differs from itself: such a value is taken and drawn once more, which is harmless.
    if (field == value) return;
    field = value;
    update();
    emit chartChanged();
}

void RhythmChartItem::setWakeHour(double hour) {
    assign(chart_.rhythm.wakeHour, hour);
}

void RhythmChartItem::setSleepHour(double hour) {
    assign(chart_.rhythm.sleepHour, hour);
}

void RhythmChartItem::setCycleMinutes(double minutes) {
    assign(chart_.rhythm.cycleMinutes, minutes);
}

void RhythmChartItem::setHour(double hour) {
    assign(chart_.hour, hour);
}

void RhythmChartItem::setCycles(bool cycles) {
    assign(chart_.cycles, cycles);
}

void RhythmChartItem::setColor(const QColor& color) {
    assign(color_, color);
}

void RhythmChartItem::paint(QPainter* painter) {
    draw(*painter, chart_, size(), color_);
}

void RhythmChartItem::draw(QPainter& p, const RhythmChartModel& chart, QSizeF size,
                           const QColor& color) {
    const double w = size.width();
    const double h = size.height();
    // The negated tests also turn away a NaN size. Returning before save() keeps save and restore
    // paired.
    if (!(w > 0.0) || !(h > 0.0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(1, 1, 1, 0.025f));
    for (const QRectF& run : chart.shadedRuns(size))
        p.drawRect(run);

    p.setBrush(Qt::NoBrush);
    p.setPen(dashed(QColor::fromRgbF(1, 1, 1, 0.06f), 0.5));
    for (const double f : RhythmChartModel::gridFractions)
        p.drawLine(QPointF(w * f, 0.0), QPointF(w * f, h));

    p.setPen(QPen(withOpacity(color, chart.dayCurveOpacity()), 1.0));
    p.drawPolyline(chart.dayCurve(size));
    p.setPen(QPen(color, 1.5));
    p.drawPolyline(chart.combinedCurve(size));

    // Without a finite hour both marks are left out, since their x would not be a number.
    if (chart.hasNow()) {
        const double x = chart.nowX(w);
        p.setPen(dashed(withOpacity(color, 0.35), 1.0));
        p.drawLine(QPointF(x, 0.0), QPointF(x, h));
        const QPointF dot = chart.nowDot(size);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(dot.x() - 3.0, dot.y() - 3.0, 6.0, 6.0));
    }
    p.restore();
}

} // namespace selvo
