// The music mix: the chord, melody, bass-line and drum signals through their layer filters and
// slow gains, and the reverb send built from them.
#pragma once

#include "chunk.h"
#include "voices/voice_block.h"

// One chunk of the music mix per channel; a channel whose signals are all 0 throughout leaves
// its arrays unwritten and its flag false.
struct music_chunk {
    bool music[2];
    bool reverb[2];
    double dry[2][RENDER_CHUNK];       // the channel's dry music
    double reverb_in[2][RENDER_CHUNK]; // its reverb input, before its diffuser
};

// `line` and `drums` are null while silent for the whole chunk.
void music_mix_run(sound_engine* e, chunk_frames& f, const voice_bus_block& bus, const double* line,
                   const double* drums, music_chunk& out);
