#pragma once
// An appearance colour as Qt draws it, at a given opacity.
#include "model/MusicAppearance.h"

#include <QColor>

namespace selvo {

// `opacity` multiplies the colour's own alpha; it is clamped to 0 to 1 (NaN gives clear).
QColor appearanceColor(Rgba colour, double opacity = 1.0);

} // namespace selvo
