// The per-frame voice loop: envelope, tone by instrument kind, timbre filter, warmth, pan, buses.
#include "voices/voices.h"

#include "dsp/sine_table.h"
#include "voices/body.h"
#include "voices/pcm_reader.h"
#include "voices/pluck.h"
#include "voices/timbres.h"

namespace {

constexpr double k_silence = 0.000015; // envelope under which a voice ends
constexpr double k_min_age = 0.3;      // s a voice sounds before it may end for silence

// Sample gain into each kind's low-pass: keys, lofi, dawn.
constexpr double k_sample_gain_keys = 2.3;
constexpr double k_sample_gain_lofi = 1.8;
constexpr double k_sample_gain_dawn = 1.55;

// sin(2π·phase) for a phase already wrapped into 0..1, as the partial phases are.
inline double sine_unit(const float* table, double phase) {
    const double pos = phase * SINE_TABLE_SIZE;
    const int i = static_cast<int>(pos);
    const double a = table[i];
    return a + (static_cast<double>(table[i + 1]) - a) * (pos - i);
}

// sin(2π·phase) for a non-negative phase (slow modulators: pan + rate × t); truncation wraps it.
inline double sine_positive(const float* table, double phase) {
    return sine_unit(table, phase - static_cast<double>(static_cast<int64_t>(phase)));
}

struct frame_inputs {
    double inv_rate;
    double time;  // s
    double noise; // U
    double drift;
    double pad_warmth;
    double melody_warmth;
    double pad_saturation_norm;    // 1 / (1.035 - 0.035 w) for the pad warmth
    double melody_saturation_norm; // and for the melody warmth
    double melody_level;
    const float* sine;
};

// Kinds 0, 1 and 6. Sets `ended` once a keys or lofi recording has run out.
double sample_tone(voice_slot& v, const frame_inputs& in, bool& ended) {
    const double wander = 1.0 + 0.65 * in.drift;
    double sample = pcm_read(v.primary, v.primary_pos);
    if (v.kind == 1) {
        const double second = pcm_read(v.secondary, v.secondary_pos);
        sample = sample * (1.0 - v.secondary_mix) + second * v.secondary_mix * v.fade;
        v.fade *= v.fade_factor;
        v.secondary_pos += v.secondary_inc * wander;
    }
    const double g = v.kind == 0   ? k_sample_gain_keys
                     : v.kind == 1 ? k_sample_gain_lofi
                                   : k_sample_gain_dawn;
    v.sample_lp += v.sample_lp_coef * (g * sample - v.sample_lp);
    sample = v.sample_lp;
    v.primary_pos += v.kind == 1 ? v.primary_inc * wander : v.primary_inc;

    if (v.kind != 6) {
        ended = !v.primary || v.primary_pos >= static_cast<double>(v.primary->frames);
        return sample;
    }
    v.body_noise += 0.035 * (in.noise - v.body_noise);
    const double s0 = sine_unit(in.sine, v.phase[0]);
    const double s1 = sine_unit(in.sine, v.phase[1]);
    const double s2 = sine_unit(in.sine, v.phase[2]);
    const timbre_record* t = v.timbre;
    const double tone =
        t ? t->amps[0] * s0 + t->amps[1] * s1 + t->amps[2] * s2 : 0.42 * s0 + 0.2 * s1 + 0.07 * s2;
    const double body_mix = t ? t->body_mix : 0.14;
    const double x =
        sample * v.fade + (body_process(v, v.body_noise) * body_mix + tone) * (1.0 - v.mod) * 0.55;
    v.fade *= v.fade_factor;
    return x;
}

// Kinds 2 and 4.
double additive_tone(voice_slot& v, const frame_inputs& in) {
    double s[VOICE_PARTIALS];
    for (int j = 0; j < VOICE_PARTIALS; ++j)
        s[j] = sine_unit(in.sine, v.phase[j]);
    if (const timbre_record* t = v.timbre) {
        const double m = 0.75 + 0.25 * sine_positive(in.sine, v.pan + in.time * t->tremolo_hz);
        double x = 0.0;
        for (int j = 0; j < VOICE_PARTIALS; ++j)
            x += v.enable[j] * t->amps[j] * s[j] * (j >= 2 ? m : 1.0);
        v.body_noise += 0.025 * (in.noise - v.body_noise);
        return x + t->body_mix * body_process(v, v.body_noise);
    }
    if (v.kind == 2) {
        const double m = 0.5 + 0.5 * sine_positive(in.sine, v.pan + 0.043 * in.time);
        v.body_noise += 0.045 * (in.noise - v.body_noise);
        return 0.48 * s[0] + 0.29 * s[1] + (0.1 + 0.13 * m) * v.enable[2] * s[2] +
               0.045 * m * v.enable[3] * s[3] + 0.22 * body_process(v, v.body_noise);
    }
    const double m = sine_positive(in.sine, v.pan + 0.021 * in.time);
    v.body_noise += 0.012 * (in.noise - v.body_noise);
    return 0.57 * s[0] + 0.3 * s[1] + 0.035 * v.enable[2] * s[2] * (0.7 + 0.3 * m) +
           0.1 * body_process(v, v.body_noise);
}

// Kinds 3 and 5.
double string_tone(voice_slot& v) {
    const double x = pluck_step(v);
    return v.kind == 3 ? x * 1.6 + 0.72 * body_process(v, x) : x * 1.55 + 0.85 * body_process(v, x);
}

void voice_frame(voice_slot& v, const frame_inputs& in, voice_buses& bus) {
    if (v.start_delay > 0.0) {
        v.start_delay -= in.inv_rate;
        return;
    }
    v.attack *= v.attack_factor;
    v.decay *= v.decay_factor;
    v.mod *= v.mod_factor;
    v.age += in.inv_rate;
    if (v.age > v.duration) v.release *= v.release_factor;
    const double env = (1.0 - v.attack) * v.decay * v.release;
    if (v.age > k_min_age && env < k_silence) {
        v.active = 0;
        return;
    }

    const bool string = v.kind == 3 || v.kind == 5;
    if (!string && (!v.primary || v.kind == 6)) {
        for (int j = 0; j < VOICE_PARTIALS; ++j) {
            v.phase[j] += v.increment[j];
            if (v.phase[j] >= 1.0) v.phase[j] -= 1.0;
        }
    }

    bool ended = false;
    double x;
    if (v.kind == 0 || v.kind == 1 || v.kind == 6)
        x = sample_tone(v, in, ended);
    else if (string)
        x = string_tone(v);
    else
        x = additive_tone(v, in);

    if (v.timbre) {
        v.timbre_lp += v.timbre_lp_coef * (x - v.timbre_lp);
        x = v.timbre_lp * v.timbre->gain;
    }

    const bool chord = v.part == VOICE_PART_CHORD;
    const double w = chord ? in.pad_warmth : in.melody_warmth;
    const double norm = chord ? in.pad_saturation_norm : in.melody_saturation_norm;
    const double saturated = (x + 0.09 * (1.0 - w) * (x - x * x * x)) * norm;
    const double level = chord ? 4.0 : in.melody_level;
    const double a = env * v.gain * 0.22 * saturated * level;
    const double left = a * (1.0 - 0.65 * v.pan);
    const double right = a * (0.35 + 0.65 * v.pan);
    double* dry = chord ? bus.pad : bus.melody;
    double* send = chord ? bus.pad_send : bus.melody_send;
    dry[0] += left * v.dry_gain;
    dry[1] += right * v.dry_gain;
    send[0] += left * v.send_gain;
    send[1] += right * v.send_gain;

    if (ended) v.active = 0;
}

} // namespace

void voices_process(sound_engine* e, frame_ctx& ctx) {
    const uint32_t mask = e->mask_snapshot;
    const int32_t pad_warmth = warmth_param(L_PAD);
    const int32_t melody_warmth = warmth_param(L_MELODY);
    frame_inputs in{};
    in.inv_rate = 1.0 / e->rate;
    in.time = e->time;
    in.noise = ctx.noise;
    in.drift = ctx.drift;
    in.pad_warmth = (mask >> (pad_warmth - P_SHAPE_FIRST)) & 1u ? e->smoothed[pad_warmth] : 0.5;
    in.melody_warmth =
        (mask >> (melody_warmth - P_SHAPE_FIRST)) & 1u ? e->smoothed[melody_warmth] : 0.5;
    in.pad_saturation_norm = 1.0 / (1.035 - 0.035 * in.pad_warmth);
    in.melody_saturation_norm = 1.0 / (1.035 - 0.035 * in.melody_warmth);
    in.melody_level = e->smoothed[P_MELODY];
    in.sine = e->sine;
    for (voice_slot& v : e->voices)
        if (v.active) voice_frame(v, in, ctx.bus);
}
