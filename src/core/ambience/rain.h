// The rain layer: a light hiss with a slow shimmer and random drops per channel. Drops and
// shimmer exist only once the rain complexity has been set.
#pragma once

#include <cmath>

#include "dsp/clamp.h"
#include "dsp/xorshift.h"
#include "engine.h"

// The phase (cycles) at time t of the shimmer wave both channels share, sin(2π × 0.37 t).
inline double rain_wave_phase(double t) {
    return 0.37 * t;
}

// The phase (cycles) at time t of channel `ch`'s own shimmer.
inline double rain_shimmer_phase(double t, int32_t ch) {
    return 1.9 * t + 0.31 * ch;
}

// The shimmer for rain complexity rc from the sines of the two phases.
inline double rain_shimmer(double rc, double sine, double wave) {
    return 1.0 + 0.18 * rc * sine * wave;
}

// The drop timers and envelopes of both channels, held apart from the engine while a chunk runs.
struct rain_drops {
    double env[2];
    double next[2]; // seconds to the next drop
    uint32_t& rng;  // the rain's random word, read and written only on a drop
};

// One frame of channel `ch`'s drop timer; returns its drop envelope after the frame's decay.
inline double rain_drop_envelope(rain_drops& d, const render_coeffs& c, int32_t ch, double rc) {
    d.next[ch] -= c.inv_rate;
    if (d.next[ch] <= 0.0) {
        const double u1 = xorshift_unit(d.rng);
        const double u2 = xorshift_unit(d.rng);
        d.env[ch] = 0.5 + 0.5 * u1;
        // Exponential gaps: a Poisson stream of 2..30 drops per second.
        d.next[ch] = -std::log(at_least(u2, 0.00001)) / (2.0 + 28.0 * rc);
    }
    d.env[ch] *= c.decay180;
    return d.env[ch];
}

// One channel of rain before its low-pass: the light noise under its shimmer plus the drops
// (drop envelope × the channel's white sample).
inline double rain_sample(double light, double shimmer, double rc, double envelope, double white,
                          double level) {
    return (light * 0.15 * shimmer + rc * envelope * white * 0.2) * level;
}

// Without drops and shimmer.
inline double rain_hiss(double light, double level) {
    return (light * 0.15 * 1.0 + 0.0) * level;
}
