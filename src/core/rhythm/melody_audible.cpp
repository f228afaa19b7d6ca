#include "rhythm/rhythm.h"
#include "rhythm/rw_common.h"

int32_t rw_melody_audible(const mc_state* s, int32_t slot, double density) {
    const mc_line_note& e = s->melody[rw_mod(slot, 16)];
    if (e.note < 0) return 0;
    const bool anchored = e.anchor != 0;
    const int32_t r = (anchored || density * 100.0 >= e.threshold) ? 1 : 0;
    // The melody level thins the line: below 50 % only anchors, below 80 % no rare notes.
    const int32_t level = s->part_levels[0];
    if (level <= 0) return 0;
    if (!anchored && level <= 49) return 0;
    if (!anchored && e.threshold >= 76 && level < 80) return 0;
    return r;
}
