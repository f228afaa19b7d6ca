// The composer's set-up: generators, scale choice, harmonic plans, motifs, form and intent.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "composer/composer.h"

namespace {

using row8 = std::array<int32_t, 8>;
using row7 = std::array<int32_t, 7>;

// A separate copy of the generator step, so expected states do not depend on mc_next. From 1 it
// goes to 8193, stays there through the right shift, and ends at 270369. Zero maps to itself,
// which is why the tests here that set rng by hand use a nonzero value.
uint32_t xorshift_step(uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// A state with only what the set-up functions read filled in.
mc_state hand_state(int32_t theme, int32_t scale, int32_t style, int32_t mood) {
    // Value initialisation leaves the tonic, form number, route and narrative at 0; a test that
    // needs other values sets them afterwards.
    mc_state s{};
    s.rng = 1;
    s.theme = theme;
    s.scale_id = scale;
    s.style = style;
    s.applied_style = style;
    s.applied_mood = mood;
    s.requested_mood = mood;
    // Themes 2, 4 and 6 use 4 units and therefore 16 steps per chord; the other themes use 2 units
    // and 8 steps.
    s.units = (theme == 2 || theme == 4 || theme == 6) ? 4 : 2;
    s.chord_steps = s.units * 4;
    // This must come last: it derives scale_pcs and scale_len from the theme, scale, style and
    // mood set above, and the degree and plan functions read those two.
    mc_intent_scale(&s);
    return s;
}

// Copying into a std::array lets EXPECT_EQ compare and print all eight degrees at once. The copy
// size comes from the state's field, so row8 must stay at least as large as plan_a.
row8 plan_a(const mc_state& s) {
    row8 r;
    std::memcpy(r.data(), s.plan_a, sizeof s.plan_a);
    return r;
}
row8 plan_b(const mc_state& s) {
    row8 r;
    std::memcpy(r.data(), s.plan_b, sizeof s.plan_b);
    return r;
}

// Steps from `from` to `to` along the xorshift orbit, -1 when not within `limit`.
int orbit_distance(uint32_t from, uint32_t to, int limit) {
    // The comparison comes before the step, so equal states give 0 and a match after exactly
    // `limit` steps still counts.
    for (int n = 0; n <= limit; ++n) {
        if (from == to) return n;
        from = xorshift_step(from);
    }
    return -1;
}

// Literal values pin the hash bit for bit, because form choices are derived from it and a changed
// constant would turn every seed into a different piece. Zero is a fixed point, so a zero input
// gives no mixing at all.
TEST(ComposerGenerator, Mix32MatchesItsReferenceValues) {
    EXPECT_EQ(mix32(0u), 0u);
    EXPECT_EQ(mix32(1u), 1753845952u);
    EXPECT_EQ(mix32(12345u), 2435775735u);
    EXPECT_EQ(mix32(0xDEADBEEFu), 3861431939u);
}

// The value returned is the new state itself, with no output scrambling, so a single number tells
// both what was drawn and where the generator stands.
TEST(ComposerGenerator, DrawIsOneXorshiftStep) {
    mc_state s{};
    s.rng = 3168319964u;
    const uint32_t r = mc_next(&s);
    EXPECT_EQ(r, xorshift_step(3168319964u));
    EXPECT_EQ(s.rng, r);
}

TEST(ComposerInit, GeneratorStartsFromThemeAndSeedThenAdvancesThroughTheSetUp) {
    mc_state s;
    mc_init(&s, 0, 0, -1, 0, 0);
    // 2891336453 XOR 277803737; the plan (2), the motifs (4) and the form (1) draw at least 7.
    const int n = orbit_distance(3168319964u, s.rng, 4000);
    // The distance counts the draws made during set-up. If the final state is not on the orbit
    // within 4000 steps the result is -1, which fails this same check, so a wrong starting value
    // is caught as well as a missing draw.
    EXPECT_GE(n, 7);

    mc_state other;
    mc_init(&other, 0, 0, -1, 1, 0);
    EXPECT_NE(other.rng, s.rng);
}

TEST(ComposerInit, SameInputsGiveTheSameState) {
    mc_state a;
    mc_state b;
    // The two fill patterns are bitwise complements, so a byte that mc_init leaves untouched
    // differs between the states and fails the memcmp. That includes padding, which means the
    // whole struct has to be cleared and not just its fields assigned.
    std::memset(&a, 0x5A, sizeof a);
    std::memset(&b, 0xA5, sizeof b);
    mc_init(&a, 5, 0, -1, 424242, 96);
    mc_init(&b, 5, 0, -1, 424242, 96);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(ComposerInit, ThemeSetsTonicUnitsAndStartingNote) {
    struct row {
        int32_t theme, tonic, units, last_note;
    };
    const row rows[] = {
        {0, 0, 2, 67}, {1, 9, 2, 67}, {2, 9, 4, 67}, {3, 0, 2, 67},
        {4, 9, 4, 60}, {5, 2, 2, 67}, {6, 2, 4, 78},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.theme);
        mc_state s;
        // A tonic of -1 asks for the theme's own. The last argument is the step at which the piece
        // begins, kept as origin_step.
        mc_init(&s, r.theme, 0, -1, 777, 40);
        EXPECT_EQ(s.theme, r.theme);
        EXPECT_EQ(s.tonic, r.tonic);
        EXPECT_EQ(s.units, r.units);
        EXPECT_EQ(s.chord_steps, r.units * 4);
        EXPECT_EQ(s.origin_step, 40);
        EXPECT_EQ(s.applied_mood, 500);
        EXPECT_EQ(s.requested_mood, 500);
        EXPECT_EQ(s.applied_style, 0);
        EXPECT_EQ(s.style, 0);

        // The explicit tonic 4 is not the default of any row, so this cannot pass by falling back
        // to the theme.
        mc_state explicit_tonic;
        mc_init(&explicit_tonic, r.theme, 0, 4, 777, 40);
        EXPECT_EQ(explicit_tonic.tonic, 4);
    }
}

TEST(ComposerInit, LofiVariantAndSubComeFromTheSeed) {
    struct row {
        int32_t seed, variant, sub;
    };
    // The five seeds between them reach each variant from 1 to 5 and each sub value from 0 to 2.
    const row rows[] = {{0, 1, 0}, {1, 3, 2}, {2, 5, 0}, {100, 4, 2}, {777, 2, 1}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.seed);
        mc_state s;
        mc_init(&s, 1, 0, -1, r.seed, 0);
        EXPECT_EQ(s.lofi_variant, r.variant);
        // The first form plan sets the sub from form 0, which is the same value.
        EXPECT_EQ(s.lofi_sub, r.sub);

        // The same seed under another theme must leave the variant at 0, since it is set for theme
        // 1 only among the two tried here.
        mc_state keys;
        mc_init(&keys, 0, 0, -1, r.seed, 0);
        EXPECT_EQ(keys.lofi_variant, 0);
    }
}

TEST(ComposerScale, ChoiceFollowsScaleThemeStyleAndMood) {
    struct row {
        int32_t theme, scale, style, mood;
        row7 pcs;
        int32_t len;
    };
    // Each row lists all seven entries, and those past the length are expected to be 0. The moods
    // 349, 350, 650 and 651 sit on the band edges: below 350 is low, 350 to 650 is middle, above
    // 650 is high.
    const row rows[] = {
        // Automatic scale without a style: the theme's own mode.
        {0, 0, 0, 500, {0, 2, 4, 5, 7, 9, 11}, 7},
        {1, 0, 0, 500, {0, 2, 3, 5, 7, 8, 10}, 7},
        {2, 0, 0, 500, {0, 2, 3, 5, 7, 8, 10}, 7},
        {3, 0, 0, 500, {0, 2, 4, 5, 7, 9, 11}, 7},
        {4, 0, 0, 500, {0, 2, 3, 5, 7, 8, 10}, 7},
        {5, 0, 0, 500, {0, 2, 3, 5, 7, 9, 10}, 7},
        {6, 0, 0, 500, {0, 2, 4, 5, 7, 9, 11}, 7},
        // Automatic scale with a style: the mood band picks the row.
        {0, 0, 3, 650, {0, 3, 5, 7, 10, 0, 0}, 5},
        {0, 0, 3, 651, {0, 2, 4, 6, 7, 9, 11}, 7},
        {0, 0, 3, 349, {0, 2, 3, 7, 8, 0, 0}, 5},
        {0, 0, 3, 350, {0, 3, 5, 7, 10, 0, 0}, 5},
        {4, 0, 1, 0, {0, 2, 3, 5, 7, 8, 11}, 7},
        {4, 0, 1, 500, {0, 2, 3, 5, 7, 9, 10}, 7},
        {4, 0, 1, 1000, {0, 2, 4, 5, 7, 9, 11}, 7},
        {2, 0, 2, 1000, {0, 2, 4, 7, 9, 0, 0}, 5},
        {5, 0, 4, 100, {0, 3, 5, 7, 10, 0, 0}, 5},
        // An explicit scale ignores style and mood.
        {0, 3, 3, 900, {0, 3, 5, 6, 7, 10, 0}, 6},
        {2, 6, 1, 0, {0, 2, 4, 6, 8, 10, 0}, 6},
        {6, 9, 0, 500, {0, 1, 4, 5, 7, 8, 10}, 7},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "theme " << r.theme << " scale " << r.scale << " style "
                                        << r.style << " mood " << r.mood);
        mc_state s{};
        std::memset(s.scale_pcs, 0x7F, sizeof s.scale_pcs); // stale entries must be overwritten
        s.theme = r.theme;
        s.scale_id = r.scale;
        s.style = r.style;
        s.applied_mood = r.mood;
        mc_intent_scale(&s);
        row7 got;
        std::memcpy(got.data(), s.scale_pcs, sizeof s.scale_pcs);
        EXPECT_EQ(got, r.pcs);
        EXPECT_EQ(s.scale_len, r.len);
    }
}

