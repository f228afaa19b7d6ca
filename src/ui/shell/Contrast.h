#pragma once
// How well text reads on a fill: the WCAG contrast ratio of two opaque colours, from 1 (the
// same) to 21 (black on white). Body text wants at least 4.5.
#include <QColor>

namespace selvo {

double contrastRatio(const QColor& a, const QColor& b);

} // namespace selvo
