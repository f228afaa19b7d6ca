/*
 * Converts between a point on a pad and its two 0 to 1 values, both ways with the same inset, and
 * turns arrow keys into value steps.
 */
#include "ui/controls/PadGeometry.h"

#include "model/Numbers.h"

#include <algorithm>

namespace selvo {

double PadGeometry::travelWidth() const {
    // The floor of 1 keeps valuesAt from dividing by zero when the pad is no wider than its two
    // insets.
    return std::max(size_.width() - 2 * inset_, 1.0);
}

double PadGeometry::travelHeight() const {
    return std::max(size_.height() - 2 * inset_, 1.0);
}

PadValues PadGeometry::valuesAt(QPointF point) const {
    return {clamp01Or((point.x() - inset_) / travelWidth(), 0.5),
            clamp01Or(1.0 - (point.y() - inset_) / travelHeight(), 0.5)};
}

QPointF PadGeometry::puckCentre(PadValues values) const {
    return {inset_ + clamp01Or(values.x, 0.5) * travelWidth(),
            inset_ + (1.0 - clamp01Or(values.y, 0.5)) * travelHeight()};
}

std::optional<QPointF> padArrowStep(int key, double step) {
    switch (key) {
    case Qt::Key_Left:
        return QPointF(-step, 0.0);
    case Qt::Key_Right:
        return QPointF(step, 0.0);
    case Qt::Key_Up:
        // Up adds to the value, though y in points grows downwards.
        return QPointF(0.0, step);
    case Qt::Key_Down:
        return QPointF(0.0, -step);
    default:
        return std::nullopt;
    }
}

} // namespace selvo
