#pragma once
#include <algorithm>
#include <cmath>

namespace selvo {

// x² (3 − 2x) on a progress clamped to 0 to 1 (NaN counts as 0): the ease of every glide.
inline double smoothstep(double x) {
    const double p = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
    return p * p * (3.0 - 2.0 * p);
}

} // namespace selvo
