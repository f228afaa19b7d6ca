#include "rhythm/drum_patterns.h"
#include "rhythm/rhythm.h"
#include "rhythm/rw_common.h"

// Even steps lengthen by the swing percent and odd steps shorten by it, so a pair keeps its length.
double rw_flow_swing(const mc_state* s, int32_t step) {
    const int32_t odd = rw_mod(step, 2);
    const rw_flow_frame f = rw_flow(s, static_cast<double>(static_cast<int64_t>(step) - odd));
    const double a = rw_drum_swing(f.style_a);
    const double b = rw_drum_swing(f.style_b);
    double sw = a + (b - a) * f.blend;
    if (rw_intent_style(s) != 0) sw *= s->applied_mood * 0.7 / 1000.0 + 0.65;
    return odd == 0 ? (100.0 + sw) / 100.0 : (100.0 - sw) / 100.0;
}
