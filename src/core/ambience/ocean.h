// The ocean swell: a slow wave envelope over brown and pink noise.
#pragma once

#include <cmath>

#include "dsp/poly_math.h"

// Swell 0.08..0.32 at time t for ocean complexity m; above 0.5 a second, slower wave joins in.
inline double ocean_swell(double t, double m) {
    // Angular rate in rad/s: 0.15 (one wave in 42 s) to 0.33 (19 s).
    const double s = 0.5 + 0.5 * poly_sin(t * (0.15 + 0.18 * m));
    const double with_slow =
        ((m - 0.5) * (0.5 + 0.5 * poly_sin(2.0 * M_PI * 0.031 * t)) + s) / (m + 0.5);
    return 0.08 + 0.24 * (m > 0.5 ? with_slow : s);
}

// One channel of the ocean layer before its low-pass.
inline double ocean_layer(double swell, double level, double brown, double pink) {
    return swell * level * (1.3 * pink + brown);
}
