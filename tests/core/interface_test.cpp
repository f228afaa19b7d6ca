/*
 * Exercises the public sound_ functions and reads the engine's own fields to see what each call
 * stored. The pattern throughout is that a finite value outside its range is clamped, while a bad
 * id, mode or style, or a value that is not finite, leaves the stored state as it was. Most cases
 * build a fresh engine so that one write cannot hide another; where several calls share an engine,
 * the later checks depend on the earlier ones.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine_fixture.h"

namespace {

constexpr float k_nan = std::numeric_limits<float>::quiet_NaN();
constexpr float k_inf = std::numeric_limits<float>::infinity();

// Reads the stored value straight from the engine. The id is not checked, so callers must stay
// within 0 to SOUND_PARAM_COUNT - 1.
float written(const sound_engine* e, int id) {
    return e->params[id].load();
}

TEST(SoundCreate, AcceptsOnlyFiniteRatesFrom8000To384000) {
    struct {
        double rate;
        bool accepted;
    } cases[] = {{7999.99, false},
                 {384000.01, false},
                 {std::numeric_limits<double>::quiet_NaN(), false},
                 {std::numeric_limits<double>::infinity(), false},
                 {-44100.0, false},
                 {8000.0, true},
                 {384000.0, true},
                 {44100.0, true}};
    for (const auto& c : cases) {
        // A refused rate shows up as an empty pointer, and unique_ptr does not call its deleter
        // for null, so the refused cases need no cleanup. Both limits themselves are accepted.
        engine_ptr e = make_engine(c.rate);
        EXPECT_EQ(e != nullptr, c.accepted) << "rate " << c.rate;
    }
}

TEST(SoundCreate, SetsUpReverbLengthsAndDefaults) {
    engine_ptr e = make_engine(44100.0);
    const reverb_state& r = e->reverb;
    EXPECT_EQ(r.line_len[0], 1927);
    EXPECT_EQ(r.line_len[1], 2519);
    EXPECT_EQ(r.line_len[2], 3057);
    EXPECT_EQ(r.line_len[3], 3699);
    EXPECT_EQ(r.diff_len[0], 217);
    EXPECT_EQ(r.diff_len[1], 321);
    // The packed form of style 0 and mood 0.5: 500 shifted left by three bits is 4000.
    EXPECT_EQ(e->intent_word.load(), 4000u);
    EXPECT_EQ(written(e.get(), 36), 1.0f);
    EXPECT_EQ(written(e.get(), 35), -1.0f);
    EXPECT_EQ(written(e.get(), 18), 0.0f);
    EXPECT_EQ(written(e.get(), 32), 0.0f);
    EXPECT_EQ(written(e.get(), 20), 0.5f);
    EXPECT_EQ(e->theme_in_use, -1);

    // The fixed buffers hold the longest lines at the highest rate.
    engine_ptr fast = make_engine(384000.0);
    EXPECT_LE(fast->reverb.line_len[3], REVERB_LINE_CAPACITY - 1);
    EXPECT_LE(fast->reverb.diff_len[1], DIFFUSER_CAPACITY - 1);
}

TEST(SoundSet, ClampsAndRoundsOnWrite) {
    struct {
        int id;
        float value;
        // Whole-number parameters round halves up, so 2.5 becomes 3 and 10.5 becomes 11, where
        // rounding to even would give 2 and 10. Rounding cannot escape the range either: 6.7 is
        // stored as 6. Ids 7, 8, 11 and 14 show limits or fractions kept without rounding.
        float stored;
    } cases[] = {{15, 6.7f, 6.0f},         {15, 2.5f, 3.0f},     {35, -3.0f, -1.0f},
                 {36, 2.0e6f, 1048575.0f}, {7, 10.0f, 80.0f},    {7, 500.0f, 400.0f},
                 {8, 0.1f, 0.5f},          {14, 200.0f, 110.0f}, {34, 4.49f, 4.0f},
                 {35, 10.5f, 11.0f},       {0, -0.5f, 0.0f},     {11, 0.25f, 0.25f}};
    for (const auto& c : cases) {
        engine_ptr e = make_engine();
        sound_set(e.get(), c.id, c.value);
        EXPECT_EQ(written(e.get(), c.id), c.stored) << "id " << c.id << " value " << c.value;
    }
}

TEST(SoundSet, IgnoresBadIdsAndNonFiniteValues) {
    engine_ptr e = make_engine();
    float before[SOUND_PARAM_COUNT];
    for (int id = 0; id < SOUND_PARAM_COUNT; ++id)
        before[id] = written(e.get(), id);
    sound_set(e.get(), -1, 0.3f);
    // 36 is the highest valid id, so this is the first one past the end.
    sound_set(e.get(), 37, 0.3f);
    sound_set(e.get(), 11, k_nan);
    // Id 19 is a shape parameter: had this write counted, it would have set bit 1 in the mask,
    // which is checked to be 0 below.
    sound_set(e.get(), 19, k_inf);
    sound_set(nullptr, 11, 0.3f);
    for (int id = 0; id < SOUND_PARAM_COUNT; ++id)
        EXPECT_EQ(written(e.get(), id), before[id]);
    EXPECT_EQ(e->shape_change_mask.load(), 0u);
}

TEST(SoundSet, ShapeWritesSetMaskBitsForGood) {
    engine_ptr e = make_engine();
    sound_set(e.get(), 19, 0.2f);
    // The bit number is the id minus 18: id 19 sets bit 1 and id 33 sets bit 15. Id 34 lies just
    // past the shapes and sets none.
    EXPECT_EQ(e->shape_change_mask.load(), 1u << 1);
    sound_set(e.get(), 34, 3.0f);
    EXPECT_EQ(e->shape_change_mask.load(), 1u << 1);
    sound_set(e.get(), 33, 0.9f);
    EXPECT_EQ(e->shape_change_mask.load(), (1u << 1) | (1u << 15));
    sound_set(e.get(), 19, 0.7f);
    sound_set(e.get(), 15, 4.0f);
    std::vector<float> l(64), r(64);
    // Rendering must not consume the mask. The bits stay set after a block, as they do after
    // repeated writes.
    sound_render(e.get(), l.data(), r.data(), 64);
    EXPECT_EQ(e->shape_change_mask.load(), (1u << 1) | (1u << 15));
}

TEST(SoundSetMusicalIntent, PacksStyleAndMood) {
    struct {
        int style;
        float mood;
        // The style sits in the low three bits and the mood, in rounded thousandths, above them.
        // For style 2 and mood 0.6666: 666.6 rounds to 667, and 667 × 8 + 2 = 5338. Moods are
        // clamped to 0 to 1 first, so -4 leaves just the style.
        uint32_t word;
    } cases[] = {{2, 0.6666f, 5338u},
                 {1, -4.0f, 1u},
                 {4, 1.0f, 4u | (1000u << 3)},
                 {0, 0.5f, 4000u},
                 {3, 7.0f, 3u | (1000u << 3)}};
    for (const auto& c : cases) {
        engine_ptr e = make_engine();
        sound_set_musical_intent(e.get(), c.style, c.mood);
        EXPECT_EQ(e->intent_word.load(), c.word) << c.style << " " << c.mood;
    }
    engine_ptr e = make_engine();
    // Style 5 would fit in three bits but is refused all the same; the word keeps its initial
    // value.
    sound_set_musical_intent(e.get(), 5, 0.2f);
    sound_set_musical_intent(e.get(), -1, 0.2f);
    sound_set_musical_intent(e.get(), 1, k_nan);
    EXPECT_EQ(e->intent_word.load(), 4000u);
}

TEST(SoundSetVoiceDuck, ClampsIntoTenthToOne) {
    engine_ptr e = make_engine();
    sound_set_voice_duck(e.get(), 0.0f);
    EXPECT_FLOAT_EQ(e->duck_target.load(), 0.1f);
    sound_set_voice_duck(e.get(), 3.0f);
    EXPECT_FLOAT_EQ(e->duck_target.load(), 1.0f);
    sound_set_voice_duck(e.get(), 0.4f);
    // The 0.4 set just before differs from both limits, so a NaN that was clamped instead of
    // ignored would show.
    sound_set_voice_duck(e.get(), k_nan);
    EXPECT_FLOAT_EQ(e->duck_target.load(), 0.4f);
}

TEST(SoundSetDrumDesign, PublishesUnderAnEvenSequenceWord) {
    engine_ptr e = make_engine();
    published_drum_design& d = e->published_design;
    sound_set_drum_design(e.get(), 2, 0x1111, 0x1010, 0x5555, 1.5f, -0.2f);
    // One complete write moves the word by two: odd while the fields are changing, even again once
    // they belong together. A reader can use this to detect a half-written design.
    EXPECT_EQ(d.sequence.load(), 2u);
    EXPECT_EQ(d.mode.load(), 2u);
    EXPECT_EQ(d.kick.load(), 0x1111u);
    EXPECT_EQ(d.snare.load(), 0x1010u);
    EXPECT_EQ(d.hat.load(), 0x5555u);
    // The position is stored as the bit pattern of a float, already clamped: 1.5 to 1 and -0.2 to
    // 0.
    EXPECT_EQ(std::bit_cast<float>(d.x_bits.load()), 1.0f);
    EXPECT_EQ(std::bit_cast<float>(d.y_bits.load()), 0.0f);

    // A write in progress (odd word) drops the call.
    d.sequence.store(3);
    sound_set_drum_design(e.get(), 1, 0xFFFF, 0, 0, 0.3f, 0.3f);
    EXPECT_EQ(d.sequence.load(), 3u);
    EXPECT_EQ(d.mode.load(), 2u);
    // Ends the simulated write. Without an even word here the calls below would be dropped for
    // that reason, and their arguments would go untested.
    d.sequence.store(4);

    // Out-of-range modes and non-finite positions are ignored.
    sound_set_drum_design(e.get(), 3, 0, 0, 0, 0.5f, 0.5f);
    sound_set_drum_design(e.get(), -1, 0, 0, 0, 0.5f, 0.5f);
    sound_set_drum_design(e.get(), 1, 0, 0, 0, k_nan, 0.5f);
    // Refused calls must not move the word at all, so the arguments are checked before publishing
    // begins.
    EXPECT_EQ(d.sequence.load(), 4u);
}

TEST(SoundGetMusicStep, NullHandleGivesZero) {
    EXPECT_EQ(sound_get_music_step(nullptr), 0);
}

} // namespace
