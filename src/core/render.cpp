// The render loop: per-call snapshot and theme check, per-frame smoothing, the control-rate
// layer filters, the eighth-note clock and the event slots. A call runs in chunks that end
// before each musical step, so that the voices can run through a whole chunk at once.
#include <algorithm>
#include <cmath>

#include "ambience/ambience.h"
#include "ambience/modulators.h"
#include "dsp/denormal_guard.h"
#include "dsp/smoothing.h"
#include "dsp/xorshift.h"
#include "engine.h"
#include "param_smoothing.h"
#include "voices/voices.h"

namespace {

// Themes 0..6: keys, lofi, space, minimal, night, desert, dawn.
constexpr theme_constants k_themes[7] = {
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

bool mask_bit(const sound_engine* e, int bit) {
    return (e->mask_snapshot >> bit) & 1u;
}

// Target coefficients of the eight layer low-passes, from warmth and theme.
void update_layer_targets(sound_engine* e) {
    const int32_t theme = e->theme_in_use;
    const theme_constants& tc = theme_constants_for(theme);
    for (int k = 0; k < 8; ++k) {
        double w;
        if (mask_bit(e, 2 * k + 1))
            w = e->raw[warmth_param(k)];
        else
            w = (k == L_NOISE) ? 1.0 - e->raw[P_BRIGHTNESS] : 0.5;
        const bool musical = k >= L_PAD && k <= L_DRUMS;
        if (musical) w = std::fmin(std::fmax(w + e->slow_warmth_offset, 0.0), 1.0);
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

void fire_event(sound_engine* e, const sound_event& ev) {
    switch (ev.kind) {
    case EVENT_KICK:
        e->drums.kick_amp = ev.value;
        e->drums.kick_phase = 0.0;
        e->drums.kick_sweep = 110.0;
        break;
    case EVENT_SNARE:
        e->drums.snare_noise_amp = ev.value;
        e->drums.snare_tone_amp = ev.value;
        e->drums.snare_tone_phase = 0.0;
        break;
    case EVENT_HAT:
        e->drums.hat_amp = ev.value;
        break;
    case EVENT_LINE_NOTE: {
        const double f = 440.0 * std::exp2((ev.note - 69) / 12.0);
        e->line.target_freq = f;
        if (e->line.freq == 0.0) e->line.freq = f; // the first note does not glide up from 0
        e->line.env_target = ev.value;
        e->line.transient = ev.value;
        break;
    }
    default:
        break;
    }
}

void advance_phase(double& phase, double increment) {
    phase += increment;
    if (phase >= 1.0) phase -= 1.0;
}

// Pulse phase step, rate / 60 / sample rate; kept while the smoothed rate stays the same.
double pulse_increment(sound_engine* e, const render_coeffs& c) {
    const double rate = e->smoothed[P_PULSE_RATE];
    if (rate != e->pulse_rate_seen) {
        e->pulse_rate_seen = rate;
        e->pulse_increment = rate / 60.0 * c.inv_rate;
    }
    return e->pulse_increment;
}

// Per-frame steps before the clock: duck, parameters, slow levels, control rate, phases.
void control_frame(sound_engine* e, const render_coeffs& c, const theme_constants& tc,
                   param_smoothing& params) {
    smooth_toward(e->duck, c.duck_target, e->duck > c.duck_target ? c.duck_fall : c.duck_rise);

    params.step(e, c.param);

    smooth_toward(e->music_level, e->music_level_target, c.slow);
    smooth_toward(e->slow_pad_gain, e->flow.pad_gain, c.slow);
    smooth_toward(e->slow_melody_gain, e->flow.melody_gain, c.slow);
    smooth_toward(e->slow_bass_gain, e->flow.bass_gain, c.slow);
    smooth_toward(e->slow_drums_gain, e->flow.drums_gain, c.slow);
    smooth_toward(e->slow_warmth_offset, e->flow.warmth_offset, c.slow);
    smooth_toward(e->slow_width, e->flow.width, c.slow);
    smooth_toward(e->slow_wet, e->flow.wet, c.slow);

    smooth_toward(e->wet_level, tc.wet_base * e->slow_wet, c.reverb);
    smooth_toward(e->reverb_feedback, tc.reverb_feedback, c.reverb);
    smooth_toward(e->reverb_damping, tc.reverb_damping, c.reverb);

    const double drum_target =
        e->active_design.mode != 0 ? tc.drum_level_design : tc.drum_level_auto;
    smooth_toward(e->drum_level, drum_target, c.param);

    if (e->control_countdown-- <= 0) {
        e->control_countdown = 255;
        update_layer_targets(e);
    }
    for (int k = 0; k < 8; ++k)
        smooth_toward(e->layer_coef[k], e->layer_coef_target[k], c.param);

    const double carrier = e->smoothed[P_CARRIER];
    const double beat = e->smoothed[P_BEAT];
    advance_phase(e->phase_left, carrier * c.inv_rate);
    advance_phase(e->phase_right, (carrier + beat) * c.inv_rate);
    advance_phase(e->phase_beat, beat * c.inv_rate);
    advance_phase(e->phase_pulse, pulse_increment(e, c));
}

void serve_events(sound_engine* e, const render_coeffs& c) {
    for (sound_event& ev : e->events) {
        if (ev.kind == EVENT_FREE) continue;
        ev.delay -= c.inv_rate;
        if (ev.delay <= 0.0) {
            fire_event(e, ev);
            ev = sound_event{};
        }
    }
}

// What the voices read over the chunk. The white-noise words are drawn here in frame order (U
// for the voices and drums, then one per output channel), and the smoothed melody level and
// part warmths are followed ahead on copies: the output pass smooths the same values again.
void prepare_voice_inputs(sound_engine* e, const render_coeffs& c, int32_t n, voice_inputs& in,
                          double (&white)[2][RENDER_CHUNK]) {
    in.frames = n;
    in.inv_rate = c.inv_rate;
    in.sine = e->sine;
    double t = e->time;
    for (int32_t i = 0; i < n; ++i) {
        in.noise[i] = xorshift_bipolar(e->rng[0]);
        white[0][i] = xorshift_bipolar(e->rng[0]);
        white[1][i] = xorshift_bipolar(e->rng[0]);
        in.time[i] = t;
        t += c.inv_rate;
    }
    for (int32_t i = 0; i < n; ++i)
        in.wander[i] = 1.0 + 0.65 * pitch_drift(e->sine, in.time[i]);

    const int32_t warmth_id[2] = {warmth_param(L_PAD), warmth_param(L_MELODY)};
    for (int32_t part = 0; part < 2; ++part) {
        const bool set = mask_bit(e, warmth_id[part] - P_SHAPE_FIRST);
        double w = e->smoothed[warmth_id[part]];
        for (int32_t i = 0; i < n; ++i) {
            if (i > 0) smooth_toward(w, e->raw[warmth_id[part]], c.param);
            voice_inputs_warmth(in, part, i, set ? w : 0.5);
        }
    }
    double melody = e->smoothed[P_MELODY];
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) smooth_toward(melody, e->raw[P_MELODY], c.param);
        in.level[0][i] = 4.0;
        in.level[1][i] = melody;
    }
}

// One chunk: the first frame's control work and step, then the voices through the chunk, then
// the rest of each frame in order. Returns the frames rendered.
int32_t render_chunk(sound_engine* e, const render_coeffs& c, param_smoothing& params, float* left,
                     float* right, int32_t max_frames) {
    const theme_constants& tc = theme_constants_for(e->theme_in_use);
    control_frame(e, c, tc, params);
    if (e->step_time_left <= 0.0) engine_step(e);
    e->step_time_left -= c.inv_rate;

    // The chunk ends before the next frame that performs a step.
    int32_t n = 1;
    double step_left = e->step_time_left;
    while (n < max_frames && step_left > 0.0) {
        step_left -= c.inv_rate;
        ++n;
    }

    voice_inputs in;
    double white[2][RENDER_CHUNK];
    prepare_voice_inputs(e, c, n, in, white);
    voice_bus_block bus{};
    voices_run(e, in, bus);

    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) control_frame(e, c, tc, params);
        serve_events(e, c);
        ambience_frame_in f;
        f.noise = in.noise[i];
        f.white[0] = white[0][i];
        f.white[1] = white[1][i];
        f.bus = bus.frame(i);
        ambience_frame(e, c, f, left + i, right + i);
        e->time += c.inv_rate;
    }
    e->step_time_left = step_left;
    return n;
}

} // namespace

