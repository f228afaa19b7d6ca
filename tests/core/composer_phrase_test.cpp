// Phrases of the composer: pitch helpers, arrangement, melody development, register and answer.
#include <gtest/gtest.h>

#include <cstring>

#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// Intent word as the engine publishes it: style in bits 0..2, mood in thousandths above.
uint32_t intent_word(int32_t style, int32_t mood) {
    return static_cast<uint32_t>(style) | (static_cast<uint32_t>(mood) << 3);
}

// Runs a piece phrase by phrase as the step scheduler does; the intent lands on phrase 0's
// first bar.
void play(mc_state& s, int32_t theme, int32_t seed, int32_t style, int32_t mood, int32_t phrases,
          void (*check)(const mc_state&, int32_t) = nullptr) {
    mc_init(&s, theme, 0, -1, seed, 0);
    if (style != 0 || mood != 500) mc_apply_intent(&s, intent_word(style, mood), 0);
    if (check) check(s, 0);
    for (int32_t p = 1; p < phrases; ++p) {
        mc_phrase(&s, p);
        if (check) check(s, p);
    }
}

// C major on C with every chord the tonic triad plus seventh and ninth.
mc_state c_major_state(int32_t theme) {
    mc_state s{};
    s.theme = theme;
    s.tonic = 0;
    const int32_t scale[7] = {0, 2, 4, 5, 7, 9, 11};
    std::memcpy(s.scale_pcs, scale, sizeof scale);
    s.scale_len = 7;
    s.units = 2;
    for (int32_t c = 0; c < 8; ++c) {
        const int32_t tones[5] = {0, 4, 7, 11, 2};
        std::memcpy(s.chords[c], tones, sizeof tones);
        s.chord_mask[c] = (1 << 0) | (1 << 4) | (1 << 7) | (1 << 11);
    }
    for (mc_line_note& n : s.melody)
        n = mc_empty_note;
    for (mc_line_note& n : s.answer)
        n = mc_empty_note;
    return s;
}

mc_phrase_ctx context(const mc_state& s, int32_t phrase, int32_t code) {
    mc_phrase_ctx x{};
    x.phrase = phrase;
    x.theme = s.theme;
    x.quiet = s.theme == 2 || s.theme == 4 || s.theme == 6;
    x.lofi = s.theme == 1;
    x.half = phrase % 2;
    x.chord_base = 4 * x.half;
    x.code = code;
    x.previous_last = -1;
    x.centre = 62;
    return x;
}

TEST(ComposerPitch, ChoosePitchWeighsCentreAgainstLeap) {
    struct Case {
        int32_t pc, previous, centre, bias, expected;
    };
    const Case cases[] = {
        {0, 60, 64, 0, 60}, // 60 costs 12, 72 costs 24 + 48 + 98
        {0, 66, 66, 0, 60}, // 60 and 72 both cost 56: the lower wins
        {0, 72, 66, 0, 72}, // the small leap outweighs the distance from the centre
        {0, 20, 20, 0, 24}, // no candidate within an octave of the centre: the fallback
        {7, 61, 61, 0, 55}, // 55 and 67 tie at 56
        {7, 61, 61, 6, 67}, // the bias breaks the tie upward
    };
    for (const Case& c : cases)
        EXPECT_EQ(mc_choose_pitch(c.pc, c.previous, c.centre, c.bias), c.expected)
            << "pc " << c.pc << " previous " << c.previous << " centre " << c.centre;
}

TEST(ComposerPitch, StoryRegisterDriftsEveryEightPhrases) {
    struct Band {
        int32_t first, last, shift;
    };
    const Band bands[] = {{0, 27, 0},  {28, 43, 1},    {44, 59, 2},    {60, 67, 3},
                          {68, 83, 2}, {140, 155, -2}, {156, 163, -3}, {196, 211, 0}};
    for (const Band& b : bands)
        for (int32_t p = b.first; p <= b.last; ++p)
            EXPECT_EQ(mc_story_register(p), b.shift) << "phrase " << p;
}

