// Arrangement of a phrase: which parts play how strongly in its section.
#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// Level of each part per arrangement phase 0..4, percent: melody, bass, comping, drums.
constexpr int32_t TL_KEYS_PARTS[5][4] = {
    {100, 65, 62, 62}, {92, 85, 70, 76}, {84, 95, 52, 88}, {38, 0, 96, 0}, {100, 80, 66, 70}};
constexpr int32_t mc_arrangement_motor[5][4] = {{100, 80, 60, 80},
                                                {100, 100, 70, 100},
                                                {100, 100, 50, 100},
                                                {40, 60, 90, 40},
                                                {100, 100, 65, 100}};
constexpr int32_t mc_arrangement_strings[5][4] = {
    {100, 70, 65, 35}, {100, 80, 60, 50}, {100, 90, 50, 60}, {45, 35, 100, 0}, {100, 80, 70, 40}};
constexpr int32_t mc_arrangement_parts[5][4] = {
    {100, 60, 80, 60}, {100, 80, 70, 80}, {100, 100, 60, 100}, {35, 0, 100, 0}, {100, 80, 80, 80}};

// Arrangement phase per section 0..11 of the lofi theme's first form.
constexpr int32_t mc_arrangement_phases[12] = {0, 0, 1, 2, 4, 1, 2, 3, 4, 1, 2, 4};

// The reference to an array of four ties the copy to the width of the tables' rows; the caller's
// `levels` needs room for four too.
void copy_levels(int32_t* levels, const int32_t (&row)[4]) {
    for (int32_t i = 0; i < 4; ++i)
        levels[i] = row[i];
}

// Each lofi variant voices its own band within the shared table.
void lofi_levels(int32_t* lv, int32_t variant, int32_t phase, int32_t section) {
    // The shared row is the base, and the variant then overwrites single parts of it. What a
    // variant leaves alone, such as the melody, keeps the row's value.
    copy_levels(lv, mc_arrangement_parts[phase]);
    // Phase 3 keeps its row of 35, 0, 100, 0 in every variant, and the softer opening of section 0
    // below is skipped with it.
    if (phase == 3) return;
    switch (variant) {
    case 1:
        lv[2] = 100;
        if (phase == 2) lv[3] = 80;
        break;
    case 2:
        // Variant 2 in phase 4 ends at melody 100, bass 100, comping 70 and drums 80, the last
        // still from the shared row.
        lv[2] = phase == 2 ? 50 : (phase == 4 ? 70 : 60);
        if (phase != 0) lv[1] = 100;
        break;
    case 3:
        lv[2] = phase == 2 ? 40 : (phase == 4 ? 60 : 50);
        if (phase != 0) lv[3] = 100;
        break;
    case 4:
        lv[2] = 100;
        lv[1] = phase == 2 ? 80 : 60;
        lv[3] = phase == 0 ? 40 : 60;
        break;
    case 5:
        lv[2] = phase == 4 ? 75 : (phase == 1 ? 70 : 60);
        lv[3] = phase == 0 ? 80 : 100;
        break;
    default:
        break;
    }
    // Comes after the switch so that it overrides the variant: variant 5 asks for drums at 80 in
    // phase 0, yet section 0 plays them at 40.
    if (section == 0) {
        lv[1] = 40;
        lv[3] = 40;
    }
}

} // namespace

void mc_phrase_arrangement(mc_state* s, const mc_phrase_ctx& x) {
    int32_t phase;
    switch (x.code) {
    case 1:
        phase = 1;
        break;
    case 2:
    case 3:
        phase = 2;
        break;
    case 4:
        phase = 3;
        break;
    default:
        // Any other code splits by position: in section 2 it gives phase 0, in section 6 phase 4.
        phase = x.section <= 3 ? 0 : 4;
        break;
    }
    // The first form of lofi replaces the phase derived from the code. The section indexes twelve
    // entries unchecked, so it must be 0..11; section 7 gives phase 3.
    if (x.lofi && s->form_number == 0) phase = mc_arrangement_phases[x.section];
    s->arrangement_phase = phase;

    int32_t* lv = s->part_levels;
    for (int32_t i = 0; i < 4; ++i)
        lv[i] = 100;
    // Tested before the themes, as the quiet ones have no table. Drums stay silent in every phase,
    // and phase 3 drops the melody to 40.
    if (x.quiet) {
        lv[1] = x.theme == THEME_NIGHT ? 0 : (phase == 2 ? 60 : 35);
        lv[2] = phase == 3 ? 75 : 100;
        lv[3] = 0;
        lv[0] = phase == 3 ? 40 : 100;
    } else if (x.theme == THEME_MINIMAL) {
        copy_levels(lv, mc_arrangement_motor[phase]);
    } else if (x.theme == THEME_DESERT) {
        copy_levels(lv, mc_arrangement_strings[phase]);
    } else if (x.theme == THEME_KEYS) {
        copy_levels(lv, TL_KEYS_PARTS[phase]);
    } else {
        lofi_levels(lv, s->lofi_variant, phase, x.section);
    }
}
