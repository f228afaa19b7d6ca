#include "control_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
typedef int64_t smoother_bits __attribute__((vector_size(32)));

inline constexpr int k_block = 4;

// The smoothers that move in a pass, one column each, in blocks of four: the plain ones first,
// then (each from a new block) the wet level, the wind gust and the eight layer filters, whose
// targets the frame sets. Each column writes its values into its track's series; spare columns
// hold 0 with a target of 0, stay put and write into a scratch series.
struct smoother_columns {
    static constexpr int capacity = TRACK_COUNT + 16; // every track, blocks padded
    int32_t count;
    double* state[capacity];
    double* series[capacity];
    double* spare;
    alignas(32) double y[capacity];
    alignas(32) double target[capacity];
    alignas(32) double factor[capacity];
    alignas(32) double tolerance[capacity];

    // Pads to the end of a block; returns the first column of the next block.
    int32_t close_block() {
        while (count % k_block != 0) {
            state[count] = nullptr;
            series[count] = spare;
            y[count] = target[count] = factor[count] = tolerance[count] = 0.0;
            ++count;
        }
        return count;
    }
    // Frames i0..i1−1 of the columns from..to−1 (whole blocks), written to their series too,
    // with `frame(i)` run at each frame beside the first blocks (the work of the pass that is no
    // column), so that the two overlap. Each block stays in registers through the frames: a
    // block stored and loaded back every frame waits behind the stores to the series (the
    // processor cannot tell that they never meet). Up to four blocks go side by side.
    template <class Frame> void run(int32_t from, int32_t to, int32_t i0, int32_t i1, Frame frame) {
        const auto none = [](int32_t) {};
        if (from == to)
            for (int32_t i = i0; i < i1; ++i)
                frame(i);
        for (int32_t k = from; k < to;) {
            const int blocks = std::min((to - k) / k_block, 4);
            const bool first = k == from;
            switch (blocks) {
            case 4:
                first ? run_blocks<4>(k, i0, i1, frame) : run_blocks<4>(k, i0, i1, none);
                break;
            case 3:
                first ? run_blocks<3>(k, i0, i1, frame) : run_blocks<3>(k, i0, i1, none);
                break;
            case 2:
                first ? run_blocks<2>(k, i0, i1, frame) : run_blocks<2>(k, i0, i1, none);
                break;
            default:
                first ? run_blocks<1>(k, i0, i1, frame) : run_blocks<1>(k, i0, i1, none);
                break;
            }
            k += blocks * k_block;
        }
    }
    template <int B, class Frame>
    void run_blocks(int32_t k, int32_t i0, int32_t i1, const Frame& frame) {
        smoother_block yb[B], tb[B], fb[B], lb[B];
        double* out[B][k_block];
        for (int b = 0; b < B; ++b) {
            const int32_t c = k + b * k_block;
            __builtin_memcpy(&yb[b], y + c, sizeof yb[b]);
            __builtin_memcpy(&tb[b], target + c, sizeof tb[b]);
            __builtin_memcpy(&fb[b], factor + c, sizeof fb[b]);
            __builtin_memcpy(&lb[b], tolerance + c, sizeof lb[b]);
            __builtin_memcpy(out[b], series + c, sizeof out[b]);
        }
        for (int32_t i = i0; i < i1; ++i) {
            frame(i);
            for (int b = 0; b < B; ++b) {
                const smoother_block d = tb[b] - yb[b];
                const smoother_block stepped = yb[b] + d * fb[b];
                // |d|: the sign bits cleared.
                const smoother_block distance = reinterpret_cast<smoother_block>(
                    reinterpret_cast<smoother_bits>(d) & std::numeric_limits<int64_t>::max());
                yb[b] = distance <= lb[b] ? tb[b] : stepped;
                for (int j = 0; j < k_block; ++j)
                    out[b][j][i] = yb[b][j];
            }
        }
        for (int b = 0; b < B; ++b)
            __builtin_memcpy(y + k + b * k_block, &yb[b], sizeof yb[b]);
    }
    void retarget(int32_t k, double value) {
        target[k] = value;
        tolerance[k] = landing_tolerance(value);
    }
};

// A smoother of one column whose target moves from frame to frame (the wet level follows the slow
// wet amount, the wind gust its curve), held in locals through the frames of a pass. It lands
// only in a frame whose target held still, so that while the target moves the smoother keeps its
// lag behind it instead of being pulled onto it.
struct follower {
    double y;
    double target;
    double tolerance;
    double factor;
    double* series;

    // Column k's smoother; none (k < 0) stays at 0 and is never stepped.
    follower(const smoother_columns& s, int32_t k)
        : y(k < 0 ? 0.0 : s.y[k]), target(k < 0 ? 0.0 : s.target[k]),
          tolerance(k < 0 ? 0.0 : s.tolerance[k]), factor(k < 0 ? 0.0 : s.factor[k]),
          series(k < 0 ? s.spare : s.series[k]) {}
    void step(int32_t i, double value) {
        tolerance = value == target ? landing_tolerance(value) : 0.0;
        target = value;
        series[i] = y = smooth_landing(y, target, factor, tolerance);
    }
    void store(smoother_columns& s, int32_t k) const {
        s.y[k] = y;
        s.target[k] = target;
        s.tolerance[k] = tolerance;
    }
};

