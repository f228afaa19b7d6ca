#include <gtest/gtest.h>

#include "dsp/xorshift_lanes.h"

namespace {

uint32_t stepped(uint32_t word, int steps) {
    for (int s = 0; s < steps; ++s)
        xorshift32(word);
    return word;
}

// A jump lands on the word the steps reach, for words with bits in every byte and at both ends.
TEST(XorshiftJump, LandsWhereTheStepsDo) {
    static constexpr xorshift_jump one = xorshift_jump::of(1);
    static constexpr xorshift_jump many = xorshift_jump::of(48);
    for (uint32_t word : {1u, 0x80000000u, 0xffffffffu, 0x12345678u, 2463534242u, 0x00ff0000u}) {
        EXPECT_EQ(one(word), stepped(word, 1)) << word;
        EXPECT_EQ(many(word), stepped(word, 48)) << word;
        EXPECT_EQ(many(many(word)), stepped(word, 96)) << word;
    }
}

// Four lanes started a jump apart draw the one sequence in four segments.
TEST(XorshiftLanes, SegmentsFollowOneAnother) {
    constexpr int k_segment = 5;
    static constexpr xorshift_jump jump = xorshift_jump::of(k_segment);
    uint32_t word = 2463534242u;
    xorshift_words lanes = {word, jump(word), jump(jump(word)), jump(jump(jump(word)))};
    uint32_t drawn[4][k_segment];
    for (int i = 0; i < k_segment; ++i) {
        const xorshift_words x = xorshift32_lanes(lanes);
        for (int j = 0; j < 4; ++j)
            drawn[j][i] = x[j];
    }
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < k_segment; ++i)
            EXPECT_EQ(drawn[j][i], xorshift32(word)) << j << ", " << i;
    EXPECT_EQ(lanes[3], word);
}

} // namespace
