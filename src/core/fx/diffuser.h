// All-pass diffuser that smears the reverb input before the delay lines.
#pragma once

#include <cstdint>

// One frame through the all-pass of `len` samples (gain 0.62); returns the diffused value.
double diffuser_process(float* buffer, int32_t& pos, int32_t len, double input);
