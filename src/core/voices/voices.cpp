// The voice loop: each active voice runs through the chunk on its own, in slot order, so that
// every bus frame still sums the voices in slot order.
#include "voices/voices.h"

#include "voices/pair_tones.h"
#include "voices/tones.h"

namespace {

// What one voice hands to the buses for a chunk: its envelope and raw tone over the frames that
// sound.
struct voice_output {
    int32_t from, to;
    double env[RENDER_CHUNK];
    double x[RENDER_CHUNK];
    double mod[RENDER_CHUNK]; // modulation state after each frame
};

// The sounding frames from `from` on: envelope and tone, each as a pass over the frames.
template <class Tone>
void sound_voice(voice_slot& v, Tone tone, const voice_inputs& in, int32_t from,
                 voice_output& out) {
    double* mod = out.mod;
    const envelope_run start(v);
    envelope_run envelope = start;
    int32_t to = envelope.run(from, in.frames, in.inv_rate, out.env, mod);
    if (to < in.frames) v.active = 0; // fell silent

    bool ended = false;
    const int32_t sounded = tone.run(in, from, to, out.x, mod, ended);
    if (ended) {
        // The recording ran out: the voice ends after that frame, so its envelope stops there.
        v.active = 0;
        if (sounded < to) {
            envelope = start;
            envelope.run(from, sounded, in.inv_rate, out.env, mod);
            to = sounded;
        }
    }
    out.from = from;
    out.to = to;
    envelope.store(v);
    tone.store(v);
}

// Timbre filter and output into the buses.
void mix_voice(voice_slot& v, const voice_inputs& in, voice_bus_block& bus, voice_output& out) {
    timbre_run timbre(v);
    timbre.run(out.from, out.to, out.x);
    voice_lane(v, in, bus).run(out.from, out.to, out.env, out.x);
    timbre.store(v);
}

void sound_kind(voice_slot& v, const voice_inputs& in, int32_t from, voice_output& out) {
    switch (v.kind) {
    case 0:
    case 1:
        sound_voice(v, keyboard_tone(v), in, from, out);
        break;
    case 6:
        sound_voice(v, dawn_tone(v), in, from, out);
        break;
    case 3:
    case 5:
        sound_voice(v, string_tone(v), in, from, out);
        break;
    default: // 2 and 4
        if (v.timbre)
            sound_voice(v, timbre_additive_tone(v), in, from, out);
        else if (v.kind == 2)
            sound_voice(v, space_tone(v), in, from, out);
        else
            sound_voice(v, night_tone(v), in, from, out);
        break;
    }
}

// Kinds that run in lane pairs: 0 space, 1 night, 2 dawn; −1 the others.
int32_t pair_kind(const voice_slot& v) {
    if (v.kind == 6) return 2;
    if (v.timbre) return -1;
    return v.kind == 2 ? 0 : v.kind == 4 ? 1 : -1;
}

// Voices of one pair kind whose envelopes already ran through the whole chunk, awaiting their
// tone.
struct pair_queue {
    int32_t slot[SOUND_VOICE_SLOTS];
    int32_t count = 0;
};

template <class Lanes, class Tone>
void sound_queue(sound_engine* e, const pair_queue& q, const voice_inputs& in,
                 voice_output* out) {
    int32_t k = 0;
    for (; k + 1 < q.count; k += 2) {
        voice_slot& a = e->voices[q.slot[k]];
        voice_slot& b = e->voices[q.slot[k + 1]];
        voice_output& oa = out[q.slot[k]];
        voice_output& ob = out[q.slot[k + 1]];
        Lanes tone(a, b);
        tone.run(in, oa.mod, ob.mod, oa.x, ob.x);
        tone.store(a, b);
    }
    if (k < q.count) {
        voice_slot& v = e->voices[q.slot[k]];
        voice_output& o = out[q.slot[k]];
        Tone tone(v);
        bool ended = false;
        tone.run(in, 0, in.frames, o.x, o.mod, ended);
        tone.store(v);
    }
}

} // namespace

