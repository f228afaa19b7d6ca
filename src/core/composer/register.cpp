// The register pass: keeps the melody within 36..100, its leaps within an octave, and successive
// phrases in a comfortable band that follows the mood.
#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// The band's lower edge: the mood's home note, or the previous phrase's end when that lies near.
int32_t register_target(const mc_state* s, const mc_phrase_ctx& x) {
    if (s->style == 0 || x.quiet) return -1;
    const int32_t home = mc_clamp((s->applied_mood - 500) / 100, -23, 29) + 59;
    const int32_t p = x.previous_last;
    if (p < 0) return home;
    if (p <= home) return p;
    if (p <= home + 12) return home;
    return p - 12;
}

// A note pulled into 36..100 and within an octave of prev (any position when prev is -1).
int32_t into_range(int32_t note, int32_t prev) {
    const int32_t pc = mc_mod(note, 12);
    const int32_t q = mc_nearest_of_class(pc, 36, 100, prev >= 0 ? prev : note);
    int32_t best = -1;
    int32_t best_cost = 0;
    for (int32_t v = 36 + mc_mod(pc - 36, 12); v <= 100; v += 12) {
        if (prev >= 0 && mc_abs(v - prev) > 12) continue;
        const int32_t cost = (prev >= 0 ? mc_abs(v - prev) : 0) + 4 * mc_abs(v - note);
        if (best < 0 || cost < best_cost) {
            best = v;
            best_cost = cost;
        }
    }
    return best >= 0 ? best : q;
}

} // namespace

void mc_register_pass(mc_state* s, const mc_phrase_ctx& x) {
    const bool developing = x.phrase > 11 || s->style != 0;
    int32_t t = register_target(s, x);
    int32_t prev = x.previous_last;
    int32_t first_anchor = -1;
    for (int32_t i = 0; i < 16; ++i) {
        mc_line_note& n = s->melody[i];
        if (n.note < 0) continue;
        if (x.quiet && developing && first_anchor >= 0)
            n.note = mc_nearest_of_class(n.note, 36, 100, first_anchor);
        if (n.note < 36 || n.note > 100 || (prev >= 0 && mc_abs(n.note - prev) > 12))
            n.note = into_range(n.note, prev);
        if (!x.quiet && developing && (t >= 0 || n.anchor)) {
            if (t < 0) t = mc_clamp(n.note, 42, 94) - 6;
            // The band stays inside 36..100 whatever the previous phrase left behind.
            const int32_t lo = mc_clamp(t, 36, 88);
            n.note = mc_nearest_of_class(n.note, lo, lo + 12, n.note);
        }
        if (first_anchor < 0 && n.anchor) first_anchor = n.note;
        prev = n.note;
    }
    if (prev >= 0) s->last_note = prev;
}
