// The pool of 24 polyphonic voices that play the composed parts.
#pragma once

#include "engine.h"
#include "voices/part_instrument.h"
#include "voices/voice_block.h"

enum trigger_part_id : int32_t {
    TRIGGER_MELODY = 0,
    TRIGGER_CHORD = 1,
};

// Starts one note on a free voice, or on the one closest to silence when all are busy, and
// returns it. Duration until release, start delay in seconds; velocity 0..1.
voice_slot* trigger_part(sound_engine* e, int32_t note, int32_t part /*1 chord, 0 melody*/,
                         const part_instrument& inst, double duration, double velocity,
                         double delay);

// Runs every active voice through the chunk's frames into its amplitude; works out the inputs'
// shared swell terms first.
void voices_play(sound_engine* e, voice_inputs& in, voice_play_block& play);

// Sums what the voices played into the buses, in slot order. Apart from voices_play, so that the
// sum can run with the audio path after the voices.
void voices_sum(const voice_play_block& play, voice_bus_block& bus);

// Both: the voices of the chunk into the buses.
void voices_run(sound_engine* e, voice_inputs& in, voice_bus_block& bus);

// Fills a part's (0 chord, 1 melody) warmth terms of frame i. Inline, so that the render's loop
// over a chunk's frames vectorises its division, or works it out once while the warmth holds.
inline void voice_inputs_warmth(voice_inputs& in, int32_t part, int32_t i, double warmth) {
    in.saturation[part][i] = 0.09 * (1.0 - warmth);
    in.norm[part][i] = 1.0 / (1.035 - 0.035 * warmth);
}

// One frame of the voice loop from the engine's state, the frame's shared noise sample and the
// pitch drift; returns what the voices added to the buses. The render runs whole chunks through
// voices_run; this single frame serves tests.
voice_buses voices_process(sound_engine* e, double noise, double drift);
