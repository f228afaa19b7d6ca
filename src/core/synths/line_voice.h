// The monophonic bass line: an additive voice with a gliding pitch, a smoothed envelope and a
// short transient that colours each note's attack.
#pragma once

#include <cmath>

#include "dsp/clamp.h"
#include "dsp/sine_table.h"
#ifdef __SSE2__
#include "dsp/sine_lanes.h"
#endif
#include "engine.h"

namespace line_voice_detail {

inline constexpr double k_gain = 0.16;

// Weights of harmonics 1..6 (amplitude) in the bright and dark spectra of themes 0, 1, 3 and 5.
inline constexpr double k_bright[6] = {0.62, 0.43, 0.31, 0.22, 0.16, 0.1};
inline constexpr double k_dark[6] = {0.0, 0.2, 0.18, 0.16, 0.12, 0.06};
// Desert theme: harmonics 2..6 of the bright spectrum, opened by the transient.
inline constexpr double k_desert_upper[6] = {0.0, 0.26, 0.12, 0.05, 0.018, 0.007};

inline double weighted(const double (&w)[6], const double (&h)[6]) {
    double sum = 0.0;
    for (int k = 0; k < 6; ++k)
        sum += w[k] * h[k];
    return sum;
}

} // namespace line_voice_detail

// One frame of the line; `level` is the bass level, `warmth` the bass warmth (0.5 when unset).
inline double line_voice_process(line_voice& v, const render_coeffs& c, const float* sine,
                                 int32_t theme, double level, double warmth) {
    using namespace line_voice_detail;
    v.env_target *= c.line_release;
    v.env += (v.env_target - v.env) * c.line_attack;
    v.freq += (v.target_freq - v.freq) * c.line_glide;
    v.phase += v.freq * c.inv_rate;
    if (v.phase >= 1.0) v.phase -= std::floor(v.phase);

    // Themes 2, 4 and 6 use the first three harmonics only.
    const int harmonics = theme == 2 || theme == 4 || theme == 6 ? 3 : 6;
    double h[6] = {};
#ifdef __SSE2__
    // Harmonics in pairs of lanes; their phases stay below 6, where the 32-bit truncation of the
    // lanes wraps them like the 64-bit one.
    const lanes phase = lanes_all(v.phase);
    for (int k = 0; k < harmonics; k += 2)
        _mm_storeu_pd(h + k, sine_lanes<true>(sine, lanes_of(k + 1.0, k + 2.0) * phase));
#else
    for (int k = 0; k < harmonics; ++k)
        h[k] = sine_lookup_positive(sine, (k + 1) * v.phase);
#endif
    const double tr = v.transient;

    double out;
    switch (theme) {
    case 2:
    case 4:
    case 6: {
        const double w = 1.5 - warmth;
        const double c2 = theme == 6 ? 0.28 : 0.2;
        const double c3 = theme == 6 ? 0.09 : 0.045;
        out = k_gain * level * v.env * (h[0] + w * c2 * h[1] + w * c3 * h[2]);
        break;
    }
    case 5: {
        const double open = at_most(tr / at_least(v.env_target, 0.0001), 1.0);
        const double bright = 0.62 * h[0] + weighted(k_desert_upper, h) * (0.35 + 0.65 * open);
        const double g = 0.72;
        out = g * k_gain * level * (bright * v.env + g * weighted(k_dark, h) * tr);
        break;
    }
    default: { // themes 0, 1, 3
        const double g = theme == 0 ? 0.8 : theme == 1 ? 1.0 : 0.92;
        out = g * k_gain * level * (weighted(k_bright, h) * v.env + g * weighted(k_dark, h) * tr);
        break;
    }
    }

    v.transient *= c.line_transient;
    return out;
}
