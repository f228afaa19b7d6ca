// The chunk's mix: the audio path after the voices (the bass line and drums, the music mix, the
// reverb, the ambient layers and the output stage), run through a chunk one stage at a time.
#pragma once

#include "chunk.h"
#include "voices/voice_block.h"

// After the voices: bass line and drums with the chunk's due events, music mix, reverb, pulse,
// tones, noise, rain and ocean, and the output stage; writes the chunk's frames.
void mix_chunk(sound_engine* e, const render_coeffs& c, chunk_frames& f, const voice_bus_block& bus,
               const due_events& due, float* left, float* right);
