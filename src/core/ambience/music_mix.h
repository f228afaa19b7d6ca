// The music mix: the chord, melody, bass-line and drum signals through their layer filters and
// slow gains, and the reverb send built from them.
#pragma once

#include "engine.h"
#include "fx/one_pole.h"

struct music_channel {
    double music;     // dry music of the channel
    double reverb_in; // the channel's reverb input, before its diffuser
};

// One channel (0 left, 1 right) of the music mix from the voice buses, the line and the drums.
inline music_channel music_mix_channel(sound_engine* e, int32_t ch, const voice_buses& bus,
                                       double line, double drums) {
    constexpr double k_pad_scale = 0.25; // the chord part is dense: a quarter of its bus
    constexpr double k_music_gain = 1.4;
    const double* coef = e->layer_coef;
    const double pad_level = e->smoothed[P_PAD] * k_pad_scale;

    const double pad =
        one_pole(e->lp_pad[ch], coef[L_PAD], bus.pad[ch] * pad_level) * e->slow_pad_gain;
    const double melody =
        one_pole(e->lp_melody[ch], coef[L_MELODY], bus.melody[ch]) * e->slow_melody_gain;
    const double bass = one_pole(e->lp_line[ch], coef[L_BASS], line) * e->slow_bass_gain;
    const double drum = one_pole(e->lp_drums[ch], coef[L_DRUMS], drums) * e->slow_drums_gain;

    const double pad_send =
        one_pole(e->lp_pad_send[ch], coef[L_PAD], bus.pad_send[ch] * pad_level) * e->slow_pad_gain;
    const double melody_send =
        one_pole(e->lp_melody_send[ch], coef[L_MELODY], bus.melody_send[ch]) * e->slow_melody_gain;

    music_channel out;
    out.music = (pad + melody + bass + drum) * e->music_level * k_music_gain;
    out.reverb_in =
        e->music_level * (0.45 * drum + 0.35 * bass + pad_send + melody_send) * k_music_gain;
    return out;
}
