// The tone of each instrument kind over a range of frames of a chunk, with its state in locals.
// Each `run` writes the raw tone X of frames from..to−1 (before the timbre filter) and returns
// the frame after the last one that sounded; `ended` is set when a recording ran out in the
// frame before it.
#pragma once

#include <cstdint>

#include "banks/pcm_bank.h"
#include "dsp/sine_table.h"
#include "voices/voice_run.h"

// One partial's phase in cycles, wrapped at 1.
struct partial_run {
    double phase, increment;

    void advance() {
        phase += increment;
        if (phase >= 1.0) phase -= 1.0;
    }
};

// The four partial phases; they advance for every kind but the strings and the plain samples.
// Named members rather than an array so that they stay in registers.
struct partials_run {
    partial_run p0, p1, p2, p3;

    explicit partials_run(const voice_slot& v)
        : p0{v.phase[0], v.increment[0]}, p1{v.phase[1], v.increment[1]},
          p2{v.phase[2], v.increment[2]}, p3{v.phase[3], v.increment[3]} {}
    void store(voice_slot& v) const {
        v.phase[0] = p0.phase;
        v.phase[1] = p1.phase;
        v.phase[2] = p2.phase;
        v.phase[3] = p3.phase;
    }
    void advance() {
        p0.advance();
        p1.advance();
        p2.advance();
        p3.advance();
    }
};

// A bank recording read between frames; outside it (or with no entry) silence.
struct sample_reader {
    const int16_t* samples;
    uint32_t frames;

    explicit sample_reader(const pcm_bank_entry* entry)
        : samples(entry ? entry->samples : nullptr), frames(entry ? entry->frames : 0) {}

    double read(double pos) const {
        if (!(pos >= 0.0) || pos >= static_cast<double>(frames)) return 0.0;
        const auto i = static_cast<uint32_t>(pos);
        const double a = samples[i];
        const double b = i + 1 < frames ? samples[i + 1] : 0.0;
        return (a + (b - a) * (pos - i)) * (1.0 / 32768.0);
    }
    bool past_end(double pos) const { return !samples || pos >= static_cast<double>(frames); }
};

// Sample playback through its low-pass, the front of keys, lofi and dawn.
struct sample_run {
    sample_reader primary, secondary;
    double primary_pos, primary_inc, secondary_pos, secondary_inc, secondary_mix;
    double fade, fade_factor, lp, lp_coef, gain;

    sample_run(const voice_slot& v, double g)
        : primary(v.primary), secondary(v.secondary), primary_pos(v.primary_pos),
          primary_inc(v.primary_inc), secondary_pos(v.secondary_pos),
          secondary_inc(v.secondary_inc), secondary_mix(v.secondary_mix), fade(v.fade),
          fade_factor(v.fade_factor), lp(v.sample_lp), lp_coef(v.sample_lp_coef), gain(g) {}

    void store(voice_slot& v) const {
        v.primary_pos = primary_pos;
        v.secondary_pos = secondary_pos;
        v.fade = fade;
        v.sample_lp = lp;
    }

    double filter(double sample) {
        lp += lp_coef * (gain * sample - lp);
        return lp;
    }

    // Keys and dawn: one recording at a fixed speed. With `stop_at_end`, stops after the frame
    // that reaches the end of the recording.
    int32_t run_plain(int32_t from, int32_t to, double* x, bool stop_at_end, bool& ended) {
        for (int32_t i = from; i < to; ++i) {
            x[i] = filter(primary.read(primary_pos));
            primary_pos += primary_inc;
            if (stop_at_end && primary.past_end(primary_pos)) {
                ended = true;
                return i + 1;
            }
        }
        return to;
    }

    // Lofi: the fading second recording blended in, both wandering with the pitch drift.
    int32_t run_lofi(const voice_inputs& in, int32_t from, int32_t to, double* x, bool& ended) {
        for (int32_t i = from; i < to; ++i) {
            const double wander = in.wander[i];
            double sample = primary.read(primary_pos);
            const double second = secondary.read(secondary_pos);
            sample = sample * (1.0 - secondary_mix) + second * secondary_mix * fade;
            fade *= fade_factor;
            secondary_pos += secondary_inc * wander;
            x[i] = filter(sample);
            primary_pos += primary_inc * wander;
            if (primary.past_end(primary_pos)) {
                ended = true;
                return i + 1;
            }
        }
        return to;
    }
};

// Keys and lofi: the recording alone; the voice ends with it.
struct keyboard_tone {
    sample_run sample;
    partials_run partials; // only advance when there is no recording
    bool lofi, no_recording;

