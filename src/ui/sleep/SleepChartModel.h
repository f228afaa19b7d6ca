#pragma once
// The phase chart of one night and one source, as numbers: its rows, the geometry of its label
// column, canvas, bands, bars and time axis for a given size, and the totals shown under it.
// The segments are expected in time order and without overlaps, as the normalised night gives
// them.
#include "sleep/SleepSegment.h"

#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QSizeF>

namespace selvo {

class SleepChartModel {
  public:
    static constexpr double labelWidth = 76;
    static constexpr double columnSpacing = 8;
    static constexpr double axisHeight = 14;
    static constexpr double axisSpacing = 4;
    static constexpr double bandRadius = 4;
    static constexpr double barRadius = 3;
    static constexpr double minimumBarWidth = 1;

    struct Bar {
        QRectF rect;
        SleepStage stage;
    };

    struct Layout {
        QList<QRectF> labels; // one per row, in the label column
        QRectF canvas;
        double pitch = 0;    // height of one row
        QList<QRectF> bands; // one per row, across the canvas
        QList<Bar> bars;     // in segment order; later ones paint over earlier ones
        QRectF axis;         // under the canvas
    };

    explicit SleepChartModel(QList<SleepSegment> segments = {});

    const QList<SleepSegment>& segments() const { return segments_; }
    // Awake, REM, core and deep always; then asleep and in bed when they occur.
    QList<SleepStage> stages() const;
    // Last end minus first start, at least one second.
    double span() const;
    Layout layout(QSizeF size) const;

    // Sum of the lengths (negative ones count as 0) of the segments of the stage.
    double stageTotal(SleepStage stage) const;
    // Core, deep, REM and asleep; awake and in bed never count.
    double sleepTotal() const;
    // The stages that occur, in the declared order of the stages.
    QList<SleepStage> legend() const;

    friend bool operator==(const SleepChartModel& a, const SleepChartModel& b) {
        return a.segments_ == b.segments_;
    }

  private:
    QList<SleepSegment> segments_;
};

} // namespace selvo

// Handed to QML whole: a list would turn into a script array on the way.
Q_DECLARE_METATYPE(selvo::SleepChartModel)
