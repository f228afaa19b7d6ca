#pragma once
// The day chart's geometry, without painting: the 24 clock hours across, the sleeping hours
// shaded in 240 slices of 0.1 h, a dashed grid every 6 hours, the day arc and the combined
// level (the one that steers the sound) sampled every five minutes, and the current hour as a
// line with a dot on the combined curve. Every level comes from DailyRhythm.
#include "adaptation/DailyRhythm.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>

namespace selvo {

struct RhythmChartModel {
    static constexpr int sliceCount = 240;
    static constexpr double sliceHours = 0.1;
    static constexpr int sampleCount = 289; // 0 h to 24 h inclusive, every five minutes
    static constexpr double margin = 4.0;   // points kept free above and below the curves
    static constexpr std::array<double, 5> gridFractions{0.0, 0.25, 0.5, 0.75, 1.0};

    DailyRhythm rhythm;
    double hour = 0.0; // the current clock hour
    bool cycles = true;

    // Where slice k starts: 0.1 × k, as a product (a running sum would drift).
    static double sliceStart(int k) { return sliceHours * k; }
    // Whether slice k lies in the sleeping hours. The schedule's usability is not asked: an
    // unusable schedule still shades the hours outside its waking span.
    bool sliceShaded(int k) const;
    // The shaded slice's rectangle: one extra point wide, so neighbours overlap without seams.
    static QRectF sliceRect(int k, QSizeF size);
    // Neighbouring shaded slices as one rectangle each run: the area their rectangles cover,
    // drawn once (a translucent fill over the overlaps would show stripes).
    QList<QRectF> shadedRuns(QSizeF size) const;

    // A level 0 to 1 as a height: level 1 at y = 4, level 0 at y = 4 + max(h − 8, 1).
    static double levelY(double level, double height);
    static double hourX(double hour, double width) { return width * hour / 24.0; }

    QPolygonF dayCurve(QSizeF size) const;
    QPolygonF combinedCurve(QSizeF size) const;
    // The thin day curve shows beneath the combined one: fainter while the cycles part them.
    double dayCurveOpacity() const { return cycles ? 0.25 : 0.7; }

    // Whether the current hour can be marked (a clock that gives no number cannot).
    bool hasNow() const;
    double nowX(double width) const { return hourX(hour, width); }
    // The dot's centre: on the combined curve at the current hour.
    QPointF nowDot(QSizeF size) const;

    // "Суточная кривая по расписанию. Сейчас: <phase>."
    QString accessibleLabel() const;
};

} // namespace selvo
