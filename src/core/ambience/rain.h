// The rain layer: a light hiss with a slow shimmer and random drops per channel.
#pragma once

#include <cmath>

#include "dsp/clamp.h"
#include "dsp/sine_table.h"
#include "dsp/xorshift.h"
#include "engine.h"

// The shimmer wave both channels share, sin(2π × 0.37 t).
inline double rain_shimmer_wave(const float* sine, double t) {
    return sine_lookup_positive(sine, 0.37 * t);
}

// One channel of rain before its low-pass. `white` is the channel's white sample, `light` its
// light noise, `wave` the shared shimmer wave. Drops and shimmer exist only once the rain
// complexity has been set.
inline double rain_channel(sound_engine* e, const render_coeffs& c, int32_t ch, double white,
                           double light, double wave) {
    constexpr int k_rain_rng = 2;
    constexpr uint32_t k_complexity_bit = 2 * L_RAIN;
    double shimmer = 1.0;
    double drops = 0.0;
    if ((e->mask_snapshot >> k_complexity_bit) & 1u) {
        const double rc = e->smoothed[complexity_param(L_RAIN)];
        shimmer = 1.0 + 0.18 * rc * sine_lookup_positive(e->sine, 1.9 * e->time + 0.31 * ch) * wave;
        e->rain_next[ch] -= c.inv_rate;
        if (e->rain_next[ch] <= 0.0) {
            const double u1 = xorshift_unit(e->rng[k_rain_rng]);
            const double u2 = xorshift_unit(e->rng[k_rain_rng]);
            e->rain_env[ch] = 0.5 + 0.5 * u1;
            // Exponential gaps: a Poisson stream of 2..30 drops per second.
            e->rain_next[ch] = -std::log(at_least(u2, 0.00001)) / (2.0 + 28.0 * rc);
        }
        e->rain_env[ch] *= c.decay180;
        drops = rc * e->rain_env[ch] * white * 0.2;
    }
    return (light * 0.15 * shimmer + drops) * e->smoothed[P_RAIN];
}
