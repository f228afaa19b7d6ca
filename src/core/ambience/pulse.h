// The rhythmic pulse: each beat starts a decaying tone burst.
#pragma once

#include <cmath>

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
    double tone = std::sin(a);
    if (x != 0.0) tone = tone + 0.35 * x * std::sin(3.0 * a) + 0.15 * x * std::sin(7.0 * a);
    const double burst = std::exp(-2.0 * M_PI * phase * (3.8 + 2.0 * c));
    return burst * tone / (1.0 + 0.07 * x) * s.level * 0.16;
}