const theme_constants& theme_constants_for(int32_t theme) {
    if (theme < 0 || theme > 6) theme = 0;
    return k_themes[theme];
}

void engine_queue_event(sound_engine* e, int32_t kind, int32_t note, double delay, double value) {
    if (e->recorder)
        e->recorder->add(step_record{e->step_counter, kind, 0, 0, note, value, delay, 0.0});
    for (sound_event& ev : e->events) {
        if (ev.kind != EVENT_FREE) continue;
        ev = sound_event{kind, note, std::fmax(delay, 0.0), value};
        return;
    }
}

extern "C" void sound_render(sound_engine* e, float* left, float* right, uint32_t frames) {
    if (!e || !left || !right) return;
    denormal_guard flush_denormals;

    e->mask_snapshot = e->shape_change_mask.load(std::memory_order_acquire);
    for (int id = 0; id < SOUND_PARAM_COUNT; ++id)
        e->raw[id] = e->params[id].load(std::memory_order_relaxed);

    const int32_t theme = static_cast<int32_t>(e->raw[P_THEME]);
    if (theme != e->theme_in_use) restart_clock(e, theme);

    const render_coeffs c = compute_coeffs(e);
    param_smoothing params;
    params.start();
    uint32_t f = 0;
    while (f < frames) {
        const auto room = static_cast<int32_t>(std::min<uint32_t>(frames - f, RENDER_CHUNK));
        f += static_cast<uint32_t>(render_chunk(e, c, params, left + f, right + f, room));
    }
}
