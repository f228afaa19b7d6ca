#pragma once
// The phase chart drawn for QML: stage labels at the left, a row band per stage with its bars,
// and the first start and last end under the canvas. The geometry is SleepChartModel's.
#include "ui/sleep/SleepChartModel.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class SleepPhaseChartItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SleepPhaseChart)
    // A SleepChartModel, as SleepWindowModel::chart hands it over.
    Q_PROPERTY(QVariant chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(QString startLabel READ startLabel WRITE setStartLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString endLabel READ endLabel WRITE setEndLabel NOTIFY labelsChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY labelsChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY chartChanged)

  public:
    explicit SleepPhaseChartItem(QQuickItem* parent = nullptr);

    QVariant chart() const { return QVariant::fromValue(model_); }
    void setChart(const QVariant& chart);
    const QString& startLabel() const { return startLabel_; }
    void setStartLabel(const QString& text);
    const QString& endLabel() const { return endLabel_; }
    void setEndLabel(const QString& text);
    const QColor& textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    int rowCount() const { return int(model_.stages().size()); }
    const SleepChartModel& model() const { return model_; }

    void paint(QPainter* painter) override;

  signals:
    void chartChanged();
    void labelsChanged();

  private:
    SleepChartModel model_;
    QString startLabel_;
    QString endLabel_;
    QColor textColor_ = QColor(235, 235, 245, 153);
};

} // namespace selvo
