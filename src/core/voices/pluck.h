// Plucked strings (the minimal and desert instruments): excitation at note start (the loop runs in
// voices/tones.h).
#pragma once

#include <cstdint>

#include "voices/voice_slot.h"

// Tunes the string to f0 and fills it with the pick's shape; draws come from `word`.
// pick_position < 0 draws the position (no timbre); otherwise one draw is spent unused.
void pluck_start(voice_slot& v, int32_t kind, double f0, double rate, double velocity, bool chord,
                 double pick_position, double decay_mul, uint32_t& word);