// Distance is measured around the octave, and a later degree wins only if it is strictly nearer.
// Pitch class 6 is one semitone from both 5 (index 2) and 7 (index 3), so the answer is 2. For 11,
// both 0 and 10 are one away, and index 0 wins.
TEST(ComposerScale, NearestDegreePrefersTheLowerIndexOnTies) {
    const mc_state minor_penta = hand_state(0, 2, 0, 500); // 0 3 5 7 10
    EXPECT_EQ(mc_degree_near(&minor_penta, 6), 2);
    EXPECT_EQ(mc_degree_near(&minor_penta, 4), 1);
    EXPECT_EQ(mc_degree_near(&minor_penta, 2), 1);
    EXPECT_EQ(mc_degree_near(&minor_penta, 11), 0); // circular: 11 is next to 0
    EXPECT_EQ(mc_degree_near(&minor_penta, -2), 4); // -2 is pitch class 10
    EXPECT_EQ(mc_degree_near(&minor_penta, 20), 3); // 20 is pitch class 8

    const mc_state major = hand_state(0, 0, 0, 500);
    EXPECT_EQ(mc_degree_near(&major, 1), 0);
    EXPECT_EQ(mc_degree_near(&major, 6), 3);

    // With no scale there is nothing to search, and the result falls back to degree 0.
    mc_state empty = major;
    empty.scale_len = 0;
    EXPECT_EQ(mc_degree_near(&empty, 7), 0);
}

