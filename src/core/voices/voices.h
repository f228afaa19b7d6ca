// The pool of 24 polyphonic voices that play the composed parts.
#pragma once

#include "engine.h"

// Runs every active voice for one frame and sums it into the frame's buses.
void voices_process(sound_engine* e, frame_ctx& ctx);
