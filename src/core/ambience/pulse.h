// The rhythmic pulse: each beat starts a decaying tone burst.
#pragma once

struct pulse_shape {
    double complexity; // 0..1: higher burst pitch, faster decay
    double overtones;  // 0..1: 1 − warmth, 0 while the warmth is unset
    double level;      // pulse level
};

// The pulse at beat phase φ (cycles 0..1), before its low-pass.
double pulse_signal(double phase, const pulse_shape& s);
