/*
 * Checks the drum code at three levels: how loud one instrument of a drum_design is on one
 * sixteenth, which style number a composer state selects, and what a style writes into the plan of
 * one step. The plan tests work in eighths: a step counted from the phrase origin splits into bar
 * = rel / 8 and eighth = rel % 8, and 32 steps make one four-bar cycle. drum_run gives each step a
 * fresh plan, so nothing carries over from step to step. What a case changes in the state stays in
 * force for the rest of its test, so the order of those assignments matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "composer/composer.h"
#include "rhythm/rhythm.h"
#include "rhythm_state.h"

namespace {

// Mode 2 takes its hits from the three masks, where bit n is sixteenth n. The map position stays
// at the centre and should have no influence on the result.
drum_design own_pattern(uint32_t kick, uint32_t snare, uint32_t hat) {
    return drum_design{2, 0.5f, 0.5f, kick, snare, hat};
}

// Mode 1 takes its hits from the position. The masks are zero, so any velocity that comes back
// must be derived from x and y.
drum_design map_at(float x, float y) {
    return drum_design{1, x, y, 0, 0, 0};
}

// The four corner patterns, as the first four built-in drum presets play them.
constexpr int32_t corners[4][3][16] = {
    {{92, 0, 0, 0, 0, 0, 0, 0, 76, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 62, 0, 0, 0, 0, 0, 0, 0, 65, 0, 0, 0},
     {0, 0, 35, 0, 0, 0, 34, 0, 0, 0, 32, 0, 0, 0, 29, 0}},
    {{86, 0, 0, 0, 0, 0, 70, 0, 0, 0, 0, 64, 0, 0, 0, 0},
     {0, 0, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0, 67, 0, 0, 0},
     {0, 0, 35, 0, 0, 35, 0, 0, 0, 0, 35, 0, 0, 0, 33, 0}},
    {{94, 0, 0, 0, 0, 0, 66, 0, 82, 0, 0, 60, 0, 0, 0, 0},
     {0, 0, 0, 0, 74, 0, 0, 0, 0, 0, 0, 0, 79, 0, 0, 0},
     {42, 0, 40, 0, 42, 0, 36, 0, 39, 0, 41, 0, 37, 0, 42, 0}},
    {{93, 0, 0, 52, 0, 0, 77, 0, 0, 66, 0, 71, 0, 0, 59, 0},
     {0, 0, 0, 0, 78, 0, 0, 0, 0, 0, 0, 30, 84, 0, 0, 25},
     {39, 37, 33, 34, 33, 38, 36, 37, 38, 36, 35, 37, 37, 36, 33, 33}},
};

// The plan starts without hits and with the melody resting. melody_free has to be 1 here because
// the extra hits are held back while the melody sounds; the test for those hits clears the flag to
// show it.
rw_plan_step empty_plan() {
    rw_plan_step p{};
    p.melody_free = 1;
    p.chord_count = 1;
    p.chord_length = 100;
    return p;
}

// Runs the drum plan over the first `steps` steps and returns each step's plan.
std::vector<rw_plan_step> drum_run(const mc_state& s, int32_t style, double drums, int32_t steps) {
    std::vector<rw_plan_step> out;
    for (int32_t rel = 0; rel < steps; ++rel) {
        rw_plan_step p = empty_plan();
        rw_drum_plan_style(&s, &p, rel, 16 * s.units, style, drums);
        out.push_back(p);
    }
    return out;
}

} // namespace

TEST(DrumVelocity, OwnPatternPlaysMasksWithFixedVelocitiesSoftenedOffTheBeat) {
    struct row {
        int32_t instrument, bit, sixteenth, expected;
    };
    // Velocities round to the nearest whole number, and odd sixteenths are the softened ones. The
    // second row asks for sixteenth 5 while only bit 4 is set, so it expects silence rather than a
    // softened hit.
    const row cases[] = {
        {0, 4, 4, 86},   {0, 4, 5, 0},  {0, 5, 5, 74}, // 86 × 0.86 = 73.96
        {1, 0, 0, 74},   {1, 1, 1, 64},                // 74 × 0.86 = 63.64
        {2, 8, 8, 43},   {2, 9, 9, 34},                // 43 × 0.78 = 33.54
        {2, 15, 15, 34},
    };
    for (const row& c : cases) {
        uint32_t masks[3] = {0, 0, 0};
        masks[c.instrument] = 1u << c.bit;
        const drum_design d = own_pattern(masks[0], masks[1], masks[2]);
        EXPECT_EQ(dg_velocity(d, c.instrument, c.sixteenth), c.expected)
            << "instrument " << c.instrument << " sixteenth " << c.sixteenth;
        // Only one mask is filled per case, so a sound from either of the others would mean the
        // masks had been mixed up.
        for (int32_t other = 0; other < 3; ++other) {
            if (other != c.instrument) {
                EXPECT_EQ(dg_velocity(d, other, c.sixteenth), 0);
            }
        }
    }
    // Only bit 4 of the kick: a hit there and nowhere else.
    const drum_design d = own_pattern(1u << 4, 0, 0);
    for (int32_t j = 0; j < 16; ++j) {
        EXPECT_EQ(dg_velocity(d, 0, j), j == 4 ? 86 : 0);
    }
}

TEST(DrumVelocity, MapCornersPlayTheCornerPatternsAndTheCentreTheirRoundedMean) {
    // The order must match the corner table: x moves the index by one and y by two, so {0, 1} is
    // corner 2.
    const float xy[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int32_t corner = 0; corner < 4; ++corner) {
        const drum_design d = map_at(xy[corner][0], xy[corner][1]);
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t j = 0; j < 16; ++j) {
                EXPECT_EQ(dg_velocity(d, i, j), corners[corner][i][j])
                    << "corner " << corner << " instrument " << i << " sixteenth " << j;
            }
        }
    }
    const drum_design centre = map_at(0.5f, 0.5f);
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 16; ++j) {
            const int32_t sum =
                corners[0][i][j] + corners[1][i][j] + corners[2][i][j] + corners[3][i][j];
            // Halves round up. The kick on sixteenth 8 sums to 76 + 0 + 82 + 0 = 158, a mean of
            // 39.5, and must play at 40; the snare on sixteenth 4 sums to 273, a mean of 68.25,
            // and plays at 68.
            EXPECT_EQ(dg_velocity(centre, i, j), static_cast<int32_t>(std::floor(sum / 4.0 + 0.5)));
        }
    }
}

TEST(DrumVelocity, OtherModesNonFiniteMapAndOutOfRangeArgumentsAreSilent) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The first three entries have every sixteenth set in all masks, so their silence can only
    // come from the mode. The last two use the map mode with one coordinate that is not finite.
    const drum_design silent[] = {
        {0, 0.5f, 0.5f, 0xFFFF, 0xFFFF, 0xFFFF},
        {3, 0.5f, 0.5f, 0xFFFF, 0xFFFF, 0xFFFF},
        {-1, 0.0f, 0.0f, 0xFFFF, 0xFFFF, 0xFFFF},
        {1, nan, 0.5f, 0, 0, 0},
        {1, 0.5f, inf, 0, 0, 0},
    };
    for (const drum_design& d : silent) {
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t j = 0; j < 16; ++j) {
                EXPECT_EQ(dg_velocity(d, i, j), 0);
            }
        }
    }
    // Bits above 15 are set as well. Sixteenth 16 would therefore find its bit if the index were
    // merely shifted, and the expected zero needs a range check.
    const drum_design full = own_pattern(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(dg_velocity(full, 3, 0), 0);
    EXPECT_EQ(dg_velocity(full, -1, 0), 0);
    EXPECT_EQ(dg_velocity(full, 0, 16), 0);
    EXPECT_EQ(dg_velocity(full, 0, -1), 0);
}

TEST(DrumStyle, FollowsThemeSeedAndIntent) {
    mc_state s = rhythm_state(0);
    EXPECT_EQ(rw_drum_style(&s), 10); // keys: its built-in groove
    s.theme = 5;
    EXPECT_EQ(rw_drum_style(&s), 11); // desert: brushed
    // An explicit style of 1 does not bring drums back for these themes: the theme is decided
    // before the intent is looked at.
    for (int32_t quiet : {2, 4, 6}) {
        s.theme = quiet;
        s.style = 1;
        EXPECT_EQ(rw_drum_style(&s), -1);
    }
    s.theme = 1;
    s.style = 0;
    for (int32_t v = 0; v < 6; ++v) {
        s.lofi_variant = v;
        EXPECT_EQ(rw_drum_style(&s), v);
    }
    // Variants run from 0 to 5, and one outside that range falls back to style 0.
    s.lofi_variant = 7;
    EXPECT_EQ(rw_drum_style(&s), 0);
    // Indexed by style - 1. The variant is still 7 from the check above, so these results also
    // show that a non-zero style takes precedence over the variant.
    const int32_t by_intent[4] = {2, 0, 4, 1};
    for (int32_t style = 1; style <= 4; ++style) {
        s.style = style;
        EXPECT_EQ(rw_drum_style(&s), by_intent[style - 1]);
    }
    // Minimal draws one of the styles 6..9 from the seed alone, and every one occurs.
    s.theme = 3;
    s.style = 0;
    bool seen[4] = {false, false, false, false};
    for (int32_t seed = 0; seed < 64; ++seed) {
        // The factor spreads the 64 seeds over a wide range; the largest, 63 × 16411 = 1033893,
        // fits easily in an int32_t.
        s.seed = seed * 16411;
        const int32_t style = rw_drum_style(&s);
        ASSERT_GE(style, 6);
        ASSERT_LE(style, 9);
        seen[style - 6] = true;
        // A second call with the same state must give the same style, so the draw may not advance
        // any generator.
        EXPECT_EQ(rw_drum_style(&s), style);
    }
    for (bool b : seen) {
        EXPECT_TRUE(b);
    }
}

TEST(DrumPlan, BrushedStyleFourPlaysItsSparseBarsAtFullLevel) {
    mc_state s = rhythm_state(0);
    // 32 steps cover the whole four-bar cycle once. At a drum amount of 0.5 no step is expected to
    // carry a fill.
    const auto run = drum_run(s, 4, 0.5, 32);
    for (int32_t rel = 0; rel < 32; ++rel) {
        const int32_t bar = rel / 8, e = rel % 8;
        const int32_t kick =
            (e == 0 && (bar == 0 || bar == 2)) ? 59 : (bar == 3 && e == 5 ? 43 : 0);
        const int32_t snare = (e == 4 && (bar == 1 || bar == 3)) ? 31 : 0;
        const int32_t hat = (e == 3 && (bar == 0 || bar == 2)) ? 18 : 0; // 21 × 88 / 100
        // The expected hits are few: kicks at steps 0 and 16 and a softer one at 29, snares at 12
        // and 28, hats at 3 and 19.
        EXPECT_EQ(run[rel].kick, kick) << "step " << rel;
        EXPECT_EQ(run[rel].snare, snare) << "step " << rel;
        EXPECT_EQ(run[rel].hat, hat) << "step " << rel;
        EXPECT_EQ(run[rel].fill, 0);
    }
    // Delays: the row's snare delay for a snare of 31 or more; kicks off the downbeat late by 2.
    EXPECT_EQ(run[12].snare_delay, 8);
    EXPECT_EQ(run[29].kick_delay, 2);
    EXPECT_EQ(run[0].kick_delay, 0);
    EXPECT_EQ(run[3].hat_delay, 4 + 2); // swung row: odd eighths later
}

TEST(DrumPlan, QuietDrumLevelKeepsDownbeatsAndSoftensSnareAndHat) {
    mc_state s = rhythm_state(0);
    // A part level of 40 lies in the reduced range: the kick keeps its 72 on each downbeat, while
    // snare and hat drop to three fifths.
    s.part_levels[3] = 40;
    const auto run = drum_run(s, 0, 0.6, 32);
    // Style 0: snare 44 (eighths 2 and 6) at 71 × 3/5; hat 55 per bar at 3/5 after the accent.
    for (int32_t rel = 0; rel < 32; ++rel) {
        const int32_t bar = rel / 8, e = rel % 8;
        EXPECT_EQ(run[rel].kick, e == 0 ? 72 : 0) << "step " << rel;
        EXPECT_EQ(run[rel].snare, (e == 2 || e == 6) ? 42 : 0) << "step " << rel;
        // 0x55 is eighths 0, 2, 4 and 6; 0x15 drops eighth 6 in the last bar.
        const int32_t hat_mask = bar == 3 ? 0x15 : 0x55;
        int32_t hat = 0;
        if ((hat_mask >> e) & 1) {
            const int32_t pct = (e == 0 || e == 4) ? 100 : 72;
            // Integer division truncates at each step. An accented eighth gives 34 × 3 / 5 = 20;
            // the others give 34 × 72 / 100 = 24, then 24 × 3 / 5 = 14.
            hat = 34 * pct / 100 * 3 / 5;
        }
        EXPECT_EQ(run[rel].hat, hat) << "step " << rel;
    }
    // Below 35 the snare and hat stop and only the phrase start keeps its kick.
    s.part_levels[3] = 20;
    // The drum amount is at its full 1.0 here, so the thinning must come from the part level
    // alone.
    const auto sparse = drum_run(s, 0, 1.0, 32);
    for (int32_t rel = 0; rel < 32; ++rel) {
        EXPECT_EQ(sparse[rel].kick, rel == 0 ? 72 : 0) << "step " << rel;
        EXPECT_EQ(sparse[rel].snare + sparse[rel].hat, 0);
    }
    s.part_levels[3] = 0;
    rw_plan_step p = empty_plan();
    // The hits start at 50, so the zeros show that a level of 0 actively clears the plan instead
    // of returning early and leaving it as it was.
    p.kick = p.snare = p.hat = 50;
    rw_drum_plan_style(&s, &p, 0, 32, 0, 1.0);
    EXPECT_EQ(p.kick + p.snare + p.hat + p.fill, 0);
}

TEST(DrumPlan, CadenceOnAnOddPhraseBreaksOnItsLastStep) {
    mc_state s = rhythm_state(0);
    s.phrase_index = 1;
    // Full drums at the end of the phrase: the fill plays its hat.
    auto run = drum_run(s, 2, 1.0, 32);
    EXPECT_EQ(run[31].fill, 1);
    EXPECT_EQ(run[31].hat, 34);
    EXPECT_EQ(run[30].snare, 61); // bar 3, eighth 6 of 0x44 keeps the row's snare
    // Only the weight changes between the two runs, so the silence on step 31 is due to it. The
    // snare on step 30 must survive: the break is one step long.
    s.section_weight = 7;
    run = drum_run(s, 2, 1.0, 32);
    EXPECT_EQ(run[31].kick + run[31].snare + run[31].hat + run[31].fill, 0);
    EXPECT_NE(run[30].snare, 0);
    // An even phrase of a cadence section plays through.
    s.phrase_index = 2;
    // The weight is still 7; only the phrase number went from odd to even.
    run = drum_run(s, 2, 1.0, 32);
    EXPECT_NE(run[31].hat, 0);
}

TEST(DrumPlan, FullLevelAddsFillKicksGhostsAndExtraHats) {
    mc_state s = rhythm_state(0);
    rw_plan_step p = empty_plan();
    p.comp_variant = 1; // style 0 kick fill for variant 1: 0x10, eighth 4
    rw_drum_plan_style(&s, &p, 3 * 8 + 4, 32, 0, 0.7);
    // Step 28 is bar 3, eighth 4, the bit that 0x10 sets. The fill kick plays 26 below 82, at 56.
    EXPECT_EQ(p.kick, 82 - 26);
    // Ghost snare: style 0 bar 1 mask 0x20 (eighth 5); style 1 and 9 have their own level.
    const struct {
        int32_t style, rel, snare;
    } ghosts[] = {{0, 8 + 5, 19}, {1, 8 + 3, 13}, {9, 8 + 3, 24}};
    for (const auto& g : ghosts) {
        p = empty_plan();
        // Style 0 has its own snares on eighths 2 and 6, so the 19 on eighth 5 can only be the
        // ghost.
        rw_drum_plan_style(&s, &p, g.rel, 32, g.style, 0.75);
        EXPECT_EQ(p.snare, g.snare) << "style " << g.style;
    }
    // Extra hat: style 0 bar 1 mask 0x80 (eighth 7) at half the row's hat velocity.
    p = empty_plan();
    rw_drum_plan_style(&s, &p, 8 + 7, 32, 0, 0.85);
    // Half of the row's 34. The regular hat mask 0x55 has no bit 7, which is why the same step is
    // silent once the melody sounds.
    EXPECT_EQ(p.hat, 17);
    // None of these while the melody is sounding.
    p = empty_plan();
    p.melody_free = 0;
    rw_drum_plan_style(&s, &p, 8 + 7, 32, 0, 0.85);
    EXPECT_EQ(p.hat, 0);
}

TEST(DrumPlan, StylesWithoutARowLeaveThePlanAlone) {
    mc_state s = rhythm_state(0);
    // rw_drum_style itself can return -1 and 10, so the planner must accept numbers that have no
    // row.
    for (int32_t style : {-1, 10, 14}) {
        rw_plan_step p = empty_plan();
        // Four different values, so a write to any field or a swap between two would show. This
        // differs from a part level of 0, which clears the hits.
        p.kick = 11;
        p.snare = 12;
        p.hat = 13;
        p.fill = 1;
        rw_drum_plan_style(&s, &p, 0, 32, style, 1.0);
        EXPECT_EQ(p.kick, 11);
        EXPECT_EQ(p.snare, 12);
        EXPECT_EQ(p.hat, 13);
        EXPECT_EQ(p.fill, 1);
    }
}

TEST(DrumPlan, StepsBeforeTheOriginWrapIntoTheCycle) {
    mc_state s = rhythm_state(0);
    // rel -32 is the same place in the four-bar cycle as rel 0.
    for (int32_t rel = -32; rel < 0; ++rel) {
        rw_plan_step a = empty_plan(), b = empty_plan();
        rw_drum_plan_style(&s, &a, rel, 32, 2, 1.0);
        rw_drum_plan_style(&s, &b, rel + 32, 32, 2, 1.0);
        EXPECT_EQ(a.kick, b.kick);
        EXPECT_EQ(a.snare, b.snare);
        EXPECT_EQ(a.hat, b.hat);
    }
}