void voices_run(sound_engine* e, const voice_inputs& in, voice_bus_block& bus) {
    voice_output out[SOUND_VOICE_SLOTS];
    bool sounding[SOUND_VOICE_SLOTS];
    pair_queue queues[3];
    const bool pairs = in.time[in.frames - 1] < PAIR_MAX_TIME;
    for (int32_t s = 0; s < SOUND_VOICE_SLOTS; ++s) {
        voice_slot& v = e->voices[s];
        sounding[s] = false;
        if (!v.active) continue;
        int32_t from = 0;
        for (; from < in.frames && v.start_delay > 0.0; ++from)
            v.start_delay -= in.inv_rate;
        if (from == in.frames) continue;
        sounding[s] = true;

        const int32_t kind = pair_kind(v);
        if (pairs && kind >= 0 && from == 0) {
            envelope_run envelope(v);
            if (envelope.run(0, in.frames, in.inv_rate, out[s].env, out[s].mod) == in.frames) {
                envelope.store(v);
                out[s].from = 0;
                out[s].to = in.frames;
                pair_queue& q = queues[kind];
                q.slot[q.count++] = s;
                continue;
            }
        }
        sound_kind(v, in, from, out[s]);
    }
    sound_queue<space_lanes, space_tone>(e, queues[0], in, out);
    sound_queue<night_lanes, night_tone>(e, queues[1], in, out);
    sound_queue<dawn_lanes, dawn_tone>(e, queues[2], in, out);
    for (int32_t s = 0; s < SOUND_VOICE_SLOTS; ++s)
        if (sounding[s]) mix_voice(e->voices[s], in, bus, out[s]);
}

void voice_inputs_warmth(voice_inputs& in, int32_t part, int32_t i, double warmth) {
    in.saturation[part][i] = 0.09 * (1.0 - warmth);
    in.norm[part][i] = 1.0 / (1.035 - 0.035 * warmth);
}

void voices_process(sound_engine* e, frame_ctx& ctx) {
    const uint32_t mask = e->mask_snapshot;
    const int32_t pad_warmth = warmth_param(L_PAD);
    const int32_t melody_warmth = warmth_param(L_MELODY);
    voice_inputs in;
    in.frames = 1;
    in.inv_rate = 1.0 / e->rate;
    in.sine = e->sine;
    in.noise[0] = ctx.noise;
    in.time[0] = e->time;
    in.wander[0] = 1.0 + 0.65 * ctx.drift;
    in.level[0][0] = 4.0;
    in.level[1][0] = e->smoothed[P_MELODY];
    voice_inputs_warmth(
        in, 0, 0, (mask >> (pad_warmth - P_SHAPE_FIRST)) & 1u ? e->smoothed[pad_warmth] : 0.5);
    voice_inputs_warmth(in, 1, 0,
                        (mask >> (melody_warmth - P_SHAPE_FIRST)) & 1u ? e->smoothed[melody_warmth]
                                                                       : 0.5);

    voice_bus_block bus;
    for (int ch = 0; ch < 2; ++ch) {
        bus.pad[ch][0] = ctx.bus.pad[ch];
        bus.pad_send[ch][0] = ctx.bus.pad_send[ch];
        bus.melody[ch][0] = ctx.bus.melody[ch];
        bus.melody_send[ch][0] = ctx.bus.melody_send[ch];
    }
    voices_run(e, in, bus);
    for (int ch = 0; ch < 2; ++ch) {
        ctx.bus.pad[ch] = bus.pad[ch][0];
        ctx.bus.pad_send[ch] = bus.pad_send[ch][0];
        ctx.bus.melody[ch] = bus.melody[ch][0];
        ctx.bus.melody_send[ch] = bus.melody_send[ch][0];
    }
}
