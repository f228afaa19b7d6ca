#include "control_pass.h"

#include <algorithm>
#include <cmath>

#include "ambience/modulators.h"
#include "dsp/smoothing.h"

namespace {

// A smoother whose target and factor stay the same through the frames of one pass.
struct plain_smoother {
    double* state;
    double target;
    double factor;
};

plain_smoother plain(sound_engine* e, const render_coeffs& c, const theme_constants& tc,
                     int32_t track) {
    if (track < SOUND_PARAM_COUNT) return {&e->smoothed[track], e->raw[track], c.param};
    switch (track) {
    case TRACK_DUCK:
        // The duck never overshoots, so its direction holds until it lands.
        return {&e->duck, c.duck_target, e->duck > c.duck_target ? c.duck_fall : c.duck_rise};
    case TRACK_MUSIC_LEVEL:
        return {&e->music_level, e->music_level_target, c.slow};
    case TRACK_PAD_GAIN:
        return {&e->slow_pad_gain, e->flow.pad_gain, c.slow};
    case TRACK_MELODY_GAIN:
        return {&e->slow_melody_gain, e->flow.melody_gain, c.slow};
    case TRACK_BASS_GAIN:
        return {&e->slow_bass_gain, e->flow.bass_gain, c.slow};
    case TRACK_DRUMS_GAIN:
        return {&e->slow_drums_gain, e->flow.drums_gain, c.slow};
    case TRACK_WARMTH_OFFSET:
        return {&e->slow_warmth_offset, e->flow.warmth_offset, c.slow};
    case TRACK_WIDTH:
        return {&e->slow_width, e->flow.width, c.slow};
    case TRACK_WET:
        return {&e->slow_wet, e->flow.wet, c.slow};
    case TRACK_FEEDBACK:
        return {&e->reverb_feedback, tc.reverb_feedback, c.reverb};
    case TRACK_DAMPING:
        return {&e->reverb_damping, tc.reverb_damping, c.reverb};
    default: // TRACK_DRUM_LEVEL
        return {&e->drum_level,
                e->active_design.mode != 0 ? tc.drum_level_design : tc.drum_level_auto, c.param};
    }
}

// The smoothers that move in a pass, one column each, side by side so that a frame of them is
// a short loop the compiler vectorises: the plain ones first, then those whose targets the frame
// sets (wet level, wind gust, then the eight layer filters).
struct smoother_columns {
    int32_t count;
    double* state[TRACK_COUNT];
    double y[TRACK_COUNT];
    double target[TRACK_COUNT];
    double factor[TRACK_COUNT];
    double tolerance[TRACK_COUNT];

    void step(int32_t from, int32_t to) {
        for (int32_t k = from; k < to; ++k)
            y[k] = smooth_landing(y[k], target[k], factor[k], tolerance[k]);
    }
    void retarget(int32_t k, double value) {
        target[k] = value;
        tolerance[k] = landing_tolerance(value);
    }
    // The live value of a state: its column's while it moves.
    const double* live(const double* s) const {
        for (int32_t k = 0; k < count; ++k)
            if (state[k] == s) return &y[k];
        return s;
    }
};

bool mask_bit(const sound_engine* e, int bit) {
    return (e->mask_snapshot >> bit) & 1u;
}

void advance_phase(double& phase, double increment) {
    phase += increment;
    if (phase >= 1.0) phase -= 1.0;
}

} // namespace

void update_layer_targets(sound_engine* e, double warmth_offset) {
    const int32_t theme = e->theme_in_use;
    const theme_constants& tc = theme_constants_for(theme);
    for (int k = 0; k < 8; ++k) {
        double w;
        if (mask_bit(e, 2 * k + 1))
            w = e->raw[warmth_param(k)];
        else
            w = (k == L_NOISE) ? 1.0 - e->raw[P_BRIGHTNESS] : 0.5;
        const bool musical = k >= L_PAD && k <= L_DRUMS;
        if (musical) w = std::fmin(std::fmax(w + warmth_offset, 0.0), 1.0);
        const double x = 1.0 - w;
        double cutoff;
        switch (k) {
        case L_DRUMS:
            cutoff = 3800.0 + 9200.0 * std::pow(x, 1.15);
            break;
        case L_BASS:
            if (theme == 2)
                cutoff = 220.0 + 2400.0 * std::pow(x, 1.2);
            else if (theme == 4)
                cutoff = 150.0 + 900.0 * std::pow(x, 1.2);
            else
                cutoff = 300.0 + 2400.0 * std::pow(x, 1.2);
            break;
        case L_PAD:
        case L_MELODY:
            if (theme == 1)
                cutoff = 1100.0 + 11100.0 * std::pow(x, 1.4);
            else
                cutoff = tc.cutoff_floor + tc.cutoff_span * std::pow(x, 1.4);
            break;
        default: // noise, rain, ocean, pulse
            cutoff = 400.0 + 18000.0 * x * x;
            break;
        }
        cutoff = std::fmin(cutoff, 0.43 * e->rate);
        e->layer_coef_target[k] = 1.0 - std::exp(-2.0 * M_PI * cutoff / e->rate);
    }
}

