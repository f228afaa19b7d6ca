// The tone of each family of voices in lanes (tones.h, one voice per lane). Each `run` writes the
// raw tone X of frames 0..n−1 (before the timbre filter); recordings that run out set, per lane,
// the frame after the one that reached their end. `uses_mod`: whether the tone reads the
// envelope's modulation state, which the envelope works out only for such a tone.
#pragma once

#include "voices/tones.h"
#include "voices/voice_lanes.h"

// A slow swell per lane (voice_swell).
struct swell_lanes {
    lane_values pan_sin, pan_cos;
    int32_t id;

    swell_lanes(const lane_voices& g, int32_t swell) : id(swell) {
        for (int k = 0; k < VOICE_LANES; ++k) {
            const voice_swell one(g.sine, g.v[k]->pan, swell);
            pan_sin[k] = one.pan_sin;
            pan_cos[k] = one.pan_cos;
        }
    }
    lane_values at(const voice_inputs& in, int32_t i) const {
        return pan_sin * lanes_of(in.swell_cos[id][i]) + pan_cos * lanes_of(in.swell_sin[id][i]);
    }
};

// Space without a timbre (space_tone).
struct space_lanes {
    static constexpr bool uses_mod = false;
    partials_lanes<> partials;
    body_lanes body;
    lane_values enable2, enable3;
    swell_lanes swell;

    explicit space_lanes(const lane_voices& g)
        : partials(g), body(g), enable2(g.get(LANE_FIELD(enable[2]))),
          enable3(g.get(LANE_FIELD(enable[3]))), swell(g, SWELL_SPACE) {}
    void store(const lane_voices& g) const {
        partials.store(g);
        body.store(g);
    }
    // The partials' sum for sines s0..s3 and the swell's value `at`.
    static lane_values tone(lane_values s0, lane_values s1, lane_values s2, lane_values s3,
                            lane_values at, lane_values enable2, lane_values enable3) {
        const lane_values m = 0.5 + 0.5 * at;
        return 0.48 * s0 + 0.29 * s1 + (0.1 + 0.13 * m) * enable2 * s2 + 0.045 * m * enable3 * s3;
    }
    void run(const voice_inputs& in, const lane_values*, lane_values* x, int32_t*) {
        for (int32_t i = 0; i < in.frames; ++i) {
            partials.advance();
            // `tone` term by term, each lookup used as soon as it is read: fewer of them live at
            // once, none kept on the stack.
            const lane_values m = 0.5 + 0.5 * swell.at(in, i);
            lane_values sum = 0.48 * partials.sine(0);
            sum = sum + 0.29 * partials.sine(1);
            sum = sum + (0.1 + 0.13 * m) * enable2 * partials.sine(2);
            x[i] = sum + 0.045 * m * enable3 * partials.sine(3);
        }
        body.add(in.noise, in.frames, 0.045, lanes_of(0.22), x);
    }
};

// Night without a timbre (night_tone).
struct night_lanes {
    static constexpr bool uses_mod = false;
    partials_lanes<3> partials;
    body_lanes body;
    lane_values enable2;
    swell_lanes swell;

    explicit night_lanes(const lane_voices& g)
        : partials(g), body(g), enable2(g.get(LANE_FIELD(enable[2]))), swell(g, SWELL_NIGHT) {}
    void store(const lane_voices& g) const {
        partials.store(g);
        body.store(g);
    }
    // The partials' sum for sines s0..s2 and the swell's value `at`.
    static lane_values tone(lane_values s0, lane_values s1, lane_values s2, lane_values at,
                            lane_values enable2) {
        return 0.57 * s0 + 0.3 * s1 + 0.035 * enable2 * s2 * (0.7 + 0.3 * at);
    }
    void run(const voice_inputs& in, const lane_values*, lane_values* x, int32_t*) {
        for (int32_t i = 0; i < in.frames; ++i) {
            partials.advance();
            x[i] = tone(partials.sine(0), partials.sine(1), partials.sine(2), swell.at(in, i),
                        enable2);
        }
        body.add(in.noise, in.frames, 0.012, lanes_of(0.1), x);
    }
};

