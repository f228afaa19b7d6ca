// Turns a rendered tone into a bank recording: no DC, a short fade to exact zeros at the end,
// first sample 0, peak normalised, 16-bit.
#pragma once

#include <cstdint>
#include <vector>

std::vector<int16_t> finish_recording(std::vector<double> tone, int32_t peak);
