/*
 * Feeds hand-filled composer states to the rhythm functions and compares the answers with numbers
 * worked out beforehand; no audio is rendered. The tests go from the noise curve to the flow
 * frame, the groove chosen for each section, the swing and at last the plan of a single step. Each
 * starts from rhythm_state and changes a few fields, so the expected notes follow from its C, F, D
 * minor, G chords. The plan tests name their groove themselves instead of taking it from the flow,
 * which keeps a case readable on its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "composer/composer.h"
#include "rhythm/rhythm.h"
#include "rhythm_state.h"

namespace {

// Layer amounts default to zero and the melody to off, so a case turns on just what it looks at.
// The amount before the bass is held at 0 in every plan test.
rw_plan_step plan(const mc_state& s, int32_t step, int32_t style, double bass = 0.0,
                  double pad = 0.0, double drums = 0.0, int32_t melody_on = 0) {
    return rw_plan_style(&s, step, melody_on, style, 0.0, bass, pad, drums);
}

// Must name the same themes as rhythm_state, which gives them the longer units.
bool quiet_theme(int32_t theme) {
    return theme == 2 || theme == 4 || theme == 6;
}

} // namespace

TEST(FlowNoise, IsBoundedContinuousAndHitsTheLatticeAtIntegers) {
    const uint32_t h = 0x12345678u, salt = 0xB5297A4Du;
    // At 0.05 per sample a cell takes 37 / 0.05 = 740 samples. Neighbouring lattice values lie at
    // most 2 apart, so one sample may move the curve by no more than 2 × 1.875 / 740, about
    // 0.0051.
    const uint32_t period = 37;
    double previous = rw_flow_noise(h, 0.0, period, salt);
    for (int32_t i = 1; i <= 20000; ++i) {
        const double position = i * 0.05; // 27 lattice cells
        const double v = rw_flow_noise(h, position, period, salt);
        ASSERT_GE(v, -1.0);
        ASSERT_LE(v, 1.0);
        // The steepest smootherstep slope is 1.875 per cell; a cell spans 740 samples here.
        ASSERT_LT(std::fabs(v - previous), 2.0 * 1.875 / 740.0 + 1e-12) << "at " << position;
        previous = v;
    }
    for (uint32_t k : {0u, 1u, 5u, 26u}) {
        // The remainder runs from 0 to 65535, and 65535 / 32767.5 is 2, so lattice values cover -1
        // to 1 with both ends included.
        const double lattice =
            static_cast<double>(mix32((k * 747796405u) ^ salt ^ h) % 65536u) / 32767.5 - 1.0;
        EXPECT_EQ(rw_flow_noise(h, k * static_cast<double>(period), period, salt), lattice);
        // Both sides of the integer meet the lattice value.
        EXPECT_NEAR(rw_flow_noise(h, k * 37.0 + 1e-7, period, salt), lattice, 1e-9);
        // Point 0 is skipped, since its left side would be a negative position.
        if (k > 0) {
            EXPECT_NEAR(rw_flow_noise(h, k * 37.0 - 1e-7, period, salt), lattice, 1e-9);
        }
    }
    // Different salts give different curves.
    EXPECT_NE(rw_flow_noise(h, 10.5, 11, 1u), rw_flow_noise(h, 10.5, 11, 2u));
}

TEST(Flow, StaysWithinItsBoundsAroundNeutralForEveryTheme) {
    // Largest energy deviation: energy 0.7..1.15 (quiet themes halved) over the theme's scale.
    const double e_max = 0.56;
    // Largest tempo drift of each theme; the row below weighs the energy deviation. Theme 0 may
    // therefore stray 0.039 + 0.016 × 0.56, about 0.048, from the plain tempo.
    const double depth[7] = {0.039, 0.06, 0.027, 0.078, 0.027, 0.039, 0.027};
    const double weight[7] = {0.016, 0.016, 0.008, 0.016, 0.008, 0.016, 0.008};
    for (int32_t theme = 0; theme < 7; ++theme) {
        mc_state s = rhythm_state(theme);
        // The stride of 37 shares no factor with phrases of 32 or 64 steps, so the samples move
        // through all positions of a phrase.
        for (int32_t step = 0; step < 40000; step += 37) {
            const rw_flow_frame f = rw_flow(&s, step);
            SCOPED_TRACE(testing::Message() << "theme " << theme << " step " << step);
            if (theme == 3) {
                // Minimal gets just a lower bound, because its tempo starts at 0.86 and climbs
                // instead of staying around 1.
                ASSERT_GE(f.tempo, 0.86 - depth[3] - weight[3] * e_max);
            } else {
                ASSERT_NEAR(f.tempo, 1.0, depth[theme] + weight[theme] * e_max);
            }
            // Each gain has its own centre and swings with the energy, plus a small remainder. For
            // the melody that is 0.26 × 0.56 + 0.02, about 0.166, either side of 0.77.
            ASSERT_NEAR(f.melody_gain, 0.77, 0.26 * e_max + 0.02);
            ASSERT_NEAR(f.bass_gain, 0.86, 0.17 * e_max + 0.02);
            ASSERT_NEAR(f.pad_gain, 0.95, 0.13 * e_max + 0.03);
            ASSERT_NEAR(f.drums_gain, 0.74, 0.26 * e_max + 0.02);
            // The sum of three separate allowances, 0.092 in all; none is scaled by the energy
            // bound.
            ASSERT_NEAR(f.warmth_offset, 0.0, 0.035 + 0.045 + 0.012);
            ASSERT_NEAR(f.width, 1.0, 0.12 * e_max + 0.03);
            ASSERT_NEAR(f.wet, 1.0, 0.15 * e_max + 0.02);
            ASSERT_GE(f.blend, 0.0);
            ASSERT_LE(f.blend, 1.0);
            if (quiet_theme(theme)) {
                // A groove of -1 means that the theme has none; the others must stay within 0 to
                // 13 on both sides of a blend.
                ASSERT_EQ(f.style_a, -1);
                ASSERT_EQ(f.style_b, -1);
            } else {
                ASSERT_GE(f.style_a, 0);
                ASSERT_LE(f.style_a, 13);
                ASSERT_GE(f.style_b, 0);
                ASSERT_LE(f.style_b, 13);
            }
        }
    }
}

TEST(Flow, MinimalWarmsUpFromEightySixPercentOverNinetySixBars) {
    mc_state s = rhythm_state(3);
    s.origin_step = 100;
    EXPECT_DOUBLE_EQ(rw_flow(&s, 100).tempo, 0.86);
    EXPECT_DOUBLE_EQ(rw_flow(&s, 20).tempo, 0.86); // before the origin counts as bar 0
    // A bar is 8 steps here, so the warm-up ends 768 steps after the origin.
    EXPECT_NEAR(rw_flow(&s, 100 + 96 * 8).tempo, 1.0, 1e-12);
    double previous = 0.0;
    for (int32_t bar = 0; bar <= 96; bar += 8) {
        const double tempo = rw_flow(&s, 100 + bar * 8).tempo;
        // Between its ends the tempo may pause but must not fall; it is sampled every 8 bars.
        EXPECT_GE(tempo, previous);
        previous = tempo;
    }
}

TEST(Flow, SameStateAndStepGiveTheSameFrame) {
    mc_state s = rhythm_state(1);
    const rw_flow_frame a = rw_flow(&s, 1234.0);
    const rw_flow_frame b = rw_flow(&s, 1234.0);
    EXPECT_EQ(a.tempo, b.tempo);
    EXPECT_EQ(a.warmth_offset, b.warmth_offset);
    s.seed = 99;
    // The seed shapes the drift, so another piece has another tempo at the same step.
    EXPECT_NE(rw_flow(&s, 1234.0).tempo, a.tempo);
}

TEST(FlowStyle, FollowsIntentPocketsAirAndThemeRotation) {
    struct row {
        int32_t theme, style, lofi_variant, index, expected;
    };
    // The index counts sections from the origin, six to a cycle: 10 is section 4 of the second
    // cycle and 9 its airy section 3. Lofi adds the index to its variant and wraps after 5, so
    // variant 5 gives 5 and then 0.
    const row cases[] = {
        // Intent style 1 by pocket (sections 0..5 → pockets 0 1 0 2 1 0): 2 11 2 4 11 2.
        {0, 1, 0, 0, 2},
        {0, 1, 0, 1, 11},
        {0, 1, 0, 3, 4},
        {0, 1, 0, 10, 11},
        {5, 2, 0, 0, 0},
        {5, 2, 0, 1, 1},
        {1, 4, 0, 4, 11},
        {3, 3, 0, 2, 4},
        // The airy section 3.
        {0, 0, 0, 3, 4},
        {1, 0, 0, 9, 4},
        {3, 0, 0, 3, 9},
        {5, 0, 0, 3, 13},
        // Keys rotation 1, 4, 0 in the first cycle.
        {0, 0, 0, 0, 1},
        {0, 0, 0, 1, 4},
        {0, 0, 0, 2, 0},
        // Desert: brushed rows by index mod 3 (its offset is always 0).
        {5, 0, 0, 0, 11},
        {5, 0, 0, 1, 12},
        {5, 0, 0, 2, 13},
        {5, 0, 0, 4, 12},
        {5, 0, 0, 5, 13},
        // Lofi starts from its variant.
        {1, 0, 2, 0, 2},
        {1, 0, 5, 0, 5},
        {1, 0, 5, 1, 0},
        // Quiet themes have no groove, whatever the intent.
        {2, 0, 0, 0, -1},
        {4, 1, 0, 1, -1},
        {6, 0, 0, 3, -1},
    };
    for (const row& c : cases) {
        mc_state s = rhythm_state(c.theme);
        s.style = c.style;
        s.lofi_variant = c.lofi_variant;
        EXPECT_EQ(rw_flow_style(&s, c.index), c.expected)
            << "theme " << c.theme << " style " << c.style << " index " << c.index;
    }
    // Minimal's first section plays its seed's groove; later cycles stay within 6..9.
    mc_state s = rhythm_state(3);
    // Sections after the first need not repeat this groove; the loop holds them to the four
    // minimal ones over ten cycles.
    EXPECT_EQ(rw_flow_style(&s, 0), rw_drum_style(&s));
    for (int32_t index = 0; index < 60; ++index) {
        const int32_t g = rw_flow_style(&s, index);
        EXPECT_GE(g, 6);
        EXPECT_LE(g, 9);
    }
}

TEST(Swing, EvenStepsLengthenOddStepsShortenByTheGrooveSwing) {
    struct row {
        int32_t theme, style, mood, lofi_variant;
        double even;
    };
    const row cases[] = {
        {1, 0, 500, 2, 1.28},   // lofi groove 2: swing 28
        {1, 0, 500, 0, 1.12},   // lofi groove 0: swing 12
        {0, 1, 500, 0, 1.28},   // intent 1, pocket 0: groove 2, scaled by 1
        {0, 2, 1000, 0, 1.162}, // intent 2: groove 0, 12 × 1.35
        {0, 2, 0, 0, 1.078},    // 12 × 0.65
        {5, 0, 500, 0, 1.0},    // brushed rows do not swing
    };
    for (const row& c : cases) {
        mc_state s = rhythm_state(c.theme);
        s.style = c.style;
        // With an intent the mood scales the swing by 0.65 at 0, by 1 at 500 and by 1.35 at 1000.
        s.applied_mood = c.mood;
        s.lofi_variant = c.lofi_variant;
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << " style " << c.style);
        // The first half of the first section: no blend yet.
        for (int32_t step = 0; step < 30; step += 2) {
            // A section has 64 steps in these themes and blending waits for its second half, so
            // steps below 30 show one groove alone. For a swing of 12 × 1.35 the even step lasts
            // 1.162 and the odd one 0.838.
            EXPECT_NEAR(rw_flow_swing(&s, step), c.even, 1e-12);
            EXPECT_NEAR(rw_flow_swing(&s, step + 1), 2.0 - c.even, 1e-12);
        }
    }
}

TEST(Swing, EveryPairKeepsTwoPlainStepsThroughBlends) {
    for (int32_t theme = 0; theme < 7; ++theme) {
        for (int32_t style = 0; style <= 4; ++style) {
            mc_state s = rhythm_state(theme);
            s.style = style;
            s.applied_mood = 800;
            // Covers more than forty sections of the shorter themes, so many blends fall inside
            // the range.
            for (int32_t step = 0; step < 3000; step += 2) {
                const double even = rw_flow_swing(&s, step);
                const double odd = rw_flow_swing(&s, step + 1);
                // Both steps of a pair must use the same amount of swing. If the blend moved on
                // between them, the sum would miss 2 and the beat would drift.
                ASSERT_NEAR(even + odd, 2.0, 1e-12) << "theme " << theme << " step " << step;
                ASSERT_GE(even, 1.0);
                // The widest groove swing is 28, and mood 800 scales it by 0.65 + 0.7 × 0.8 =
                // 1.21.
                ASSERT_LE(even, 1.0 + 28 * 1.21 / 100 + 1e-12);
            }
        }
    }
}

TEST(Swing, QuietThemesPlayNoDrumsAndNoSwing) {
    for (int32_t theme : {2, 4, 6}) {
        for (int32_t style = 0; style <= 4; ++style) {
            mc_state s = rhythm_state(theme);
            s.style = style;
            EXPECT_EQ(rw_drum_style(&s), -1);
            // Starts before step 0, and the odd stride meets even and odd steps alike.
            for (int32_t step = -3; step < 1200; step += 7) {
                EXPECT_EQ(rw_flow_swing(&s, step), 1.0);
                for (int32_t groove : {-1, 0, 2, 13}) {
                    // All layers are full and real grooves are passed in, so the silence must come
                    // from the theme.
                    const rw_plan_step p = plan(s, step, groove, 1.0, 1.0, 1.0);
                    EXPECT_EQ(p.kick + p.snare + p.hat + p.fill, 0)
                        << "theme " << theme << " step " << step << " groove " << groove;
                }
            }
        }
    }
}

TEST(MelodyAudible, NeedsANoteDensityAndEnoughMelodyLevel) {
    struct row {
        int32_t note, anchor, threshold, level;
        double density;
        int32_t expected;
    };
    // For a note that is no anchor, density × 100 must reach the threshold: 42 passes at 0.42 and
    // not at 0.41. The melody level sets a second limit that rises with it: threshold 20 needs
    // level 50, level 60 lets 62 through but not 76, and 90 needs level 80.
    const row cases[] = {
        {-1, 1, 20, 100, 1.0, 0}, // empty slot
        {60, 1, 90, 100, 0.0, 1}, // an anchor always sounds
        {60, 1, 90, 30, 0.0, 1},  // even with a low melody level
        {60, 1, 20, 0, 1.0, 0},   // but not with the melody level at 0
        {60, 0, 42, 100, 0.42, 1}, {60, 0, 42, 100, 0.41, 0}, {60, 0, 20, 49, 1.0, 0},
        {60, 0, 20, 50, 1.0, 1},   {60, 0, 90, 79, 1.0, 0},   {60, 0, 90, 80, 1.0, 1},
        {60, 0, 62, 60, 1.0, 1},   {60, 0, 76, 60, 1.0, 0},
    };
    for (const row& c : cases) {
        mc_state s = rhythm_state(0);
        s.melody[5] = mc_line_note{c.note, c.anchor, c.threshold, 1, 70, 100, 0};
        // Part 0 is the melody; the later tests use 1 for the bass, 2 for the comping and 3 for
        // the drums.
        s.part_levels[0] = c.level;
        EXPECT_EQ(rw_melody_audible(&s, 5, c.density), c.expected)
            << "note " << c.note << " anchor " << c.anchor << " threshold " << c.threshold
            << " level " << c.level << " density " << c.density;
    }
}

TEST(Plan, MelodyTimingMarksOnsetAndFreeSteps) {
    mc_state s = rhythm_state(0);
    // Slot 0 starts half a slot late and lasts a whole slot; slot 1 is short and on time.
    s.melody[0] = mc_line_note{60, 1, 20, 1, 70, 100, 50};
    // A slot is two steps, so this one covers steps 2 and 3, and 40 % of it is 0.8 of a step. The
    // note before it sounds from step 1 up to step 3.
    s.melody[1] = mc_line_note{62, 1, 20, 1, 70, 40, 0};
    struct row {
        int32_t step, melody_on, onset, free;
    };
    const row cases[] = {
        {0, 1, 0, 1}, {1, 1, 1, 0}, // onset on step 1 = (50 × 2 + 50) / 100
        {2, 1, 1, 0}, {3, 1, 0, 1}, // 40 % of a slot is over by the slot's second step
        {1, 0, 0, 1}, {2, 0, 0, 1}, // a silent melody layer leaves every step free
    };
    for (const row& c : cases) {
        const rw_plan_step p = plan(s, c.step, 10, 0.0, 0.0, 0.0, c.melody_on);
        EXPECT_EQ(p.melody_onset, c.onset) << "step " << c.step;
        EXPECT_EQ(p.melody_free, c.free) << "step " << c.step;
    }
}

TEST(Plan, KeysBuiltInGrooveKicksOnTheTwoBarDownbeat) {
    mc_state s = rhythm_state(0);
    for (int32_t step = 0; step < 64; ++step) {
        // The drum amount is 0 here, yet the kick sounds: this groove does not wait for the drum
        // layer to play its downbeat.
        const rw_plan_step p = plan(s, step, 10);
        EXPECT_EQ(p.kick, step % 16 == 0 ? 82 : 0) << "step " << step;
        EXPECT_EQ(p.snare + p.hat + p.fill, 0);
    }
    s.section_weight = 4; // a break section
    // The break softens the downbeat from 82 to 48 and drops the snare on step 12, even with full
    // drums. In a plain section an amount of 0.3 is enough for that snare.
    EXPECT_EQ(plan(s, 16, 10, 0.0, 0.0, 1.0).kick, 48);
    EXPECT_EQ(plan(s, 12, 10, 0.0, 0.0, 1.0).snare, 0);
    s.section_weight = 0;
    EXPECT_EQ(plan(s, 12, 10, 0.0, 0.0, 0.3).snare, 40);
    s.part_levels[3] = 0;
    // A drum part at level 0 silences even the downbeat, whatever the layer amount.
    const rw_plan_step p = plan(s, 0, 10, 0.0, 0.0, 1.0);
    EXPECT_EQ(p.kick + p.snare + p.hat + p.fill, 0);
}

TEST(Plan, KeysChordAtTheChordStartStrikesNotesByPadComplexity) {
    struct row {
        int32_t comping;
        double pad;
        int32_t step, velocity, count;
    };
    const row cases[] = {
        {100, 0.80, 0, 56, 5},  {100, 0.74, 8, 56, 5}, {100, 0.50, 0, 56, 3},
        {100, 0.20, 16, 56, 2}, {40, 0.80, 0, 56, 1}, // below 50: one note on the phrase start
        {40, 0.80, 8, 0, 1},                          // and nothing on later chords
        {0, 0.80, 0, 56, 1}, // the phrase start marks its chord even with comping off
    };
    for (const row& c : cases) {
        mc_state s = rhythm_state(0);
        // The state's chords have four notes, which could not show a count of five.
        for (auto& size : s.chord_size)
            size = 5;
        s.part_levels[2] = c.comping;
        const rw_plan_step p = plan(s, c.step, 10, 0.0, c.pad);
        SCOPED_TRACE(testing::Message() << "L2 " << c.comping << " pad " << c.pad);
        EXPECT_EQ(p.chord_velocity, c.velocity); // 80 × 70 / 100
        if (c.velocity != 0) {
            EXPECT_EQ(p.chord_count, c.count);
            EXPECT_EQ(p.chord_start, 1);
            EXPECT_EQ(p.chord_length, 210);
        }
    }
}

TEST(Plan, KeysBassWalksFifthThirdAndApproachNotes) {
    mc_state s = rhythm_state(0); // chords C F Dm G, bass 36 41 38 43
    struct row {
        // A chord lasts 8 steps: steps 4, 12 and 28 are the middles of chords 0, 1 and 3, and 7
        // and 15 are the last steps before a change.
        int32_t step;
        double bass;
        int32_t note, velocity, delay;
    };
    const row cases[] = {
        {0, 0.3, 36, 83, 0},  // chord start
        {4, 0.3, 36, 52, 2},  // chord 0, middle: the bass note itself
        {12, 0.3, 48, 57, 2}, // chord 1: the fifth C near 41 + 5
        {28, 0.3, 47, 57, 2}, // chord 3: the third B near 43 + 3
        {7, 0.9, 40, 39, 0},  // approach from F down to E before chord 1
        {15, 0.9, 40, 38, 0}, // approach from D up to E before chord 2
        {7, 0.5, 36, 0, 0},   // no approach below 0.86 on an even chord
    };
    // A chord tone is placed in the octave nearest its target. For step 12 the target is 41 + 5 =
    // 46, and C at 48 is nearer than C at 36.
    for (const row& c : cases) {
        const rw_plan_step p = plan(s, c.step, 10, c.bass);
        EXPECT_EQ(p.bass_velocity, c.velocity) << "step " << c.step;
        // On a silent step the note and delay carry no meaning and are not compared.
        if (c.velocity != 0) {
            EXPECT_EQ(p.bass_note, c.note) << "step " << c.step;
            EXPECT_EQ(p.bass_delay, c.delay) << "step " << c.step;
        }
    }
    s.part_levels[1] = 0;
    EXPECT_EQ(plan(s, 0, 10, 1.0).bass_velocity, 0);
}

TEST(Plan, MinimalPicksUpTheFifthAndCompsBeforeTheNextChord) {
    mc_state s = rhythm_state(3);
    // Slot 3 (step 6): a free melody lets the bass take G, placed between 35 and 46.
    const rw_plan_step p = plan(s, 6, 6, 0.5, 0.5);
    // The range 35 to 46 holds twelve semitones, so each pitch class fits exactly once: of G at
    // 31, 43 and 55 just 43 lies inside.
    EXPECT_EQ(p.bass_note, 43);
    EXPECT_EQ(p.bass_velocity, 48);
    EXPECT_EQ(p.chord_velocity, 32);
    s.part_levels[2] = 79; // comping hits off the chord start need 80
    EXPECT_EQ(plan(s, 6, 6, 0.5, 0.5).chord_velocity, 0);
    EXPECT_EQ(plan(s, 0, 6, 0.5, 0.5).chord_length, 80);
}

TEST(Plan, LofiWalkingBassAndArrangementPhaseTwoAdvancesTheCompingVariant) {
    mc_state s = rhythm_state(1);
    // The seventh is B at 35, a semitone under the root, so the walk leads back up to C.
    const int32_t walk[4] = {36, 40, 43, 35}; // root, third, fifth, seventh below
    for (int32_t cpos = 0; cpos < 8; ++cpos) {
        const rw_plan_step p = plan(s, cpos, 1, 0.5);
        SCOPED_TRACE(testing::Message() << "cpos " << cpos);
        if (cpos % 2 == 0) {
            EXPECT_EQ(p.bass_note, walk[cpos / 2]);
            EXPECT_EQ(p.bass_velocity, 57);
        } else {
            EXPECT_EQ(p.bass_velocity, 0);
        }
        // The delay is set on silent steps too.
        EXPECT_EQ(p.bass_delay, 3);
    }
    for (int32_t form = 0; form < 6; ++form) {
        s.form_number = form;
        s.arrangement_phase = 0;
        const int32_t base = plan(s, 0, 1).comp_variant;
        s.arrangement_phase = 2;
        // Compared with the variant of phase 0 for the same form, wrapping after 2: 0, 1, 2 become
        // 1, 2, 0.
        EXPECT_EQ(plan(s, 0, 1).comp_variant, (base + 1) % 3) << "form " << form;
    }
}

TEST(Plan, IntentStyleThreeDropsDrumsAndHoldsChords) {
    mc_state s = rhythm_state(0);
    s.style = 3;
    for (int32_t step = 0; step < 32; ++step) {
        // High layer amounts and a groove with drums are asked for, so what is missing is the work
        // of the intent.
        const rw_plan_step p = plan(s, step, 4, 1.0, 0.8, 1.0);
        EXPECT_EQ(p.kick + p.snare + p.hat + p.fill, 0) << "step " << step;
        if (step % 8 != 0) {
            EXPECT_EQ(p.bass_velocity, 0) << "step " << step;
        }
        if (p.chord_velocity != 0) {
            EXPECT_EQ(p.chord_length, 300) << "step " << step;
        }
    }
    // Without this the length check above would pass on a plan that never struck a chord.
    EXPECT_NE(plan(s, 0, 4, 1.0, 0.8, 1.0).chord_velocity, 0);
}

TEST(Plan, IntentBassPlaysRootFifthThirdAndLeadsIntoTheNextChord) {
    mc_state s = rhythm_state(0);
    s.style = 1;
    s.applied_mood = 700;
    struct row {
        int32_t step, note, velocity, delay;
    };
    const row cases[] = {
        {0, 36, 70, 2},  // root near the bass note
        {4, 43, 54, 2},  // chord 0 (even): the fifth G near 40
        {12, 45, 54, 2}, // chord 1 (odd): the third A near 45
        {6, 41, 42, 0},  // the next root F near 36
    };
    // Notes take the octave nearest the target in the table. On step 6 the next root F could be 29
    // or 41; from 36 these are 7 and 5 away, so the bass climbs to 41.
    for (const row& c : cases) {
        const rw_plan_step p = plan(s, c.step, 2, 0.6);
        EXPECT_EQ(p.bass_note, c.note) << "step " << c.step;
        EXPECT_EQ(p.bass_velocity, c.velocity) << "step " << c.step;
        EXPECT_EQ(p.bass_delay, c.delay) << "step " << c.step;
    }
}

TEST(Plan, StepsBeforeTheOriginStayInsideTheTables) {
    mc_state s = rhythm_state(0);
    // Every step below lies before the origin, so its distance is negative. In C++ -1 % 8 is -1,
    // which would index in front of a table unless it is wrapped.
    s.origin_step = 1000;
    for (int32_t theme = 0; theme < 7; ++theme) {
        s.theme = theme;
        // The state was built for theme 0, so the lengths that depend on the theme must be set
        // again with it.
        s.units = quiet_theme(theme) ? 4 : 2;
        s.chord_steps = s.units * 4;
        for (int32_t step = 0; step < 1000; step += 3) {
            const rw_plan_step p = plan(s, step, theme == 0 ? 10 : 0, 1.0, 1.0, 1.0);
            // A voicing has six positions and position 0 holds the bass, which leaves 1 to 5 for
            // the chord.
            ASSERT_GE(p.chord_start, 1);
            ASSERT_LE(p.chord_start, 5);
            ASSERT_GE(p.comp_variant, 0);
            ASSERT_LE(p.comp_variant, 2);
        }
    }
}
