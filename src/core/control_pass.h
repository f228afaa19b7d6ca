// The per-frame control work of a chunk: every smoother, the control-rate layer filters and the
// oscillator phases, recorded per frame for the passes that follow.
#pragma once

#include "chunk.h"

// Frames from..to−1 of the chunk (frames 0..from−1 are done). A track that moves in these
// frames gets a series (filled back to frame 0 with its value there); the others keep their
// value as the chunk's constant.
void control_frames(sound_engine* e, const render_coeffs& c, chunk_frames& f, int32_t from,
                    int32_t to);
