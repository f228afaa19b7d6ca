// The voice loop: the voices of one family run through the chunk side by side in lanes (a voice
// that starts within the chunk runs on its own) into their amplitudes; the buses then sum the
// amplitudes in slot order.
#include "voices/voices.h"

#include <algorithm>

#include "voices/lane_tones.h"
#include "voices/tones.h"

namespace {

// A voice's envelope, modulation and raw tone while it is being computed.
struct voice_work {
    double env[RENDER_CHUNK];
    double mod[RENDER_CHUNK]; // modulation state after each frame
    double x[RENDER_CHUNK];
};

// Timbre filter and amplitude of frames from..to−1.
void finish_voice(voice_slot& v, const voice_inputs& in, int32_t from, int32_t to, voice_work& w,
                  voice_output& out) {
    timbre_run timbre(v);
    timbre.run(from, to, w.x);
    timbre.store(v);
    voice_amplitude(v, in).run(from, to, w.env, w.x, out.a);
    out.from = from;
    out.to = to;
}

// The sounding frames from `from` on: envelope and tone, each as a pass over the frames.
template <class Tone>
void sound_voice(voice_slot& v, Tone tone, const voice_inputs& in, int32_t from,
                 voice_output& out) {
    voice_work w;
    const envelope_run start(v);
    envelope_run envelope = start;
    int32_t to = envelope.run(from, in.frames, in.inv_rate, w.env, w.mod);
    if (to < in.frames) v.active = 0; // fell silent

    bool ended = false;
    const int32_t sounded = tone.run(in, from, to, w.x, w.mod, ended);
    if (ended) {
        // The recording ran out: the voice ends after that frame, so its envelope stops there.
        v.active = 0;
        if (sounded < to) {
            envelope = start;
            envelope.run(from, sounded, in.inv_rate, w.env, w.mod);
            to = sounded;
        }
    }
    envelope.store(v);
    tone.store(v);
    finish_voice(v, in, from, to, w, out);
}

void sound_kind(voice_slot& v, const voice_inputs& in, int32_t from, voice_output& out) {
    switch (v.kind) {
    case INSTRUMENT_KEYS:
    case INSTRUMENT_LOFI:
        sound_voice(v, keyboard_tone(v), in, from, out);
        break;
    case INSTRUMENT_DAWN:
        sound_voice(v, dawn_tone(v), in, from, out);
        break;
    case INSTRUMENT_MINIMAL:
    case INSTRUMENT_DESERT:
        sound_voice(v, string_tone(v), in, from, out);
        break;
    default: // space and night
        if (v.timbre)
            sound_voice(v, timbre_additive_tone(v), in, from, out);
        else if (v.kind == INSTRUMENT_SPACE)
            sound_voice(v, space_tone(v, in.sine), in, from, out);
        else
            sound_voice(v, night_tone(v, in.sine), in, from, out);
        break;
    }
}

// Families of voices that run side by side in lanes; −1 for a voice that runs alone.
enum lane_family : int32_t {
    FAMILY_SPACE,
    FAMILY_NIGHT,
    FAMILY_TIMBRE_ADDITIVE,
    FAMILY_DAWN,
    FAMILY_STRING,
    FAMILY_KEYS,
    FAMILY_LOFI,
    FAMILIES,
    FAMILY_SWELLING // space and night voices together, formed from both families' remainders
};

int32_t family_of(const voice_slot& v) {
    switch (v.kind) {
    case INSTRUMENT_KEYS:
        return v.primary ? FAMILY_KEYS : -1;
    case INSTRUMENT_LOFI:
        return v.primary ? FAMILY_LOFI : -1;
    case INSTRUMENT_MINIMAL:
    case INSTRUMENT_DESERT:
        return FAMILY_STRING;
    case INSTRUMENT_DAWN:
        return FAMILY_DAWN;
    default: // space and night
        if (v.timbre) return FAMILY_TIMBRE_ADDITIVE;
        return v.kind == INSTRUMENT_SPACE ? FAMILY_SPACE : FAMILY_NIGHT;
    }
}

// The timbre filter (timbre_run in lanes), in place, for the lanes that have a timbre.
void timbre_lanes(const lane_voices& g, int32_t n, lane_values* x) {
    lane_mask on;
    for (int k = 0; k < VOICE_LANES; ++k)
        on[k] = g.v[k]->timbre ? -1 : 0;
    if (!any_lane(on)) return;
    lane_values state = g.get(LANE_FIELD(timbre_lp));
    const lane_values coef = g.get(LANE_FIELD(timbre_lp_coef));
    const lane_values gain =
        g.get([](const voice_slot& v) { return v.timbre ? v.timbre->gain : 0.0; });
    for (int32_t i = 0; i < n; ++i) {
        state = state + coef * (x[i] - state);
        x[i] = on ? state * gain : x[i];
    }
    for (int k = 0; k < g.count; ++k)
        if (g.v[k]->timbre) g.v[k]->timbre_lp = state[k];
}

// Warmth saturation and level (voice_amplitude in lanes) into each voice's output.
template <int Parts>
void amplitude_lanes_of(const lane_voices& g, const voice_inputs& in, const lane_values* env,
                        const lane_values* x, const int32_t* end, voice_output* const* out) {
    lane_mask melody;
    for (int k = 0; k < VOICE_LANES; ++k)
        melody[k] = g.v[k]->part == VOICE_PART_CHORD ? 0 : -1;
    // With one part in every lane its values are the same in all lanes.
    const int part = g.v[0]->part == VOICE_PART_CHORD ? 0 : 1;
    const lane_values gain = g.get(LANE_FIELD(gain));
    const auto amplitude = [&](int32_t i) {
        lane_values level, saturation, norm;
        if constexpr (Parts == 1) {
            level = lanes_of(in.level[part][i]);
            saturation = lanes_of(in.saturation[part][i]);
            norm = lanes_of(in.norm[part][i]);
        } else {
            level = melody ? lanes_of(in.level[1][i]) : lanes_of(in.level[0][i]);
            saturation = melody ? lanes_of(in.saturation[1][i]) : lanes_of(in.saturation[0][i]);
            norm = melody ? lanes_of(in.norm[1][i]) : lanes_of(in.norm[0][i]);
        }
        const lane_values saturated = (x[i] + saturation * (x[i] - x[i] * x[i] * x[i])) * norm;
        return env[i] * gain * 0.22 * saturated * level;
    };
    // Frame-major to voice-major, a square of lanes by lanes frames at a time, straight from
    // the registers. Spare lanes write to a scratch row, so that every store is unconditional;
    // the destinations in locals, which the stores could otherwise change for all the compiler
    // knows.
    const int32_t count = g.count;
    double spare[RENDER_CHUNK];
    double* dst[VOICE_LANES];
    for (int k = 0; k < VOICE_LANES; ++k)
        dst[k] = k < count ? out[k]->a : spare;
    int32_t i = 0;
    for (; i + VOICE_LANES <= in.frames; i += VOICE_LANES) {
        lane_values rows[VOICE_LANES], column[VOICE_LANES];
        for (int j = 0; j < VOICE_LANES; ++j)
            rows[j] = amplitude(i + j);
        lanes_transpose(rows, column);
#pragma GCC unroll 8
        for (int k = 0; k < VOICE_LANES; ++k)
            __builtin_memcpy(dst[k] + i, &column[k], sizeof column[k]);
    }
    for (; i < in.frames; ++i) {
        const lane_values a = amplitude(i);
        for (int k = 0; k < VOICE_LANES; ++k)
            dst[k][i] = a[k];
    }
    for (int k = 0; k < count; ++k) {
        out[k]->from = 0;
        out[k]->to = end[k];
    }
}

void amplitude_lanes(const lane_voices& g, const voice_inputs& in, const lane_values* env,
                     const lane_values* x, const int32_t* end, voice_output* const* out) {
    bool one_part = true;
    for (int k = 1; k < VOICE_LANES; ++k)
        one_part = one_part && g.v[k]->part == g.v[0]->part;
    if (one_part)
        amplitude_lanes_of<1>(g, in, env, x, end, out);
    else
        amplitude_lanes_of<2>(g, in, env, x, end, out);
}

// Voices of one family from the chunk's first frame, side by side. A function of its own per
// family: inside voices_run, with every family inlined, the registers of its loops are handed
// out poorly and their states kept on the stack.
template <class Tone>
__attribute__((noinline)) void sound_lanes(const lane_voices& g, const voice_inputs& in,
                                           voice_output* const* out) {
    lane_values env[RENDER_CHUNK], mod[RENDER_CHUNK], x[RENDER_CHUNK];
    int32_t end[VOICE_LANES];
    envelope_lanes envelope(g);
    envelope.run<Tone::uses_mod>(in.frames, in.inv_rate, env, mod, end);
    envelope.store(g);

    Tone tone(g);
    int32_t ended_at[VOICE_LANES];
    for (int k = 0; k < VOICE_LANES; ++k)
        ended_at[k] = in.frames + 1;
    tone.run(in, mod, x, ended_at);
    tone.store(g);
    timbre_lanes(g, in.frames, x);

    for (int k = 0; k < g.count; ++k) {
        // A voice ends in the frame it falls silent, or after the frame its recording ran out.
        if (ended_at[k] < end[k]) end[k] = ended_at[k];
        if (end[k] < in.frames || ended_at[k] <= in.frames) g.v[k]->active = 0;
    }
    amplitude_lanes(g, in, env, x, end, out);
}

void sound_family(int32_t family, const lane_voices& g, const voice_inputs& in,
                  voice_output* const* out) {
    switch (family) {
    case FAMILY_SPACE:
        sound_lanes<space_lanes>(g, in, out);
        break;
    case FAMILY_NIGHT:
        sound_lanes<night_lanes>(g, in, out);
        break;
    case FAMILY_TIMBRE_ADDITIVE:
        sound_lanes<timbre_additive_lanes>(g, in, out);
        break;
    case FAMILY_DAWN:
        sound_lanes<dawn_lanes>(g, in, out);
        break;
    case FAMILY_STRING:
        sound_lanes<string_lanes>(g, in, out);
        break;
    case FAMILY_KEYS:
        sound_lanes<keys_lanes>(g, in, out);
        break;
    case FAMILY_SWELLING:
        sound_lanes<swelling_lanes>(g, in, out);
        break;
    default:
        sound_lanes<lofi_lanes>(g, in, out);
        break;
    }
}

// The time terms of swell k (voice_swell) for the chunk's frames: with `lanes`, frames side by
// side in lanes (the same values: sine_of_lanes), the others one by one.
void swell_terms(voice_inputs& in, const double* steps, bool lanes, int32_t k) {
    const double hz = voice_swell_hz[k];
    int32_t i = 0;
    if (lanes)
        for (; i + VOICE_LANES <= in.frames; i += VOICE_LANES) {
            lane_values time;
            __builtin_memcpy(&time, in.time + i, sizeof time);
            const lane_values phase = hz * time;
            const lane_values sine = sine_of_lanes<true>(steps, phase);
            const lane_values cosine = sine_of_lanes<true>(steps, phase + 0.25);
            __builtin_memcpy(in.swell_sin[k] + i, &sine, sizeof sine);
            __builtin_memcpy(in.swell_cos[k] + i, &cosine, sizeof cosine);
        }
    for (; i < in.frames; ++i) {
        const double phase = hz * in.time[i];
        in.swell_sin[k][i] = sine_at(in.sine, phase);
        in.swell_cos[k][i] = sine_at(in.sine, phase + 0.25);
    }
}

} // namespace

