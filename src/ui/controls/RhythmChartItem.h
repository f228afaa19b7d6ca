#pragma once
// The day chart for QML: a painted item over RhythmChartModel. It holds no state of its own;
// its parent hands it the schedule, the hour and the ink, and it redraws when any of them
// changes.
#include "ui/controls/RhythmChartModel.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class RhythmChartItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(RhythmChart)
    Q_PROPERTY(double wakeHour READ wakeHour WRITE setWakeHour NOTIFY chartChanged)
    Q_PROPERTY(double sleepHour READ sleepHour WRITE setSleepHour NOTIFY chartChanged)
    Q_PROPERTY(double cycleMinutes READ cycleMinutes WRITE setCycleMinutes NOTIFY chartChanged)
    Q_PROPERTY(double hour READ hour WRITE setHour NOTIFY chartChanged)
    Q_PROPERTY(bool cycles READ cycles WRITE setCycles NOTIFY chartChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY chartChanged)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY chartChanged)

  public:
    explicit RhythmChartItem(QQuickItem* parent = nullptr);

    const RhythmChartModel& chart() const { return chart_; }
    double wakeHour() const { return chart_.rhythm.wakeHour; }
    void setWakeHour(double hour);
    double sleepHour() const { return chart_.rhythm.sleepHour; }
    void setSleepHour(double hour);
    double cycleMinutes() const { return chart_.rhythm.cycleMinutes; }
    void setCycleMinutes(double minutes);
    double hour() const { return chart_.hour; }
    void setHour(double hour);
    bool cycles() const { return chart_.cycles; }
    void setCycles(bool cycles);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QString accessibleLabel() const { return chart_.accessibleLabel(); }

    void paint(QPainter* painter) override;
    // The whole chart into `painter` at `size`: the item and the tests draw the same picture.
    static void draw(QPainter& painter, const RhythmChartModel& chart, QSizeF size,
                     const QColor& color);

  signals:
    void chartChanged();

  private:
    template <typename T> void assign(T& field, const T& value);

    RhythmChartModel chart_;
    QColor color_ = Qt::white;
};

} // namespace selvo
