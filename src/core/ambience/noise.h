// Coloured noise and the noise layer: brown and pink blended by warmth, breathing with the gust.
#pragma once

#include <cstdint>

#include "dsp/clamp.h"
#include "dsp/sine_table.h"

// The three noise colours of one channel, 32-bit states.
struct noise_colours {
    float& brown;
    float& pink;
    float& light;
};

// Feeds one white sample (−1..1) into the channel's colours.
inline void noise_colours_advance(noise_colours n, double white) {
    constexpr double k_brown_leak = 1.0 / 1.004; // keeps the random walk centred
    const double brown = (n.brown + 0.025 * white) * k_brown_leak;
    n.brown = static_cast<float>(at_most(at_least(brown, -1.0), 1.0));
    n.pink = static_cast<float>(0.97 * n.pink + 0.03 * white);
    n.light = static_cast<float>(0.52 * n.light + 0.48 * white);
}

struct noise_shape {
    double warmth; // 0 pink, 1 brown
    double depth;  // slow amplitude modulation, 0..0.3
    double gust;   // wind gust level
    double level;  // noise level
};

// The noise layer of channel `ch` (0 left, 1 right) at time t, before its low-pass.
inline double noise_layer(const float* sine, const noise_shape& s, double brown, double pink,
                          double t, int32_t ch) {
    const double colour = 2.0 * brown * s.warmth + 2.0 * pink * (1.0 - s.warmth);
    // The channels breathe almost a quarter cycle apart, so the noise drifts across the stereo
    // field. Without depth the breath is exactly 1.
    const double breath =
        s.depth == 0.0 ? 1.0 : 1.0 + s.depth * sine_lookup_positive(sine, 0.067 * t + 0.23 * ch);
    return s.gust * colour * breath * s.level * 0.36;
}
