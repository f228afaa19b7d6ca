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

// Several low-passes through the same n frames at once, so that their chains overlap instead of
// waiting on each other: filter k runs its state through x[k] with coefficients coef[k], output
// y[k]. Silent inputs point at zeros.
struct one_pole_bank {
    static constexpr int capacity = 24;
    int32_t count = 0;
    double* state[capacity];
    const double* coef[capacity];
    const double* x[capacity];
    double* y[capacity];

    void add(double& s, const double* c, const double* input, double* output) {
        state[count] = &s;
        coef[count] = c;
        x[count] = input;
        y[count] = output;
        ++count;
    }
    void run(int32_t n) {
        double s[capacity];
        for (int32_t k = 0; k < count; ++k)
            s[k] = *state[k];
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = 0; k < count; ++k)
                y[k][i] = s[k] = s[k] + coef[k][i] * (x[k][i] - s[k]);
        for (int32_t k = 0; k < count; ++k)
            *state[k] = s[k];
    }
};
