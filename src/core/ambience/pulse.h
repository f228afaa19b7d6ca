// The rhythmic pulse: each beat starts a decaying tone burst.
#pragma once

#include <cmath>

#include "dsp/poly_math.h"

struct pulse_shape {
    double complexity; // 0..1: higher burst pitch, faster decay
    double overtones;  // 0..1: 1 − warmth, 0 while the warmth is unset
    double level;      // pulse level
};

// The pulse at beat phase φ (cycles 0..1), before its low-pass.
inline double pulse_signal(double phase, const pulse_shape& s) {
    const double c = s.complexity;
    const double x = s.overtones;
    // The burst pitch is 35 + 10c cycles per beat, so it follows the pulse rate.
    const double a = 2.0 * M_PI * phase * (35.0 + 10.0 * c);
    const double plain = poly_sin(a);
    const double rich = plain + 0.35 * x * poly_sin(3.0 * a) + 0.15 * x * poly_sin(7.0 * a);
    const double tone = x != 0.0 ? rich : plain;
    const double burst = poly_exp(-2.0 * M_PI * phase * (3.8 + 2.0 * c));
    return burst * tone / (1.0 + 0.07 * x) * s.level * 0.16;
}

// The same without overtones (x = 0, where the division by 1 changes nothing).
inline double pulse_signal_plain(double phase, double complexity, double level) {
    const double a = 2.0 * M_PI * phase * (35.0 + 10.0 * complexity);
    const double burst = poly_exp(-2.0 * M_PI * phase * (3.8 + 2.0 * complexity));
    return burst * poly_sin(a) * level * 0.16;
}
