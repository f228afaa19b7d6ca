#include "ambience/noise.h"

#include <cmath>

#include "dsp/sine_table.h"

namespace {
constexpr double k_brown_leak = 1.0 / 1.004; // keeps the random walk centred
} // namespace

void noise_colours_advance(noise_colours n, double white) {
    const double brown = (n.brown + 0.025 * white) * k_brown_leak;
    n.brown = static_cast<float>(std::fmin(std::fmax(brown, -1.0), 1.0));
    n.pink = static_cast<float>(0.97 * n.pink + 0.03 * white);
    n.light = static_cast<float>(0.52 * n.light + 0.48 * white);
}

double noise_layer(const float* sine, const noise_shape& s, double brown, double pink, double t,
                   int32_t ch) {
    const double colour = 2.0 * brown * s.warmth + 2.0 * pink * (1.0 - s.warmth);
    // The channels breathe almost a quarter cycle apart, so the noise drifts across the stereo
    // field.
    const double breath = 1.0 + s.depth * sine_lookup(sine, 0.067 * t + 0.23 * ch);
    return s.gust * colour * breath * s.level * 0.36;
}
