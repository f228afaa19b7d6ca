// Slow modulators shared by the voices and the layers, and the desert theme's wind gust.
#pragma once

#include "dsp/sine_table.h"
#include "engine.h"

// LFO1 (0.19 Hz), LFO2 (0.71 Hz) and the pitch drift derived from them, at time t.
inline void slow_modulators(const float* sine, double t, frame_ctx& ctx) {
    ctx.lfo1 = sine_lookup_positive(sine, 0.19 * t);
    ctx.lfo2 = sine_lookup_positive(sine, 0.71 * t);
    ctx.drift = 0.0014 * ctx.lfo1 + 0.00035 * ctx.lfo2;
}

// Level the noise layer breathes with: a slow gust curve in theme 5, 1 elsewhere.
inline double wind_gust_target(const float* sine, int32_t theme, double t) {
    constexpr int32_t k_desert = 5;
    if (theme != k_desert) return 1.0;
    // Two slow waves (57 s and 167 s) keep the gusts from repeating: range 0.24..1.
    return 0.62 + 0.25 * sine_lookup_positive(sine, 0.0175 * t) +
           0.13 * sine_lookup_positive(sine, 0.29 + 0.006 * t);
}
