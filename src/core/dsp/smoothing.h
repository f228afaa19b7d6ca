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
