// The 37 parameter smoothers of one render call. A smoother whose step no longer changes its
// value (y + (target − y) × factor == y) stays put for as long as its target does, and the
// targets are fixed for the call, so only the ones still moving are stepped.
#pragma once

#include <bit>
#include <cstdint>

#include "engine.h"

struct param_smoothing {
    int32_t moving[SOUND_PARAM_COUNT];
    int32_t count;

    // All parameters may move at the start of a call.
    void start() {
        for (int32_t id = 0; id < SOUND_PARAM_COUNT; ++id)
            moving[id] = id;
        count = SOUND_PARAM_COUNT;
    }

    // One frame of every moving parameter; drops those that have settled.
    void step(sound_engine* e, double factor) {
        int32_t kept = 0;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t id = moving[k];
            const double before = e->smoothed[id];
            const double after = before + (e->raw[id] - before) * factor;
            e->smoothed[id] = after;
            if (std::bit_cast<uint64_t>(after) != std::bit_cast<uint64_t>(before))
                moving[kept++] = id;
        }
        count = kept;
    }
};