void voices_play(sound_engine* e, voice_inputs& in, voice_play_block& play) {
    // Lanes until the slow modulators' phases could pass the lanes' 32-bit truncation.
    const bool lanes = in.lanes && in.time[in.frames - 1] < LANES_MAX_TIME;
    // The slow swells' time terms, each while a voice that swells at its rate sounds.
    bool swells[2] = {false, false};
    for (const voice_slot& v : e->voices)
        if (v.active && !v.timbre && (v.kind == INSTRUMENT_SPACE || v.kind == INSTRUMENT_NIGHT))
            swells[v.kind == INSTRUMENT_SPACE ? SWELL_SPACE : SWELL_NIGHT] = true;
    for (int32_t k = 0; k < 2; ++k)
        if (swells[k]) swell_terms(in, e->sine_steps, lanes, k);
    voice_output* out = play.out;
    bool sounding[SOUND_VOICE_SLOTS];
    // Per family the voices that sound from the chunk's first frame, in slot order.
    int32_t members[FAMILIES][SOUND_VOICE_SLOTS];
    int32_t member_count[FAMILIES] = {};
    for (int32_t s = 0; s < SOUND_VOICE_SLOTS; ++s) {
        voice_slot& v = e->voices[s];
        sounding[s] = false;
        if (!v.active) continue;
        int32_t from = 0;
        for (; from < in.frames && v.start_delay > 0.0; ++from)
            v.start_delay -= in.inv_rate;
        if (from == in.frames) continue;
        sounding[s] = true;
        const int32_t family = family_of(v);
        if (lanes && family >= 0 && from == 0)
            members[family][member_count[family]++] = s;
        else
            sound_kind(v, in, from, out[s]);
    }
    // The space and night voices left over from full groups share one where they fit.
    int32_t swelling[VOICE_LANES];
    int32_t swelling_count = 0;
    const int32_t space_rest = member_count[FAMILY_SPACE] % VOICE_LANES;
    const int32_t night_rest = member_count[FAMILY_NIGHT] % VOICE_LANES;
    if (space_rest > 0 && night_rest > 0 && space_rest + night_rest <= VOICE_LANES)
        for (const int32_t family : {FAMILY_SPACE, FAMILY_NIGHT}) {
            const int32_t rest = family == FAMILY_SPACE ? space_rest : night_rest;
            member_count[family] -= rest;
            for (int32_t k = 0; k < rest; ++k)
                swelling[swelling_count++] = members[family][member_count[family] + k];
        }
    const auto sound_group = [&](int32_t family, const int32_t* slots, int32_t count) {
        // A lone voice is quicker on its own than with lanes to spare.
        if (count == 1) {
            sound_kind(e->voices[slots[0]], in, 0, out[slots[0]]);
            return;
        }
        lane_voices g;
        g.sine = e->sine;
        g.sine_steps = e->sine_steps;
        g.count = count;
        voice_output* o[VOICE_LANES];
        for (int k = 0; k < VOICE_LANES; ++k) {
            const int32_t s = slots[std::min(k, count - 1)];
            g.v[k] = &e->voices[s];
            o[k] = &out[s];
        }
        sound_family(family, g, in, o);
    };
    for (int32_t family = 0; family < FAMILIES; ++family)
        for (int32_t first = 0; first < member_count[family]; first += VOICE_LANES)
            sound_group(family, members[family] + first,
                        std::min(VOICE_LANES, member_count[family] - first));
    if (swelling_count > 0) sound_group(FAMILY_SWELLING, swelling, swelling_count);
    play.frames = in.frames;
    play.count = 0;
    for (int32_t s = 0; s < SOUND_VOICE_SLOTS; ++s) {
        if (!sounding[s]) continue;
        play.slot[play.count] = s;
        play.placement[play.count++] = placement_of(e->voices[s]);
    }
}

