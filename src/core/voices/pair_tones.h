// Two voices of the same additive kind run side by side in the two lanes of an SSE2 register.
// Every lane performs exactly the operations of the single-voice tone in tones.h, in the same
// order, so the output is the same to the bit; only the instruction count halves.
#pragma once

#include <cstdint>

#include "dsp/sine_lanes.h"
#include "voices/body.h"
#include "voices/tones.h"
#include "voices/voice_block.h"
#include "voices/voice_slot.h"

inline void split_lanes(const lanes* x, int32_t frames, double* a, double* b) {
    for (int32_t i = 0; i < frames; ++i) {
        a[i] = lane0(x[i]);
        b[i] = lane1(x[i]);
    }
}

// Phases of the slow modulators stay below this bound (2^31 cycles) for any time under it, so
// the 32-bit truncation of sine_lanes<true> wraps them like the 64-bit one.
inline constexpr double PAIR_MAX_TIME = 1.0e7; // s

// The envelopes of the two voices (envelope_run in lanes).
struct envelope_lanes {
    lanes attack, attack_factor, decay, decay_factor, release, release_factor, mod, mod_factor;
    lanes age, duration;

    envelope_lanes(const voice_slot& a, const voice_slot& b)
        : attack(lanes_of(a.attack, b.attack)),
          attack_factor(lanes_of(a.attack_factor, b.attack_factor)),
          decay(lanes_of(a.decay, b.decay)), decay_factor(lanes_of(a.decay_factor, b.decay_factor)),
          release(lanes_of(a.release, b.release)),
          release_factor(lanes_of(a.release_factor, b.release_factor)), mod(lanes_of(a.mod, b.mod)),
          mod_factor(lanes_of(a.mod_factor, b.mod_factor)), age(lanes_of(a.age, b.age)),
          duration(lanes_of(a.duration, b.duration)) {}

    void store(voice_slot& a, voice_slot& b) const {
        a.attack = lane0(attack);
        b.attack = lane1(attack);
        a.decay = lane0(decay);
        b.decay = lane1(decay);
        a.release = lane0(release);
        b.release = lane1(release);
        a.mod = lane0(mod);
        b.mod = lane1(mod);
        a.age = lane0(age);
        b.age = lane1(age);
    }

    // The whole chunk, or false as soon as either voice falls silent (the states are then
    // spoilt). The release factor applies past the duration, a factor 1 (the same value) before.
    bool run(int32_t frames, double inv_rate, double* env_a, double* env_b, double* mod_a,
             double* mod_b) {
        for (int32_t i = 0; i < frames; ++i) {
            attack = attack * attack_factor;
            decay = decay * decay_factor;
            mod = mod * mod_factor;
            age = age + lanes_all(inv_rate);
            const lanes past = _mm_cmpgt_pd(age, duration);
            release = release * _mm_or_pd(_mm_and_pd(past, release_factor),
                                          _mm_andnot_pd(past, lanes_all(1.0)));
            const lanes e = (lanes_all(1.0) - attack) * decay * release;
            const lanes silent =
                _mm_and_pd(_mm_cmpgt_pd(age, lanes_all(0.3)), _mm_cmplt_pd(e, lanes_all(0.000015)));
            if (_mm_movemask_pd(silent) != 0) return false;
            env_a[i] = lane0(e);
            env_b[i] = lane1(e);
            mod_a[i] = lane0(mod);
            mod_b[i] = lane1(mod);
        }
        return true;
    }
};

// One partial's phase per lane, wrapped at 1.
struct partial_lanes {
    lanes phase, increment;

    partial_lanes(const voice_slot& a, const voice_slot& b, int j)
        : phase(lanes_of(a.phase[j], b.phase[j])),
          increment(lanes_of(a.increment[j], b.increment[j])) {}
    void store(voice_slot& a, voice_slot& b, int j) const {
        a.phase[j] = lane0(phase);
        b.phase[j] = lane1(phase);
    }
    // phase − 1 where it reached 1, phase − 0 (the same value) elsewhere.
    void advance() {
        phase = phase + increment;
        phase = phase - _mm_and_pd(_mm_cmpge_pd(phase, lanes_all(1.0)), lanes_all(1.0));
    }
};