void advance_phase(double& phase, double increment) {
    phase += increment;
    if (phase >= 1.0) phase -= 1.0;
}

// The target coefficient of layer k's low-pass, from warmth and theme.
double layer_target(const sound_engine* e, int k, double warmth_offset) {
    const int32_t theme = e->theme_in_use;
    const theme_constants& tc = theme_constants_for(theme);
    double w;
    if (shape_chosen(e, warmth_param(k)))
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
        if (theme == THEME_SPACE)
            cutoff = 220.0 + 2400.0 * std::pow(x, 1.2);
        else if (theme == THEME_NIGHT)
            cutoff = 150.0 + 900.0 * std::pow(x, 1.2);
        else
            cutoff = 300.0 + 2400.0 * std::pow(x, 1.2);
        break;
    case L_PAD:
    case L_MELODY:
        if (theme == THEME_LOFI)
            cutoff = 1100.0 + 11100.0 * std::pow(x, 1.4);
        else
            cutoff = tc.cutoff_floor + tc.cutoff_span * std::pow(x, 1.4);
        break;
    default: // noise, rain, ocean, pulse
        cutoff = 400.0 + 18000.0 * x * x;
        break;
    }
    cutoff = std::fmin(cutoff, 0.43 * e->rate);
    return 1.0 - std::exp(-2.0 * M_PI * cutoff / e->rate);
}

// Target coefficients of all eight layer low-passes.
void update_layer_targets(sound_engine* e, double warmth_offset) {
    for (int k = 0; k < 8; ++k)
        e->layer_coef_target[k] = layer_target(e, k, warmth_offset);
}

// A pass's smoother columns, and how a track joins them: a moving track takes the next column
// and a series, holding its present value at frames before the pass's first.
struct pass_columns {
    chunk_frames& f;
    smoother_columns s;
    double spare[RENDER_CHUNK];

    explicit pass_columns(chunk_frames& frames) : f(frames) {
        s.count = 0;
        s.spare = spare;
    }
    int32_t add(int32_t track, double* state, double target, double factor, bool moves) {
        const double y = *state;
        f.constant[track] = y;
        if (!moves) return -1;
        const int32_t k = s.count++;
        f.column_of[track] = k;
        f.series_of[track] = f.series_used;
        s.series[k] = f.series[f.series_used++];
        s.state[k] = state;
        s.y[k] = y;
        s.factor[k] = factor;
        s.retarget(k, target);
        return k;
    }
    // The columns' present values at frames 0..from−1.
    void hold(int32_t from) {
        for (int32_t k = 0; k < s.count; ++k)
            for (int32_t i = 0; i < from; ++i)
                s.series[k][i] = s.y[k];
    }
    void write_back() {
        for (int32_t k = 0; k < s.count; ++k)
            if (s.state[k]) *s.state[k] = s.y[k];
    }
};

} // namespace

void control_frames(sound_engine* e, const render_coeffs& c, chunk_frames& f, int32_t from,
                    int32_t to) {
    const theme_constants& tc = theme_constants_for(e->theme_in_use);
    pass_columns p(f);
    smoother_columns& s = p.s;
    for (int32_t t = 0; t < TRACK_PLAIN_COUNT; ++t) {
        const plain_smoother ps = plain(e, c, tc, t);
        p.add(t, ps.state, ps.target, ps.factor, *ps.state != ps.target);
    }
    const int32_t plain_count = s.close_block();
    p.hold(from);

    // The running time in a local (the series written could otherwise alias the engine's).
    double t = from == 0 ? e->time : f.time[from - 1] + c.inv_rate;
    s.run(0, plain_count, from, to, [&](int32_t i) {
        f.time[i] = t;
        t += c.inv_rate;
    });
    p.write_back();
}

