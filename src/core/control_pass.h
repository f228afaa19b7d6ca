// The per-frame control work of a chunk: every smoother and the control-rate layer filters,
// recorded per frame for the passes that follow, and the oscillator phases that follow them.
#pragma once

#include "chunk.h"

// Frames from..to−1 of the chunk (frames 0..from−1 are done): the parameters and the slow
// amounts up to the drum level, and the time. A track that moves in these frames gets a series
// (filled back to frame 0 with its value there); the others keep their value as the chunk's
// constant.
void control_frames(sound_engine* e, const render_coeffs& c, chunk_frames& f, int32_t from,
                    int32_t to);

// The rest of the control work over the whole chunk, from the tracks above: the wet level, the
// wind gust and the layer filters' coefficients, which only the audio path reads. It belongs to
// the second half, which keeps the first half (and the voices' thread of an export) lighter.
void control_layers(sound_engine* e, const render_coeffs& c, chunk_frames& f);

// The oscillator phases at each of the chunk's frames, from its carrier, beat and pulse rate.
// Apart from the control work: the phases belong to the audio path, which works them out from
// the recorded tracks (see chunk_record).
void control_phases(sound_engine* e, const render_coeffs& c, chunk_frames& f);
