// Slow modulators shared by the voices and the layers, and the desert theme's wind gust.
#pragma once

#include <algorithm>

#include "dsp/sine_lanes.h"
#include "dsp/sine_table.h"
#include "engine.h"
#include "voices/voice_block.h"

// Pitch drift at time t, a fraction of the playback rate, from two slow LFOs (0.19, 0.71 Hz).
inline double pitch_drift(const float* sine, double t) {
    const double lfo1 = sine_at(sine, 0.19 * t);
    const double lfo2 = sine_at(sine, 0.71 * t);
    return 0.0014 * lfo1 + 0.00035 * lfo2;
}

// Only the desert theme has wind gusts.
inline bool wind_gusts(int32_t theme) {
    return theme == THEME_DESERT;
}

// Level the noise layer breathes with at times time[0..n−1]: a slow gust curve where there are
// gusts, 1 elsewhere. The curve's table sines over the whole series (sine_at_run, the values of
// sine_at), `steps` the table's step table.
inline void wind_gust_targets(const double* steps, int32_t theme, const double* time, int32_t n,
                              double* out) {
    if (!wind_gusts(theme)) {
        std::fill(out, out + n, 1.0);
        return;
    }
    // Two slow waves (57 s and 167 s) keep the gusts from repeating: range 0.24..1.
    double slow[RENDER_CHUNK], slower[RENDER_CHUNK];
    for (int32_t i = 0; i < n; ++i) {
        slow[i] = 0.0175 * time[i];
        slower[i] = 0.29 + 0.006 * time[i];
    }
    sine_at_run(steps, n, slow, slow);
    sine_at_run(steps, n, slower, slower);
    for (int32_t i = 0; i < n; ++i)
        out[i] = 0.62 + 0.25 * slow[i] + 0.13 * slower[i];
}
