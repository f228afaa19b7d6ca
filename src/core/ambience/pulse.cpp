#include "ambience/pulse.h"

#include <cmath>

double pulse_signal(double phase, const pulse_shape& s) {
    const double c = s.complexity;
    const double x = s.overtones;
    // The burst pitch is 35 + 10c cycles per beat, so it follows the pulse rate.
    const double a = 2.0 * M_PI * phase * (35.0 + 10.0 * c);
    const double tone = std::sin(a) + 0.35 * x * std::sin(3.0 * a) + 0.15 * x * std::sin(7.0 * a);
    const double burst = std::exp(-2.0 * M_PI * phase * (3.8 + 2.0 * c));
    return burst * tone / (1.0 + 0.07 * x) * s.level * 0.16;
}
