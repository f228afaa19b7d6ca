// One-pole smoothing: y += (target - y) * factor, factor = 1 - exp(-1 / (rate * T)).
#pragma once

#include <cmath>

inline double smoothing_factor(double rate, double seconds) {
    return 1.0 - std::exp(-1.0 / (rate * seconds));
}

inline void smooth_toward(double& y, double target, double factor) {
    y += (target - y) * factor;
}
