#pragma once
// The sound field's geometry: the puck travels inside the pad inset by 16 points; across is
// the balance (noise at the left, music at the right), up is the movement (calm at the bottom).
#include <QPointF>
#include <QSizeF>

namespace selvo {

struct SoundFieldValues {
    double balance = 0.0;
    double movement = 0.0;

    friend bool operator==(const SoundFieldValues&, const SoundFieldValues&) = default;
};

struct SoundFieldMapping {
    static constexpr double inset = 16.0;
    static constexpr double height = 96.0;

    // The values under a point of a pad of `size`: the inverse of the puck's place, clamped to
    // 0 to 1 (a point in the margin gives the nearest edge, NaN gives 0). A pad too small for
    // its margins divides by 1 instead of by its travel.
    static SoundFieldValues valuesAt(QPointF point, QSizeF size);
    // Where the puck's centre sits for a balance and a character.
    static QPointF puckCentre(double balance, double character, QSizeF size);
};

} // namespace selvo
