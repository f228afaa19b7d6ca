// The tempo that leans towards the heart rate: worked series, its limits, stale and future
// readings, and a clock that jumps, stops or goes back.
#include <gtest/gtest.h>

#include "adaptation/HeartTempoFollower.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace selvo;

namespace {

// Each test sets up a follower with a reading, drives advance() with a hand-written clock and
// checks the tempo it returns or the fields it leaves. The expected values fit one model: the
// target is 0.2 % of the base per beat away from 75, and the offset closes on it with a time
// constant of 18 seconds. Order matters within a test, because the offset and the last clock value
// carry over from one advance() to the next.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

HeartTempoFollower withReading(int bpm, double time) {
    HeartTempoFollower f;
    f.reading = HeartTempoFollower::Reading{bpm, time};
    return f;
}

// Advances at clock 0, step, 2 step, ... and returns the tempi.
std::vector<double> series(HeartTempoFollower& f, double base, bool calm, double step, int count) {
    // The first advance has no earlier clock value to measure from, so it adds no time and element
    // 0 is the starting tempo.
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        out.push_back(f.advance(base, true, calm, i * step));
    return out;
}

void expectSeries(const std::vector<double>& got, const std::vector<double>& expected) {
    // Guards the indexing below. A failure leaves only this helper, and extra values in got are
    // ignored, so a test may pass a longer series than it spells out.
    ASSERT_GE(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-4) << "advance " << i;
}

} // namespace

TEST(HeartTempoFollower, FastHeartPullsTheTempoUpAtTheExponentialPace) {
    HeartTempoFollower f = withReading(135, 0.0);
    const auto tempi = series(f, 64.0, false, 0.5, 25);
    // At 135 the target is 60 * 0.2 % = 12 % of 64, or 7.68. Half a second closes 1 - exp(-0.5/18)
    // = 2.74 % of it, which gives 0.2104.
    expectSeries(tempi, {64.0, 64.2104, 64.415, 64.6141, 64.8076, 64.9959});
    EXPECT_NEAR(tempi[24], 67.737, 1e-3); // clock 12: the reading's last fresh moment
    // Stale from then on: the offset decays back towards the base.
    const double later = f.advance(64.0, true, false, 12.5);
    EXPECT_LT(later, tempi[24]);
    EXPECT_GT(later, 64.0);
}

TEST(HeartTempoFollower, CalmNarrowsTheRange) {
    HeartTempoFollower f = withReading(135, 0.0);
    // Calm caps the swing at 3 %, so the target is 1.92 and the first step 0.0526.
    expectSeries(series(f, 64.0, true, 0.5, 4), {64.0, 64.0526, 64.1038, 64.1535});
}

TEST(HeartTempoFollower, ChangeIsLimitedToSixTenthsPerSecond) {
    HeartTempoFollower f = withReading(200, 0.0);
    // The first steps would be 12 * 2.74 % = 0.329 but are held to 0.3 per half second. After
    // 101.2 the remaining 10.8 yields 0.2959, so the exponential pace takes over.
    expectSeries(series(f, 100.0, false, 0.5, 6), {100.0, 100.3, 100.6, 100.9, 101.2, 101.4959});
}

TEST(HeartTempoFollower, LongGapsCountAsTwoSeconds) {
    HeartTempoFollower f = withReading(200, 0.0);
    // Clock steps of 3 seconds count as 2, hence at most 1.2 per step. The last advance, at clock
    // 15, finds the reading stale and the tempo falls.
    expectSeries(series(f, 100.0, false, 3.0, 6),
                 {100.0, 101.2, 102.3357, 103.352, 104.2615, 103.8133});
}

TEST(HeartTempoFollower, TargetFollowsTheReadingWithinItsLimits) {
    struct Case {
        int bpm;
        double readingTime;
        bool enabled;
        double settlesAt; // tempo after a long time at base 100
    };
    const Case cases[] = {
        {75, 0.0, true, 100.0},   // neutral
        {30, 0.0, true, 91.0},    // lowest accepted reading: base - 9 %
        {250, 0.0, true, 112.0},  // beyond the swing: +12 %, then the tempo limit of 110
        {135, 0.0, false, 100.0}, // following switched off
        {135, 1e9, true, 100.0},  // dated in the future: no reading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpm);
        HeartTempoFollower f = withReading(c.bpm, c.readingTime);
        double tempo = 0.0;
        // Keep the reading fresh by moving its time along with the clock.
        for (int i = 0; i <= 2000; ++i) {
            // Only readings dated 0 are moved along; the one dated 1e9 has to stay in the future.
            if (c.readingTime == 0.0) f.reading->time = i * 0.5;
            tempo = f.advance(100.0, c.enabled, false, i * 0.5);
        }
        EXPECT_NEAR(tempo, std::min(c.settlesAt, 110.0), 1e-3);
    }
}

