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

// Not finite gives `fallback`; anything else is held to 0..1.
inline double clamp01Or(double v, double fallback) {
    return std::isfinite(v) ? std::fmin(1.0, std::fmax(0.0, v)) : fallback;
}

// NaN fails, as it fails every comparison.
inline bool isWithin(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

inline bool isUnit(double v) {
    return std::isfinite(v) && v >= 0.0 && v <= 1.0;
}

// x² (3 − 2x) on a progress clamped to 0..1 (NaN counts as 0): the ease of every glide.
inline double smoothstep(double x) {
    const double p = clamp01(x);
    return p * p * (3.0 - 2.0 * p);
}

// Linear from `from` to `to`; progress 0 and 1 give the ends exactly, which
// from + (to − from) · t can miss by a unit in the last place.
inline double lerpExact(double from, double to, double t) {
    if (t == 0.0) return from;
    if (t == 1.0) return to;
    return from + (to - from) * t;
}

} // namespace selvo