TEST(ComposerPitch, RolesDegreesAndScaleTones) {
    for (int32_t role = 1; role <= 7; ++role)
        EXPECT_EQ(mc_degree_role(mc_role_degree(role)), role);
    EXPECT_EQ(mc_role_degree(0), 6);

    mc_state s = c_major_state(0);
    const int32_t minor_penta[5] = {0, 3, 5, 7, 10};
    std::memcpy(s.scale_pcs, minor_penta, sizeof minor_penta);
    s.scale_len = 5;
    s.tonic = 2;                                      // D minor pentatonic: D F G A C
    EXPECT_EQ(mc_nearest_scale_pc(&s, 8, 0), 7);      // G# lies between G and A: the earlier wins
    EXPECT_EQ(mc_nearest_scale_pc(&s, 8, 1 << 7), 9); // G excluded
    EXPECT_EQ(mc_nearest_scale_pc(&s, 8, 0xFFF), 2);  // everything excluded: the tonic
    EXPECT_EQ(mc_nearest_scale_pc(&s, -4, 0), 7);     // a negative class wraps
    EXPECT_EQ(mc_tonic_role_pc(&s, 2), 5);            // minor third, since 3 is in the scale
    EXPECT_EQ(mc_tonic_role_pc(&s, 4), 0);            // minor seventh, since 10 is in the scale
    EXPECT_EQ(mc_tonic_role_pc(&s, 7), 0);            // the sixth B is nearest to C in the scale
    s.scale_len = 0;
    EXPECT_EQ(mc_nearest_scale_pc(&s, 5, 0), 2);
}

TEST(ComposerPitch, VariantsSilenceAndTurnTheRightSlots) {
    mc_state s{};
    const int32_t row[16] = {1, 2, 3, 5, 2, 2, 3, 5, 3, 2, 3, 5, 1, 2, 3, 5};
    std::memcpy(s.motifs[1], row, sizeof row);
    int32_t out[8][16];
    for (int32_t v = 0; v < 8; ++v)
        for (int32_t i = 0; i < 16; ++i)
            out[v][i] = mc_variant_role(&s, 1, i, v);
    const int32_t expected[8][16] = {
        {1, 2, 3, 5, 2, 2, 3, 5, 3, 2, 3, 5, 1, 2, 3, 5},
        {1, 2, 3, 5, 2, 2, 3, 5, 3, 2, 3, 5, 1, 2, 0, 0},
        {1, 2, 3, 4, 2, 2, 3, 4, 3, 2, 3, 4, 1, 2, 3, 4},
        {1, 2, 3, 5, 2, 2, 3, 5, 0, 0, 0, 0, 1, 2, 3, 5},
        {1, 3, 3, 5, 2, 3, 3, 5, 3, 3, 3, 5, 1, 3, 3, 5},
        {1, 2, 3, 5, 2, 2, 3, 5, 5, 2, 5, 5, 1, 2, 5, 5},
        {1, 2, 3, 5, 2, 2, 3, 0, 3, 2, 3, 5, 1, 2, 3, 5},
        {1, 2, 3, 5, 2, 2, 3, 5, 3, 2, 3, 5, 1, 0, 0, 0},
    };
    for (int32_t v = 0; v < 8; ++v)
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_EQ(out[v][i], expected[v][i]) << "variant " << v << " slot " << i;
}

TEST(ComposerPhrase, KeysPartLevelsFollowTheOpeningSections) {
    // Keys opening sections 0 0 2 1 4 0: phrases 0, 2, 4, 5 play phases 0, 2, 3, 4.
    struct Expect {
        int32_t phrase;
        int32_t levels[4];
        int32_t section_level;
    };
    const Expect table[] = {{0, {100, 65, 62, 62}, 88},
                            {2, {84, 95, 52, 88}, 100},
                            {4, {38, 0, 96, 0}, 66},
                            {5, {100, 80, 66, 70}, 88}};
    mc_state s{};
    mc_init(&s, 0, 0, -1, 1234, 0);
    EXPECT_EQ(s.motif_variant, 0);
    EXPECT_EQ(s.motif_hash_count, 1); // the first phrase's fingerprint is recorded
    for (int32_t p = 0, t = 0; p <= 5; ++p) {
        if (p > 0) mc_phrase(&s, p);
        if (table[t].phrase != p) continue;
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(s.part_levels[i], table[t].levels[i]) << "phrase " << p;
        EXPECT_EQ(s.section_level, table[t].section_level) << "phrase " << p;
        EXPECT_EQ(s.motif_variant, 0);
        ++t;
    }
    EXPECT_EQ(s.motif_hash_count, 6);
}

TEST(ComposerPhrase, QuietThemesSilenceBassAndDrums) {
    mc_state s{};
    mc_init(&s, 4, 0, -1, 99, 0); // night
    EXPECT_EQ(s.part_levels[1], 0);
    EXPECT_EQ(s.part_levels[3], 0);
    EXPECT_EQ(s.section_level, 88);
    for (const mc_line_note& n : s.melody)
        if (n.note >= 0 && n.anchor) {
            EXPECT_GE(n.length, 520);
            EXPECT_LE(n.length, 600);
        }
}

