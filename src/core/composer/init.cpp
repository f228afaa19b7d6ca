// Starting a piece: the composer state from theme, scale, tonic and seed.
#include <algorithm>

#include "composer/composer.h"
#include "composer/theme_kind.h"

namespace {

// Tonic used when the tonic parameter is automatic (-1); pitch class per theme, 0 = C.

} // namespace

void mc_init(mc_state* s, int32_t theme, int32_t scale, int32_t tonic, int32_t seed, int32_t step) {
    theme = std::clamp<int32_t>(theme, THEME_KEYS, THEME_DAWN);
    scale = std::clamp(scale, 0, 9);
    tonic = std::clamp(tonic, -1, 11);
    seed = std::clamp(seed, 0, 1048575);

    *s = mc_state{};
    s->theme = theme;
    s->scale_id = scale;
    s->seed = seed;
    s->applied_mood = 500;
    s->requested_mood = 500;

    const uint32_t useed = static_cast<uint32_t>(seed);
    if (theme == THEME_LOFI) {
        s->lofi_variant = static_cast<int32_t>(mix32(useed ^ 0x6D2B79F5u) % 6u);
        // For form 0 mc_form_plan takes the same hash modulo 3, so it lands on this same value.
        s->lofi_sub = static_cast<int32_t>(mix32(useed ^ 0x9E3779B9u) % 3u);
    }

    const uint32_t a = useed * 747796405u + 2891336453u;
    const uint32_t b = static_cast<uint32_t>(theme + 1) * 277803737u;
    // Xorshift never leaves zero, and a ^ b is zero exactly when a equals b, so that case starts
    // from 1 instead.
    s->rng = a == b ? 1u : (a ^ b);

    s->tonic = tonic >= 0 ? tonic : mc_default_tonics[theme];
    mc_intent_scale(s);

    s->units = mc_quiet_theme(theme) ? 4 : 2;
    s->chord_steps = s->units * 4;
    s->origin_step = step;
    s->last_note = theme == THEME_DAWN ? 78 : theme == THEME_NIGHT ? 60 : 67;

    // The order fixes which draws each step gets: two here, four for the motifs, one for the form.
    // mc_form_plan must precede mc_phrase, which on a form of length 0 would plan one itself and
    // repeat the harmonic plan and motifs.
    mc_harmonic_plan(s);
    mc_termus_motifs(s);
    mc_form_plan(s, 0);
    mc_phrase(s, 0);
}