void control_layers(sound_engine* e, const render_coeffs& c, chunk_frames& f) {
    const int32_t n = f.frames;
    const int32_t theme = e->theme_in_use;
    const theme_constants& tc = theme_constants_for(theme);
    pass_columns p(f);
    smoother_columns& s = p.s;

    // The wet level follows the slow wet amount, so it moves whenever that does, in the chunk
    // or since the frame before it. Stepping it while it rests on its target changes nothing.
    const track_view slow_wet = f.view(TRACK_WET);
    const double wet_target = tc.wet_base * f.slow_wet_before;
    const int32_t wet =
        p.add(TRACK_WET_LEVEL, &e->wet_level, wet_target, c.reverb,
              f.moves(TRACK_WET) || slow_wet[0] != f.slow_wet_before || e->wet_level != wet_target);
    // The desert wind's target moves all the time; elsewhere it is 1.
    const int32_t gust =
        p.add(TRACK_GUST, &e->gust_level, 1.0, c.param, wind_gusts(theme) || e->gust_level != 1.0);
    const int32_t coef = s.close_block();
    // The layer filters in two blocks: the musical layers, whose targets follow the slow warmth
    // offset, and the ambient ones. A block moves while one of its filters is off its target or
    // new targets are due; the ambient targets change only with the parameters, so they are
    // worked out ahead to see whether they will.
    static constexpr int32_t musical_layers[4] = {L_PAD, L_MELODY, L_BASS, L_DRUMS};
    static constexpr int32_t ambient_layers[4] = {L_NOISE, L_RAIN, L_OCEAN, L_PULSE};
    const bool due = std::max(e->control_countdown, 0) < n;
    const auto block_moves = [&](const int32_t(&layers)[4], bool ahead) {
        for (int32_t k : layers)
            if (e->layer_coef[k] != e->layer_coef_target[k]) return true;
        if (!due) return false;
        if (!ahead) return true;
        for (int32_t k : layers)
            if (layer_target(e, k, 0.0) != e->layer_coef_target[k]) return true;
        return false;
    };
    int32_t coef_block[2] = {-1, -1};
    const int32_t(*groups[2])[4] = {&musical_layers, &ambient_layers};
    for (int g = 0; g < 2; ++g) {
        const bool moves = block_moves(*groups[g], g == 1);
        if (moves) coef_block[g] = s.count;
        for (int32_t k : *groups[g])
            p.add(coef_track(k), &e->layer_coef[k], e->layer_coef_target[k], c.param, moves);
    }
    const int32_t coef_end = s.count;

    const track_view warmth_offset = f.view(TRACK_WARMTH_OFFSET);
    follower wet_level(s, wet), gust_level(s, gust);
    double gust_target[RENDER_CHUNK];
    if (gust >= 0) wind_gust_targets(e->sine_steps, theme, f.time, n, gust_target);
    // The filters run in stretches between the frames that set new targets, the two followers
    // beside them.
    const auto followers = [&](int32_t i) {
        // The gust's target starts from 1 where a control pass of the first half started.
        if (i == f.split) gust_level.target = 1.0;
        if (wet >= 0) wet_level.step(i, tc.wet_base * slow_wet[i]);
        if (gust >= 0) gust_level.step(i, gust_target[i]);
    };
    // New targets are due at the frame the countdown reaches 0 and every 256 frames after it.
    const int32_t countdown = e->control_countdown;
    int32_t stretch = 0;
    for (int32_t i = std::max(countdown, 0); i < n; i += 256) {
        s.run(coef, coef_end, stretch, i, followers);
        stretch = i;
        update_layer_targets(e, warmth_offset[i]);
        for (int g = 0; g < 2; ++g)
            if (coef_block[g] >= 0)
                for (int j = 0; j < 4; ++j)
                    s.retarget(coef_block[g] + j, e->layer_coef_target[(*groups[g])[j]]);
    }
    s.run(coef, coef_end, stretch, n, followers);
    e->control_countdown = countdown <= n - 1 ? 255 - (n - 1 - stretch) : countdown - n;
    if (wet >= 0) wet_level.store(s, wet);
    if (gust >= 0) gust_level.store(s, gust);
    p.write_back();
}

void control_phases(sound_engine* e, const render_coeffs& c, chunk_frames& f) {
    // A track's value at frame i is track[i * stride]: its series, or its constant (stride 0).
    int32_t stride[3];
    const double* track[3];
    static constexpr int32_t ids[3] = {P_CARRIER, P_BEAT, P_PULSE_RATE};
    for (int k = 0; k < 3; ++k) {
        const bool moves = f.moves(ids[k]);
        stride[k] = moves ? 1 : 0;
        track[k] = moves ? f.series[f.series_of[ids[k]]] : &f.constant[ids[k]];
    }
    // The running state in locals: the phase series written could otherwise alias it.
    double phase_left = e->phase_left, phase_right = e->phase_right, phase_beat = e->phase_beat,
           phase_pulse = e->phase_pulse;
    double pulse_rate_seen = e->pulse_rate_seen, pulse_increment = e->pulse_increment;
    for (int32_t i = 0; i < f.frames; ++i) {
        const double carrier = track[0][i * stride[0]];
        const double beat = track[1][i * stride[1]];
        const double pulse_rate = track[2][i * stride[2]];
        advance_phase(phase_left, carrier * c.inv_rate);
        advance_phase(phase_right, (carrier + beat) * c.inv_rate);
        advance_phase(phase_beat, beat * c.inv_rate);
        // Pulse step, rate / 60 / sample rate; kept while the smoothed rate stays the same.
        if (pulse_rate != pulse_rate_seen) {
            pulse_rate_seen = pulse_rate;
            pulse_increment = pulse_rate / 60.0 * c.inv_rate;
        }
        advance_phase(phase_pulse, pulse_increment);
        f.phase_left[i] = phase_left;
        f.phase_right[i] = phase_right;
        f.phase_beat[i] = phase_beat;
        f.phase_pulse[i] = phase_pulse;
    }
    e->phase_left = phase_left;
    e->phase_right = phase_right;
    e->phase_beat = phase_beat;
    e->phase_pulse = phase_pulse;
    e->pulse_rate_seen = pulse_rate_seen;
    e->pulse_increment = pulse_increment;
}