// The rank is the octave above the tonic times the scale length, plus the degree. In C major, 71
// is 5 octaves and 11 semitones up, so 5 * 7 + 6 = 41, one below the 42 of the next C.
TEST(ComposerScale, RankCountsScaleStepsAcrossOctaves) {
    mc_state c_major = hand_state(0, 0, 0, 500);
    c_major.tonic = 0;
    EXPECT_EQ(mc_scale_rank(&c_major, 60), 35);
    EXPECT_EQ(mc_scale_rank(&c_major, 62), 36);
    EXPECT_EQ(mc_scale_rank(&c_major, 72), 42);
    EXPECT_EQ(mc_scale_rank(&c_major, 71), 41);
    EXPECT_EQ(mc_scale_rank(&c_major, 61), 35); // outside the scale: the tonic of its octave

    mc_state a_minor = hand_state(4, 0, 0, 500); // 0 2 3 5 7 8 10
    a_minor.tonic = 9;
    EXPECT_EQ(mc_scale_rank(&a_minor, 57), 28);
    // Note 2 lies 7 semitones below tonic 9. The octave must round down to -1, leaving pitch class
    // 5, which is degree 3: -1 * 7 + 3 = -4. Rounding toward zero would put it above the tonic.
    EXPECT_EQ(mc_scale_rank(&a_minor, 2), -4); // below the tonic: D is degree 3 an octave down

    mc_state penta = hand_state(0, 1, 0, 500);
    penta.tonic = 7;
    // One octave spans as many ranks as the scale has tones, here 5.
    EXPECT_EQ(mc_scale_rank(&penta, 79) - mc_scale_rank(&penta, 67), 5);

    mc_state empty = c_major;
    empty.scale_len = 0;
    EXPECT_EQ(mc_scale_rank(&empty, 67), 0);
}

