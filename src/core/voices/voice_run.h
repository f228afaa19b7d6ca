// The parts every voice shares while it runs through a chunk: envelope, body resonators, timbre
// filter, amplitude and place in the mix. Each runs over a range of frames in a short loop of its
// own, with its state in locals, so that the processor overlaps many frames of it.
#pragma once

#include "voices/body.h"
#include "voices/timbres.h"
#include "voices/voice_block.h"
#include "voices/voice_slot.h"

// Attack, decay, release and modulation states with the age.
struct envelope_run {
    double attack, attack_factor, decay, decay_factor, release, release_factor, mod, mod_factor;
    double age, duration;

    explicit envelope_run(const voice_slot& v)
        : attack(v.attack), attack_factor(v.attack_factor), decay(v.decay),
          decay_factor(v.decay_factor), release(v.release), release_factor(v.release_factor),
          mod(v.mod), mod_factor(v.mod_factor), age(v.age), duration(v.duration) {}

    void store(voice_slot& v) const {
        v.attack = attack;
        v.decay = decay;
        v.release = release;
        v.mod = mod;
        v.age = age;
    }

    // One frame: e = (1 − attack) × decay × release, the release only past the duration.
    double step(double inv_rate) {
        attack *= attack_factor;
        decay *= decay_factor;
        mod *= mod_factor;
        age += inv_rate;
        if (age > duration) release *= release_factor;
        return (1.0 - attack) * decay * release;
    }

    // A voice ends once it has fallen silent after its first 0.3 s.
    bool silent(double env) const { return age > 0.3 && env < 0.000015; }

    // Frames from `from` on until `to` or the frame in which the voice falls silent, which
    // produces nothing; returns the first frame that does not sound. env[i] is the envelope of
    // frame i, mod[i] the modulation state after it.
    int32_t run(int32_t from, int32_t to, double inv_rate, double* env, double* mod_out) {
        for (int32_t i = from; i < to; ++i) {
            const double e = step(inv_rate);
            if (silent(e)) return i;
            env[i] = e;
            mod_out[i] = mod;
        }
        return to;
    }
};

// One two-pole resonator of the body: y = gain × input + a1 × y1 − a2 × y2.
struct resonator_run {
    double a1, a2, gain, y1, y2;

    double process(double input) {
        const double y = gain * input + a1 * y1 - a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The three body resonators, mixed with voice_body.weights. Named members rather than arrays so
// that the compiler keeps them in registers.
struct body_run {
    resonator_run r0, r1, r2;

    explicit body_run(const voice_slot& v) : r0(load(v, 0)), r1(load(v, 1)), r2(load(v, 2)) {}

    static resonator_run load(const voice_slot& v, int j) {
        return {v.body_a1[j], v.body_a2[j], v.body_gain[j], v.body_y1[j], v.body_y2[j]};
    }
    void store(voice_slot& v) const {
        const resonator_run* r[VOICE_BODIES] = {&r0, &r1, &r2};
        for (int j = 0; j < VOICE_BODIES; ++j) {
            v.body_y1[j] = r[j]->y1;
            v.body_y2[j] = r[j]->y2;
        }
    }

    double process(double input) {
        double out = 0.0;
        out += voice_body_weights[0] * r0.process(input);
        out += voice_body_weights[1] * r1.process(input);
        out += voice_body_weights[2] * r2.process(input);
        return out;
    }
};

// The timbre low-pass and gain; a pass-through without a timbre.
struct timbre_run {
    bool on;
    double state, coef, gain;

    explicit timbre_run(const voice_slot& v)
        : on(v.timbre != nullptr), state(v.timbre_lp), coef(v.timbre_lp_coef),
          gain(v.timbre ? v.timbre->gain : 0.0) {}

    void store(voice_slot& v) const { v.timbre_lp = state; }

    // x[i] through the filter and the timbre gain, in place.
    void run(int32_t from, int32_t to, double* x) {
        if (!on) return;
        for (int32_t i = from; i < to; ++i) {
            state += coef * (x[i] - state);
            x[i] = state * gain;
        }
    }
};

// Warmth saturation and level: the voice's amplitude per frame.
struct voice_amplitude {
    double gain;
    const double* level;
    const double* saturation;
    const double* norm;

    voice_amplitude(const voice_slot& v, const voice_inputs& in) : gain(v.gain) {
        const int part = v.part == VOICE_PART_CHORD ? 0 : 1;
        level = in.level[part];
        saturation = in.saturation[part];
        norm = in.norm[part];
    }

    // a[i] from the envelope and the tone (after the timbre filter); a loop the compiler
    // vectorises across frames.
    void run(int32_t from, int32_t to, const double* env, const double* x, double* a) const {
        for (int32_t i = from; i < to; ++i) {
            const double saturated = (x[i] + saturation[i] * (x[i] - x[i] * x[i] * x[i])) * norm[i];
            a[i] = env[i] * gain * 0.22 * saturated * level[i];
        }
    }
};

// Where a voice sits in the mix: its part, its pan and its gains into the part's buses.
inline voice_placement placement_of(const voice_slot& v) {
    return {v.part == VOICE_PART_CHORD, 1.0 - 0.65 * v.pan, 0.35 + 0.65 * v.pan, v.dry_gain,
            v.send_gain};
}
