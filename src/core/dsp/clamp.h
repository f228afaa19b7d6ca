// Minimum and maximum against a bound, with std::fmin / std::fmax's answer for a NaN `x` (the
// bound) but inline: they run per sample.
#pragma once

inline double at_least(double x, double bound) {
    return x > bound ? x : bound;
}
inline double at_most(double x, double bound) {
    return x < bound ? x : bound;
}
