// One-pole smoothing: y += (target - y) * factor, factor = 1 - exp(-1 / (rate * T)).
#pragma once

#include <cmath>

inline double smoothing_factor(double rate, double seconds) {
    return 1.0 - std::exp(-1.0 / (rate * seconds));
}

// 0 below 0, 1 above 1, x^3 (x (6x - 15) + 10) between.
inline double smootherstep(double x) {
    if (!(x > 0.0)) return 0.0;
    if (x >= 1.0) return 1.0;
    return x * x * x * (x * (6.0 * x - 15.0) + 10.0);
}

inline void smooth_toward(double& y, double target, double factor) {
    y += (target - y) * factor;
}

// Distance from its target within which a smoother lands on it: its value then equals the
// target exactly, so it stays put and whatever a 0 scales can be skipped.
inline double landing_tolerance(double target) {
    return 1e-9 * (1.0 + std::fabs(target));
}

// One step toward the target, or onto it once within the tolerance.
inline double smooth_landing(double y, double target, double factor, double tolerance) {
    const double d = target - y;
    const double stepped = y + d * factor; // computed either way, so that loops vectorise
    return std::fabs(d) <= tolerance ? target : stepped;
}
