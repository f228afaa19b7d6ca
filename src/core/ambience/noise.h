// Coloured noise and the noise layer: brown and pink blended by warmth, breathing with the gust.
#pragma once

#include <cstdint>

// The three noise colours of one channel, 32-bit states.
struct noise_colours {
    float& brown;
    float& pink;
    float& light;
};

// Feeds one white sample (−1..1) into the channel's colours.
void noise_colours_advance(noise_colours n, double white);

struct noise_shape {
    double warmth; // 0 pink, 1 brown
    double depth;  // slow amplitude modulation, 0..0.3
    double gust;   // wind gust level
    double level;  // noise level
};

// The noise layer of channel `ch` (0 left, 1 right) at time t, before its low-pass.
double noise_layer(const float* sine, const noise_shape& s, double brown, double pink, double t,
                   int32_t ch);