namespace {

// One voice of a part as the buses sum it.
struct bus_term {
    const double* a;
    int32_t from, to;
    double pan_left, pan_right, dry_gain, send_gain;
};

// The four buses of frames i..i+Blocks×VOICE_LANES−1, each the sum of the voices' terms in slot
// order from 0, with the sums in registers across the voices. A voice adds only within its
// frames, as the one-voice-at-a-time sum did: a block it covers in part takes its frames one by
// one. The loops over blocks and lanes are unrolled: as loops, the compiler kept the sums in
// arrays on the stack.
template <int Blocks>
LANES_INLINE void sum_frames(const bus_term* terms, int32_t count, int32_t i, double* const* dst) {
    constexpr int32_t width = Blocks * VOICE_LANES;
    lane_values dry_l[Blocks], dry_r[Blocks], send_l[Blocks], send_r[Blocks];
#pragma GCC unroll 4
    for (int b = 0; b < Blocks; ++b)
        dry_l[b] = dry_r[b] = send_l[b] = send_r[b] = lanes_of(0.0);
    for (int32_t k = 0; k < count; ++k) {
        const bus_term& t = terms[k];
        if (t.from >= i + width || t.to <= i) continue;
        const bool whole = t.from <= i && t.to >= i + width;
#pragma GCC unroll 4
        for (int b = 0; b < Blocks; ++b) {
            const int32_t at = i + b * VOICE_LANES;
            lane_values a;
            if (whole) {
                __builtin_memcpy(&a, t.a + at, sizeof a);
            } else {
                // A frame outside adds nothing: the sums are never −0, so + 0 keeps them.
#pragma GCC unroll 8
                for (int j = 0; j < VOICE_LANES; ++j)
                    a[j] = at + j >= t.from && at + j < t.to ? t.a[at + j] : 0.0;
            }
            const lane_values left = a * t.pan_left;
            const lane_values right = a * t.pan_right;
            dry_l[b] = dry_l[b] + left * t.dry_gain;
            dry_r[b] = dry_r[b] + right * t.dry_gain;
            send_l[b] = send_l[b] + left * t.send_gain;
            send_r[b] = send_r[b] + right * t.send_gain;
        }
    }
#pragma GCC unroll 4
    for (int b = 0; b < Blocks; ++b) {
        const int32_t at = i + b * VOICE_LANES;
        __builtin_memcpy(dst[0] + at, &dry_l[b], sizeof dry_l[b]);
        __builtin_memcpy(dst[1] + at, &dry_r[b], sizeof dry_r[b]);
        __builtin_memcpy(dst[2] + at, &send_l[b], sizeof send_l[b]);
        __builtin_memcpy(dst[3] + at, &send_r[b], sizeof send_r[b]);
    }
}

// One part's buses from its voices' terms, in slot order.
void sum_part(const bus_term* terms, int32_t count, int32_t frames, double* const* dst) {
    int32_t i = 0;
    for (; i + 2 * VOICE_LANES <= frames; i += 2 * VOICE_LANES)
        sum_frames<2>(terms, count, i, dst);
    for (; i + VOICE_LANES <= frames; i += VOICE_LANES)
        sum_frames<1>(terms, count, i, dst);
    for (; i < frames; ++i) {
        double dry_l = 0.0, dry_r = 0.0, send_l = 0.0, send_r = 0.0;
        for (int32_t k = 0; k < count; ++k) {
            const bus_term& t = terms[k];
            if (i < t.from || i >= t.to) continue;
            const double left = t.a[i] * t.pan_left;
            const double right = t.a[i] * t.pan_right;
            dry_l += left * t.dry_gain;
            dry_r += right * t.dry_gain;
            send_l += left * t.send_gain;
            send_r += right * t.send_gain;
        }
        dst[0][i] = dry_l;
        dst[1][i] = dry_r;
        dst[2][i] = send_l;
        dst[3][i] = send_r;
    }
}

} // namespace

