// One-pole low-pass: state += coef * (x - state); coef = 1 - exp(-2π·cutoff / rate).
#pragma once

#include <cstdint>

inline double one_pole(double& state, double coef, double x) {
    state += coef * (x - state);
    return state;
}

// The filter through n frames with coefficients coef[i], y[i] its output. A null x is silence:
// with a state of 0 too the output is 0 throughout, and nothing is written (returns false).
inline bool one_pole_run(double& state, const double* coef, const double* x, int32_t n, double* y) {
    double s = state;
    if (!x) {
        if (s == 0.0) return false;
        for (int32_t i = 0; i < n; ++i)
            y[i] = s = s + coef[i] * (0.0 - s);
    } else {
        for (int32_t i = 0; i < n; ++i)
            y[i] = s = s + coef[i] * (x[i] - s);
    }
    state = s;
    return true;
}