TEST(HeartTempoFollower, BaseTempoIsLimited) {
    struct Case {
        double base, tempo;
    };
    // Infinities fall back to 64 like NaN instead of being clamped to 35 or 110.
    for (const Case c : {Case{20, 35}, Case{150, 110}, Case{kNaN, 64}, Case{kInf, 64},
                         Case{-kInf, 64}, Case{80, 80}}) {
        HeartTempoFollower f;
        EXPECT_DOUBLE_EQ(f.advance(c.base, true, false, 0.0), c.tempo) << c.base;
    }
}

TEST(HeartTempoFollower, ClockThatGoesBackAddsNoTime) {
    HeartTempoFollower f = withReading(200, 0.0);
    f.advance(100.0, true, false, 0.0);
    f.advance(100.0, true, false, 10.0);
    const double offset = f.offset;
    // The reading is fresh at clock 5 and its target is still far off, so an unchanged offset can
    // only come from zero elapsed time.
    f.reading->time = 5.0;
    f.advance(100.0, true, false, 5.0);
    EXPECT_DOUBLE_EQ(f.offset, offset);
    EXPECT_EQ(f.lastAdvance, 10.0);
}

TEST(HeartTempoFollower, ClockThatIsNotANumberChangesNothing) {
    HeartTempoFollower f = withReading(200, 0.0);
    f.advance(100.0, true, false, 0.0);
    f.advance(100.0, true, false, 2.0);
    const HeartTempoFollower before = f;
    for (double at : {kNaN, kInf, -kInf}) {
        EXPECT_DOUBLE_EQ(f.advance(100.0, true, false, at), 100.0 + before.offset);
        EXPECT_EQ(f, before);
    }
}

TEST(HeartTempoFollower, CalmCutsTheOffsetAtOnce) {
    // All calls use clock 0, so no time passes and only the clamp acts, free of the 0.6 per second
    // limit.
    HeartTempoFollower f;
    f.offset = 7.0;
    EXPECT_DOUBLE_EQ(f.advance(64.0, false, true, 0.0), 64.0 + 1.92);
    EXPECT_DOUBLE_EQ(f.offset, 1.92);
    f.offset = -100.0;
    EXPECT_DOUBLE_EQ(f.advance(64.0, false, false, 0.0), 64.0 - 7.68);
    f.offset = kNaN;
    EXPECT_DOUBLE_EQ(f.advance(64.0, false, false, 0.0), 64.0);
}

TEST(HeartTempoFollower, FreshnessOfAReading) {
    const HeartTempoFollower f = withReading(90, 100.0);
    // The age must lie between 0 and 12 seconds, both ends included.
    EXPECT_TRUE(f.readingFresh(100.0));
    EXPECT_TRUE(f.readingFresh(112.0));
    EXPECT_FALSE(f.readingFresh(112.001));
    EXPECT_FALSE(f.readingFresh(99.9));
    EXPECT_FALSE(f.readingFresh(kNaN));
    EXPECT_FALSE(HeartTempoFollower().readingFresh(100.0));
    EXPECT_FALSE(withReading(90, kNaN).readingFresh(100.0));
}

TEST(HeartTempoFollower, ResetDropsTheOffsetAndRestartsTime) {
    HeartTempoFollower f = withReading(200, 0.0);
    f.offset = 5.0;
    f.reset(42.0);
    EXPECT_EQ(f.offset, 0.0);
    EXPECT_EQ(f.lastAdvance, 42.0);
    EXPECT_TRUE(f.reading);
    // An unusable clock leaves lastAdvance empty, so the next advance counts as a first one.
    f.reset(kNaN);
    EXPECT_FALSE(f.lastAdvance);
}