// Space and night without a timbre in one group, each lane with the sum of its own kind: their
// partials, lookups, swells and bodies are the same operations with values of their own, so a
// few voices of each can share a group rather than each kind running a group of its own.
struct swelling_lanes {
    static constexpr bool uses_mod = false;
    partials_lanes<> partials;
    body_lanes body;
    lane_mask space; // lanes of space, the others of night
    lane_values enable2, enable3, smoothing, mix;
    swell_lanes swell; // its pan terms; the time terms by each lane's kind

    explicit swelling_lanes(const lane_voices& g)
        : partials(g), body(g), enable2(g.get(LANE_FIELD(enable[2]))),
          enable3(g.get(LANE_FIELD(enable[3]))), smoothing(g.get([](const voice_slot& v) {
              return v.kind == INSTRUMENT_SPACE ? 0.045 : 0.012;
          })),
          mix(g.get([](const voice_slot& v) { return v.kind == INSTRUMENT_SPACE ? 0.22 : 0.1; })),
          swell(g, SWELL_SPACE) {
        for (int k = 0; k < VOICE_LANES; ++k)
            space[k] = g.v[k]->kind == INSTRUMENT_SPACE ? -1 : 0;
    }
    void store(const lane_voices& g) const {
        partials.store(g);
        body.store(g);
    }
    void run(const voice_inputs& in, const lane_values*, lane_values* x, int32_t*) {
        for (int32_t i = 0; i < in.frames; ++i) {
            partials.advance();
            const lane_values swell_cos = space ? lanes_of(in.swell_cos[SWELL_SPACE][i])
                                                : lanes_of(in.swell_cos[SWELL_NIGHT][i]);
            const lane_values swell_sin = space ? lanes_of(in.swell_sin[SWELL_SPACE][i])
                                                : lanes_of(in.swell_sin[SWELL_NIGHT][i]);
            const lane_values at = swell.pan_sin * swell_cos + swell.pan_cos * swell_sin;
            const lane_values s0 = partials.sine(0), s1 = partials.sine(1), s2 = partials.sine(2),
                              s3 = partials.sine(3);
            x[i] = space ? space_lanes::tone(s0, s1, s2, s3, at, enable2, enable3)
                         : night_lanes::tone(s0, s1, s2, at, enable2);
        }
        body.add(in.noise, in.frames, smoothing, mix, x);
    }
};

// Space and night with a timbre (timbre_additive_tone).
struct timbre_additive_lanes {
    static constexpr bool uses_mod = false;
    partials_lanes<> partials;
    body_lanes body;
    lane_values pan, tremolo_hz, body_mix;
    lane_values weight[VOICE_PARTIALS]; // enable × amplitude

    explicit timbre_additive_lanes(const lane_voices& g)
        : partials(g), body(g), pan(g.get(LANE_FIELD(pan))),
          tremolo_hz(g.get([](const voice_slot& v) { return v.timbre->tremolo_hz; })),
          body_mix(g.get([](const voice_slot& v) { return v.timbre->body_mix; })) {
        for (int j = 0; j < VOICE_PARTIALS; ++j)
            weight[j] = g.get([j](const voice_slot& v) { return v.enable[j] * v.timbre->amps[j]; });
    }
    void store(const lane_voices& g) const {
        partials.store(g);
        body.store(g);
    }
    void run(const voice_inputs& in, const lane_values*, lane_values* x, int32_t*) {
        for (int32_t i = 0; i < in.frames; ++i) {
            partials.advance();
            const lane_values m =
                0.75 + 0.25 * sine_of_lanes<true>(partials.steps, pan + in.time[i] * tremolo_hz);
            lane_values sum = lanes_of(0.0);
            sum = sum + weight[0] * partials.sine(0) * 1.0;
            sum = sum + weight[1] * partials.sine(1) * 1.0;
            sum = sum + weight[2] * partials.sine(2) * m;
            sum = sum + weight[3] * partials.sine(3) * m;
            x[i] = sum;
        }
        body.add(in.noise, in.frames, 0.025, body_mix, x);
    }
};

// Dawn (dawn_tone): partials, body and a fading recording under a low-pass.
struct dawn_lanes {
    static constexpr bool uses_mod = true;
    partials_lanes<3> partials;
    body_lanes body;
    recording_lanes recording;
    lane_values amp0, amp1, amp2, body_mix;
    lane_values pos, inc, lp, lp_coef, fade, fade_factor;

