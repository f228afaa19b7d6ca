// Plucked strings (instrument kinds 3 and 5): excitation at note start and the per-sample loop.
#pragma once

#include <cstdint>

#include "voices/voice_slot.h"

// Tunes the string to f0 and fills it with the pick's shape; draws come from `word`.
// pick_position < 0 draws the position (no timbre); otherwise one draw is spent unused.
void pluck_start(voice_slot& v, int32_t kind, double f0, double rate, double velocity, bool chord,
                 double pick_position, double decay_mul, uint32_t& word);

// One sample of the string: returns the value read before the loop filter.
inline double pluck_step(voice_slot& v) {
    const double x = v.string[v.string_pos];
    const double average = (x + v.string_prev) * 0.5;
    v.string_prev = x;
    const double c = v.allpass_coef;
    const double y = c * average + v.string_prev_avg - c * v.allpass_state;
    v.string_prev_avg = average;
    v.allpass_state = y;
    v.string[v.string_pos] = static_cast<float>(y * v.loop_gain);
    if (++v.string_pos >= v.string_len) v.string_pos = 0;
    return x;
}
