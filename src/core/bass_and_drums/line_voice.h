// The monophonic bass line: an additive voice with a gliding pitch, a smoothed envelope and a
// short transient that colours each note's attack.
#pragma once

#include <cmath>

#include "dsp/clamp.h"
#include "dsp/sine_table.h"
#include "engine.h"

namespace line_voice_detail {

inline constexpr double k_gain = 0.16;

// Weights of harmonics 1..6 (amplitude) in the bright and dark spectra of keys, lofi, minimal and
// desert.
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

// The line's state of one frame: envelope, glide and phase (the transient decays after the
// sample).
inline void line_voice_advance(line_voice& v, const render_coeffs& c) {
    v.env_target *= c.line_release;
    v.env += (v.env_target - v.env) * c.line_attack;
    v.freq += (v.target_freq - v.freq) * c.line_glide;
    v.phase += v.freq * c.inv_rate;
    if (v.phase >= 1.0) v.phase -= std::floor(v.phase);
}

// The three spectra of the line: keys, lofi and minimal bright over dark, desert opened by the
// transient, space, night and dawn three plain harmonics.
enum class line_family { bright, desert, plain };

inline line_family line_family_of(int32_t theme) {
    if (theme == THEME_DESERT) return line_family::desert;
    if (theme == THEME_SPACE || theme == THEME_NIGHT || theme == THEME_DAWN)
        return line_family::plain;
    return line_family::bright;
}

// The theme's constants of its spectrum: the gain g (bright and desert) or the weights c2 and c3
// of the second and third harmonic (plain).
struct line_shape {
    double g, c2, c3;
};

inline line_shape line_shape_of(int32_t theme) {
    const double g = theme == THEME_KEYS     ? 0.8
                     : theme == THEME_LOFI   ? 1.0
                     : theme == THEME_DESERT ? 0.72
                                             : 0.92;
    return {g, theme == THEME_DAWN ? 0.28 : 0.2, theme == THEME_DAWN ? 0.09 : 0.045};
}

// The line's sample from the frame's state; `level` is the bass level, `warmth` the bass warmth
// (0.5 when unset), `tr` the transient.
template <line_family F>
inline double line_voice_sample_of(const float* sine, const line_shape& shape, double level,
                                   double warmth, double phase, double env, double env_target,
                                   double tr) {
    using namespace line_voice_detail;
    double h[6] = {};
    for (int k = 0; k < (F == line_family::plain ? 3 : 6); ++k)
        h[k] = sine_small(sine, (k + 1.0) * phase); // below 6
    if constexpr (F == line_family::plain) {
        const double w = 1.5 - warmth;
        return k_gain * level * env * (h[0] + w * shape.c2 * h[1] + w * shape.c3 * h[2]);
    } else if constexpr (F == line_family::desert) {
        const double open = at_most(tr / at_least(env_target, 0.0001), 1.0);
        const double bright = 0.62 * h[0] + weighted(k_desert_upper, h) * (0.35 + 0.65 * open);
        const double g = shape.g;
        return g * k_gain * level * (bright * env + g * weighted(k_dark, h) * tr);
    } else {
        const double g = shape.g;
        return g * k_gain * level * (weighted(k_bright, h) * env + g * weighted(k_dark, h) * tr);
    }
}

// The line's samples of frames 0..n−1 from each frame's state, the theme's spectrum chosen once
// for all of them so that the loop vectorises.
inline void line_voice_run(const float* sine, int32_t theme, int32_t n, const double* level,
                           const double* warmth, const double* phase, const double* env,
                           const double* env_target, const double* tr, double* out) {
    const line_shape shape = line_shape_of(theme);
    const auto run = [&]<line_family F>() {
        for (int32_t i = 0; i < n; ++i)
            out[i] = line_voice_sample_of<F>(sine, shape, level[i], warmth[i], phase[i], env[i],
                                             env_target[i], tr[i]);
    };
    switch (line_family_of(theme)) {
    case line_family::plain:
        run.template operator()<line_family::plain>();
        break;
    case line_family::desert:
        run.template operator()<line_family::desert>();
        break;
    default:
        run.template operator()<line_family::bright>();
        break;
    }
}

// One frame of the line.
inline double line_voice_process(line_voice& v, const render_coeffs& c, const float* sine,
                                 int32_t theme, double level, double warmth) {
    line_voice_advance(v, c);
    double out;
    line_voice_run(sine, theme, 1, &level, &warmth, &v.phase, &v.env, &v.env_target, &v.transient,
                   &out);
    v.transient *= c.line_transient;
    return out;
}
