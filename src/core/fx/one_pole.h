// One-pole low-pass: state += coef * (x - state); coef = 1 - exp(-2π·cutoff / rate).
#pragma once

inline double one_pole(double& state, double coef, double x) {
    state += coef * (x - state);
    return state;
}