TEST(ComposerHarmonicPlan, FirstFormPlansPerThemeAndScale) {
    struct row {
        const char* name;
        int32_t theme, scale, style, mood, lofi_variant;
        row8 a, b;
    };
    // Plan entries are zero-based scale degrees. For five-tone scales a seven-tone degree becomes
    // a pitch class and then the nearest degree: in minor pentatonic, 5 is pitch class 8 in the
    // minor reference and lands on index 3 (7), while in major pentatonic it is pitch class 9 and
    // lands on index 4.
    const row rows[] = {
        {"keys major", 0, 0, 0, 500, 0, {0, 3, 1, 4, 0, 5, 1, 4}, {3, 3, 5, 5, 1, 4, 0, 0}},
        // Five tones: route degrees go through the minor reference (the scale holds 3).
        {"keys minor pentatonic",
         0,
         2,
         0,
         500,
         0,
         {0, 2, 1, 3, 0, 3, 1, 3},
         {2, 2, 3, 3, 1, 3, 0, 0}},
        {"keys major pentatonic",
         0,
         1,
         0,
         500,
         0,
         {0, 2, 1, 3, 0, 4, 1, 3},
         {2, 2, 4, 4, 1, 3, 0, 0}},
        {"lofi variant 0", 1, 0, 0, 500, 0, {0, 0, 3, 3, 1, 4, 0, 0}, {3, 3, 0, 0, 1, 4, 0, 0}},
        {"lofi variant 5", 1, 0, 0, 500, 5, {0, 0, 1, 1, 5, 4, 0, 0}, {1, 1, 0, 0, 5, 4, 0, 0}},
        {"space", 2, 0, 0, 500, 0, {0, 0, 5, 5, 3, 3, 0, 0}, {5, 5, 3, 3, 0, 0, 0, 0}},
        // Quiet themes hold every chord for two spans.
        {"night whole tone", 4, 6, 0, 500, 0, {0, 0, 0, 0, 4, 4, 0, 0}, {0, 0, 0, 0, 4, 4, 0, 0}},
        {"minimal", 3, 0, 0, 500, 0, {0, 0, 5, 3, 0, 0, 4, 4}, {3, 3, 5, 5, 1, 4, 0, 0}},
        {"desert", 5, 0, 0, 500, 0, {0, 0, 3, 3, 6, 4, 0, 0}, {3, 3, 0, 0, 6, 4, 0, 0}},
        {"dawn", 6, 0, 0, 500, 0, {0, 0, 3, 3, 5, 5, 0, 0}, {3, 3, 0, 0, 5, 5, 0, 0}},
        // A style replaces plan A; a low mood swaps its halves; plan B is A with halves swapped.
        {"keys style 1 low mood",
         0,
         0,
         1,
         200,
         0,
         {1, 4, 0, 0, 1, 4, 0, 5},
         {1, 4, 0, 5, 1, 4, 0, 0}},
        // Style 4 at mood 500 plays minor pentatonic: degrees mapped through the minor reference.
        {"keys style 4", 0, 0, 4, 500, 0, {0, 2, 0, 3, 0, 3, 2, 0}, {0, 3, 2, 0, 0, 2, 0, 3}},
        {"space style 3", 2, 0, 3, 500, 0, {0, 0, 3, 3, 2, 2, 0, 0}, {2, 2, 0, 0, 0, 0, 3, 3}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        mc_state s = hand_state(r.theme, r.scale, r.style, r.mood);
        s.lofi_variant = r.lofi_variant;
        const uint32_t before = s.rng;
        mc_harmonic_plan(&s);
        EXPECT_EQ(plan_a(s), r.a);
        EXPECT_EQ(plan_b(s), r.b);
        // The plan uses exactly two draws in every row, even where a style replaces plan A.
        // Keeping the count fixed stops one branch from shifting all later random choices.
        EXPECT_EQ(s.rng, xorshift_step(xorshift_step(before)));
    }
}

// A nonzero form number leaves the opening plans behind. Route and narrative are set by hand here,
// whereas in a running piece mc_form_plan has to have chosen them before the plan is built.
TEST(ComposerHarmonicPlan, LaterFormsWalkTheRoutes) {
    struct row {
        const char* name;
        int32_t theme, style, mood, route, narrative;
        row8 a, b;
    };
    const row rows[] = {
        {"keys", 0, 0, 500, 3, 1, {0, 0, 2, 5, 1, 1, 4, 0}, {1, 4, 0, 0, 5, 5, 3, 4}},
        {"keys route wraps", 0, 0, 500, 7, 3, {0, 0, 5, 3, 1, 4, 0, 0}, {3, 3, 0, 0, 5, 1, 4, 0}},
        {"night", 4, 0, 500, 7, 2, {0, 0, 3, 3, 5, 5, 0, 0}, {0, 0, 3, 3, 1, 1, 0, 0}},
        // With a style the second half of plan A follows the route shifted by the style.
        {"keys style 2", 0, 2, 500, 3, 0, {0, 0, 3, 3, 2, 5, 1, 4}, {2, 5, 1, 4, 0, 0, 3, 3}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        mc_state s = hand_state(r.theme, 0, r.style, r.mood);
        s.form_number = 1;
        s.route = r.route;
        s.narrative = r.narrative;
        mc_harmonic_plan(&s);
        EXPECT_EQ(plan_a(s), r.a);
        EXPECT_EQ(plan_b(s), r.b);
    }
}

TEST(ComposerMotifs, BreakRowIsThirdFifthRootAfterFourDraws) {
    mc_state s{};
    s.rng = 99;
    // The filler 7 appears nowhere in the expected row, so a slot that is skipped, including one
    // that should be a rest (0), shows up as a failure.
    for (int32_t i = 0; i < 16; ++i)
        s.motifs[4][i] = 7;
    mc_termus_motifs(&s);
    const int32_t expected[16] = {0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0};
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(s.motifs[4][i], expected[i]) << i;
    // Four steps are replayed from the same start, so an added or dropped draw fails here even if
    // the row itself is still right.
    uint32_t x = 99;
    for (int i = 0; i < 4; ++i)
        x = xorshift_step(x);
    EXPECT_EQ(s.rng, x);
}

TEST(ComposerForm, FirstFormOpensWithTheThemesRowAndTheSeedsStudy) {
    struct row {
        int32_t theme, seed, study;
        std::array<int32_t, 12> sections;
    };
    // The seeds probe the edges of ten equal bands over 20 bits, matching study = seed * 10 /
    // 1048576. Seed 104857 gives 1048570 and stays in study 0, 104858 gives 1048580 and reaches
    // study 1, and 1048575 gives study 9.
    const row rows[] = {
        {0, 0, 0, {0, 0, 2, 1, 4, 0, 1, 2, 0, 4, 3, 1}},
        {1, 104858, 1, {0, 0, 1, 2, 0, 1, 2, 4, 0, 1, 3, 0}},
        {2, 1048575, 9, {0, 0, 1, 0, 2, 4, 0, 1, 0, 2, 4, 0}},
        {3, 524288, 5, {0, 1, 0, 2, 1, 0, 4, 2, 0, 1, 3, 0}},
        {4, 104857, 0, {0, 0, 1, 0, 4, 0, 0, 1, 0, 4, 0, 1}},
        {5, 3, 0, {0, 0, 1, 2, 0, 4, 0, 1, 2, 0, 3, 0}},
        {6, 900000, 8, {0, 0, 1, 2, 0, 4, 0, 1, 2, 0, 1, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.theme);
        mc_state s{};
        s.rng = 5;
        s.theme = r.theme;
        s.seed = r.seed;
        mc_form_plan(&s, 0);
        EXPECT_EQ(s.study, r.study);
        EXPECT_EQ(s.narrative, 0);
        EXPECT_EQ(s.route, 0);
        EXPECT_EQ(s.form_start, 0);
        // Twelve sections of one phrase each make up the length, so the next form begins at phrase
        // 12.
        EXPECT_EQ(s.form_length, 12);
        EXPECT_EQ(s.form_number, 0);
        EXPECT_EQ(s.form_counter, 1);
        EXPECT_EQ(s.rng, xorshift_step(5));
        for (int32_t i = 0; i < 12; ++i) {
            EXPECT_EQ(s.sections[i], r.sections[i]) << i;
            EXPECT_EQ(s.section_length[i], 1) << i;
        }
    }
}

TEST(ComposerForm, LaterFormsWalkStudyNarrativeAndRouteFromTheSeed) {
    // Seed 777: form 1 moves to study 2, narrative 2, route 2; form 2 to study 4, narrative 1,
    // route 4 (mix32 of the seed and the form counter).
    mc_state s{};
    s.rng = 5;
    s.theme = 0;
    s.seed = 777;
    // The calls build on each other: each one advances the form number and moves on from the study
    // the previous one left, so the second form cannot be tested without planning the first. The
    // second argument is the phrase where the form starts.
    mc_form_plan(&s, 0);
    mc_form_plan(&s, 12);
    EXPECT_EQ(s.form_number, 1);
    EXPECT_EQ(s.form_start, 12);
    EXPECT_EQ(s.form_length, 12);
    EXPECT_EQ(s.study, 2);
    EXPECT_EQ(s.narrative, 2);
    EXPECT_EQ(s.route, 2);
    const int32_t narrative2[12] = {0, 0, 1, 0, 2, 0, 1, 4, 0, 2, 3, 1};
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(s.sections[i], narrative2[i]) << i;

    mc_form_plan(&s, 24);
    EXPECT_EQ(s.form_number, 2);
    EXPECT_EQ(s.form_counter, 3);
    EXPECT_EQ(s.study, 4);
    EXPECT_EQ(s.narrative, 1);
    EXPECT_EQ(s.route, 4);
}

TEST(ComposerForm, QuietThemesDoubleTheirSectionsFromTheSecondForm) {
    mc_state s{};
    s.rng = 5;
    s.theme = 6;
    s.seed = 0; // form 1: study 1, narrative 1, route 3
    mc_form_plan(&s, 0);
    mc_form_plan(&s, 12);
    // Twelve sections of two phrases give 24. The opening form keeps single phrases, which is why
    // this one still starts at 12.
    EXPECT_EQ(s.form_length, 24);
    EXPECT_EQ(s.study, 1);
    EXPECT_EQ(s.narrative, 1);
    EXPECT_EQ(s.route, 3);
    const int32_t quiet1[12] = {0, 1, 0, 0, 4, 0, 0, 2, 0, 1, 0, 0};
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(s.sections[i], quiet1[i]) << i;
        EXPECT_EQ(s.section_length[i], 2) << i;
    }
}

TEST(ComposerForm, LofiSubSectionTurnsWithEachForm) {
    mc_state s{};
    s.rng = 5;
    s.theme = 1;
    s.seed = 4; // mix32(4 ^ 0x9E3779B9) % 3 = 1
    // The seed fixes the starting value and each form adds one modulo 3, so 1 is followed by 2, 0
    // and 1 again.
    const int32_t expected[4] = {1, 2, 0, 1};
    for (int32_t form = 0; form < 4; ++form) {
        mc_form_plan(&s, form * 12);
        EXPECT_EQ(s.lofi_sub, expected[form]) << form;
    }
}

TEST(ComposerIntent, PublishedIntentWaitsForTheBarStart) {
    mc_state s;
    mc_init(&s, 0, 0, 0, 0, 0);
    // The style takes the low three bits and the mood the bits above, hence the factor 8: 2 + 667
    // * 8 = 5338.
    const uint32_t style2_mood667 = 2u + 667u * 8u;

    // Step 3 is inside a bar, so only the requested fields change; the scale and the sounding
    // style stay as they were until a bar starts at step 8.
    mc_apply_intent(&s, style2_mood667, 3);
    EXPECT_EQ(s.requested_style, 2);
    EXPECT_EQ(s.requested_mood, 667);
    EXPECT_EQ(s.applied_style, 0);
    EXPECT_EQ(s.style, 0);
    EXPECT_EQ(s.scale_len, 7);

    const int32_t count = s.progression_count;
    mc_apply_intent(&s, style2_mood667, 8);
    EXPECT_EQ(s.applied_style, 2);
    EXPECT_EQ(s.applied_mood, 667);
    EXPECT_EQ(s.style, 2);
    EXPECT_EQ(s.scale_len, 5); // style 2, mood above 650: major pentatonic
    EXPECT_EQ(s.scale_pcs[3], 7);
    // A growing count shows that the harmony was planned again for the new scale, since the old
    // degrees were chosen for seven tones.
    EXPECT_GT(s.progression_count, count);

    // The same intent again changes nothing, not even the generator.
    const uint32_t rng = s.rng;
    // Step 16 is a bar start as well, so it is the unchanged request, not the timing, that
    // prevents a new plan. Without that check, a repeated word would use up draws and alter the
    // rest of the piece.
    mc_apply_intent(&s, style2_mood667, 16);
    EXPECT_EQ(s.rng, rng);
}

TEST(ComposerIntent, StyleZeroAwayFromTheMiddleTakesTheThemesStyle) {
    struct row {
        int32_t theme, mood, style;
    };
    // Moods 499 and 501 show that a single thousandth away from 500 is enough. The row with mood 0
    // sends the word 0, which is a real intent and not a missing one.
    const row rows[] = {
        {0, 800, 1}, {1, 200, 2}, {2, 499, 3}, {3, 501, 2}, {4, 0, 3}, {5, 1000, 4}, {6, 700, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.theme);
        mc_state s;
        mc_init(&s, r.theme, 0, -1, 12345, 0);
        mc_apply_intent(&s, static_cast<uint32_t>(r.mood) << 3, 0);
        // applied_style keeps what was asked for, while style holds what is actually played, so
        // the two differ here.
        EXPECT_EQ(s.applied_style, 0);
        EXPECT_EQ(s.applied_mood, r.mood);
        EXPECT_EQ(s.style, r.style);

        // Back to the neutral intent: style 0 again.
        mc_apply_intent(&s, 4000u, 8);
        // The word 4000 is mood 500 shifted past the three style bits, with style 0.
        EXPECT_EQ(s.style, 0);
    }
}

TEST(ComposerIntent, InvalidStyleIsIgnoredAndMoodIsCapped) {
    mc_state s;
    mc_init(&s, 0, 0, 0, 0, 0);
    // Three bits can hold styles up to 7, but 5 is out of range, and the whole word is dropped:
    // its mood of 300 is not taken either. Step 1 is not a bar start, so only the requested fields
    // can react.
    mc_apply_intent(&s, 5u + (300u << 3), 1);
    EXPECT_EQ(s.requested_style, 0);
    EXPECT_EQ(s.requested_mood, 500);

    mc_apply_intent(&s, 1u + (4000u << 3), 1);
    EXPECT_EQ(s.requested_style, 1);
    EXPECT_EQ(s.requested_mood, 1000);
}

TEST(ComposerIntent, StepBeforeTheOriginComposesPhraseZero) {
    // After a clock reset the step counter may lie behind the composer's origin.
    mc_state s;
    mc_init(&s, 2, 0, -1, 55, 4096);
    // Step 8 is 4088 steps before the origin, still a whole number of bars, so the intent applies
    // at once. The negative distance must be held at phrase 0, or it would give a negative phrase
    // index.
    mc_apply_intent(&s, 3u + (100u << 3), 8);
    EXPECT_EQ(s.style, 3);
    EXPECT_EQ(s.phrase_index, 0);
    // The position lookup has to hold at the start in the same way for a step before the origin.
    const mc_dev_position d = mc_development(&s, 8.0);
    EXPECT_EQ(d.cycle, 0);
    EXPECT_EQ(d.section, 0);
}

} // namespace
