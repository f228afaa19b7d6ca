// Reads a bank recording between frames; anything outside the recording is silence.
#pragma once

#include "banks/pcm_bank.h"

inline double pcm_read(const pcm_bank_entry* entry, double pos) {
    if (!entry || !(pos >= 0.0) || pos >= static_cast<double>(entry->frames)) return 0.0;
    const auto i = static_cast<uint32_t>(pos);
    const double a = entry->samples[i];
    const double b = i + 1 < entry->frames ? entry->samples[i + 1] : 0.0;
    return (a + (b - a) * (pos - i)) * (1.0 / 32768.0);
}