    explicit keyboard_tone(const voice_slot& v)
        : sample(v, v.kind == INSTRUMENT_KEYS ? 2.3 : 1.8), partials(v),
          lofi(v.kind == INSTRUMENT_LOFI), no_recording(!v.primary) {}
    void store(voice_slot& v) const {
        sample.store(v);
        partials.store(v);
    }
    int32_t run(const voice_inputs& in, int32_t from, int32_t to, double* x, const double*,
                bool& ended) {
        if (no_recording)
            for (int32_t i = from; i < to; ++i)
                partials.advance();
        return lofi ? sample.run_lofi(in, from, to, x, ended)
                    : sample.run_plain(from, to, x, true, ended);
    }
};

// Dawn: a fading recording over partials and a noise-excited body that swell in.
struct dawn_tone {
    sample_run sample;
    partials_run partials;
    body_run body;
    double noise;
    double amps[3];
    double body_mix;

    explicit dawn_tone(const voice_slot& v)
        : sample(v, 1.55), partials(v), body(v), noise(v.body_noise) {
        const timbre_record* t = v.timbre;
        amps[0] = t ? t->amps[0] : 0.42;
        amps[1] = t ? t->amps[1] : 0.2;
        amps[2] = t ? t->amps[2] : 0.07;
        body_mix = t ? t->body_mix : 0.14;
    }
    void store(voice_slot& v) const {
        sample.store(v);
        partials.store(v);
        body.store(v);
        v.body_noise = noise;
    }
    // X = sample × fade + (body(n) × m + tone) × (1 − mod) × 0.55, mod the state after the frame.
    int32_t run(const voice_inputs& in, int32_t from, int32_t to, double* x, const double* mod,
                bool&) {
        double tone[RENDER_CHUNK];
        for (int32_t i = from; i < to; ++i) {
            partials.advance();
            tone[i] = amps[0] * sine_unit(in.sine, partials.p0.phase) +
                      amps[1] * sine_unit(in.sine, partials.p1.phase) +
                      amps[2] * sine_unit(in.sine, partials.p2.phase);
        }
        for (int32_t i = from; i < to; ++i) {
            noise += 0.035 * (in.noise[i] - noise);
            tone[i] = body.process(noise) * body_mix + tone[i];
        }
        bool never = false;
        sample.run_plain(from, to, x, false, never);
        for (int32_t i = from; i < to; ++i) {
            x[i] = x[i] * sample.fade + tone[i] * (1.0 - mod[i]) * 0.55;
            sample.fade *= sample.fade_factor;
        }
        return to;
    }
};

// Minimal and desert: the plucked string through its body.
struct string_tone {
    float* string;
    double prev, prev_avg, allpass, coef, loop_gain;
    int32_t pos, len;
    body_run body;
    double direct, body_gain;

    explicit string_tone(voice_slot& v)
        : string(v.string), prev(v.string_prev), prev_avg(v.string_prev_avg),
          allpass(v.allpass_state), coef(v.allpass_coef), loop_gain(v.loop_gain), pos(v.string_pos),
          len(v.string_len), body(v), direct(v.kind == INSTRUMENT_MINIMAL ? 1.6 : 1.55),
          body_gain(v.kind == INSTRUMENT_MINIMAL ? 0.72 : 0.85) {}
    void store(voice_slot& v) const {
        v.string_prev = prev;
        v.string_prev_avg = prev_avg;
        v.allpass_state = allpass;
        v.string_pos = pos;
        body.store(v);
    }
    int32_t run(const voice_inputs&, int32_t from, int32_t to, double* x, const double*, bool&) {
        for (int32_t i = from; i < to; ++i) {
            // Two-point average, then the fractional all-pass that tunes the loop.
            const double s = string[pos];
            const double average = (s + prev) * 0.5;
            prev = s;
            const double y = coef * average + prev_avg - coef * allpass;
            prev_avg = average;
            allpass = y;
            string[pos] = static_cast<float>(y * loop_gain);
            if (++pos >= len) pos = 0;
            x[i] = s;
        }
        for (int32_t i = from; i < to; ++i)
            x[i] = x[i] * direct + body_gain * body.process(x[i]);
        return to;
    }
};

// A voice's slow swell sin(2π(pan + rate × t)), taken apart as sin(2π pan) cos(2π rate t) +
// cos(2π pan) sin(2π rate t): the time terms are the same for every voice (voices_play works
// them out once a chunk), the pan terms fixed per voice. The swell stays within a few
// millionths of the direct lookup.
struct voice_swell {
    double pan_sin, pan_cos;
    int32_t id;

