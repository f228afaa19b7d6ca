// Slow modulators shared by the voices and the layers, and the desert theme's wind gust.
#pragma once

#include "dsp/sine_table.h"
#include "engine.h"

// Pitch drift at time t, a fraction of the playback rate, from two slow LFOs (0.19, 0.71 Hz).
inline double pitch_drift(const float* sine, double t) {
    const double lfo1 = sine_at(sine, 0.19 * t);
    const double lfo2 = sine_at(sine, 0.71 * t);
    return 0.0014 * lfo1 + 0.00035 * lfo2;
}

// Only the desert theme (5) has wind gusts.
inline bool wind_gusts(int32_t theme) {
    return theme == 5;
}

// Level the noise layer breathes with: a slow gust curve where there are gusts, 1 elsewhere.
inline double wind_gust_target(const float* sine, int32_t theme, double t) {
    if (!wind_gusts(theme)) return 1.0;
    // Two slow waves (57 s and 167 s) keep the gusts from repeating: range 0.24..1.
    return 0.62 + 0.25 * sine_at(sine, 0.0175 * t) + 0.13 * sine_at(sine, 0.29 + 0.006 * t);
}
