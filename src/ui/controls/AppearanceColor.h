#pragma once
// Colours as Qt draws them, at a given opacity: an appearance's, and any one of the views'.
#include "model/MusicAppearance.h"

#include <QColor>

namespace selvo {

// `opacity` multiplies the colour's own alpha; it is clamped to 0 to 1 (NaN gives clear).
QColor appearanceColor(Rgba colour, double opacity = 1.0);

// `colour` with its alpha replaced by `alpha`, 0 to 1.
QColor withAlpha(QColor colour, double alpha);

} // namespace selvo
