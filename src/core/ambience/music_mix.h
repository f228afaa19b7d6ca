// The music mix: the chord, melody, bass-line and drum signals through their layer filters and
// slow gains, and the reverb send built from them.
#pragma once

#include "engine.h"

struct music_channel {
    double music;     // dry music of the channel
    double reverb_in; // the channel's reverb input, before its diffuser
};

// One channel (0 left, 1 right) of the music mix from the voice buses, the line and the drums.
music_channel music_mix_channel(sound_engine* e, int32_t ch, const voice_buses& bus, double line,
                                double drums);
