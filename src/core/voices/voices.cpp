// The voice loop: each active voice runs through the chunk on its own, in slot order, so that
// every bus frame still sums the voices in slot order.
#include "voices/voices.h"

#include "voices/tones.h"

namespace {

// The sounding frames from `from` on: envelope, tone, timbre filter and output, each as a pass
// over the frames.
template <class Tone>
void run_sounding(voice_slot& v, Tone tone, const voice_inputs& in, voice_bus_block& bus,
                  int32_t from) {
    double env[RENDER_CHUNK], mod[RENDER_CHUNK], x[RENDER_CHUNK];
    const envelope_run start(v);
    envelope_run envelope = start;
    int32_t to = envelope.run(from, in.frames, in.inv_rate, env, mod);
    if (to < in.frames) v.active = 0; // fell silent

    bool ended = false;
    const int32_t sounded = tone.run(in, from, to, x, mod, ended);
    if (ended) {
        // The recording ran out: the voice ends after that frame, so its envelope stops there.
        v.active = 0;
        if (sounded < to) {
            envelope = start;
            envelope.run(from, sounded, in.inv_rate, env, mod);
            to = sounded;
        }
    }

    timbre_run timbre(v);
    timbre.run(from, to, x);
    voice_lane(v, in, bus).run(from, to, env, x);

    envelope.store(v);
    timbre.store(v);
    tone.store(v);
}

void run_voice(voice_slot& v, const voice_inputs& in, voice_bus_block& bus) {
    int32_t i = 0;
    for (; i < in.frames && v.start_delay > 0.0; ++i)
        v.start_delay -= in.inv_rate;
    if (i == in.frames) return;

    switch (v.kind) {
    case 0:
    case 1:
        run_sounding(v, keyboard_tone(v), in, bus, i);
        break;
    case 6:
        run_sounding(v, dawn_tone(v), in, bus, i);
        break;
    case 3:
    case 5:
        run_sounding(v, string_tone(v), in, bus, i);
        break;
    default: // 2 and 4
        if (v.timbre)
            run_sounding(v, timbre_additive_tone(v), in, bus, i);
        else if (v.kind == 2)
            run_sounding(v, space_tone(v), in, bus, i);
        else
            run_sounding(v, night_tone(v), in, bus, i);
        break;
    }
}

} // namespace

void voices_run(sound_engine* e, const voice_inputs& in, voice_bus_block& bus) {
    for (voice_slot& v : e->voices)
        if (v.active) run_voice(v, in, bus);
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
