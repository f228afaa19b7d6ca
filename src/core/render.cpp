// The render loop: per-call snapshot and theme check, then the call in chunks that end before
// each musical step. A chunk runs its control work (the parameters' smoothers) and the step
// first, then the voices through the whole chunk (its first half), then the rest of its control
// work (wet level, wind gust, layer filters), the voices' sum, the phases and the rest of the
// audio path stage by stage (its second half).
#include <algorithm>
#include <cmath>

#include "ambience/modulators.h"
#include "chunk.h"
#include "control_pass.h"
#include "dsp/denormal_guard.h"
#include "dsp/smoothing.h"
#include "dsp/xorshift.h"
#include "dsp/xorshift_lanes.h"
#include "engine.h"
#include "mix/chunk_mix.h"
#include "voices/voices.h"

namespace {

// Themes 0..6: keys, lofi, space, minimal, night, desert, dawn.
constexpr theme_constants k_themes[THEME_COUNT] = {
    // wet, feedback, damping, drums auto, drums design, line release s, cutoff floor, span Hz
    {0.18, 0.78, 0.30, 0.65, 0.65, 1.15, 1500, 10500},
    {0.20, 0.78, 0.22, 1.00, 1.00, 0.72, 1200, 11000},
    {0.43, 0.91, 0.24, 0.20, 0.45, 2.10, 900, 6500},
    {0.16, 0.75, 0.37, 0.92, 0.92, 1.15, 2000, 10000},
    {0.32, 0.88, 0.19, 0.00, 0.40, 2.70, 350, 3000},
    {0.22, 0.80, 0.33, 0.55, 0.55, 1.60, 1700, 9500},
    {0.39, 0.90, 0.20, 0.00, 0.45, 1.70, 1800, 10000},
};

render_coeffs compute_coeffs(const sound_engine* e) {
    const double rate = e->rate;
    render_coeffs c{};
    c.duck_target = e->duck_target.load(std::memory_order_relaxed);
    c.param = smoothing_factor(rate, 0.18);
    c.duck_fall = smoothing_factor(rate, 0.1);
    c.duck_rise = smoothing_factor(rate, 0.35);
    c.slow = smoothing_factor(rate, 5.0);
    c.reverb = smoothing_factor(rate, 1.2);
    c.line_release = std::exp(-1.0 / (rate * theme_constants_for(e->theme_in_use).line_release));
    c.line_attack = smoothing_factor(rate, 0.009);
    c.line_glide = smoothing_factor(rate, 0.025);
    c.line_transient = std::exp(-1.0 / (rate * 0.055));
    c.decay180 = std::exp(-180.0 / rate);
    c.decay14 = std::exp(-14.0 / rate);
    c.decay31 = std::exp(-31.0 / rate);
    c.decay25 = std::exp(-25.0 / rate);
    c.decay77 = std::exp(-77.0 / rate);
    c.decay45 = std::exp(-45.0 / rate);
    c.inv_rate = 1.0 / rate;
    return c;
}

void restart_clock(sound_engine* e, int32_t theme) {
    e->theme_in_use = theme;
    e->step_counter = 0;
    e->step_time_left = 0.0;
    e->control_countdown = 0;
    e->music_step.store(0, std::memory_order_release);
    for (sound_event& ev : e->events)
        ev = sound_event{};
    // The composer starts afresh at the next step: its origin may lie beyond the new count.
    e->composer.units = 0;
    // Notes already sounding ring on; those still waiting to start are dropped.
    for (voice_slot& v : e->voices)
        if (v.active && v.start_delay > 0.0) v.active = 0;
}

bool any_voice(const sound_engine* e, int32_t kind) {
    for (const voice_slot& v : e->voices)
        if (v.active && (kind < 0 || v.kind == kind)) return true;
    return false;
}

// The frames' white noise in frame order: U for the voices and drums, then one per output
// channel. A whole chunk draws in four lanes of a quarter chunk each (see xorshift_lanes.h).
void draw_noise(uint32_t& word, int32_t n, chunk_frames& f) {
    constexpr int32_t k_quarter = RENDER_CHUNK / 4;
    if (n != RENDER_CHUNK) {
        uint32_t w = word;
        for (int32_t i = 0; i < n; ++i) {
            f.noise[i] = xorshift_bipolar(w);
            f.white[0][i] = xorshift_bipolar(w);
            f.white[1][i] = xorshift_bipolar(w);
        }
        word = w;
        return;
    }
    static constexpr xorshift_jump k_jump = xorshift_jump::of(3 * k_quarter);
    const uint32_t start1 = k_jump(word);
    const uint32_t start2 = k_jump(start1);
    xorshift_words lanes = {word, start1, start2, k_jump(start2)};
    typedef int32_t draw_bits __attribute__((vector_size(16)));
    typedef double draws __attribute__((vector_size(32)));
    double* const out[3] = {f.noise, f.white[0], f.white[1]};
    for (int32_t i = 0; i < k_quarter; ++i)
        for (double* o : out) {
            // As xorshift_bipolar: the top 24 bits (exact in an int and in a double) to -1..1.
            const draw_bits top = reinterpret_cast<draw_bits>(xorshift32_lanes(lanes) >> 8);
            const draws d = __builtin_convertvector(top, draws) / 8388608.0 - 1.0;
            for (int j = 0; j < 4; ++j)
                o[j * k_quarter + i] = d[j];
        }
    word = lanes[3];
}

// What the voices read over the chunk.
void prepare_voice_inputs(const sound_engine* e, const render_coeffs& c, chunk_frames& f,
                          voice_inputs& in) {
    const int32_t n = f.frames;
    in.frames = n;
    in.lanes = true;
    in.inv_rate = c.inv_rate;
    in.sine = e->sine;
    for (int32_t i = 0; i < n; ++i) {
        in.noise[i] = f.noise[i];
        in.time[i] = f.time[i];
    }
    // Lofi is the only instrument that wanders with the pitch drift.
    if (any_voice(e, INSTRUMENT_LOFI))
        for (int32_t i = 0; i < n; ++i)
            in.wander[i] = 1.0 + 0.65 * pitch_drift(e->sine, f.time[i]);

    const int32_t warmth_id[2] = {warmth_param(L_PAD), warmth_param(L_MELODY)};
    for (int32_t part = 0; part < 2; ++part) {
        if (!shape_chosen(e, warmth_id[part])) {
            for (int32_t i = 0; i < n; ++i)
                voice_inputs_warmth(in, part, i, 0.5);
            continue;
        }
        const double* w = f.values(warmth_id[part]);
        for (int32_t i = 0; i < n; ++i)
            voice_inputs_warmth(in, part, i, w[i]);
    }
    const double* melody = f.values(P_MELODY);
    for (int32_t i = 0; i < n; ++i) {
        in.level[0][i] = 4.0;
        in.level[1][i] = melody[i];
    }
}

// A chunk's first half: the first frame's control work and step, the rest of its control work,
// the due events, the noise draws and the voices through the chunk. Returns the frames in it.
int32_t chunk_front(sound_engine* e, const render_coeffs* cp, chunk_record* r, int32_t max_frames) {
    const render_coeffs& c = *cp;
    chunk_frames& f = r->f;
    const double slow_wet_before = e->slow_wet;
    f.clear();
    // A step sees the first frame's smoothed values; the frames after it see its targets.
    int32_t controlled = 0;
    if (e->step_time_left <= 0.0) {
        f.frames = 1;
        control_frames(e, c, f, 0, 1);
        engine_step(e);
        f.clear();
        controlled = 1;
    }
    e->step_time_left -= c.inv_rate;

    // The chunk ends before the next frame that performs a step.
    int32_t n = 1;
    double step_left = e->step_time_left;
    while (n < max_frames && step_left > 0.0) {
        step_left -= c.inv_rate;
        ++n;
    }
    f.frames = n;
    f.split = controlled;
    f.slow_wet_before = slow_wet_before;
    control_frames(e, c, f, controlled, n);
    take_due_events(e, c, n, r->due);

    draw_noise(e->rng[0], n, f);

    voice_play_block& play = r->play;
    play.frames = n;
    play.count = 0;
    if (any_voice(e, -1)) {
        voice_inputs in;
        prepare_voice_inputs(e, c, f, in);
        voices_play(e, in, play);
    }
    e->time = f.time[n - 1] + c.inv_rate;
    e->step_time_left = step_left;
    return n;
}

// A chunk's second half: the voices' sum into the buses, the phases from the recorded tracks and
// the audio path after them.
void chunk_back(sound_engine* e, const render_coeffs* c, chunk_record* r, float* left,
                float* right) {
    control_layers(e, *c, r->f);
    control_phases(e, *c, r->f);
    voices_sum(r->play, r->bus);
    mix_chunk(e, *c, r->f, r->bus, r->due, left, right);
}

// The start of a call: the parameters' snapshot, the theme check and the call's coefficients.
void begin_call(sound_engine* e, render_coeffs* c) {
    e->mask_snapshot = e->shape_change_mask.load(std::memory_order_acquire);
    for (int id = 0; id < SOUND_PARAM_COUNT; ++id)
        e->raw[id] = e->params[id].load(std::memory_order_relaxed);

    const int32_t theme = static_cast<int32_t>(e->raw[P_THEME]);
    if (theme != e->theme_in_use) restart_clock(e, theme);
    *c = compute_coeffs(e);
}

} // namespace

const theme_constants& theme_constants_for(int32_t theme) {
    return k_themes[theme_row(theme)];
}

// This file is built once per instruction set the engine can choose (see CMakeLists.txt); each
// build names its entry after its set.
#ifndef SELVO_RENDER_ENTRY
#define SELVO_RENDER_ENTRY selvo_render_base
#endif

extern "C" void SELVO_RENDER_ENTRY(sound_engine* e, float* left, float* right, uint32_t frames) {
    denormal_guard flush_denormals;
    render_coeffs c;
    begin_call(e, &c);
    chunk_record r;
    uint32_t f = 0;
    while (f < frames) {
        const auto room = static_cast<int32_t>(std::min<uint32_t>(frames - f, RENDER_CHUNK));
        const int32_t n = chunk_front(e, &c, &r, room);
        chunk_back(e, &c, &r, left + f, right + f);
        f += static_cast<uint32_t>(n);
    }
}