    static double amp(const voice_slot& v, int j) {
        constexpr double plain[3] = {0.42, 0.2, 0.07};
        return v.timbre ? v.timbre->amps[j] : plain[j];
    }
    explicit dawn_lanes(const lane_voices& g)
        : partials(g), body(g), recording(g, [](const voice_slot& v) { return v.primary; }),
          amp0(g.get([](const voice_slot& v) { return amp(v, 0); })),
          amp1(g.get([](const voice_slot& v) { return amp(v, 1); })),
          amp2(g.get([](const voice_slot& v) { return amp(v, 2); })),
          body_mix(g.get([](const voice_slot& v) { return v.timbre ? v.timbre->body_mix : 0.14; })),
          pos(g.get(LANE_FIELD(primary_pos))), inc(g.get(LANE_FIELD(primary_inc))),
          lp(g.get(LANE_FIELD(sample_lp))), lp_coef(g.get(LANE_FIELD(sample_lp_coef))),
          fade(g.get(LANE_FIELD(fade))), fade_factor(g.get(LANE_FIELD(fade_factor))) {}
    void store(const lane_voices& g) const {
        partials.store(g);
        body.store(g);
        g.put(LANE_FIELD(primary_pos), pos);
        g.put(LANE_FIELD(sample_lp), lp);
        g.put(LANE_FIELD(fade), fade);
    }
    // X = sample × fade + (body(n) × m + tone) × (1 − mod) × 0.55, mod the state after the frame.
    void run(const voice_inputs& in, const lane_values* mod, lane_values* x, int32_t*) {
        lane_values tone[RENDER_CHUNK];
        for (int32_t i = 0; i < in.frames; ++i) {
            partials.advance();
            tone[i] = amp0 * partials.sine(0) + amp1 * partials.sine(1) + amp2 * partials.sine(2);
        }
        // (Sums and products commute exactly: tone + mix × body is body × mix + tone.)
        body.add(in.noise, in.frames, 0.035, body_mix, tone);
        for (int32_t i = 0; i < in.frames; ++i) {
            const lane_values sample = recording.read(pos);
            pos = pos + inc;
            lp = lp + lp_coef * (1.55 * sample - lp);
            x[i] = lp * fade + tone[i] * (1.0 - mod[i]) * 0.55;
            fade = fade * fade_factor;
        }
    }
};

// Minimal and desert (string_tone): each lane's string in its own delay line.
struct string_lanes {
    static constexpr bool uses_mod = false;
    int32_t count;
    float* string[VOICE_LANES];
    int32_t pos[VOICE_LANES], len[VOICE_LANES];
    lane_values prev, prev_avg, allpass, coef, loop_gain, direct, body_gain;
    body_lanes body;

    explicit string_lanes(const lane_voices& g)
        : count(g.count), prev(g.get(LANE_FIELD(string_prev))),
          prev_avg(g.get(LANE_FIELD(string_prev_avg))), allpass(g.get(LANE_FIELD(allpass_state))),
          coef(g.get(LANE_FIELD(allpass_coef))), loop_gain(g.get(LANE_FIELD(loop_gain))),
          direct(
              g.get([](const voice_slot& v) { return v.kind == INSTRUMENT_MINIMAL ? 1.6 : 1.55; })),
          body_gain(g.get(
              [](const voice_slot& v) { return v.kind == INSTRUMENT_MINIMAL ? 0.72 : 0.85; })),
          body(g) {
        for (int k = 0; k < VOICE_LANES; ++k) {
            string[k] = g.v[k]->string;
            pos[k] = g.v[k]->string_pos;
            len[k] = g.v[k]->string_len;
        }
    }
    void store(const lane_voices& g) const {
        g.put(LANE_FIELD(string_prev), prev);
        g.put(LANE_FIELD(string_prev_avg), prev_avg);
        g.put(LANE_FIELD(allpass_state), allpass);
        for (int k = 0; k < count; ++k)
            g.v[k]->string_pos = pos[k];
        body.store(g);
    }
    void run(const voice_inputs& in, const lane_values*, lane_values* x, int32_t*) {
        for (int32_t i = 0; i < in.frames; ++i) {
            lane_values s;
            for (int k = 0; k < VOICE_LANES; ++k)
                s[k] = string[k][pos[k]];
            // Two-point average, then the fractional all-pass that tunes the loop.
            const lane_values average = (s + prev) * 0.5;
            prev = s;
            const lane_values y = coef * average + prev_avg - coef * allpass;
            prev_avg = average;
            allpass = y;
            const lane_values fed = y * loop_gain;
            for (int k = 0; k < count; ++k) {
                string[k][pos[k]] = static_cast<float>(fed[k]);
                if (++pos[k] >= len[k]) pos[k] = 0;
            }
            x[i] = s * direct + body_gain * body.process(s);
        }
    }
};

