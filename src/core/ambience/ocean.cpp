#include "ambience/ocean.h"

#include <cmath>

double ocean_swell(double t, double m) {
    // Angular rate in rad/s: 0.15 (one wave in 42 s) to 0.33 (19 s).
    double s = 0.5 + 0.5 * std::sin(t * (0.15 + 0.18 * m));
    if (m > 0.5) s = ((m - 0.5) * (0.5 + 0.5 * std::sin(2.0 * M_PI * 0.031 * t)) + s) / (m + 0.5);
    return 0.08 + 0.24 * s;
}