    voice_swell(const float* sine, double pan, int32_t swell)
        : pan_sin(sine_lookup_positive(sine, pan)), pan_cos(sine_lookup_positive(sine, pan + 0.25)),
          id(swell) {}
    double at(const voice_inputs& in, int32_t i) const {
        return pan_sin * in.swell_cos[id][i] + pan_cos * in.swell_sin[id][i];
    }
};

// Space and night with a timbre: its partial amplitudes, a tremolo on the upper two, its body.
struct timbre_additive_tone {
    partials_run partials;
    body_run body;
    double noise, pan, tremolo_hz, body_mix;
    double weight[VOICE_PARTIALS]; // enable × amplitude

    explicit timbre_additive_tone(const voice_slot& v)
        : partials(v), body(v), noise(v.body_noise), pan(v.pan), tremolo_hz(v.timbre->tremolo_hz),
          body_mix(v.timbre->body_mix) {
        for (int j = 0; j < VOICE_PARTIALS; ++j)
            weight[j] = v.enable[j] * v.timbre->amps[j];
    }
    void store(voice_slot& v) const {
        partials.store(v);
        body.store(v);
        v.body_noise = noise;
    }
    int32_t run(const voice_inputs& in, int32_t from, int32_t to, double* x, const double*, bool&) {
        for (int32_t i = from; i < to; ++i) {
            partials.advance();
            const double m =
                0.75 + 0.25 * sine_lookup_positive(in.sine, pan + in.time[i] * tremolo_hz);
            double sum = 0.0;
            sum += weight[0] * sine_unit(in.sine, partials.p0.phase) * 1.0;
            sum += weight[1] * sine_unit(in.sine, partials.p1.phase) * 1.0;
            sum += weight[2] * sine_unit(in.sine, partials.p2.phase) * m;
            sum += weight[3] * sine_unit(in.sine, partials.p3.phase) * m;
            x[i] = sum;
        }
        for (int32_t i = from; i < to; ++i) {
            noise += 0.025 * (in.noise[i] - noise);
            x[i] = x[i] + body_mix * body.process(noise);
        }
        return to;
    }
};

// Space without a timbre: a slow swell on the upper partials.
struct space_tone {
    partials_run partials;
    body_run body;
    double noise, enable2, enable3;
    voice_swell swell;

    space_tone(const voice_slot& v, const float* sine)
        : partials(v), body(v), noise(v.body_noise), enable2(v.enable[2]), enable3(v.enable[3]),
          swell(sine, v.pan, SWELL_SPACE) {}
    void store(voice_slot& v) const {
        partials.store(v);
        body.store(v);
        v.body_noise = noise;
    }
    int32_t run(const voice_inputs& in, int32_t from, int32_t to, double* x, const double*, bool&) {
        for (int32_t i = from; i < to; ++i) {
            partials.advance();
            const double m = 0.5 + 0.5 * swell.at(in, i);
            x[i] = 0.48 * sine_unit(in.sine, partials.p0.phase) +
                   0.29 * sine_unit(in.sine, partials.p1.phase) +
                   (0.1 + 0.13 * m) * enable2 * sine_unit(in.sine, partials.p2.phase) +
                   0.045 * m * enable3 * sine_unit(in.sine, partials.p3.phase);
        }
        for (int32_t i = from; i < to; ++i) {
            noise += 0.045 * (in.noise[i] - noise);
            x[i] = x[i] + 0.22 * body.process(noise);
        }
        return to;
    }
};

// Night without a timbre: three partials, the third slowly moving; the fourth is silent.
struct night_tone {
    partials_run partials;
    body_run body;
    double noise, enable2;
    voice_swell swell;

    night_tone(const voice_slot& v, const float* sine)
        : partials(v), body(v), noise(v.body_noise), enable2(v.enable[2]),
          swell(sine, v.pan, SWELL_NIGHT) {}
    void store(voice_slot& v) const {
        partials.store(v);
        body.store(v);
        v.body_noise = noise;
    }
    int32_t run(const voice_inputs& in, int32_t from, int32_t to, double* x, const double*, bool&) {
        for (int32_t i = from; i < to; ++i) {
            partials.advance();
            const double m = swell.at(in, i);
            x[i] = 0.57 * sine_unit(in.sine, partials.p0.phase) +
                   0.3 * sine_unit(in.sine, partials.p1.phase) +
                   0.035 * enable2 * sine_unit(in.sine, partials.p2.phase) * (0.7 + 0.3 * m);
        }
        for (int32_t i = from; i < to; ++i) {
            noise += 0.012 * (in.noise[i] - noise);
            x[i] = x[i] + 0.1 * body.process(noise);
        }
        return to;
    }
};
