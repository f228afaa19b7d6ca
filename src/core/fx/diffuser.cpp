/*
 * Passes one sample through an all-pass kept in the caller's ring buffer.
 */
#include "fx/diffuser.h"

namespace {
constexpr double k_gain = 0.62;
}

double diffuser_process(float* buffer, int32_t& pos, int32_t len, double input) {
    const double y = buffer[pos] - k_gain * input;
    // Must follow the read of this slot's old value.
    buffer[pos] = static_cast<float>(input + k_gain * y);
    if (++pos >= len) pos = 0;
    return y;
}
