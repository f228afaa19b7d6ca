// The output stage: soft clipping of the mixed layers, the announcement duck and the master gain.
// The tone joins after the clipper and the duck, so it stays clean and is never ducked.
#pragma once

#include "dsp/poly_math.h"

// |result| <= 0.85 × master × (0.82 + 0.12 × tone level × |tone|), i.e. at most 0.85.
inline float output_sample(double mix, double tone, double master, double duck, double tone_level) {
    constexpr double k_ceiling = 0.82;
    constexpr double k_inv_ceiling = 1.0 / k_ceiling;
    const double clipped = k_ceiling * poly_tanh(mix * k_inv_ceiling);
    return static_cast<float>(0.85 * master * (clipped * duck + 0.12 * tone_level * tone));
}
