// The kick, snare and hat synthesizers that the drum events restart.
#pragma once

#include "dsp/sine_table.h"
#include "engine.h"

// Two one-poles: white minus a low-pass is the snare's and the hat's high-passed noise. They run
// whether the drums sound or not.
inline void drums_noise_advance(drum_synth& d, double white) {
    d.noise_lp_a += 0.2 * (white - d.noise_lp_a);
    d.noise_lp_b += 0.47 * (white - d.noise_lp_b);
}

// One frame of the drums' state; `white` is the shared noise sample.
inline void drums_advance(drum_synth& d, const render_coeffs& c, double white) {
    constexpr double k_kick_base = 45.0;   // Hz, where the pitch sweep ends
    constexpr double k_snare_tone = 185.0; // Hz
    d.kick_sweep *= c.decay31;
    d.kick_amp *= c.decay14;
    d.kick_phase += (k_kick_base + d.kick_sweep) * c.inv_rate;
    if (d.kick_phase >= 1.0) d.kick_phase -= 1.0; // keeps precision between hits
    d.snare_noise_amp *= c.decay25;
    d.hat_amp *= c.decay77;
    d.snare_tone_phase += k_snare_tone * c.inv_rate;
    if (d.snare_tone_phase >= 1.0) d.snare_tone_phase -= 1.0;
    d.snare_tone_amp *= c.decay45;
    drums_noise_advance(d, white);
}

// Kick + snare + hat of the frame, before the drum levels. Both phases stay below 1: their steps
// are below 1 at every rate.
inline double drums_sample(const drum_synth& d, const float* sine, double white) {
    const double kick = d.kick_amp * sine_unit(sine, d.kick_phase) * 0.25;
    const double snare = (white - d.noise_lp_a) * 0.11 * d.snare_noise_amp +
                         d.snare_tone_amp * sine_unit(sine, d.snare_tone_phase) * 0.06;
    const double hat = d.hat_amp * (white - d.noise_lp_b) * 0.046;
    return kick + snare + hat;
}
