/*
 * Produces one channel's rain sample per call: a steady hiss, joined by shimmer and random drops
 * once the rain complexity is set.
 */
#include "ambience/rain.h"

#include <cmath>

#include "dsp/sine_table.h"
#include "dsp/xorshift.h"

namespace {
constexpr int k_rain_rng = 2;
constexpr uint32_t k_complexity_bit = 2 * L_RAIN;
} // namespace

double rain_channel(sound_engine* e, const render_coeffs& c, int32_t ch, double white,
                    double light) {
    double shimmer = 1.0;
    double drops = 0.0;
    if ((e->mask_snapshot >> k_complexity_bit) & 1u) {
        const double rc = e->smoothed[complexity_param(L_RAIN)];
        const double t = e->time;
        shimmer = 1.0 + 0.18 * rc * sine_lookup(e->sine, 1.9 * t + 0.31 * ch) *
                            sine_lookup(e->sine, 0.37 * t);
        e->rain_next[ch] -= c.inv_rate;
        if (e->rain_next[ch] <= 0.0) {
            const double u1 = xorshift_unit(e->rng[k_rain_rng]);
            // Floored below at 0.00001 to keep the logarithm finite; the longest gap is thus about
            // 11.5 / 2 = 5.8 seconds, at complexity 0.
            const double u2 = xorshift_unit(e->rng[k_rain_rng]);
            e->rain_env[ch] = 0.5 + 0.5 * u1;
            // Exponential gaps: a Poisson stream of 2..30 drops per second.
            e->rain_next[ch] = -std::log(std::fmax(u2, 0.00001)) / (2.0 + 28.0 * rc);
        }
        // Shrinks the envelope each frame, so a drop is a burst of white noise that fades until
        // the next one restarts it.
        e->rain_env[ch] *= c.decay180;
        drops = rc * e->rain_env[ch] * white * 0.2;
    }
    return (light * 0.15 * shimmer + drops) * e->smoothed[P_RAIN];
}
