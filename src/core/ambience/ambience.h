// The ambient layers, the built-in synths, the reverb and the output stage: the audio path
// around the voices, run through a chunk one stage at a time.
#pragma once

#include "chunk.h"
#include "voices/voice_block.h"

// After the voices: bass line and drums with the chunk's due events, music mix, reverb, pulse,
// tones, noise, rain and ocean, and the output stage; writes the chunk's frames.
void ambience_chunk(sound_engine* e, const render_coeffs& c, chunk_frames& f,
                    const voice_bus_block& bus, const due_events& due, float* left, float* right);
