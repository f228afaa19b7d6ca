// The ambient layers, the built-in synths, the reverb and the output stage: the per-frame audio
// path around the voices.
#pragma once

#include "engine.h"

// Before the voices: slow modulators, the shared noise sample and the wind gust.
void ambience_modulate(sound_engine* e, const render_coeffs& c, frame_ctx& ctx);

// After the voices: bass line, drums, layers, music mix, reverb and output; writes one frame.
void ambience_output(sound_engine* e, const render_coeffs& c, frame_ctx& ctx, float* left,
                     float* right);
