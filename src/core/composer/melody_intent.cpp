// The melody written from the musical intent when a style is chosen: its own roles and contour
// in place of the theme's studies.
#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// Role per slot 0..15 for styles 1..4.
constexpr int32_t TL_INTENT_ROLES[4][16] = {
    {2, 0, 7, 4, 3, 5, 0, 2, 2, 0, 3, 5, 4, 7, 2, 1},
    {2, 0, 4, 0, 5, 3, 0, 2, 2, 0, 5, 0, 3, 4, 2, 0},
    {0, 2, 0, 0, 0, 5, 0, 0, 3, 0, 0, 0, 0, 2, 0, 1},
    {1, 2, 3, 0, 5, 3, 2, 0, 1, 3, 5, 0, 3, 2, 1, 0},
};

// Contour offset for slot pairs 0-1 .. 14-15 for styles 1..4, semitones.
constexpr int32_t TL_INTENT_CONTOURS[4][8] = {
    {-2, 0, 3, 4, 4, 2, 0, -3},
    {0, 2, 4, 2, 1, -1, -2, -3},
    {-3, 0, 2, 4, 3, 1, -1, -3},
    {-3, 0, 3, 5, 4, 2, 0, -3},
};

// Base length per style (percent of a slot) and what the cadence slot adds.
constexpr int32_t intent_lengths[4] = {80, 110, 240, 125};
constexpr int32_t intent_cadence_lengths[4] = {45, 45, 80, 45};

int32_t intent_delay(int32_t style, int32_t slot) {
    const bool odd = (slot & 1) == 1;
    switch (style) {
    case 1:
        return odd ? 23 : 0;
    case 2:
        return odd ? 16 : 5;
    case 3:
        return 12;
    default:
        return 0;
    }
}

} // namespace

// Replaces every slot that mc_melody_slots and mc_melody_expression wrote. It continues from
// s->last_note, which must still hold the pitch the previous phrase ended on. Mood runs from 0 to
// 1000 with 500 as neutral.
void mc_melody_intent(mc_state* s, const mc_phrase_ctx& x) {
    const int32_t style = mc_clamp(s->style, 1, 4);
    const int32_t m = s->applied_mood;
    const int32_t md = m - 500;
    const int32_t* R = TL_INTENT_ROLES[style - 1];
    const int32_t* K = TL_INTENT_CONTOURS[style - 1];

    int32_t last = -1;
    for (int32_t i = 15; i >= 0 && last < 0; --i)
        if (R[i] != 0) last = i;
    const int32_t cadence_role = m < 350 ? 2 : 1;
    // Gives 0 for the first two phrases of every four and 2 for the other two, whose contour is
    // halved and inverted below.
    const int32_t quarter = mc_mod(x.phrase, 4) & ~1;
    const int32_t centre = (x.quiet ? 60 : 65) + md / 100;
    // As w grows by md per slot, it equals md * (i - 7), which tilts the line around slot 7. At
    // mood 1000 the offset w / 500 climbs from -7 to 8, at mood 0 it falls from 7 to -8, and at
    // 500 it stays 0.
    int32_t w = 3500 - 7 * m;
    int32_t prev = s->last_note;
    int32_t count = 0;

    const int32_t length_shift = (500 - m) / 20;
    for (int32_t i = 0; i < 16; ++i) {
        int32_t r = R[i];
        // Low moods rest slots 3, 7, 11 and 15, yet the cadence line below restores slot 15 when
        // it is the last.
        if ((i & 3) == 3 && m < 350) r = 0;
        if (r == 0 && m > 650 && (i & 3) == 1 && style != 3) r = 5;
        if (i == last) r = cadence_role;

        mc_line_note& slot = s->melody[i];
        slot = mc_empty_note;
        if (r != 0) {
            const int32_t c = x.chord_base + i / 4;
            int32_t kappa = K[i / 2] + w / 500;
            if (quarter == 2) kappa = 2 - kappa / 2;
            int32_t pc = r == 7 ? mc_tonic_role_pc(s, 7) : mc_role_pc(s, c, r);
            // Downbeats ignore the pitch of their role: they take the chord's root in the first
            // half and its third in the second.
            if ((i & 3) == 0) pc = i < 8 ? s->chords[c][0] : s->chords[c][1];
            const int32_t note = mc_choose_pitch(pc, prev, centre, kappa);
            prev = note;

            slot.note = note;
            slot.anchor = (i == last || count == 0) ? 1 : 0;
            slot.threshold = (i & 3) == 0 ? 20 : ((i & 1) == 0 ? 62 : 42);
            slot.role = r;
            slot.velocity =
                ((i & 3) == 0 ? 78 : (style == 3 ? 52 : 63)) + md / 50 - (i >= 8 ? 3 : 0);
            slot.length = intent_lengths[style - 1] +
                          (i == last ? intent_cadence_lengths[style - 1] : 0) + length_shift;
            slot.delay = intent_delay(style, i);
            ++count;
        }
        // Runs for rests too; otherwise the tilt would depend on how many notes sound.
        w += md;
    }
    s->last_note = prev;
}
