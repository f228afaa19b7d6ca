/*
 * Builds Qt colours with a fractional alpha.
 */
#include "ui/controls/AppearanceColor.h"

#include "model/Numbers.h"

namespace selvo {

QColor appearanceColor(Rgba colour, double opacity) {
    QColor c(red(colour), green(colour), blue(colour));
    // A stored alpha of 128 at opacity 0.5 gives about 0.25.
    c.setAlphaF(static_cast<float>(alpha(colour) / 255.0 * clamp01(opacity)));
    return c;
}

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

} // namespace selvo
