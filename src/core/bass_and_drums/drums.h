// The kick, snare and hat synthesizers that the drum events restart.
#pragma once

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

// The snare's noise and the hat of the frame, which need no table.
inline double drums_snare_noise(const drum_synth& d, double white) {
    return (white - d.noise_lp_a) * 0.11 * d.snare_noise_amp;
}
inline double drums_hat(const drum_synth& d, double white) {
    return d.hat_amp * (white - d.noise_lp_b) * 0.046;
}

// Kick + snare + hat of the frame, before the drum levels, from its amplitudes, the sines of its
// two phases (both below 1: their steps are below 1 at every rate) and the parts above.
inline double drums_mix(double kick_amp, double kick_sine, double snare_noise, double tone_amp,
                        double tone_sine, double hat) {
    const double kick = kick_amp * kick_sine * 0.25;
    const double snare = snare_noise + tone_amp * tone_sine * 0.06;
    return kick + snare + hat;
}
