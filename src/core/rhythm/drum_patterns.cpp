/*
 * Picks a drum pattern number from the composer state and writes one step of that pattern into a
 * step plan. The pattern's row holds one bit mask per bar, and the step's place in a four-bar
 * cycle selects the bit; the drums amount and the part level then decide which layers sound and
 * how loudly. The plan is input as well as output: comp_variant, melody_free and melody_onset are
 * read here, so the caller must set them first.
 */
#include "rhythm/drum_patterns.h"

#include "composer/composer.h"
#include "rhythm/rhythm.h"
#include "rhythm/rw_common.h"

namespace {

// Brushed grooves 11, 12, 13; columns as in rw_drum_patterns.
// clang-format off
constexpr rw_drum_row brushed =
    {{0x01, 0x00, 0x01, 0x00}, {0x00, 0x10, 0x00, 0x10}, {0x40, 0x00, 0x40, 0x04}, {0x02, 0x20, 0x08}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}, 0, 62, 33, 23, 5, 3};
constexpr rw_drum_row brushAnswer =
    {{0x01, 0x20, 0x01, 0x10}, {0x00, 0x10, 0x00, 0x10}, {0x40, 0x04, 0x40, 0x20}, {0x02, 0x20, 0x08}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}, 0, 59, 30, 21, 7, 4};
constexpr rw_drum_row brushAir =
    {{0x01, 0x00, 0x00, 0x20}, {0x00, 0x00, 0x10, 0x00}, {0x08, 0x00, 0x40, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}, 0, 55, 26, 19, 8, 5};
// clang-format on

const rw_drum_row* row_of(int32_t style) {
    // Style 10 and numbers outside 0..13 end at null, which makes rw_drum_plan_style leave the
    // drums already in the plan untouched.
    if (style >= 0 && style <= 9) return &rw_drum_patterns[style];
    if (style == 11) return &brushed;
    if (style == 12) return &brushAnswer;
    if (style == 13) return &brushAir;
    return nullptr;
}

bool bit(int32_t mask, int32_t e) {
    return ((mask >> e) & 1) != 0;
}

void clear_drums(rw_plan_step* p) {
    p->kick = p->snare = p->hat = p->fill = 0;
}

} // namespace

int32_t rw_drum_style(const mc_state* s) {
    if (rw_quiet(s)) return -1;
    const int32_t style = rw_intent_style(s);
    if (style != 0) return TL_INTENT_DRUMS[style - 1];
    switch (s->theme) {
    case THEME_MINIMAL:
        // The remainder 0..3 gives patterns 6..9. It depends on the seed alone, so the pattern
        // holds for as long as the seed does.
        return 6 + static_cast<int32_t>(mix32(static_cast<uint32_t>(s->seed) ^ 0x51ED270Bu) % 4u);
    case THEME_LOFI:
        return (s->lofi_variant >= 0 && s->lofi_variant < 6) ? s->lofi_variant : 0;
    case THEME_DESERT:
        return 11;
    default:
        return 10;
    }
}

void rw_drum_plan_style(const mc_state* s, rw_plan_step* p, int32_t rel, int32_t phrase_steps,
                        int32_t style, double drums) {
    const rw_drum_row* row = row_of(style);
    if (row == nullptr || phrase_steps <= 0) return;

    const int32_t l3 = s->part_levels[3];
    const int32_t w = s->section_weight;
    // The cycle is 32 steps long: rel 29 is bar 3, step 5, and rel 32 is bar 0, step 0 again.
    const int32_t b = rw_mod(rw_floor_div(rel, 8), 4);
    const int32_t e = rw_mod(rel, 8);
    const int32_t pp = rw_mod(rel, phrase_steps);
    const bool odd_phrase = rw_mod(s->phrase_index, 2) == 1;
    const bool fill_end = w == 7 && odd_phrase;

    // Clearing after the null check but before the level check lets a known style replace earlier
    // drums even when the part is silent.
    clear_drums(p);
    if (l3 < 1) return;

    if (drums >= 0.3 && w != 4 && l3 > 49) {
        if (bit(row->kick[b], e)) p->kick = e == 0 ? row->kick_velocity : row->kick_velocity - 16;
    } else {
        // A quiet part keeps only the downbeats.
        const int32_t v = style == 4 ? 52 : (w == 4 ? 48 : 72);
        const bool sparse = style == 4 || style >= 11;
        const bool bar_start = e == 0 && l3 >= 35 && (!sparse || b % 2 == 0);
        // The phrase's first step gets its kick at any level from 1 up. Other bar starts need
        // level 35, and sparse styles skip bars 1 and 3.
        if (pp == 0 || bar_start) p->kick = v;
    }

    if (drums >= 0.24 && w != 4 && l3 > 34) {
        if (bit(row->snare[b], e)) {
            p->snare = l3 <= 49 ? (3 * row->snare_velocity) / 5 : row->snare_velocity;
        }
        if (drums >= 0.5 && bit(row->hat[b], e)) {
            // Accent by position: 100 % on beats, 88 % off-beat, 72 % on the "and" of 1 and 3.
            const int32_t pct = (e == 0 || e == 4) ? 100 : (e % 2 == 1 ? 88 : 72);
            // Each scaling truncates to an integer. A hat velocity of 40 at step 2 becomes 28,
            // then 16 for a quiet part, then 12 under a melody onset.
            int32_t v = row->hat_velocity * pct / 100;
            if (l3 <= 49) v = v * 3 / 5;
            if (p->melody_onset != 0) v = v * 3 / 4;
            p->hat = v;
        }
    }

    if (w != 4 && l3 >= 80) {
        const bool free = p->melody_free != 0;
        // Kick fills and ghost snares stay out of the last two steps, which belong to the
        // phrase-end fill below.
        if (drums >= 0.64 && b == 3 && free && pp < phrase_steps - 2 && p->kick == 0 &&
            bit(row->kick_fill[rw_mod(p->comp_variant, 3)], e)) {
            p->kick = row->kick_velocity - 26;
        }
        if (drums >= 0.72 && free && pp < phrase_steps - 2 && p->snare == 0 &&
            bit(row->ghost[b], e)) {
            p->snare = style == 1 ? 13 : (style == 9 ? 24 : 19);
        }
        if (drums >= 0.82 && free && p->hat == 0 && bit(row->extra_hat[b], e)) {
            p->hat = row->hat_velocity / 2;
        }
        if (drums >= 0.88 && pp >= phrase_steps - 2 && odd_phrase && p->melody_onset == 0) {
            if (style <= 10 && style != 4 && s->arrangement_phase != 3) p->fill = 1;
            if (pp == phrase_steps - 2 && p->snare == 0) p->snare = style > 5 ? 43 : 32;
            // Unlike the snare one step earlier, this hat replaces whatever the pattern put there.
            if (pp == phrase_steps - 1) p->hat = style > 5 ? 43 : 34;
        }
    }

    // The break before a new phrase of a cadence section.
    if (fill_end && pp == phrase_steps - 1) clear_drums(p);

    p->kick_delay = (style == 5 || style == 6 || e == 0) ? 0 : 2;
    // Snares softer than 31, such as the ghosts of 13 to 24, take a fixed delay instead of the
    // row's.
    p->snare_delay = p->snare >= 31 ? row->snare_delay : 2;
    p->hat_delay = row->hat_delay + ((e % 2 == 1 && row->swing != 0) ? 2 : 0);
}
