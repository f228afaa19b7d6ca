// The voice loop: each active voice runs through the chunk on its own, or side by side with the
// next voice of its kind, into its amplitude; the buses then sum the amplitudes in slot order.
#include "voices/voices.h"

#ifdef __SSE2__
#include "voices/pair_tones.h"
#endif
#include "voices/tones.h"

namespace {

// A voice's amplitude over the frames from..to−1 that sound in a chunk.
struct voice_output {
    int32_t from, to;
    double a[RENDER_CHUNK];
};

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

// Kinds that run in lane pairs: 0 space, 1 night, 2 dawn, 3 strings; −1 the others.
int32_t pair_kind(const voice_slot& v) {
    if (v.kind == 6) return 2;
    if (v.kind == 3 || v.kind == 5) return 3;
    if (v.timbre) return -1;
    return v.kind == 2 ? 0 : v.kind == 4 ? 1 : -1;
}

#ifdef __SSE2__
// Two voices of one pair kind from the chunk's first frame; when either falls silent within the
// chunk, each runs on its own instead.
template <class Lanes>
void sound_pair(voice_slot& a, voice_slot& b, const voice_inputs& in, voice_output& out_a,
                voice_output& out_b) {
    voice_work wa, wb;
    envelope_lanes envelope(a, b);
    if (!envelope.run(in.frames, in.inv_rate, wa.env, wb.env, wa.mod, wb.mod)) {
        sound_kind(a, in, 0, out_a);
        sound_kind(b, in, 0, out_b);
        return;
    }
    envelope.store(a, b);
    Lanes tone(a, b);
    tone.run(in, wa.mod, wb.mod, wa.x, wb.x);
    tone.store(a, b);
    finish_voice(a, in, 0, in.frames, wa, out_a);
    finish_voice(b, in, 0, in.frames, wb, out_b);
}

void sound_pair_kind(int32_t kind, voice_slot& a, voice_slot& b, const voice_inputs& in,
                     voice_output& out_a, voice_output& out_b) {
    if (kind == 0)
        sound_pair<space_lanes>(a, b, in, out_a, out_b);
    else if (kind == 1)
        sound_pair<night_lanes>(a, b, in, out_a, out_b);
    else if (kind == 2)
        sound_pair<dawn_lanes>(a, b, in, out_a, out_b);
    else
        sound_pair<string_lanes>(a, b, in, out_a, out_b);
}

// Lane pairs until the slow modulators' phases could pass the lanes' 32-bit truncation.
bool pairs_allowed(const voice_inputs& in) {
    return in.time[in.frames - 1] < PAIR_MAX_TIME;
}
#else
void sound_pair_kind(int32_t, voice_slot&, voice_slot&, const voice_inputs&, voice_output&,
                     voice_output&) {}
bool pairs_allowed(const voice_inputs&) {
    return false;
}
#endif

} // namespace

void voices_run(sound_engine* e, const voice_inputs& in, voice_bus_block& bus) {
    voice_output out[SOUND_VOICE_SLOTS];
    bool sounding[SOUND_VOICE_SLOTS];
    int32_t waiting[4] = {-1, -1, -1, -1}; // per pair kind, a voice waiting for its partner
    const bool pairs = pairs_allowed(in);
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
            const int32_t partner = waiting[kind];
            if (partner < 0) {
                waiting[kind] = s;
            } else {
                sound_pair_kind(kind, e->voices[partner], v, in, out[partner], out[s]);
                waiting[kind] = -1;
            }
            continue;
        }
        sound_kind(v, in, from, out[s]);
    }
    for (const int32_t s : waiting)
        if (s >= 0) sound_kind(e->voices[s], in, 0, out[s]);
    // The buses sum the voices in slot order, each part's from 0 once it has a voice.
    bus.pad_used = bus.melody_used = false;
    for (int32_t s = 0; s < SOUND_VOICE_SLOTS; ++s) {
        if (!sounding[s]) continue;
        const bool chord = e->voices[s].part == VOICE_PART_CHORD;
        bool& used = chord ? bus.pad_used : bus.melody_used;
        if (!used) {
            for (int ch = 0; ch < 2; ++ch) {
                double* dry = chord ? bus.pad[ch] : bus.melody[ch];
                double* send = chord ? bus.pad_send[ch] : bus.melody_send[ch];
                for (int32_t i = 0; i < in.frames; ++i)
                    dry[i] = send[i] = 0.0;
            }
            used = true;
        }
        voice_lane(e->voices[s], bus).run(out[s].from, out[s].to, out[s].a);
    }
}

void voice_inputs_warmth(voice_inputs& in, int32_t part, int32_t i, double warmth) {
    in.saturation[part][i] = 0.09 * (1.0 - warmth);
    in.norm[part][i] = 1.0 / (1.035 - 0.035 * warmth);
}

voice_buses voices_process(sound_engine* e, double noise, double drift) {
    const uint32_t mask = e->mask_snapshot;
    const int32_t pad_warmth = warmth_param(L_PAD);
    const int32_t melody_warmth = warmth_param(L_MELODY);
    voice_inputs in;
    in.frames = 1;
    in.inv_rate = 1.0 / e->rate;
    in.sine = e->sine;
    in.noise[0] = noise;
    in.time[0] = e->time;
    in.wander[0] = 1.0 + 0.65 * drift;
    in.level[0][0] = 4.0;
    in.level[1][0] = e->smoothed[P_MELODY];
    voice_inputs_warmth(
        in, 0, 0, (mask >> (pad_warmth - P_SHAPE_FIRST)) & 1u ? e->smoothed[pad_warmth] : 0.5);
    voice_inputs_warmth(in, 1, 0,
                        (mask >> (melody_warmth - P_SHAPE_FIRST)) & 1u ? e->smoothed[melody_warmth]
                                                                       : 0.5);

    voice_bus_block bus{};
    voices_run(e, in, bus);
    return bus.frame(0);
}