TEST(ComposerPhrase, FiveToneScalePullsEqualNotesOfDifferentRolesApart) {
    // C major pentatonic: the third and the fourth both land on E.
    struct Case {
        int32_t first_role, second_role, expected;
    };
    const Case cases[] = {{2, 6, 67}, {6, 2, 62}, {2, 2, 64}};
    for (const Case& c : cases) {
        mc_state s = c_major_state(0);
        const int32_t penta[5] = {0, 2, 4, 7, 9};
        std::memcpy(s.scale_pcs, penta, sizeof penta);
        s.scale_len = 5;
        s.rng = 1;
        s.motifs[0][0] = c.first_role;
        s.motifs[0][1] = c.second_role;
        mc_phrase_ctx x = context(s, 1, 0);
        x.cad = 1;
        mc_melody_slots(&s, x, 64);
        EXPECT_EQ(s.melody[0].note, 64);
        EXPECT_EQ(s.melody[1].note, c.expected)
            << "roles " << c.first_role << ", " << c.second_role;
    }
}

TEST(ComposerPhrase, RegisterPassBringsEveryNoteInto36To100) {
    mc_state s = c_major_state(0);
    s.melody[0] = {20, 1, 20, 1, 70, 100, 0};
    s.melody[4] = {110, 0, 20, 6, 70, 100, 0};
    mc_phrase_ctx x = context(s, 3, 0);
    mc_register_pass(&s, x);
    EXPECT_EQ(s.melody[0].note, 44); // nearest G# in range
    EXPECT_EQ(s.melody[4].note, 50); // D within an octave of 44: 50 beats 38 on distance from 110
    EXPECT_EQ(s.last_note, 50);

    // Over whole pieces, in every theme and intent, the pass leaves nothing out of range.
    const int32_t intents[][2] = {{0, 500}, {1, 200}, {2, 800}, {3, 340}, {4, 660}, {0, 0}};
    for (int32_t theme = 0; theme < 7; ++theme)
        for (const auto& in : intents)
            play(s, theme, 4242 + theme, in[0], in[1], 40, [](const mc_state& st, int32_t p) {
                for (int32_t i = 0; i < 16; ++i) {
                    const mc_line_note& n = st.melody[i];
                    if (n.note < 0) continue;
                    ASSERT_GE(n.note, 36)
                        << "theme " << st.theme << " phrase " << p << " slot " << i;
                    ASSERT_LE(n.note, 100)
                        << "theme " << st.theme << " phrase " << p << " slot " << i;
                    ASSERT_GE(n.velocity, 38);
                    ASSERT_LE(n.velocity, 96);
                    ASSERT_GT(n.length, 0);
                }
                for (const mc_line_note& a : st.answer)
                    if (a.note >= 0) {
                        ASSERT_GE(a.note, 24);
                        ASSERT_LE(a.note, 100);
                    }
            });
}

TEST(ComposerPhrase, ThinningTransformsEmptyOnlyUnanchoredLateSlots) {
    struct Case {
        int32_t transform;
        int32_t emptied[4];
    };
    // Slots 8 and 11 are anchored; 14 is anchored too.
    const Case cases[] = {{4, {10, 15, -1, -1}}, {3, {9, 13, 15, -1}}};
    for (const Case& c : cases) {
        mc_state s = c_major_state(0);
        for (int32_t i = 0; i < 16; ++i) {
            const bool anchored = i == 0 || i == 8 || i == 11 || i == 14;
            s.melody[i] = {60 + (i % 3) * 4, anchored ? 1 : 0, 20, 1, 70, i == 9 ? 30 : 100, 0};
        }
        mc_melody_develop(&s, context(s, 20, 0), c.transform);
        for (int32_t i = 0; i < 16; ++i) {
            bool emptied = false;
            for (int32_t e : c.emptied)
                emptied = emptied || e == i;
            EXPECT_EQ(s.melody[i].note < 0, emptied)
                << "transform " << c.transform << " slot " << i;
            if (emptied) {
                EXPECT_EQ(s.melody[i].threshold, 100);
            }
        }
        // Early slots keep their length; kept late slots are shortened (4) or held longer (3).
        EXPECT_EQ(s.melody[3].length, 100);
        if (c.transform == 4) {
            EXPECT_EQ(s.melody[8].length, 75);
            EXPECT_EQ(s.melody[9].length, 25);
        } else {
            EXPECT_EQ(s.melody[8].length, 155);
            EXPECT_EQ(s.melody[11].length, 155);
        }
    }
}

