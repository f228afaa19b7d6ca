// A hand-filled composer state for the rhythm tests: C major, four chords, empty melody.
#pragma once

#include <cstring>

#include "composer/mc_state.h"

inline mc_state rhythm_state(int32_t theme = 0) {
    mc_state s;
    std::memset(&s, 0, sizeof s);
    // Must not be zero: a xorshift generator started at zero stays there.
    s.rng = 1;
    s.theme = theme;
    s.seed = 4242;
    const int32_t major[7] = {0, 2, 4, 5, 7, 9, 11};
    for (int32_t k = 0; k < 7; ++k)
        s.scale_pcs[k] = major[k];
    s.scale_len = 7;
    const bool quiet = theme == 2 || theme == 4 || theme == 6;
    // Makes a chord last 16 steps in quiet themes and 8 in the others.
    s.units = quiet ? 4 : 2;
    s.chord_steps = s.units * 4;
    s.applied_mood = s.requested_mood = 500;
    // C, F, D minor, G, then again.
    const int32_t roots[8] = {0, 5, 2, 7, 0, 5, 2, 7};
    const int32_t bass[8] = {36, 41, 38, 43, 36, 41, 38, 43};
    const int32_t thirds[8] = {4, 9, 5, 11, 4, 9, 5, 11};
    const int32_t fifths[8] = {7, 0, 9, 2, 7, 0, 9, 2};
    const int32_t sevenths[8] = {11, 4, 0, 5, 11, 4, 0, 5};
    for (int32_t c = 0; c < 8; ++c) {
        s.chords[c][0] = roots[c];
        s.chords[c][1] = thirds[c];
        s.chords[c][2] = fifths[c];
        s.chords[c][3] = sevenths[c];
        // The ninth, two semitones above the root: 7 gives 9.
        s.chords[c][4] = (roots[c] + 2) % 12;
        s.bass_notes[c] = bass[c];
        s.chord_size[c] = 4;
        s.chord_velocity[c] = 80;
        // Just the bass position is filled; the upper voices stay at zero, so a test cannot read
        // chord notes from here.
        s.voicings[c][0] = bass[c];
    }
    for (int32_t k = 0; k < 4; ++k)
        s.part_levels[k] = 100;
    // A note of -1 marks an empty slot. The last two numbers are the length and the late start, in
    // percent of a slot.
    for (auto& n : s.melody)
        n = mc_line_note{-1, 0, 100, 0, 0, 100, 0};
    for (auto& n : s.answer)
        n = mc_line_note{-1, 0, 100, 0, 0, 100, 0};
    // Fields not set above, such as origin_step, style, lofi_variant and section_weight, are zero,
    // and tests change just those they need.
    return s;
}
