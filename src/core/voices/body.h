// Three two-pole resonators that colour a voice like an instrument body.
#pragma once

#include <cmath>

#include "voices/voice_slot.h"

// voice_body.weights: mix of the three resonators.
inline constexpr double voice_body_weights[VOICE_BODIES] = {0.55, 0.3, 0.15};

// Centre and bandwidth in Hz; r = exp(-π Q / rate), ω = 2π centre / rate.
inline void body_tune(voice_slot& v, int j, double centre, double bandwidth, double rate) {
    const double r = std::exp(-M_PI * bandwidth / rate);
    const double w = 2.0 * M_PI * centre / rate;
    v.body_a1[j] = 2.0 * r * std::cos(w);
    v.body_a2[j] = r * r;
    v.body_gain[j] = std::sin(w) * (1.0 - r * r);
}
