#include "ambience/modulators.h"

#include "dsp/sine_table.h"

namespace {
constexpr int32_t k_desert = 5;
}

void slow_modulators(const float* sine, double t, frame_ctx& ctx) {
    ctx.lfo1 = sine_lookup(sine, 0.19 * t);
    ctx.lfo2 = sine_lookup(sine, 0.71 * t);
    ctx.drift = 0.0014 * ctx.lfo1 + 0.00035 * ctx.lfo2;
}

double wind_gust_target(const float* sine, int32_t theme, double t) {
    if (theme != k_desert) return 1.0;
    // Two slow waves (57 s and 167 s) keep the gusts from repeating: range 0.24..1.
    return 0.62 + 0.25 * sine_lookup(sine, 0.0175 * t) + 0.13 * sine_lookup(sine, 0.29 + 0.006 * t);
}
