#pragma once
// The drum map as plain QPainter drawing: an accent gradient rising to the top right, a grid of
// quarters, the names of the four corner presets and the puck at the design's point.
// Coordinates are in points with y growing downwards.
#include "ui/controls/PadGeometry.h"

#include <QColor>
#include <QSizeF>
#include <QStringList>

class QPainter;

namespace selvo {

class DrumMapRenderer {
  public:
    static constexpr double inset = 26.0;
    static constexpr double height = 260.0;
    static constexpr double radius = 24.0;
    static constexpr double puckDiameter = 48.0;
    static constexpr double dotDiameter = 8.0;

    // `values`: syncopation across, density up. `corners`: the captions of presets 0 to 3,
    // drawn bottom left, bottom right, top left and top right; missing ones stay empty.
    static void draw(QPainter& p, QSizeF size, PadValues values, const QColor& accent,
                     const QColor& captions, const QStringList& corners);
};

} // namespace selvo
