/*
 * Converts between pointer positions and pad values, with both directions sharing one inset.
 */
#include "ui/controls/SoundFieldMapping.h"

#include "model/Numbers.h"

#include <algorithm>

namespace selvo {

namespace {

double travel(double extent) {
    return std::max(extent - 2 * SoundFieldMapping::inset, 1.0);
}

} // namespace

SoundFieldValues SoundFieldMapping::valuesAt(QPointF point, QSizeF size) {
    const double balance = (point.x() - inset) / travel(size.width());
    // Screen y grows downward, hence the flip: on a pad 96 high the travel is 64, so y = 32 gives
    // 1 − 16/64 = 0.75.
    const double movement = 1.0 - (point.y() - inset) / travel(size.height());
    return {clamp01(balance), clamp01(movement)};
}

QPointF SoundFieldMapping::puckCentre(double balance, double character, QSizeF size) {
    return {inset + (size.width() - 2 * inset) * balance,
            inset + (size.height() - 2 * inset) * (1.0 - character)};
}

} // namespace selvo
