#pragma once
// The one way a real number becomes an integer: NaN and infinities never reach a cast.
#include <cmath>
#include <cstdint>

namespace selvo {

// Rounds half away from zero, then clamps to [lo, hi]; NaN gives `ifNaN`.
inline std::int64_t saturatingRound(double v, std::int64_t lo, std::int64_t hi,
                                    std::int64_t ifNaN) {
    if (std::isnan(v)) return ifNaN;
    if (v <= static_cast<double>(lo)) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<std::int64_t>(std::round(v));
}

// Truncates toward zero (as an integer conversion does), then clamps; NaN gives `ifNaN`.
inline std::int64_t saturatingTrunc(double v, std::int64_t lo, std::int64_t hi,
                                    std::int64_t ifNaN) {
    if (std::isnan(v)) return ifNaN;
    if (v <= static_cast<double>(lo)) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<std::int64_t>(std::trunc(v));
}

inline double clamp01(double v) {
    return std::isnan(v) ? 0.0 : std::fmin(1.0, std::fmax(0.0, v));
}

} // namespace selvo
