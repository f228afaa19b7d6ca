// All-pass diffuser that smears the reverb input before the delay lines.
#pragma once

#include <algorithm>
#include <cstdint>

// One frame through the all-pass of `len` samples (gain 0.62); returns the diffused value.
inline double diffuser_process(float* buffer, int32_t& pos, int32_t len, double input) {
    constexpr double k_gain = 0.62;
    const double y = buffer[pos] - k_gain * input;
    buffer[pos] = static_cast<float>(input + k_gain * y);
    if (++pos >= len) pos = 0;
    return y;
}

// n frames of `input` through the same all-pass, each frame exactly as above. Within a run that
// stops at the buffer's end, the positions read are distinct and each is read before it is
// written, so no read sees the run's writes and the frames can be worked on side by side.
inline void diffuser_run(float* buffer, int32_t& pos, int32_t len, const double* input, int32_t n,
                         double* out) {
    constexpr double k_gain = 0.62;
    for (int32_t i = 0; i < n;) {
        const int32_t run = std::min(n - i, len - pos);
        float* b = buffer + pos;
        const double* x = input + i;
        double* y = out + i;
        for (int32_t j = 0; j < run; ++j) {
            const double v = b[j] - k_gain * x[j];
            b[j] = static_cast<float>(x[j] + k_gain * v);
            y[j] = v;
        }
        i += run;
        pos += run;
        if (pos >= len) pos = 0;
    }
}