void voices_sum(const voice_play_block& play, voice_bus_block& bus) {
    // The buses sum the voices in slot order, each part's from 0 once it has a voice.
    bus_term terms[2][SOUND_VOICE_SLOTS];
    int32_t count[2] = {};
    for (int32_t k = 0; k < play.count; ++k) {
        const voice_placement& p = play.placement[k];
        const voice_output& o = play.out[play.slot[k]];
        const int part = p.chord ? 0 : 1;
        terms[part][count[part]++] = {o.a,         o.from,     o.to,       p.pan_left,
                                      p.pan_right, p.dry_gain, p.send_gain};
    }
    bus.pad_used = count[0] > 0;
    bus.melody_used = count[1] > 0;
    double* const pad[4] = {bus.pad[0], bus.pad[1], bus.pad_send[0], bus.pad_send[1]};
    double* const melody[4] = {bus.melody[0], bus.melody[1], bus.melody_send[0],
                               bus.melody_send[1]};
    if (count[0] > 0) sum_part(terms[0], count[0], play.frames, pad);
    if (count[1] > 0) sum_part(terms[1], count[1], play.frames, melody);
}

void voices_run(sound_engine* e, voice_inputs& in, voice_bus_block& bus) {
    voice_play_block play;
    voices_play(e, in, play);
    voices_sum(play, bus);
}

voice_buses voices_process(sound_engine* e, double noise, double drift) {
    const int32_t pad_warmth = warmth_param(L_PAD);
    const int32_t melody_warmth = warmth_param(L_MELODY);
    voice_inputs in;
    in.frames = 1;
    in.lanes = true;
    in.inv_rate = 1.0 / e->rate;
    in.sine = e->sine;
    in.noise[0] = noise;
    in.time[0] = e->time;
    in.wander[0] = 1.0 + 0.65 * drift;
    in.level[0][0] = 4.0;
    in.level[1][0] = e->smoothed[P_MELODY];
    voice_inputs_warmth(in, 0, 0, shape_chosen(e, pad_warmth) ? e->smoothed[pad_warmth] : 0.5);
    voice_inputs_warmth(in, 1, 0,
                        shape_chosen(e, melody_warmth) ? e->smoothed[melody_warmth] : 0.5);

    voice_bus_block bus{};
    voices_run(e, in, bus);
    return bus.frame(0);
}
