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

// Four smoothers side by side; a frame of a block is a few vector operations.
typedef double smoother_block __attribute__((vector_size(32)));
inline constexpr int k_block = 4;

// The smoothers that move in a pass, one column each, in blocks of four: the plain ones first,
// then (each from a new block) the wet level, the wind gust and the eight layer filters, whose
// targets the frame sets. Spare columns hold 0 with a target of 0 and stay put.
struct smoother_columns {
    static constexpr int capacity = TRACK_COUNT + 4 * k_block;
    int32_t count;
    double* state[capacity];
    alignas(32) double y[capacity];
    alignas(32) double target[capacity];
    alignas(32) double factor[capacity];
    alignas(32) double tolerance[capacity];

    // Pads to the end of a block; returns the first column of the next block.
    int32_t close_block() {
        while (count % k_block != 0) {
            state[count] = nullptr;
            y[count] = target[count] = factor[count] = tolerance[count] = 0.0;
            ++count;
        }
        return count;
    }
    // One frame of the columns from..to−1 (whole blocks).
    void step(int32_t from, int32_t to) {
        for (int32_t k = from; k < to; k += k_block) {
            smoother_block yb, tb, fb, lb;
            __builtin_memcpy(&yb, y + k, sizeof yb);
            __builtin_memcpy(&tb, target + k, sizeof tb);
            __builtin_memcpy(&fb, factor + k, sizeof fb);
            __builtin_memcpy(&lb, tolerance + k, sizeof lb);
            const smoother_block d = tb - yb;
            const smoother_block stepped = yb + d * fb;
            const smoother_block distance = d < 0.0 ? -d : d;
            yb = distance <= lb ? tb : stepped;
            __builtin_memcpy(y + k, &yb, sizeof yb);
        }
    }
    void retarget(int32_t k, double value) {
        target[k] = value;
        tolerance[k] = landing_tolerance(value);
    }
    // The column of a state while it moves, else −1.
    int32_t column(const double* s) const {
        for (int32_t k = 0; k < count; ++k)
            if (state[k] == s) return k;
        return -1;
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
    const int32_t plain_count = s.close_block();
    // Values the frames read, live from their columns while they move.
    const auto live = [&](const double* state) -> const double* {
        const int32_t k = s.column(state);
        return k < 0 ? state : &s.y[k];
    };
    const double* slow_wet = live(&e->slow_wet);
    const double* warmth_offset = live(&e->slow_warmth_offset);
    const double* carrier = live(&e->smoothed[P_CARRIER]);
    const double* beat = live(&e->smoothed[P_BEAT]);
    const double* pulse_rate = live(&e->smoothed[P_PULSE_RATE]);

    // The wet level follows the slow wet amount, so it moves whenever that does.
    const double wet_target = tc.wet_base * e->slow_wet;
    const int32_t wet = add(TRACK_WET_LEVEL, &e->wet_level, wet_target, c.reverb,
                            f.series_of[TRACK_WET] >= 0 || e->wet_level != wet_target);
    // The desert wind's target moves all the time; elsewhere it is 1.
    constexpr int32_t k_desert = 5;
    const bool desert = e->theme_in_use == k_desert;
    const int32_t gust =
        add(TRACK_GUST, &e->gust_level, 1.0, c.param, desert || e->gust_level != 1.0);
    const int32_t coef = s.close_block();
    // The layer filters move while any is off its target or new targets are due.
    bool coefs_move = from + std::max(e->control_countdown, 0) < to;
    for (int k = 0; k < 8; ++k)
        coefs_move = coefs_move || e->layer_coef[k] != e->layer_coef_target[k];
    for (int k = 0; k < 8; ++k)
        add(coef_track(k), &e->layer_coef[k], e->layer_coef_target[k], c.param, coefs_move);
    const int32_t coef_end = s.close_block();

    double t = from == 0 ? e->time : f.time[from - 1] + c.inv_rate;
    for (int32_t i = from; i < to; ++i) {
        s.step(0, plain_count);
        if (wet >= 0) {
            s.retarget(wet, tc.wet_base * *slow_wet);
            s.y[wet] = smooth_landing(s.y[wet], s.target[wet], c.reverb, s.tolerance[wet]);
        }
        if (gust >= 0) {
            s.retarget(gust, wind_gust_target(e->sine, e->theme_in_use, t));
            s.y[gust] = smooth_landing(s.y[gust], s.target[gust], c.param, s.tolerance[gust]);
        }
        if (e->control_countdown-- <= 0) {
            e->control_countdown = 255;
            update_layer_targets(e, *warmth_offset);
            if (coef_end > coef)
                for (int k = 0; k < 8; ++k)
                    s.retarget(coef + k, e->layer_coef_target[k]);
        }
        s.step(coef, coef_end);
        for (int32_t k = 0; k < s.count; k += k_block)
            for (int j = 0; j < k_block; ++j)
                f.series[k + j][i] = s.y[k + j];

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
        if (s.state[k]) *s.state[k] = s.y[k];
    f.moving = f.series_used = s.count;
}
