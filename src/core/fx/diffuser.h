// All-pass diffuser that smears the reverb input before the delay lines.
#pragma once

#include <cstdint>

// One frame through the all-pass of `len` samples (gain 0.62); returns the diffused value.
inline double diffuser_process(float* buffer, int32_t& pos, int32_t len, double input) {
    constexpr double k_gain = 0.62;
    const double y = buffer[pos] - k_gain * input;
    buffer[pos] = static_cast<float>(input + k_gain * y);
    if (++pos >= len) pos = 0;
    return y;
}
