/*
 * Paints the sleep phase chart as a Qt Quick item. The setters store the chart, labels and colour,
 * announce a real change and request a repaint; painting then asks the model for a layout at the
 * item's current size. Nothing of the geometry is kept between paints, so it cannot go stale after
 * a resize.
 */
#include "ui/sleep/SleepPhaseChartItem.h"

#include "ui/controls/AppearanceColor.h"
#include "ui/sleep/SleepStageLook.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace selvo {

namespace {

// Filling a path ignores the painter's pen, so the text colour set for the labels draws no outline
// around the shapes.
void fillRounded(QPainter& p, const QRectF& r, double radius, const QColor& color) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, color);
}

} // namespace

SleepPhaseChartItem::SleepPhaseChartItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void SleepPhaseChartItem::setChart(const QVariant& chart) {
    // A variant that cannot be converted to a chart model yields a default one, which has no
    // segments and draws only the rows.
    const auto model = chart.value<SleepChartModel>();
    if (model == model_) return;
    model_ = model;
    emit chartChanged();
    update();
}

void SleepPhaseChartItem::setStartLabel(const QString& text) {
    if (text == startLabel_) return;
    startLabel_ = text;
    emit labelsChanged();
    update();
}

void SleepPhaseChartItem::setEndLabel(const QString& text) {
    if (text == endLabel_) return;
    endLabel_ = text;
    emit labelsChanged();
    update();
}

void SleepPhaseChartItem::setTextColor(const QColor& color) {
    if (color == textColor_) return;
    textColor_ = color;
    emit labelsChanged();
    update();
}

void SleepPhaseChartItem::paint(QPainter* painter) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing, true);
    const SleepChartModel::Layout layout = model_.layout(size());
    // The layout builds its label boxes from this same list, so index i means the same row in
    // both.
    const QList<SleepStage> rows = model_.stages();

    QFont font = p.font();
    font.setPixelSize(8);
    p.setFont(font);
    p.setPen(textColor_);
    for (qsizetype i = 0; i < rows.size(); ++i)
        p.drawText(layout.labels[i], Qt::AlignLeft | Qt::AlignVCenter, stageLabel(rows[i]));

    // Bands go first because later drawing covers earlier drawing; the bars must lie on top of
    // them.
    for (const QRectF& band : layout.bands)
        fillRounded(p, band, SleepChartModel::bandRadius, withAlpha(Qt::white, 0.025));
    for (const SleepChartModel::Bar& bar : layout.bars)
        fillRounded(p, bar.rect, SleepChartModel::barRadius,
                    withAlpha(stageColor(bar.stage), 0.85));

    // With no segments there is no start or end to show, so the axis stays blank even if label
    // texts are set.
    if (model_.segments().isEmpty()) return;
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(8);
    p.setFont(digits);
    p.setPen(textColor_);
    // Both texts use the whole axis box and differ only in alignment, which puts the start under
    // the canvas's left edge and the end under its right.
    p.drawText(layout.axis, Qt::AlignLeft | Qt::AlignVCenter, startLabel_);
    p.drawText(layout.axis, Qt::AlignRight | Qt::AlignVCenter, endLabel_);
}

} // namespace selvo
