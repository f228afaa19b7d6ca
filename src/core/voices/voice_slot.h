// One of the engine's polyphonic voices.
#pragma once

#include <cstdint>

struct voice_slot {
    double start_delay; // seconds until the note starts sounding
    int32_t active;
};
