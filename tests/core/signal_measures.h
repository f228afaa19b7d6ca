// Measures of rendered signals shared by the core's tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The frames [from, from + count) of one channel.
inline std::vector<float> slice(const std::vector<float>& x, size_t from, size_t count) {
    return std::vector<float>(x.begin() + static_cast<long>(from),
                              x.begin() + static_cast<long>(from + count));
}

inline double rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(x.size()));
}

inline double peak(const std::vector<float>& x) {
    double m = 0.0;
    for (float v : x)
        m = std::max(m, std::fabs(static_cast<double>(v)));
    return m;
}

inline int rising_zero_crossings(const std::vector<float>& x) {
    int n = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) ++n;
    return n;
}

// Amplitude of the component at `hz` (a single-bin DFT).
inline double amplitude_at(const std::vector<double>& x, double hz, double rate) {
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double a = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
        re += x[i] * std::cos(a);
        im += x[i] * std::sin(a);
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(x.size());
}
