// The scale in force and the two ways of locating a pitch inside it.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "composer/composer.h"
#include "music_theme.h"

namespace {

// mc_intent_scale.scales: semitones above the tonic, row = scale number (0 = major).
constexpr int32_t scales[10][7] = {
    {0, 2, 4, 5, 7, 9, 11}, // major
    {0, 2, 4, 7, 9, 0, 0},  // major pentatonic
    {0, 3, 5, 7, 10, 0, 0}, // minor pentatonic
    {0, 3, 5, 6, 7, 10, 0}, // blues
    {0, 2, 3, 5, 7, 9, 10}, // dorian
    {0, 2, 4, 6, 7, 9, 11}, // lydian
    {0, 2, 4, 6, 8, 10, 0}, // whole tone
    {0, 2, 3, 5, 7, 8, 11}, // harmonic minor
    {0, 2, 3, 7, 8, 0, 0},  // hirajoshi
    {0, 1, 4, 5, 7, 8, 10}, // phrygian dominant
};
// mc_intent_scale.counts: tones per row.
constexpr int32_t counts[10] = {7, 5, 5, 6, 7, 7, 6, 7, 5, 7};

// TL_INTENT_SCALES: scale row by style 1..4 and mood band (below 350, 350..650, above 650).
constexpr int32_t TL_INTENT_SCALES[4][3] = {{7, 4, 0}, {2, 4, 1}, {8, 2, 5}, {2, 2, 1}};

// Automatic scale without a style: major with the third, sixth and seventh lowered (semitones).
constexpr int32_t lowered_367[7] = {0, 2, 3, 5, 7, 8, 10};
// The same with only the third and seventh lowered (semitones).
constexpr int32_t lowered_37[7] = {0, 2, 3, 5, 7, 9, 10};

void set_scale(mc_state* s, const int32_t (&pcs)[7], int32_t count) {
    std::copy(std::begin(pcs), std::end(pcs), s->scale_pcs);
    s->scale_len = count;
}

} // namespace

void mc_intent_scale(mc_state* s) {
    if (s->scale_id != 0) {
        const int32_t row = std::clamp(s->scale_id, 0, 9);
        set_scale(s, scales[row], counts[row]);
        return;
    }
    if (s->style < 1 || s->style > 4) {
        switch (s->theme) {
        case THEME_LOFI:
        case THEME_SPACE:
        case THEME_NIGHT:
            set_scale(s, lowered_367, 7);
            break;
        case THEME_DESERT:
            set_scale(s, lowered_37, 7);
            break;
        default:
            set_scale(s, scales[0], 7);
            break;
        }
        return;
    }
    const int32_t band = s->applied_mood < 350 ? 0 : s->applied_mood > 650 ? 2 : 1;
    const int32_t row = TL_INTENT_SCALES[s->style - 1][band];
    set_scale(s, scales[row], counts[row]);
}

int32_t mc_degree_near(const mc_state* s, int32_t pc) {
    const int32_t len = std::min(s->scale_len, 7);
    int32_t best = 0;
    int32_t best_d = 13;
    for (int32_t k = 0; k < len; ++k) {
        int32_t d = std::abs(mc_mod(s->scale_pcs[k], 12) - mc_mod(pc, 12));
        if (d >= 6) d = 12 - d;
        if (d < best_d) {
            best_d = d;
            best = k;
        }
    }
    return best;
}

int32_t mc_scale_rank(const mc_state* s, int32_t note) {
    const int32_t len = std::clamp(s->scale_len, 0, 7);
    const int32_t rel = note - s->tonic;
    const int32_t pc = mc_mod(rel, 12);
    int32_t k = 0;
    for (int32_t i = 0; i < len; ++i) {
        if (s->scale_pcs[i] == pc) {
            k = i;
            break;
        }
    }
    return len * ((rel - pc) / 12) + k;
}
