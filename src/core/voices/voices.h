// The pool of 24 polyphonic voices that play the composed parts.
#pragma once

#include "engine.h"
#include "voices/part_instrument.h"

enum trigger_part_id : int32_t {
    TRIGGER_MELODY = 0,
    TRIGGER_CHORD = 1,
};

// Starts one note on a free voice, or on the one closest to silence when all are busy, and
// returns it. Duration until release, start delay in seconds; velocity 0..1.
voice_slot* trigger_part(sound_engine* e, int32_t note, int32_t part /*1 chord, 0 melody*/,
                         const part_instrument& inst, double duration, double velocity,
                         double delay);

// Runs every active voice for one frame and sums it into the frame's buses.
void voices_process(sound_engine* e, frame_ctx& ctx);