TEST(ComposerPhrase, IntentMelodyFollowsMood) {
    mc_state s{};
    mc_init(&s, 0, 0, -1, 7, 0);
    s.style = 1;
    const mc_phrase_ctx x = context(s, 0, 0);

    s.applied_mood = 200; // slots 3, 7, 11 fall silent; the cadence at 15 is the third
    mc_melody_intent(&s, x);
    for (int32_t i : {3, 7, 11})
        EXPECT_LT(s.melody[i].note, 0) << "slot " << i;
    EXPECT_GE(s.melody[15].note, 0);
    EXPECT_EQ(s.melody[15].role, 2);
    EXPECT_EQ(s.melody[15].anchor, 1);
    EXPECT_EQ(s.melody[15].length, 80 + 45 + 15);
    EXPECT_EQ(s.last_note, s.melody[15].note);

    s.applied_mood = 800; // rests on the second eighth of each span get the second
    mc_melody_intent(&s, x);
    for (int32_t i : {1, 9}) {
        EXPECT_GE(s.melody[i].note, 0) << "slot " << i;
        EXPECT_EQ(s.melody[i].role, 5) << "slot " << i;
    }
    EXPECT_EQ(s.melody[15].role, 1);
    EXPECT_EQ(s.melody[0].velocity, 78 + 6);
    EXPECT_EQ(s.melody[8].velocity, 78 + 6 - 3);
}

TEST(ComposerPhrase, AnswerLineRestsInCadenceAndBreakSections) {
    // Keys opening sections 0 0 2 1 4 0 1 2 0 4 3 1.
    const int32_t codes[12] = {0, 0, 2, 1, 4, 0, 1, 2, 0, 4, 3, 1};
    mc_state s{};
    int32_t answered = 0;
    for (int32_t p = 0; p < 12; ++p) {
        if (p == 0)
            mc_init(&s, 0, 0, -1, 31337, 0);
        else
            mc_phrase(&s, p);
        ASSERT_EQ(s.section_code, codes[p]);
        ASSERT_GE(s.interval_count, 1); // intervals are captured in every section
        if (codes[p] >= 3) {
            EXPECT_EQ(s.answer_count, 0) << "phrase " << p;
            for (const mc_line_note& a : s.answer)
                EXPECT_LT(a.note, 0);
            continue;
        }
        int32_t held = 0;
        for (int32_t i = 0; i < 16; ++i)
            if (s.answer[i].note >= 0) {
                ++held;
                EXPECT_LT(s.melody[i].note, 0) << "an answer sits in a melody gap";
                EXPECT_EQ(s.answer[i].delay, 25);
            }
        EXPECT_EQ(held, s.answer_count);
        answered += held;
    }
    EXPECT_GT(answered, 0);
}

TEST(ComposerPhrase, NightAnswerMovesPastATakenStart) {
    mc_state s = c_major_state(4);
    s.units = 4;
    s.seed = 5;
    s.study = 0;
    // The mode for phrase 0 picks the start slot; fill it so the answer must move on.
    const int32_t mode = static_cast<int32_t>(mix32(5u ^ 0x51ED270Bu) % 4u);
    const int32_t starts[4] = {4, 5, 4, 7};
    const int32_t start = starts[mode];
    s.melody[start] = {60, 1, 20, 1, 70, 100, 0};
    mc_answer_line(&s, context(s, 0, 0));
    EXPECT_EQ(s.answer_mode, mode);
    EXPECT_EQ(s.answer_count, 1);
    EXPECT_LT(s.answer[start].note, 0);
    EXPECT_GE(s.answer[start + 1].note, 0);
    EXPECT_EQ(s.answer[start + 1].delay, 12);
    EXPECT_EQ(s.last_answer_note, s.answer[start + 1].note);
}

TEST(ComposerPhrase, SameInputsGiveTheSamePiece) {
    struct Run {
        int32_t theme, seed, style, mood;
    };
    const Run runs[] = {{0, 1, 0, 500},       {1, 777777, 2, 300}, {2, 5, 3, 900},
                        {3, 1048575, 0, 500}, {4, 12, 4, 500},     {5, 60000, 1, 700},
                        {6, 424242, 0, 100}};
    for (const Run& r : runs) {
        mc_state a{}, b{};
        play(a, r.theme, r.seed, r.style, r.mood, 64);
        play(b, r.theme, r.seed, r.style, r.mood, 64);
        EXPECT_EQ(std::memcmp(a.melody, b.melody, sizeof a.melody), 0) << "theme " << r.theme;
        EXPECT_EQ(std::memcmp(a.answer, b.answer, sizeof a.answer), 0) << "theme " << r.theme;
        EXPECT_EQ(std::memcmp(a.voicings, b.voicings, sizeof a.voicings), 0) << "theme " << r.theme;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "theme " << r.theme;
    }
}

} // namespace
