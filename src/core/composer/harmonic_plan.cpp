// The two harmonic plans: a chord root per chord, as indices into the scale in force.
#include "composer/composer.h"
#include "composer/theme_kind.h"

namespace {

// Route tables below: degree of a seven-tone reference scale per chord 0..7.
using route = int32_t[8];

// mc_harmonic_plan.studies (lofi, first form).
constexpr route studies[2] = {{0, 0, 3, 3, 1, 4, 0, 0}, {0, 0, 1, 1, 5, 4, 0, 0}};
// mc_harmonic_plan.bridges (lofi, first form).
constexpr route bridges[2] = {{3, 3, 0, 0, 1, 4, 0, 0}, {1, 1, 0, 0, 5, 4, 0, 0}};
// TL_KEYS_HARMONY (keys, first form).
constexpr route TL_KEYS_HARMONY = {0, 3, 1, 4, 0, 5, 1, 4};
// mc_harmonic_plan.foundations, row = theme; keys and lofi are never read.
constexpr route foundations[THEME_COUNT] = {
    {},
    {},
    {0, 0, 5, 5, 3, 3, 0, 0},
    {0, 0, 5, 3, 0, 0, 4, 4},
    {0, 0, 0, 0, 5, 5, 0, 0},
    {0, 0, 3, 3, 6, 4, 0, 0},
    {0, 0, 3, 3, 5, 5, 0, 0},
};
// mc_harmonic_plan.bridges.1, row = theme; lofi is never read.
constexpr route bridges_1[THEME_COUNT] = {
    {3, 3, 5, 5, 1, 4, 0, 0}, {},
    {5, 5, 3, 3, 0, 0, 0, 0}, {3, 3, 5, 5, 1, 4, 0, 0},
    {0, 0, 0, 0, 5, 5, 0, 0}, {3, 3, 0, 0, 6, 4, 0, 0},
    {3, 3, 0, 0, 5, 5, 0, 0},
};
// TL_HARMONIC_ROUTES (later forms), row = route.
constexpr route TL_HARMONIC_ROUTES[8] = {
    {0, 0, 3, 3, 1, 4, 0, 0}, {0, 0, 5, 5, 1, 4, 0, 0}, {5, 5, 3, 3, 1, 4, 0, 0},
    {0, 0, 2, 5, 1, 1, 4, 0}, {3, 3, 0, 0, 5, 1, 4, 0}, {0, 0, 3, 3, 2, 5, 1, 4},
    {1, 4, 0, 0, 5, 5, 3, 4}, {0, 0, 5, 3, 1, 4, 0, 0},
};
// TL_QUIET_ROUTES (later forms of the quiet themes).
constexpr route TL_QUIET_ROUTES[6] = {
    {0, 0, 5, 5, 3, 3, 0, 0}, {0, 0, 3, 3, 5, 5, 0, 0}, {0, 0, 2, 2, 3, 3, 0, 0},
    {0, 0, 5, 5, 1, 1, 0, 0}, {0, 0, 3, 3, 1, 1, 0, 0}, {0, 0, 0, 0, 5, 5, 0, 0},
};
// TL_INTENT_ROUTES, row = style 1..4.
constexpr route TL_INTENT_ROUTES[4] = {
    {1, 4, 0, 5, 1, 4, 0, 0},
    {0, 0, 3, 3, 5, 1, 4, 0},
    {0, 0, 5, 5, 3, 3, 0, 0},
    {0, 3, 0, 4, 0, 5, 3, 0},
};

// Reference scales for mapping route degrees onto scales of fewer tones (semitones).
constexpr int32_t majorIntervals[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int32_t minorIntervals[7] = {0, 2, 3, 5, 7, 8, 10};

void copy_route(int32_t* dst, const route& src) {
    for (int32_t i = 0; i < 8; ++i)
        dst[i] = src[i];
}

} // namespace

void mc_harmonic_plan(mc_state* s) {
    const int32_t theme = theme_row(s->theme);
    const bool quiet = mc_quiet_theme(theme);
    const int32_t len = s->scale_len < 7 ? s->scale_len : 7;
    bool major = true;
    for (int32_t k = 0; k < len; ++k) {
        if (s->scale_pcs[k] == 3) major = false;
    }

    // Two draws keep the generator in step with the rest of the piece.
    mc_next(s);
    mc_next(s);

    int32_t a[8];
    int32_t b[8];
    if (theme == THEME_LOFI) {
        const int32_t r = (s->lofi_variant == 1 || s->lofi_variant == 5) ? 1 : 0;
        copy_route(a, studies[r]);
        copy_route(b, bridges[r]);
    } else if (theme == THEME_KEYS) {
        copy_route(a, TL_KEYS_HARMONY);
        copy_route(b, bridges_1[0]);
    } else {
        copy_route(a, foundations[theme]);
        copy_route(b, bridges_1[theme]);
    }

    const bool later_form = s->form_number >= 1;
    if (later_form) {
        const int32_t h = s->route;
        const int32_t l = s->narrative;
        if (quiet) {
            copy_route(a, TL_QUIET_ROUTES[mc_mod(h, 6)]);
            copy_route(b, TL_QUIET_ROUTES[mc_mod(h + l + 1, 6)]);
        } else {
            copy_route(a, TL_HARMONIC_ROUTES[mc_mod(h, 8)]);
            copy_route(b, TL_HARMONIC_ROUTES[mc_mod(h + l + 2, 8)]);
        }
    }

    if (s->style >= 1 && s->style <= 4) {
        const route& intent = TL_INTENT_ROUTES[s->style - 1];
        const route& later = TL_HARMONIC_ROUTES[mc_mod(s->route + s->style, 8)];
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t j = s->applied_mood < 350 ? (i ^ 4) : i;
            a[i] = (later_form && i >= 4) ? later[i] : intent[j];
        }
        // The bridge is the plan with its halves swapped.
        for (int32_t i = 0; i < 8; ++i)
            b[i] = a[i ^ 4];
    }

    const int32_t* reference = major ? majorIntervals : minorIntervals;
    for (int32_t i = 0; i < 8; ++i) {
        if (len == 7) {
            s->plan_a[i] = a[i];
            s->plan_b[i] = b[i];
        } else {
            s->plan_a[i] = mc_degree_near(s, reference[a[i]]);
            s->plan_b[i] = mc_degree_near(s, reference[b[i]]);
        }
    }

    if (quiet) {
        for (int32_t i = 1; i < 8; i += 2) {
            s->plan_a[i] = s->plan_a[i - 1];
            s->plan_b[i] = s->plan_b[i - 1];
        }
    }
}