// Keys (keyboard_tone with one recording): the voice ends with its recording.
struct keys_lanes {
    static constexpr bool uses_mod = false;
    recording_lanes recording;
    lane_values pos, inc, lp, lp_coef;

    explicit keys_lanes(const lane_voices& g)
        : recording(g, [](const voice_slot& v) { return v.primary; }),
          pos(g.get(LANE_FIELD(primary_pos))), inc(g.get(LANE_FIELD(primary_inc))),
          lp(g.get(LANE_FIELD(sample_lp))), lp_coef(g.get(LANE_FIELD(sample_lp_coef))) {}
    void store(const lane_voices& g) const {
        g.put(LANE_FIELD(primary_pos), pos);
        g.put(LANE_FIELD(sample_lp), lp);
    }
    void run(const voice_inputs& in, const lane_values*, lane_values* x, int32_t* ended_at) {
        for (int32_t i = 0; i < in.frames; ++i) {
            lp = lp + lp_coef * (2.3 * recording.read(pos) - lp);
            x[i] = lp;
            pos = pos + inc;
            note_ends(recording.past_end(pos), i, ended_at);
        }
    }
    // The first frame after which each lane's recording had run out.
    static void note_ends(lane_mask past, int32_t i, int32_t* ended_at) {
        if (!any_lane(past)) return;
        for (int k = 0; k < VOICE_LANES; ++k)
            if (past[k] && ended_at[k] > i + 1) ended_at[k] = i + 1;
    }
};

// Lofi (keyboard_tone): the fading second recording blended in, both wandering with the
// pitch drift.
struct lofi_lanes {
    static constexpr bool uses_mod = false;
    recording_lanes primary, secondary;
    lane_values primary_pos, primary_inc, secondary_pos, secondary_inc, secondary_mix, fade,
        fade_factor, lp, lp_coef;

    explicit lofi_lanes(const lane_voices& g)
        : primary(g, [](const voice_slot& v) { return v.primary; }),
          secondary(g, [](const voice_slot& v) { return v.secondary; }),
          primary_pos(g.get(LANE_FIELD(primary_pos))), primary_inc(g.get(LANE_FIELD(primary_inc))),
          secondary_pos(g.get(LANE_FIELD(secondary_pos))),
          secondary_inc(g.get(LANE_FIELD(secondary_inc))),
          secondary_mix(g.get(LANE_FIELD(secondary_mix))), fade(g.get(LANE_FIELD(fade))),
          fade_factor(g.get(LANE_FIELD(fade_factor))), lp(g.get(LANE_FIELD(sample_lp))),
          lp_coef(g.get(LANE_FIELD(sample_lp_coef))) {}
    void store(const lane_voices& g) const {
        g.put(LANE_FIELD(primary_pos), primary_pos);
        g.put(LANE_FIELD(secondary_pos), secondary_pos);
        g.put(LANE_FIELD(fade), fade);
        g.put(LANE_FIELD(sample_lp), lp);
    }
    void run(const voice_inputs& in, const lane_values*, lane_values* x, int32_t* ended_at) {
        for (int32_t i = 0; i < in.frames; ++i) {
            const double wander = in.wander[i];
            lane_values sample = primary.read(primary_pos);
            const lane_values second = secondary.read(secondary_pos);
            sample = sample * (1.0 - secondary_mix) + second * secondary_mix * fade;
            fade = fade * fade_factor;
            secondary_pos = secondary_pos + secondary_inc * wander;
            lp = lp + lp_coef * (1.8 * sample - lp);
            x[i] = lp;
            primary_pos = primary_pos + primary_inc * wander;
            keys_lanes::note_ends(primary.past_end(primary_pos), i, ended_at);
        }
    }
};