struct partials_lanes {
    partial_lanes p0, p1, p2, p3;

    partials_lanes(const voice_slot& a, const voice_slot& b)
        : p0(a, b, 0), p1(a, b, 1), p2(a, b, 2), p3(a, b, 3) {}
    void store(voice_slot& a, voice_slot& b) const {
        p0.store(a, b, 0);
        p1.store(a, b, 1);
        p2.store(a, b, 2);
        p3.store(a, b, 3);
    }
    void advance() {
        p0.advance();
        p1.advance();
        p2.advance();
        p3.advance();
    }
};

struct resonator_lanes {
    lanes a1, a2, gain, y1, y2;

    resonator_lanes(const voice_slot& a, const voice_slot& b, int j)
        : a1(lanes_of(a.body_a1[j], b.body_a1[j])), a2(lanes_of(a.body_a2[j], b.body_a2[j])),
          gain(lanes_of(a.body_gain[j], b.body_gain[j])), y1(lanes_of(a.body_y1[j], b.body_y1[j])),
          y2(lanes_of(a.body_y2[j], b.body_y2[j])) {}
    void store(voice_slot& a, voice_slot& b, int j) const {
        a.body_y1[j] = lane0(y1);
        b.body_y1[j] = lane1(y1);
        a.body_y2[j] = lane0(y2);
        b.body_y2[j] = lane1(y2);
    }
    lanes process(lanes input) {
        const lanes y = gain * input + a1 * y1 - a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The body resonators excited by the voices' smoothed noise.
struct body_lanes {
    resonator_lanes r0, r1, r2;
    lanes noise;

    body_lanes(const voice_slot& a, const voice_slot& b)
        : r0(a, b, 0), r1(a, b, 1), r2(a, b, 2), noise(lanes_of(a.body_noise, b.body_noise)) {}
    void store(voice_slot& a, voice_slot& b) const {
        r0.store(a, b, 0);
        r1.store(a, b, 1);
        r2.store(a, b, 2);
        a.body_noise = lane0(noise);
        b.body_noise = lane1(noise);
    }
    // x += mix × body(noise smoothed by `smoothing`), frames 0..frames−1. (Sums and products
    // commute exactly, so this also stands for body × mix + x.)
    void run(const voice_inputs& in, double smoothing, lanes mix, lanes* x) {
        for (int32_t i = 0; i < in.frames; ++i) {
            noise = noise + lanes_all(smoothing) * (lanes_all(in.noise[i]) - noise);
            x[i] = x[i] + mix * process(noise);
        }
    }
    // The three resonators on one input, mixed (body_run::process).
    lanes process(lanes input) {
        lanes out = lanes_all(0.0);
        out = out + lanes_all(voice_body_weights[0]) * r0.process(input);
        out = out + lanes_all(voice_body_weights[1]) * r1.process(input);
        out = out + lanes_all(voice_body_weights[2]) * r2.process(input);
        return out;
    }
};

// Kind 2 without a timbre (space_tone).
struct space_lanes {
    partials_lanes partials;
    body_lanes body;
    lanes pan, enable2, enable3;

    space_lanes(const voice_slot& a, const voice_slot& b)
        : partials(a, b), body(a, b), pan(lanes_of(a.pan, b.pan)),
          enable2(lanes_of(a.enable[2], b.enable[2])), enable3(lanes_of(a.enable[3], b.enable[3])) {
    }
    void store(voice_slot& a, voice_slot& b) const {
        partials.store(a, b);
        body.store(a, b);
    }
    void run(const voice_inputs& in, const double*, const double*, double* xa, double* xb) {
        lanes x[RENDER_CHUNK];
        for (int32_t i = 0; i < in.frames; ++i) {
            partials.advance();
            const lanes m =
                lanes_all(0.5) +
                lanes_all(0.5) * sine_lanes<true>(in.sine, pan + lanes_all(0.043 * in.time[i]));
            x[i] = lanes_all(0.48) * sine_lanes<false>(in.sine, partials.p0.phase) +
                   lanes_all(0.29) * sine_lanes<false>(in.sine, partials.p1.phase) +
                   (lanes_all(0.1) + lanes_all(0.13) * m) * enable2 *
                       sine_lanes<false>(in.sine, partials.p2.phase) +
                   lanes_all(0.045) * m * enable3 * sine_lanes<false>(in.sine, partials.p3.phase);
        }
        body.run(in, 0.045, lanes_all(0.22), x);
        split_lanes(x, in.frames, xa, xb);
    }
};

// Kind 4 without a timbre (night_tone).
struct night_lanes {
    partials_lanes partials;
    body_lanes body;
    lanes pan, enable2;

    night_lanes(const voice_slot& a, const voice_slot& b)
        : partials(a, b), body(a, b), pan(lanes_of(a.pan, b.pan)),
          enable2(lanes_of(a.enable[2], b.enable[2])) {}
    void store(voice_slot& a, voice_slot& b) const {
        partials.store(a, b);
        body.store(a, b);
    }
    void run(const voice_inputs& in, const double*, const double*, double* xa, double* xb) {
        lanes x[RENDER_CHUNK];
        for (int32_t i = 0; i < in.frames; ++i) {
            partials.advance();
            const lanes m = sine_lanes<true>(in.sine, pan + lanes_all(0.021 * in.time[i]));
            x[i] = lanes_all(0.57) * sine_lanes<false>(in.sine, partials.p0.phase) +
                   lanes_all(0.3) * sine_lanes<false>(in.sine, partials.p1.phase) +
                   lanes_all(0.035) * enable2 * sine_lanes<false>(in.sine, partials.p2.phase) *
                       (lanes_all(0.7) + lanes_all(0.3) * m);
        }
        body.run(in, 0.012, lanes_all(0.1), x);
        split_lanes(x, in.frames, xa, xb);
    }
};

// Kind 6 (dawn_tone): partials and body in lanes, each recording on its own.
struct dawn_lanes {
    partials_lanes partials;
    body_lanes body;
    lanes amp0, amp1, amp2, body_mix;
    sample_run sample_a, sample_b;

    static double amp(const voice_slot& v, int j) {
        constexpr double plain[3] = {0.42, 0.2, 0.07};
        return v.timbre ? v.timbre->amps[j] : plain[j];
    }
    static double mix(const voice_slot& v) { return v.timbre ? v.timbre->body_mix : 0.14; }

    dawn_lanes(const voice_slot& a, const voice_slot& b)
        : partials(a, b), body(a, b), amp0(lanes_of(amp(a, 0), amp(b, 0))),
          amp1(lanes_of(amp(a, 1), amp(b, 1))), amp2(lanes_of(amp(a, 2), amp(b, 2))),
          body_mix(lanes_of(mix(a), mix(b))), sample_a(a, 1.55), sample_b(b, 1.55) {}
    void store(voice_slot& a, voice_slot& b) const {
        partials.store(a, b);
        body.store(a, b);
        sample_a.store(a);
        sample_b.store(b);
    }
    // X = sample × fade + (body(n) × m + tone) × (1 − mod) × 0.55 per voice.
    void run(const voice_inputs& in, const double* mod_a, const double* mod_b, double* xa,
             double* xb) {
        lanes tone[RENDER_CHUNK];
        for (int32_t i = 0; i < in.frames; ++i) {
            partials.advance();
            tone[i] = amp0 * sine_lanes<false>(in.sine, partials.p0.phase) +
                      amp1 * sine_lanes<false>(in.sine, partials.p1.phase) +
                      amp2 * sine_lanes<false>(in.sine, partials.p2.phase);
        }
        body.run(in, 0.035, body_mix, tone);
        // The recordings are read first, so that the two low-passes and fades run in lanes.
        read(sample_a, in.frames, xa);
        read(sample_b, in.frames, xb);
        lanes lp = lanes_of(sample_a.lp, sample_b.lp);
        lanes fade = lanes_of(sample_a.fade, sample_b.fade);
        const lanes coef = lanes_of(sample_a.lp_coef, sample_b.lp_coef);
        const lanes gain = lanes_of(sample_a.gain, sample_b.gain);
        const lanes fade_factor = lanes_of(sample_a.fade_factor, sample_b.fade_factor);
        for (int32_t i = 0; i < in.frames; ++i) {
            lp = lp + coef * (gain * lanes_of(xa[i], xb[i]) - lp);
            const lanes x = lp * fade + tone[i] * (lanes_all(1.0) - lanes_of(mod_a[i], mod_b[i])) *
                                            lanes_all(0.55);
            fade = fade * fade_factor;
            xa[i] = lane0(x);
            xb[i] = lane1(x);
        }
        sample_a.lp = lane0(lp);
        sample_b.lp = lane1(lp);
        sample_a.fade = lane0(fade);
        sample_b.fade = lane1(fade);
    }
    // The recording's samples (before the low-pass) at its fixed speed.
    static void read(sample_run& sample, int32_t frames, double* x) {
        for (int32_t i = 0; i < frames; ++i) {
            x[i] = sample.primary.read(sample.primary_pos);
            sample.primary_pos += sample.primary_inc;
        }
    }
};

// Kinds 3 and 5 (string_tone): each string's delay line on its own, the loop filters and the
// body in lanes.
struct string_lanes {
    float* string_a;
    float* string_b;
    int32_t pos_a, pos_b, len_a, len_b;
    lanes prev, prev_avg, allpass, coef, loop_gain, direct, body_gain;
    body_lanes body;

    string_lanes(voice_slot& a, voice_slot& b)
        : string_a(a.string), string_b(b.string), pos_a(a.string_pos), pos_b(b.string_pos),
          len_a(a.string_len), len_b(b.string_len), prev(lanes_of(a.string_prev, b.string_prev)),
          prev_avg(lanes_of(a.string_prev_avg, b.string_prev_avg)),
          allpass(lanes_of(a.allpass_state, b.allpass_state)),
          coef(lanes_of(a.allpass_coef, b.allpass_coef)),
          loop_gain(lanes_of(a.loop_gain, b.loop_gain)),
          direct(lanes_of(a.kind == 3 ? 1.6 : 1.55, b.kind == 3 ? 1.6 : 1.55)),
          body_gain(lanes_of(a.kind == 3 ? 0.72 : 0.85, b.kind == 3 ? 0.72 : 0.85)), body(a, b) {}
    void store(voice_slot& a, voice_slot& b) const {
        a.string_prev = lane0(prev);
        b.string_prev = lane1(prev);
        a.string_prev_avg = lane0(prev_avg);
        b.string_prev_avg = lane1(prev_avg);
        a.allpass_state = lane0(allpass);
        b.allpass_state = lane1(allpass);
        a.string_pos = pos_a;
        b.string_pos = pos_b;
        body.store(a, b);
    }
    void run(const voice_inputs& in, const double*, const double*, double* xa, double* xb) {
        for (int32_t i = 0; i < in.frames; ++i) {
            // Two-point average, then the fractional all-pass that tunes the loop.
            const lanes s = lanes_of(string_a[pos_a], string_b[pos_b]);
            const lanes average = (s + prev) * lanes_all(0.5);
            prev = s;
            const lanes y = coef * average + prev_avg - coef * allpass;
            prev_avg = average;
            allpass = y;
            const lanes fed = y * loop_gain;
            string_a[pos_a] = static_cast<float>(lane0(fed));
            string_b[pos_b] = static_cast<float>(lane1(fed));
            if (++pos_a >= len_a) pos_a = 0;
            if (++pos_b >= len_b) pos_b = 0;
            const lanes x = s * direct + body_gain * body.process(s);
            xa[i] = lane0(x);
            xb[i] = lane1(x);
        }
    }
};
