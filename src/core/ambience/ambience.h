// The ambient layers, the built-in synths, the reverb and the output stage: the per-frame audio
// path around the voices.
#pragma once

#include "engine.h"

// One frame's shared values: the white-noise words drawn for it and the voices' buses.
struct ambience_frame_in {
    double noise;    // U, shared with the voices and the drums
    double white[2]; // one per output channel
    voice_buses bus;
};

// After the voices: wind gust, bass line, drums, layers, music mix, reverb and output; writes
// one frame.
void ambience_frame(sound_engine* e, const render_coeffs& c, const ambience_frame_in& in,
                    float* left, float* right);
