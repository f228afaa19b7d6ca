#pragma once
// The layer shape pad as plain QPainter drawing: a warm-to-cool background, the dashed axis
// cross, the four axis words and the puck. Coordinates are in points with y growing downwards.
#include "ui/controls/PadGeometry.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace selvo {

struct LayerPadColours {
    QColor panel;
    QColor accent;
    QColor muted;
};

class LayerPadRenderer {
  public:
    static constexpr double inset = 22.0;
    static constexpr double radius = 15.0;
    static constexpr double puckDiameter = 40.0;
    static constexpr double dotDiameter = 10.0;
    // The warm top and the cool bottom of the background.
    static const QColor orange;
    static const QColor cyan;

    // The puck's fill is stronger while a finger moves it.
    static double puckFillOpacity(bool touching) { return touching ? 0.25 : 0.12; }

    // `values`: complexity across, warmth up; drawn cleaned (not finite at the centre).
    static void draw(QPainter& p, QSizeF size, PadValues values, bool touching,
                     const LayerPadColours& colours);
};

} // namespace selvo
