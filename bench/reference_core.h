// The `sound_` interface as a table of functions, for the core built here and for an earlier
// core loaded from its module, so that benchmarks and comparisons can run both side by side.
#pragma once

#include <cstdint>

#include "selvo/sound.h"

struct core_api {
    const char* name;
    sound_engine* (*create)(double);
    void (*set)(sound_engine*, int32_t, float);
    void (*set_drum_design)(sound_engine*, int32_t, uint16_t, uint16_t, uint16_t, float, float);
    void (*set_musical_intent)(sound_engine*, int32_t, float);
    void (*set_voice_duck)(sound_engine*, float);
    int64_t (*get_music_step)(const sound_engine*);
    void (*render)(sound_engine*, float*, float*, uint32_t);
    void (*destroy)(sound_engine*);
};

// The core linked into this program.
const core_api& current_core();

// The reference core: the module named by the environment variable SELVO_REFERENCE_CORE, else
// the one this build made (-DSELVO_REFERENCE_COMMIT=...); null when there is none.
const core_api* reference_core();

// The core in the module at `path` (built as bench/reference/CMakeLists.txt builds one), loaded
// beside the others; null, with the reason on stderr, when it cannot be.
const core_api* load_core(const char* path, const char* name);

// The full mix the benchmarks time: every level and every shape at 1, music on, in one theme.
void full_mix(const core_api& c, sound_engine* e, int theme);
