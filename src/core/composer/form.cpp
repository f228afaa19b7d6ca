// The form: twelve sections of one or two phrases, and the study, narrative and route it walks.
#include <cstdint>

#include "composer/composer.h"
#include "composer/theme_kind.h"

namespace {

// Section codes per section 0..11: 0 statement, 1 variation, 2 contrast, 3 cadence, 4 break.
using section_row = int32_t[12];

// TL_OPENINGS: the first form, row = theme.
constexpr section_row TL_OPENINGS[THEME_COUNT] = {
    {0, 0, 2, 1, 4, 0, 1, 2, 0, 4, 3, 1}, {0, 0, 1, 2, 0, 1, 2, 4, 0, 1, 3, 0},
    {0, 0, 1, 0, 2, 4, 0, 1, 0, 2, 4, 0}, {0, 1, 0, 2, 1, 0, 4, 2, 0, 1, 3, 0},
    {0, 0, 1, 0, 4, 0, 0, 1, 0, 4, 0, 1}, {0, 0, 1, 2, 0, 4, 0, 1, 2, 0, 3, 0},
    {0, 0, 1, 2, 0, 4, 0, 1, 2, 0, 1, 0},
};
// TL_NARRATIVES: later forms, row = narrative.
constexpr section_row TL_NARRATIVES[4] = {
    {0, 0, 1, 2, 0, 1, 0, 4, 2, 0, 1, 3},
    {0, 1, 0, 2, 0, 1, 4, 0, 2, 1, 0, 3},
    {0, 0, 1, 0, 2, 0, 1, 4, 0, 2, 3, 1},
    {0, 1, 0, 1, 2, 4, 0, 0, 1, 2, 0, 3},
};
// TL_QUIET_NARRATIVES: later forms of the quiet themes, row = narrative.
constexpr section_row TL_QUIET_NARRATIVES[4] = {
    {0, 0, 1, 0, 2, 0, 4, 0, 1, 0, 2, 0},
    {0, 1, 0, 0, 4, 0, 0, 2, 0, 1, 0, 0},
    {0, 0, 0, 1, 2, 0, 0, 4, 1, 0, 2, 0},
    {0, 1, 0, 0, 2, 0, 1, 0, 4, 0, 1, 0},
};

} // namespace

void mc_form_plan(mc_state* s, int32_t phrase) {
    mc_next(s); // keeps the generator in step; the value is not used

    const int32_t theme = theme_row(s->theme);
    const bool quiet = mc_quiet_theme(theme);
    const uint32_t seed = static_cast<uint32_t>(s->seed);
    s->form_start = phrase;
    s->form_length = (quiet && phrase > 11) ? 24 : 12;
    s->form_number = s->form_counter;

    const int32_t* row;
    if (s->form_counter != 0) {
        const uint32_t h =
            mix32(seed ^ 0x7F4A7C15u ^ (static_cast<uint32_t>(s->form_counter) * 0x9E3779B9u));
        s->study = mc_mod(s->study + static_cast<int32_t>(h % 4u) + 1, 10);
        s->narrative = static_cast<int32_t>((h >> 5) % 4u);
        s->route = mc_mod(s->route + static_cast<int32_t>((h >> 9) % 3u) + 1, 8);
        row = quiet ? TL_QUIET_NARRATIVES[s->narrative] : TL_NARRATIVES[s->narrative];
    } else {
        // seed 0..1048575 maps onto studies 0..9.
        s->study = static_cast<int32_t>((static_cast<int64_t>(s->seed) * 5) >> 19);
        s->narrative = 0;
        s->route = 0;
        row = TL_OPENINGS[theme];
    }

    for (int32_t i = 0; i < 12; ++i) {
        s->sections[i] = row[i];
        s->section_length[i] = s->form_length / 12;
    }
    if (theme == THEME_LOFI) {
        s->lofi_sub =
            mc_mod(s->form_number + static_cast<int32_t>(mix32(seed ^ 0x9E3779B9u) % 3u), 3);
    }
    s->form_counter += 1;
}
