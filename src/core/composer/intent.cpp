// Taking over the listener's musical intent: stored every step, applied at bar starts.
#include <algorithm>

#include "composer/composer.h"
#include "music_theme.h"

namespace {

// Style that a style-0 intent with a mood away from 500 stands for, per theme.
constexpr int32_t theme_default_style[THEME_COUNT] = {1, 2, 3, 2, 3, 4, 3};

} // namespace

void mc_apply_intent(mc_state* s, uint32_t word, int32_t step) {
    const uint32_t style = word & 7u;
    if (style < 5u) {
        s->requested_style = static_cast<int32_t>(style);
        s->requested_mood = static_cast<int32_t>(std::min(word >> 3, 1000u));
    }
    if (mc_mod(step, 8) != 0 || s->units <= 0) return;
    if (s->requested_style == s->applied_style && s->requested_mood == s->applied_mood) return;

    s->applied_style = s->requested_style;
    s->applied_mood = s->requested_mood;
    if (s->applied_style != 0) {
        s->style = s->applied_style;
    } else if (s->applied_mood == 500) {
        s->style = 0;
    } else {
        s->style = theme_default_style[std::clamp<int32_t>(s->theme, THEME_KEYS, THEME_DAWN)];
    }

    // A step before the origin (after a clock reset) counts as phrase 0.
    const int32_t phrase = std::max((step - s->origin_step) / (16 * s->units), 0);
    mc_intent_scale(s);
    mc_harmonic_plan(s);
    mc_progression(s);
    mc_phrase(s, phrase);
}