void control_frames(sound_engine* e, const render_coeffs& c, chunk_frames& f, int32_t from,
                    int32_t to) {
    const theme_constants& tc = theme_constants_for(e->theme_in_use);
    smoother_columns s;
    s.count = 0;
    // A moving track takes the next column, holding its present value at frames before `from`.
    const auto add = [&](int32_t track, double* state, double target, double factor,
                         bool moves) -> int32_t {
        const double y = *state;
        f.constant[track] = y;
        if (!moves) return -1;
        const int32_t k = s.count++;
        f.series_of[track] = k;
        for (int32_t i = 0; i < from; ++i)
            f.series[k][i] = y;
        s.state[k] = state;
        s.y[k] = y;
        s.factor[k] = factor;
        s.retarget(k, target);
        return k;
    };
    for (int32_t t = 0; t < TRACK_PLAIN_COUNT; ++t) {
        const plain_smoother p = plain(e, c, tc, t);
        add(t, p.state, p.target, p.factor, *p.state != p.target);
    }
    const int32_t plain_count = s.count;
    const double* slow_wet = s.live(&e->slow_wet);
    const double* warmth_offset = s.live(&e->slow_warmth_offset);
    const double* carrier = s.live(&e->smoothed[P_CARRIER]);
    const double* beat = s.live(&e->smoothed[P_BEAT]);
    const double* pulse_rate = s.live(&e->smoothed[P_PULSE_RATE]);

    // The wet level follows the slow wet amount, so it moves whenever that does.
    const double wet_target = tc.wet_base * e->slow_wet;
    const int32_t wet = add(TRACK_WET_LEVEL, &e->wet_level, wet_target, c.reverb,
                            f.series_of[TRACK_WET] >= 0 || e->wet_level != wet_target);
    // The desert wind's target moves all the time; elsewhere it is 1.
    constexpr int32_t k_desert = 5;
    const bool desert = e->theme_in_use == k_desert;
    const int32_t gust =
        add(TRACK_GUST, &e->gust_level, 1.0, c.param, desert || e->gust_level != 1.0);
    // The layer filters move while any is off its target or new targets are due.
    bool coefs_move = from + std::max(e->control_countdown, 0) < to;
    for (int k = 0; k < 8; ++k)
        coefs_move = coefs_move || e->layer_coef[k] != e->layer_coef_target[k];
    int32_t coef = -1;
    for (int k = 0; k < 8; ++k) {
        const int32_t column =
            add(coef_track(k), &e->layer_coef[k], e->layer_coef_target[k], c.param, coefs_move);
        if (k == 0) coef = column;
    }

    double t = from == 0 ? e->time : f.time[from - 1] + c.inv_rate;
    for (int32_t i = from; i < to; ++i) {
        s.step(0, plain_count);
        if (wet >= 0) {
            s.retarget(wet, tc.wet_base * *slow_wet);
            s.step(wet, wet + 1);
        }
        if (gust >= 0) {
            s.retarget(gust, wind_gust_target(e->sine, e->theme_in_use, t));
            s.step(gust, gust + 1);
        }
        if (e->control_countdown-- <= 0) {
            e->control_countdown = 255;
            update_layer_targets(e, *warmth_offset);
            if (coef >= 0)
                for (int k = 0; k < 8; ++k)
                    s.retarget(coef + k, e->layer_coef_target[k]);
        }
        if (coef >= 0) s.step(coef, coef + 8);
        for (int32_t k = 0; k < s.count; ++k)
            f.series[k][i] = s.y[k];

        advance_phase(e->phase_left, *carrier * c.inv_rate);
        advance_phase(e->phase_right, (*carrier + *beat) * c.inv_rate);
        advance_phase(e->phase_beat, *beat * c.inv_rate);
        // Pulse step, rate / 60 / sample rate; kept while the smoothed rate stays the same.
        if (*pulse_rate != e->pulse_rate_seen) {
            e->pulse_rate_seen = *pulse_rate;
            e->pulse_increment = *pulse_rate / 60.0 * c.inv_rate;
        }
        advance_phase(e->phase_pulse, e->pulse_increment);
        f.phase_left[i] = e->phase_left;
        f.phase_right[i] = e->phase_right;
        f.phase_beat[i] = e->phase_beat;
        f.phase_pulse[i] = e->phase_pulse;
        f.time[i] = t;
        t += c.inv_rate;
    }
    for (int32_t k = 0; k < s.count; ++k)
        *s.state[k] = s.y[k];
    f.moving = f.series_used = s.count;
}
