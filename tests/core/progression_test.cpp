// Chords, voicings and the development curve.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "composer/composer.h"
#include "composer/voicing.h"

namespace {

using row5 = std::array<int32_t, 5>;
using row6 = std::array<int32_t, 6>;
using row8 = std::array<int32_t, 8>;

uint32_t xorshift_step(uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// A state with the scale and the plans set up, as the phrase leaves it before a progression.
mc_state chord_state(int32_t theme, int32_t scale, int32_t tonic, int32_t style = 0,
                     int32_t mood = 500) {
    mc_state s{};
    s.rng = 2463534242u;
    s.theme = theme;
    s.scale_id = scale;
    s.tonic = tonic;
    s.style = style;
    s.applied_style = style;
    s.applied_mood = mood;
    s.units = (theme == 2 || theme == 4 || theme == 6) ? 4 : 2;
    s.chord_steps = s.units * 4;
    mc_intent_scale(&s);
    mc_harmonic_plan(&s);
    return s;
}

void set_plan_a(mc_state& s, const row8& plan) {
    std::memcpy(s.plan_a, plan.data(), sizeof s.plan_a);
}

row6 voicing(const mc_state& s, int32_t chord) {
    row6 r;
    std::memcpy(r.data(), s.voicings[chord], sizeof r);
    return r;
}

int32_t mask_of(std::initializer_list<int32_t> pcs) {
    int32_t m = 0;
    for (int32_t pc : pcs)
        m |= 1 << pc;
    return m;
}

TEST(Progression, KeysInCMajorVoicesTheTonicChordAboveItsBass) {
    mc_state s = chord_state(0, 0, 0);
    const uint32_t rng = s.rng;
    mc_progression(&s);

    const row8 degrees = {0, 3, 1, 4, 0, 5, 1, 4};
    const row8 basses = {36, 41, 38, 31, 36, 33, 38, 31};
    uint32_t x = rng;
    for (int32_t b = 0; b < 8; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(s.chord_degree[b], degrees[b]);
        EXPECT_EQ(s.bass_notes[b], basses[b]);
        EXPECT_EQ(s.voicings[b][0], basses[b]);
        EXPECT_EQ(s.chord_size[b], 4);
        // One draw per chord, in chord order.
        x = xorshift_step(x);
        EXPECT_EQ(s.chord_velocity[b],
                  ((b == 0 || b == 4) ? 80 : 72) + static_cast<int32_t>(x % 13u));
    }
    EXPECT_EQ(s.rng, x);

    row5 chord0;
    std::memcpy(chord0.data(), s.chords[0], sizeof chord0);
    EXPECT_EQ(chord0, (row5{0, 4, 7, 11, 2}));
    // Order 1 2 3 4 0 voices E G B D; the fifth position is the next scale tone, E.
    EXPECT_EQ(voicing(s, 0), (row6{36, 52, 55, 59, 62, 64}));
    EXPECT_EQ(s.chord_mask[0], mask_of({0, 2, 4, 7, 11}));
    // F A C E G after it keeps E and G in place.
    EXPECT_EQ(voicing(s, 1), (row6{41, 52, 55, 57, 60, 62}));
    EXPECT_EQ(s.progression_count, 1);
}

TEST(Progression, FirstPieceOfKeysStartsOnTheVoicedTonicChord) {
    mc_state s;
    mc_init(&s, 0, 0, 0, 0, 0);
    EXPECT_EQ(voicing(s, 0), (row6{36, 52, 55, 59, 62, 64}));
}

TEST(Progression, LastVoicingOfOneProgressionLeadsIntoTheNext) {
    mc_state s = chord_state(0, 0, 0);
    s.progression_count = 1;
    const int32_t g7[6] = {31, 47, 50, 53, 55, 59};
    std::memcpy(s.voicings[7], g7, sizeof g7);
    mc_progression(&s);
    // Against G7 the C chord drops to B D E G (B and D held, F to E); A fills the top.
    EXPECT_EQ(voicing(s, 0), (row6{36, 47, 50, 52, 55, 57}));
    EXPECT_EQ(s.progression_count, 2);
}

TEST(Progression, SectionCodePicksThePlanAndTheCadence) {
    struct row {
        const char* name;
        int32_t theme, code;
        row8 degrees;
    };
    const row rows[] = {
        {"statement", 0, 0, {0, 3, 1, 4, 0, 5, 1, 4}},
        {"contrast plays plan B", 0, 2, {3, 3, 5, 5, 1, 4, 0, 0}},
        {"cadence ends both halves on the tonic", 0, 3, {0, 3, 1, 0, 0, 5, 1, 0}},
        // Quiet themes hold each chord for two spans and keep their cadence chord.
        {"quiet cadence", 2, 3, {0, 0, 2, 2, 4, 4, 6, 6}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        mc_state s = chord_state(r.theme, 0, 0);
        if (r.theme == 2) set_plan_a(s, {0, 1, 2, 3, 4, 5, 6, 0});
        s.section_code = r.code;
        mc_progression(&s);
        row8 got;
        std::memcpy(got.data(), s.chord_degree, sizeof got);
        EXPECT_EQ(got, r.degrees);
    }
}

TEST(Progression, FiveToneChordsTakeTheNearestFreeScaleTones) {
    mc_state s = chord_state(0, 2, 0); // C minor pentatonic 0 3 5 7 10
    set_plan_a(s, {0, 0, 0, 0, 0, 0, 0, 0});
    mc_progression(&s);
    // 3 and 5 are equally near to 4 (the earlier wins); 5 is the free tone nearest to 2.
    row5 chord0;
    std::memcpy(chord0.data(), s.chords[0], sizeof chord0);
    EXPECT_EQ(chord0, (row5{0, 3, 7, 10, 5}));
    EXPECT_EQ(s.chord_size[0], 3);
    EXPECT_EQ(s.chord_mask[0], mask_of({0, 3, 7}));
    // Every third chord (count + index = 1 mod 3) leaves the root out: third, fifth, seventh.
    EXPECT_EQ(s.chord_mask[1], mask_of({0, 3, 7, 10}));
    EXPECT_EQ(s.chord_mask[2], mask_of({0, 3, 7}));
    EXPECT_EQ(s.chord_mask[4], mask_of({0, 3, 7, 10}));
    // C Eb G voiced Eb G C; the two positions past the size climb through the scale: Eb, F.
    EXPECT_EQ(voicing(s, 0), (row6{36, 51, 55, 60, 63, 65}));
}

TEST(Progression, StyleAndThemeSetChordSizeAndVoicedTones) {
    struct row {
        const char* name;
        int32_t theme, scale, style, mood, lofi_variant;
        int32_t size;
        int32_t mask; // chord 0 on the tonic
    };
    const row rows[] = {
        {"keys major", 0, 0, 0, 500, 0, 4, mask_of({0, 4, 7, 11, 2})},
        {"keys style 1 bright adds the ninth", 0, 0, 1, 800, 0, 5, mask_of({0, 4, 7, 11, 2})},
        {"keys style 1 dorian leaves out the root", 0, 0, 1, 500, 0, 4, mask_of({0, 3, 10, 2, 7})},
        {"keys style 3 thins to a triad", 0, 4, 3, 500, 0, 3, mask_of({0, 3, 7, 10})},
        {"keys five tones style 1 keeps three", 0, 2, 1, 500, 0, 3, mask_of({0, 3, 7})},
        {"minimal root fifth ninth", 3, 0, 0, 500, 0, 3, mask_of({0, 7, 2})},
        {"night root fifth ninth", 4, 0, 0, 500, 0, 3, mask_of({0, 7, 2})},
        {"space root third ninth", 2, 0, 0, 500, 0, 3, mask_of({0, 3, 2})},
        {"desert triad", 5, 0, 0, 500, 0, 3, mask_of({0, 3, 7})},
        {"lofi four", 1, 0, 0, 500, 0, 4, mask_of({0, 3, 10, 2, 7})},
        {"lofi variant 4 three", 1, 0, 0, 500, 4, 3, mask_of({0, 3, 10, 2})},
        {"lofi style 1 bright", 1, 0, 1, 900, 0, 5, mask_of({0, 4, 11, 2, 7})},
        {"lofi style 3", 1, 4, 3, 500, 0, 3, mask_of({0, 3, 10, 2})},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        mc_state s = chord_state(r.theme, r.scale, 0, r.style, r.mood);
        s.lofi_variant = r.lofi_variant;
        set_plan_a(s, {0, 0, 0, 0, 0, 0, 0, 0});
        mc_progression(&s);
        EXPECT_EQ(s.chord_size[0], r.size);
        EXPECT_EQ(s.chord_mask[0], r.mask);
    }
}

TEST(Progression, LofiSubstitutesOneToneByVariant) {
    // A minor (lofi's own mode). Variants 1 and 5 turn the seventh over degree 1 into G;
    // the others turn the fifth over degree 3 into B.
    mc_state s = chord_state(1, 0, 9);
    s.lofi_variant = 5;
    set_plan_a(s, {1, 1, 1, 1, 1, 1, 1, 1});
    mc_progression(&s);
    EXPECT_EQ(s.chords[0][3], 9); // the chord itself keeps its seventh
    EXPECT_EQ(s.chord_mask[0], mask_of({11, 2, 7, 0, 5}));

    mc_state t = chord_state(1, 0, 9);
    t.lofi_variant = 0;
    set_plan_a(t, {3, 3, 3, 3, 3, 3, 3, 3});
    mc_progression(&t);
    EXPECT_EQ(t.chord_mask[0], mask_of({2, 5, 0, 4, 11}));
}

TEST(Progression, LofiVelocityFollowsTheVariant) {
    struct row {
        int32_t variant, offset;
    };
    const row rows[] = {{0, 0}, {3, 3}, {4, -10}, {5, -3}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.variant);
        mc_state s = chord_state(1, 0, 9);
        s.lofi_variant = r.variant;
        const uint32_t x = xorshift_step(s.rng);
        mc_progression(&s);
        EXPECT_EQ(s.chord_velocity[0], 80 + static_cast<int32_t>(x % 13u) + r.offset);
    }
}

TEST(Voicing, HighNotesCostSoTheLowerInversionWins) {
    const int32_t triad[3] = {0, 4, 7};
    int32_t out[3];
    // Around 86 the closest rotation would be G C E (79 84 88); 14 per semitone above 82
    // pushes it down to E G C.
    mc_meel_voicing(triad, 3, 86, nullptr, out);
    EXPECT_EQ(out[0], 76);
    EXPECT_EQ(out[1], 79);
    EXPECT_EQ(out[2], 84);
}

TEST(Voicing, PreviousChordPullsTowardsCommonTones) {
    const int32_t triad[3] = {0, 4, 7};
    int32_t out[3];
    mc_meel_voicing(triad, 3, 55, nullptr, out);
    EXPECT_EQ(out[0], 52);
    EXPECT_EQ(out[1], 55);
    EXPECT_EQ(out[2], 60);

    // After a low C E G the same chord stays in root position instead of rising.
    const int32_t previous[6] = {36, 48, 52, 55, 57, 60};
    mc_meel_voicing(triad, 3, 55, previous, out);
    EXPECT_EQ(out[0], 48);
    EXPECT_EQ(out[1], 52);
    EXPECT_EQ(out[2], 55);
}

TEST(Voicing, CentreFollowsThemeAndLofiVariant) {
    const int32_t themes[7] = {55, 59, 49, 52, 43, 51, 55};
    for (int32_t t = 0; t < 7; ++t)
        EXPECT_EQ(mc_meel_voicing_center(t, 0), themes[t]) << t;
    const int32_t lofi[6] = {59, 59, 55, 59, 57, 63};
    for (int32_t v = 0; v < 6; ++v)
        EXPECT_EQ(mc_meel_voicing_center(1, v), lofi[v]) << v;
}

TEST(Development, PositionWalksSixSectionsPerCycle) {
    struct row {
        const char* name;
        int32_t theme, seed;
        double phrase; // phrase position from the origin
        int32_t cycle, section, transform, edge, lead, next_lead;
        double energy, blend;
    };
    const row rows[] = {
        {"start", 0, 1, 0, 0, 0, 0, 1, 0, 1, 0.95, 0.0},
        {"section 1", 0, 1, 2, 0, 1, 1, 0, 1, 1, 1.08, 0.0},
        {"section 2", 0, 1, 4, 0, 2, 2, 0, 1, 2, 1.15, 0.0},
        {"section 3", 0, 1, 6, 0, 3, 3, 0, 2, 1, 0.70, 0.0},
        {"section 4", 0, 1, 8, 0, 4, 4, 0, 1, 0, 0.90, 0.0},
        {"section 5", 0, 1, 10, 0, 5, 0, 1, 0, 0, 0.95, 0.0},
        // Halfway: energy halfway, the lead change not begun; three quarters: half blended.
        {"mid section 0", 0, 1, 1, 0, 0, 0, 1, 0, 1, 1.015, 0.0},
        {"late section 0", 0, 1, 1.5, 0, 0, 0, 1, 0, 1, 0.95 + 0.13 * 0.896484375, 0.5},
        // Seed 1 mirrors cycle 1 (odd hash): leads 1 and 2 swap in the inner sections.
        {"cycle 1", 0, 1, 12, 1, 0, 0, 1, 0, 2, 0.95, 0.0},
        {"cycle 1 section 3", 0, 1, 18, 1, 3, 3, 0, 1, 2, 0.70, 0.0},
        // Seed 0 mirrors cycle 0.
        {"mirrored section 1", 0, 0, 2, 0, 1, 1, 0, 2, 2, 1.08, 0.0},
        // Quiet themes: the first cycle has 12 phrases, later ones 24 (four per section),
        // and energy moves half as far from 1.
        {"quiet section 5", 2, 1, 11, 0, 5, 0, 1, 0, 0, 0.975, 0.0},
        {"quiet cycle 1", 2, 1, 12, 1, 0, 0, 1, 0, 2, 0.975, 0.0},
        {"quiet cycle 1 section 1", 2, 1, 16, 1, 1, 1, 0, 2, 2, 1.04, 0.0},
        {"quiet cycle 2", 2, 1, 36, 2, 0, 0, 1, 0, 1, 0.975, 0.0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        mc_state s{};
        s.theme = r.theme;
        s.seed = r.seed;
        s.units = (r.theme == 2) ? 4 : 2;
        s.origin_step = 100;
        const mc_dev_position d = mc_development(&s, 100.0 + r.phrase * s.units * 16);
        EXPECT_EQ(d.cycle, r.cycle);
        EXPECT_EQ(d.section, r.section);
        EXPECT_EQ(d.transform, r.transform);
        EXPECT_EQ(d.edge, r.edge);
        EXPECT_EQ(d.lead, r.lead);
        EXPECT_EQ(d.next_lead, r.next_lead);
        EXPECT_EQ(d.index, r.cycle * 6 + r.section);
        EXPECT_EQ(d.next_index, d.index + 1);
        EXPECT_NEAR(d.energy, r.energy, 1e-12);
        EXPECT_NEAR(d.blend, r.blend, 1e-12);
    }
}

TEST(Development, StepBeforeTheOriginIsTheStart) {
    mc_state s{};
    s.theme = 0;
    s.seed = 1;
    s.units = 2;
    s.origin_step = 5000;
    for (double step : {0.0, 4999.0, -1e9}) {
        const mc_dev_position d = mc_development(&s, step);
        EXPECT_EQ(d.cycle, 0);
        EXPECT_EQ(d.section, 0);
        EXPECT_DOUBLE_EQ(d.energy, 0.95);
        EXPECT_DOUBLE_EQ(d.blend, 0.0);
    }
}

} // namespace
