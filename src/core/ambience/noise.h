// Coloured noise and the noise layer: brown and pink blended by warmth, breathing with the gust.
#pragma once

#include <cstdint>

#include "dsp/clamp.h"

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

// Brown and pink blended by warmth (0 pink, 1 brown).
inline double noise_colour(double warmth, double brown, double pink) {
    return 2.0 * brown * warmth + 2.0 * pink * (1.0 - warmth);
}

// The phase (cycles) at time t of the slow amplitude modulation of channel `ch` (0 left,
// 1 right). The channels breathe almost a quarter cycle apart, so the noise drifts across the
// stereo field.
inline double noise_breath_phase(double t, int32_t ch) {
    return 0.067 * t + 0.23 * ch;
}

// The modulation for a depth of 0..0.3 from the sine of its phase. Without depth the breath is
// exactly 1.
inline double noise_breath(double depth, double sine) {
    const double breathing = 1.0 + depth * sine;
    return depth == 0.0 ? 1.0 : breathing;
}

// The noise layer before its low-pass, breathing with the wind gust level.
inline double noise_layer(double colour, double breath, double gust, double level) {
    return gust * colour * breath * level * 0.36;
}
