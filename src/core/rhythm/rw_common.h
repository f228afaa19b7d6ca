// Small helpers shared by the flow, plan and drum files.
#pragma once

#include <cstdint>

#include "composer/mc_state.h"
#include "composer/theme_kind.h"
#include "dsp/smoothing.h"

// Floor division and non-negative remainder: steps before the origin never give negative indices.
inline int64_t rw_floor_div(int64_t a, int64_t n) {
    const int64_t q = a / n;
    return (a % n != 0 && (a < 0) != (n < 0)) ? q - 1 : q;
}
inline int32_t rw_mod(int64_t a, int64_t n) {
    const int64_t r = a % n;
    return static_cast<int32_t>(r < 0 ? r + n : r);
}

// Space, night and dawn.
inline bool rw_quiet(const mc_state* s) {
    return mc_quiet_theme(s->theme);
}

// The effective intent style 1..4, or 0 when none (anything out of range counts as none).
inline int32_t rw_intent_style(const mc_state* s) {
    return (s->style >= 1 && s->style <= 4) ? s->style : 0;
}
