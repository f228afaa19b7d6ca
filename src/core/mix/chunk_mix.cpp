#include "mix/chunk_mix.h"

#include <cmath>

#include "ambience/noise.h"
#include "ambience/ocean.h"
#include "ambience/pulse.h"
#include "ambience/rain.h"
#include "ambience/tone.h"
#include "bass_and_drums/drums.h"
#include "bass_and_drums/line_voice.h"
#include "dsp/sine_lanes.h"
#include "fx/reverb.h"
#include "mix/music_mix.h"
#include "mix/output_stage.h"

namespace {

constexpr int k_rain_rng = 2; // the engine's random word for the rain drops

void fire_event(line_voice& line, drum_synth& drums, const sound_event& ev) {
    switch (ev.kind) {
    case EVENT_KICK:
        drums.kick_amp = ev.value;
        drums.kick_phase = 0.0;
        drums.kick_sweep = 110.0;
        break;
    case EVENT_SNARE:
        drums.snare_noise_amp = ev.value;
        drums.snare_tone_amp = ev.value;
        drums.snare_tone_phase = 0.0;
        break;
    case EVENT_HAT:
        drums.hat_amp = ev.value;
        break;
    case EVENT_LINE_NOTE: {
        const double f = 440.0 * std::exp2((ev.note - 69) / 12.0);
        line.target_freq = f;
        if (line.freq == 0.0) line.freq = f; // the first note does not glide up from 0
        line.env_target = ev.value;
        line.transient = ev.value;
        break;
    }
    default:
        break;
    }
}

// Whether an event of the kind falls due in the chunk.
bool falls_due(const due_events& due, int32_t kind) {
    for (int32_t k = 0; k < due.count; ++k)
        if (due.event[k].kind == kind) return true;
    return false;
}

// Drums with every amplitude at exactly 0 and no hit due keep them at 0 through the chunk: their
// samples are zeros, and the mix takes them as silent.
bool drums_silent(const sound_engine* e, const due_events& due) {
    const drum_synth& d = e->drums;
    return d.kick_amp == 0.0 && d.snare_noise_amp == 0.0 && d.snare_tone_amp == 0.0 &&
           d.hat_amp == 0.0 && !falls_due(due, EVENT_KICK) && !falls_due(due, EVENT_SNARE) &&
           !falls_due(due, EVENT_HAT);
}

// Likewise the bass line before its first note (or once its envelope and transient are exactly
// 0): every harmonic is weighted by them.
bool line_silent(const sound_engine* e, const due_events& due) {
    const line_voice& v = e->line;
    return v.env == 0.0 && v.env_target == 0.0 && v.transient == 0.0 &&
           !falls_due(due, EVENT_LINE_NOTE);
}

// The chunk's due events, the bass line and the drums frame by frame; `line` and `drums` (null
// while silent for the chunk) receive their signals. Silent drums (drums_silent) advance only
// their noise filters: a hit sets the kick's and the snare's phases before they are heard again.
// Both synths run on copies in locals, which the signal stores cannot alias, so that their states
// stay in registers from frame to frame; the loop records what each frame's samples need, and
// the samples follow over the whole chunk, their table sines several frames at a time.
void synths_run(sound_engine* e, const render_coeffs& c, chunk_frames& f, const due_events& due,
                bool drums_quiet, double* line, double* drums) {
    const int32_t n = f.frames;
    int32_t next = 0; // the first due event not fired yet

    const double* drum_level = drums ? f.values(TRACK_DRUM_LEVEL) : nullptr;
    const double* drums_param = drums ? f.values(P_DRUMS) : nullptr;
    double phase[RENDER_CHUNK], env[RENDER_CHUNK], env_target[RENDER_CHUNK], tr[RENDER_CHUNK];
    double kick_phase[RENDER_CHUNK], kick_amp[RENDER_CHUNK], tone_phase[RENDER_CHUNK],
        tone_amp[RENDER_CHUNK], snare_noise[RENDER_CHUNK], hat[RENDER_CHUNK];
    line_voice v = e->line;
    drum_synth d = e->drums;
    const auto run = [&]<bool quiet>() {
        for (int32_t i = 0; i < n; ++i) {
            for (; next < due.count && due.frame[next] == i; ++next)
                fire_event(v, d, due.event[next]);

            line_voice_advance(v, c);
            phase[i] = v.phase;
            env[i] = v.env;
            env_target[i] = v.env_target;
            tr[i] = v.transient;
            v.transient *= c.line_transient;

            if constexpr (quiet) {
                drums_noise_advance(d, f.noise[i]);
            } else {
                drums_advance(d, c, f.noise[i]);
                if (drums) {
                    kick_phase[i] = d.kick_phase;
                    kick_amp[i] = d.kick_amp;
                    tone_phase[i] = d.snare_tone_phase;
                    tone_amp[i] = d.snare_tone_amp;
                    snare_noise[i] = drums_snare_noise(d, f.noise[i]);
                    hat[i] = drums_hat(d, f.noise[i]);
                }
            }
        }
    };
    if (drums_quiet)
        run.template operator()<true>();
    else
        run.template operator()<false>();
    e->line = v;
    e->drums = d;
    if (drums) {
        double kick_sine[RENDER_CHUNK], tone_sine[RENDER_CHUNK];
        sine_unit_run(e->sine_steps, n, kick_phase, kick_sine);
        sine_unit_run(e->sine_steps, n, tone_phase, tone_sine);
        for (int32_t i = 0; i < n; ++i)
            drums[i] = drum_level[i] * drums_param[i] *
                       drums_mix(kick_amp[i], kick_sine[i], snare_noise[i], tone_amp[i],
                                 tone_sine[i], hat[i]);
    }
    if (!line) return;
    const double* level = f.values(P_BASS);
    const double* warmth =
        f.values_or(shape_chosen(e, warmth_param(L_BASS)), warmth_param(L_BASS), 0.5);
    line_voice_run(e->sine, e->theme_in_use, n, level, warmth, phase, env, env_target, tr, line);
}

// The pulse before its low-pass into x, while it sounds.
void pulse_signal_run(sound_engine* e, chunk_frames& f, double* x) {
    const int32_t n = f.frames;
    const double* level = f.values(P_PULSE);
    const double* complexity =
        f.values_or(shape_chosen(e, complexity_param(L_PULSE)), complexity_param(L_PULSE), 0.0);
    // Overtones from 1 − warmth once the warmth is set; none at warmth 1.
    const bool overtones =
        shape_chosen(e, warmth_param(L_PULSE)) && !f.holds(warmth_param(L_PULSE), 1.0);
    if (overtones) {
        const double* warmth = f.values(warmth_param(L_PULSE));
        for (int32_t i = 0; i < n; ++i) {
            pulse_shape s;
            s.complexity = complexity[i];
            s.overtones = 1.0 - warmth[i];
            s.level = level[i];
            const double v = pulse_signal(f.phase_pulse[i], s);
            x[i] = s.level != 0.0 ? v : 0.0;
        }
    } else {
        for (int32_t i = 0; i < n; ++i)
            x[i] = pulse_signal_plain(f.phase_pulse[i], complexity[i], level[i]);
    }
}

// The binaural and isochronic tone of both channels.
void tone_run(const sound_engine* e, chunk_frames& f, double (&tone)[2][RENDER_CHUNK]) {
    const int32_t n = f.frames;
    const bool binaural_only = f.zero(P_RHYTHM_MODE);
    const double* r = f.values(P_RHYTHM_MODE);
    double left[RENDER_CHUNK], right[RENDER_CHUNK], iso[RENDER_CHUNK];
    sine_unit_run(e->sine_steps, n, f.phase_left, left);
    sine_unit_run(e->sine_steps, n, f.phase_right, right);
    if (binaural_only) {
        for (int32_t i = 0; i < n; ++i)
            iso[i] = 0.0;
    } else {
        double beat[RENDER_CHUNK];
        sine_unit_run(e->sine_steps, n, f.phase_beat, beat);
        for (int32_t i = 0; i < n; ++i) {
            const double gated = isochronic_tone(beat[i], left[i], r[i]);
            iso[i] = r[i] != 0.0 ? gated : 0.0;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        tone[0][i] = tone_channel(left[i], r[i], iso[i]);
        tone[1][i] = tone_channel(right[i], r[i], iso[i]);
    }
}

typedef double channels[2][RENDER_CHUNK];

// The noise colours of both channels and, with `drops`, the rain drop envelopes (left before
// right): independent recurrences in one pass, their states in locals, so that their chains
// overlap.
template <bool drops>
__attribute__((noinline)) void noise_run(sound_engine* e, const render_coeffs& c,
                                         const chunk_frames& f, const double* rain_complexity,
                                         channels& brown, channels& pink, channels& light,
                                         channels& drop_env) {
    const int32_t n = f.frames;
    float b[2] = {e->brown[0], e->brown[1]};
    float p[2] = {e->pink[0], e->pink[1]};
    float l[2] = {e->light[0], e->light[1]};
    const noise_colours colours[2] = {{b[0], p[0], l[0]}, {b[1], p[1], l[1]}};
    rain_drops d = {
        {e->rain_env[0], e->rain_env[1]}, {e->rain_next[0], e->rain_next[1]}, e->rng[k_rain_rng]};
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t ch = 0; ch < 2; ++ch) {
            noise_colours_advance(colours[ch], f.white[ch][i]);
            brown[ch][i] = b[ch];
            pink[ch][i] = p[ch];
            light[ch][i] = l[ch];
        }
        if constexpr (drops)
            for (int32_t ch = 0; ch < 2; ++ch)
                drop_env[ch][i] = rain_drop_envelope(d, c, ch, rain_complexity[i]);
    }
    for (int32_t ch = 0; ch < 2; ++ch) {
        e->brown[ch] = b[ch];
        e->pink[ch] = p[ch];
        e->light[ch] = l[ch];
        e->rain_env[ch] = d.env[ch];
        e->rain_next[ch] = d.next[ch];
    }
}

