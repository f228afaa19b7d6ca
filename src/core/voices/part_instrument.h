// What the step hands to trigger_part for one voice of a part.
#pragma once

#include <cstdint>

#include "music_theme.h"

struct part_instrument {
    int32_t kind; // instrument_kind
    int32_t
        allow_variant; // 1: the seed's timbre variant may apply (a lead on the theme's own kind)
    double level;
    double pan;  // -1 left .. +1 right
    double send; // reverb send
};