// A layer's low-pass pair (null coefficients while it stays silent) and what feeds it.
struct layer_filter {
    double* state;
    const double* coef;
    const double* left;
    const double* right;
};

// What the two channels sum: the pulse, the reverb's wet signal times its level, the music's dry
// signal, then noise, rain and ocean; null while absent. The music mix sounds in both channels or
// in neither.
struct layer_sum {
    layer_filter pulse, noise, rain, ocean;
    const double (*wet)[RENDER_CHUNK];
    const double* wet_level;
    const double (*dry)[RENDER_CHUNK];
};

// The layer low-passes and the channels' sums frame by frame, left and right in the two lanes of
// a vector: each lane performs exactly the operations of its channel's filters and sum.
__attribute__((noinline)) void layer_sum_run(const layer_sum& l, int32_t n,
                                             double (&mix)[2][RENDER_CHUNK]) {
    typedef double pair __attribute__((vector_size(16)));
    const auto state = [](const layer_filter& f) { return pair{f.state[0], f.state[1]}; };
    pair pulse = state(l.pulse), noise = state(l.noise), rain = state(l.rain),
         ocean = state(l.ocean);
    const auto filter = [](const layer_filter& f, pair& s, int32_t i) {
        const pair x = {f.left[i], f.right[i]};
        s = s + f.coef[i] * (x - s);
    };
    for (int32_t i = 0; i < n; ++i) {
        pair m = {0.0, 0.0};
        if (l.pulse.coef) {
            filter(l.pulse, pulse, i);
            m = pulse;
        }
        if (l.wet) m += pair{l.wet[0][i], l.wet[1][i]} * l.wet_level[i];
        if (l.dry) m += pair{l.dry[0][i], l.dry[1][i]};
        if (l.noise.coef) {
            filter(l.noise, noise, i);
            m += noise;
        }
        if (l.rain.coef) {
            filter(l.rain, rain, i);
            m += rain;
        }
        if (l.ocean.coef) {
            filter(l.ocean, ocean, i);
            m += ocean;
        }
        mix[0][i] = m[0];
        mix[1][i] = m[1];
    }
    const auto keep = [](const layer_filter& f, pair s) {
        if (!f.coef) return;
        f.state[0] = s[0];
        f.state[1] = s[1];
    };
    keep(l.pulse, pulse);
    keep(l.noise, noise);
    keep(l.rain, rain);
    keep(l.ocean, ocean);
}

} // namespace

void mix_chunk(sound_engine* e, const render_coeffs& c, chunk_frames& f, const voice_bus_block& bus,
               const due_events& due, float* left, float* right) {
    const int32_t n = f.frames;
    const double* steps = e->sine_steps;

    double line[RENDER_CHUNK], drums[RENDER_CHUNK];
    const bool line_on = !f.zero(P_BASS) && !line_silent(e, due);
    const bool drums_quiet = drums_silent(e, due);
    const bool drums_on = !f.zero(TRACK_DRUM_LEVEL) && !f.zero(P_DRUMS) && !drums_quiet;
    synths_run(e, c, f, due, drums_quiet, line_on ? line : nullptr, drums_on ? drums : nullptr);

    music_chunk music;
    music_mix_run(e, f, bus, line_on ? line : nullptr, drums_on ? drums : nullptr, music);

    double wet[2][RENDER_CHUNK];
    const double* reverb_left = music.reverb[0] ? music.reverb_in[0] : nullptr;
    const double* reverb_right = music.reverb[1] ? music.reverb_in[1] : nullptr;
    bool wet_on = false;
    if (reverb_left || reverb_right || !reverb_resting(e->reverb)) {
        reverb_run(e->reverb, n, reverb_left, reverb_right, f.values(TRACK_FEEDBACK),
                   f.values(TRACK_DAMPING), f.values(TRACK_WIDTH), wet[0], wet[1]);
        wet_on = true;
    } else {
        reverb_rest(e->reverb, n);
    }

    double tone[2][RENDER_CHUNK];
    const bool tone_on = !f.zero(P_TONE);
    if (tone_on) tone_run(e, f, tone);

    // The noise colours carry on whatever plays; rain drops run once the rain complexity is set,
    // heard or not.
    const bool drops = shape_chosen(e, complexity_param(L_RAIN));
    const double* rain_complexity = drops ? f.values(complexity_param(L_RAIN)) : nullptr;
    double brown[2][RENDER_CHUNK], pink[2][RENDER_CHUNK], light[2][RENDER_CHUNK];
    double drop_env[2][RENDER_CHUNK];
    if (drops)
        noise_run<true>(e, c, f, rain_complexity, brown, pink, light, drop_env);
    else
        noise_run<false>(e, c, f, nullptr, brown, pink, light, drop_env);

    const bool pulse_in = !f.zero(P_PULSE);
    const bool noise_in = !f.zero(P_NOISE);
    const bool rain_in = !f.zero(P_RAIN);
    const bool ocean_in = !f.zero(P_OCEAN);

    // The layer signals before their low-passes.
    double pulse_x[RENDER_CHUNK];
    if (pulse_in) pulse_signal_run(e, f, pulse_x);
    double noise_x[2][RENDER_CHUNK], rain_x[2][RENDER_CHUNK], ocean_x[2][RENDER_CHUNK];
    if (noise_in) {
        // Warmth (1 − brightness while unset) and breathing depth (none while unset or 0).
        double warmth[RENDER_CHUNK];
        if (shape_chosen(e, warmth_param(L_NOISE))) {
            const double* w = f.values(warmth_param(L_NOISE));
            for (int32_t i = 0; i < n; ++i)
                warmth[i] = w[i];
        } else {
            const double* b = f.values(P_BRIGHTNESS);
            for (int32_t i = 0; i < n; ++i)
                warmth[i] = 1.0 - b[i];
        }
        const bool breathing =
            shape_chosen(e, complexity_param(L_NOISE)) && !f.zero(complexity_param(L_NOISE));
        const double* complexity = breathing ? f.values(complexity_param(L_NOISE)) : nullptr;
        const double* level = f.values(P_NOISE);
        const double* gust = f.values(TRACK_GUST);
        for (int32_t ch = 0; ch < 2; ++ch) {
            double breath[RENDER_CHUNK];
            if (breathing) {
                double phase[RENDER_CHUNK];
                for (int32_t i = 0; i < n; ++i)
                    phase[i] = noise_breath_phase(f.time[i], ch);
                sine_at_run(steps, n, phase, breath);
                for (int32_t i = 0; i < n; ++i)
                    breath[i] = noise_breath(0.3 * complexity[i], breath[i]);
            } else {
                for (int32_t i = 0; i < n; ++i)
                    breath[i] = 1.0;
            }
            for (int32_t i = 0; i < n; ++i) {
                const double colour = noise_colour(warmth[i], brown[ch][i], pink[ch][i]);
                const double v = noise_layer(colour, breath[i], gust[i], level[i]);
                noise_x[ch][i] = level[i] != 0.0 ? v : 0.0;
            }
        }
    }
    if (rain_in) {
        const double* level = f.values(P_RAIN);
        double phase[RENDER_CHUNK], wave[RENDER_CHUNK];
        if (drops) {
            for (int32_t i = 0; i < n; ++i)
                phase[i] = rain_wave_phase(f.time[i]);
            sine_at_run(steps, n, phase, wave);
        }
        for (int32_t ch = 0; ch < 2; ++ch) {
            if (drops) {
                double own[RENDER_CHUNK];
                for (int32_t i = 0; i < n; ++i)
                    phase[i] = rain_shimmer_phase(f.time[i], ch);
                sine_at_run(steps, n, phase, own);
                for (int32_t i = 0; i < n; ++i) {
                    const double rc = rain_complexity[i];
                    const double shimmer = rain_shimmer(rc, own[i], wave[i]);
                    rain_x[ch][i] = rain_sample(light[ch][i], shimmer, rc, drop_env[ch][i],
                                                f.white[ch][i], level[i]);
                }
            } else {
                for (int32_t i = 0; i < n; ++i)
                    rain_x[ch][i] = rain_hiss(light[ch][i], level[i]);
            }
        }
    }
    if (ocean_in) {
        const double* level = f.values(P_OCEAN);
        const double* m =
            f.values_or(shape_chosen(e, complexity_param(L_OCEAN)), complexity_param(L_OCEAN), 0.5);
        double swell[RENDER_CHUNK];
        for (int32_t i = 0; i < n; ++i)
            swell[i] = ocean_swell(f.time[i], m[i]);
        for (int32_t ch = 0; ch < 2; ++ch)
            for (int32_t i = 0; i < n; ++i) {
                const double v = ocean_layer(swell[i], level[i], brown[ch][i], pink[ch][i]);
                ocean_x[ch][i] = level[i] != 0.0 ? v : 0.0;
            }
    }

    // Every layer low-pass and the sum of both channels in one pass, the channels side by side.
    static const double zeros[RENDER_CHUNK] = {};
    const bool pulse_on = pulse_in || e->lp_pulse[0] != 0.0;
    const bool noise_on = noise_in || e->lp_noise[0] != 0.0 || e->lp_noise[1] != 0.0;
    const bool rain_on = rain_in || e->lp_rain[0] != 0.0 || e->lp_rain[1] != 0.0;
    const bool ocean_on = ocean_in || e->lp_ocean[0] != 0.0 || e->lp_ocean[1] != 0.0;
    const layer_sum sum = {{e->lp_pulse, pulse_on ? f.values(coef_track(L_PULSE)) : nullptr,
                            pulse_in ? pulse_x : zeros, pulse_in ? pulse_x : zeros},
                           {e->lp_noise, noise_on ? f.values(coef_track(L_NOISE)) : nullptr,
                            noise_in ? noise_x[0] : zeros, noise_in ? noise_x[1] : zeros},
                           {e->lp_rain, rain_on ? f.values(coef_track(L_RAIN)) : nullptr,
                            rain_in ? rain_x[0] : zeros, rain_in ? rain_x[1] : zeros},
                           {e->lp_ocean, ocean_on ? f.values(coef_track(L_OCEAN)) : nullptr,
                            ocean_in ? ocean_x[0] : zeros, ocean_in ? ocean_x[1] : zeros},
                           wet_on ? wet : nullptr,
                           wet_on ? f.values(TRACK_WET_LEVEL) : nullptr,
                           music.music[0] ? music.dry : nullptr};
    double mix[2][RENDER_CHUNK];
    layer_sum_run(sum, n, mix);

    const double* master = f.values(P_MASTER);
    const double* duck = f.values(TRACK_DUCK);
    const double* tone_level = f.values(P_TONE);
    float* out[2] = {left, right};
    for (int32_t ch = 0; ch < 2; ++ch)
        output_run(n, mix[ch], tone_on ? tone[ch] : nullptr, master, duck, tone_level, out[ch]);
}
