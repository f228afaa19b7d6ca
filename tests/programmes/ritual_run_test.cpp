/*
 * Checks that a ritual run turns elapsed seconds into one step and one blended sound, using the
 * first built-in ritual or small rituals from the fixtures. A run is plain data here: a test sets
 * the elapsed time, samples it, and compares the step index, the time inside the step and the mix.
 * Continuous values glide from the previous step, or from the entry sound for the first one, while
 * theme, scale, tonic and seed switch at once. The later tests move the elapsed time to and past
 * both ends, by hand or by skipping.
 */
#include "programmes/LegacyMix.h"
#include "programmes/RitualRun.h"
#include "ritual_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace selvo {
namespace {

using fixtures::ritual;
using fixtures::step;

// A user's own sound, shape-authoritative, far from every built-in step.
Mix entrySound() {
    Mix m;
    m.noise = 0.9;
    m.pad = 0.1;
    m.tempo = 100;
    m.theme = 6;
    m.scale = 4;
    m.tonic = 9;
    m.seed = 777;
    m.setShape(LayerShape{0.2, 0.1}, SoundLayer::noise);
    m.setShape(LayerShape{0.9, 0.3}, SoundLayer::melody);
    return m;
}

// The tests below rely on this ritual's timeline: the second step starts at 2400 s, the last at
// 5100 s, and the whole ends at 5400 s.
RitualRun deepWork(double elapsed) {
    return RitualRun{RitualDefinition::library()[0], entrySound(), 0.8, 0.2, elapsed};
}

TEST(RitualRun, EachStepGlidesInOverTwelveSecondsFromThePreviousOne) {
    const RitualRun base = deepWork(0);
    const auto& steps = base.definition.steps;
    double stepStart = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The origin is the previous step's own target, not a sound remembered from playback, so a
        // sample depends on the elapsed time alone and any moment can be computed directly.
        const Mix originMix = i == 0 ? base.entryMix : steps[i - 1].mix;
        const double originCharacter = i == 0 ? base.entryCharacter : steps[i - 1].character;
        const double originBalance = i == 0 ? base.entryBalance : steps[i - 1].balance;
        // Each end is settled with its own character before blending. Settling after the blend
        // would give both ends one shared complexity.
        const Mix from = settledLegacyMix(originMix, originCharacter);
        const Mix to = settledLegacyMix(steps[i].mix, steps[i].character);

        // Offset into the step, and the eased progress expected there.
        const struct {
            double at;
            // Smoothstep of at / 12: 3 s gives t = 0.25, and 3t² - 2t³ = 0.1875 - 0.03125 =
            // 0.15625. From 12 s on it stays at 1.
            double s;
        } moments[] = {{0, 0}, {3, 0.15625}, {6, 0.5}, {12, 1}, {250, 1}};
        for (const auto& m : moments) {
            RitualRun run = base;
            run.elapsed = stepStart + m.at;
            const RitualSample s = run.sample();
            SCOPED_TRACE(::testing::Message() << "step " << i << " at +" << m.at);
            EXPECT_EQ(s.index, static_cast<int>(i));
            EXPECT_EQ(s.step, steps[i]);
            EXPECT_EQ(s.stepElapsed, m.at);
            EXPECT_EQ(s.mix, Mix::interpolate(from, to, m.s));
            EXPECT_DOUBLE_EQ(s.character,
                             originCharacter + m.s * (steps[i].character - originCharacter));
            EXPECT_DOUBLE_EQ(s.balance, originBalance + m.s * (steps[i].balance - originBalance));
            EXPECT_EQ(s.mix.shapeVersion, 1);
            // Brightness must stay the complement of the noise warmth even in mid-glide, so the
            // two can't describe different sounds.
            EXPECT_EQ(s.mix.brightness, 1.0 - s.mix.noiseShape.warmth);
            // The step's discrete values hold from its first instant.
            EXPECT_EQ(s.mix.theme, steps[i].mix.theme);
            EXPECT_EQ(s.mix.seed, steps[i].mix.seed);
        }
        stepStart += steps[i].duration();
    }
}

// At zero progress the continuous values equal the entry exactly, while theme 6, scale 4 and tonic
// 9 have already given way to the step's 0, 0 and -1.
TEST(RitualRun, StartsFromTheEntrySoundWithTheFirstStepsTheme) {
    const RitualSample s = deepWork(0).sample();
    const Mix entry = entrySound();
    EXPECT_EQ(s.index, 0);
    EXPECT_EQ(s.mix.noise, entry.noise);
    EXPECT_EQ(s.mix.tempo, entry.tempo);
    EXPECT_EQ(s.mix.melodyShape, entry.melodyShape);
    EXPECT_EQ(s.mix.theme, 0);
    EXPECT_EQ(s.mix.scale, 0);
    EXPECT_EQ(s.mix.tonic, -1);
    EXPECT_EQ(s.character, 0.8);
    EXPECT_EQ(s.balance, 0.2);
}

TEST(RitualRun, AfterTheGlideALegacyStepPlaysWithItsCharacterAsComplexity) {
    const RitualSample s = deepWork(20).sample();
    const RitualStep first = RitualDefinition::library()[0].steps[0];
    for (SoundLayer layer : musicalSoundLayers)
        EXPECT_EQ(s.mix.shape(layer).complexity, first.character);
    // Warmth 0.75 is the complement of the brightness 0.25 checked next.
    EXPECT_EQ(s.mix.noiseShape, (LayerShape{0.0, 0.75}));
    EXPECT_EQ(s.mix.brightness, 0.25);
    EXPECT_EQ(s.mix.noise, first.mix.noise);
    EXPECT_EQ(s.character, first.character);
    EXPECT_EQ(s.balance, first.balance);
}

// Steps are half-open intervals: 2400 s is the first instant of step 1, not the last of step 0.
// Its glide has progress 0 there, so the sound does not jump.
TEST(RitualRun, TimeOnABoundaryBelongsToTheLaterStep) {
    const RitualSample s = deepWork(2400).sample();
    const RitualRun start = deepWork(0);
    const auto& steps = start.definition.steps;
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(s.stepElapsed, 0);
    // Still the first step's sound, with the second step's theme.
    EXPECT_EQ(s.mix.noise, steps[0].mix.noise);
    EXPECT_EQ(s.mix.theme, steps[1].mix.theme);
    EXPECT_EQ(s.character, steps[0].character);
}

// Past the end the run stays in the last step at its full 300 s. Negative times and NaN both count
// as the start, so NaN leaves the whole duration remaining.
TEST(RitualRun, TimeOutsideTheRitualIsClamped) {
    const double total = deepWork(0).definition.totalDuration();
    const struct {
        double elapsed;
        int index;
        double stepElapsed;
    } cases[] = {
        {total, 3, 300},
        {total + 5000, 3, 300},
        {std::numeric_limits<double>::infinity(), 3, 300},
        {-50, 0, 0},
        {-std::numeric_limits<double>::infinity(), 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases) {
        const RitualRun run = deepWork(c.elapsed);
        const RitualSample s = run.sample();
        EXPECT_EQ(s.index, c.index) << c.elapsed;
        EXPECT_EQ(s.stepElapsed, c.stepElapsed) << c.elapsed;
        EXPECT_EQ(run.remaining(), c.index == 3 ? 0.0 : total) << c.elapsed;
    }
    RitualRun before = deepWork(-50);
    RitualRun start = before;
    start.elapsed = 0;
    EXPECT_EQ(before.sample(), start.sample());
}

TEST(RitualRun, SkipJumpsToTheEndOfTheCurrentStep) {
    // Forty and five minutes put the boundaries at 2400 s and 2700 s.
    RitualRun run{ritual({step(40), step(5)}), Mix{}, 0.5, 0.5, 0};
    run.elapsed = 100;
    run.skip();
    EXPECT_EQ(run.elapsed, 2400);
    const RitualSample next = run.sample();
    EXPECT_EQ(next.index, 1);
    EXPECT_EQ(next.stepElapsed, 0);
    EXPECT_FALSE(run.finished());
    EXPECT_EQ(run.remaining(), 300);

    run.skip();
    EXPECT_EQ(run.elapsed, 2700);
    EXPECT_TRUE(run.finished());
    run.skip(); // skipping again at the end stays at the end
    EXPECT_EQ(run.elapsed, 2700);
}

TEST(RitualRun, SkipOnTheLastStepOfTheBuiltInRitualEndsIt) {
    // This is 100 s into the last step, so the skip has no following step to land on and must stop
    // at the total.
    RitualRun run = deepWork(5200);
    ASSERT_EQ(run.sample().index, 3);
    run.skip();
    EXPECT_EQ(run.elapsed, 5400);
    EXPECT_EQ(run.remaining(), 0);
    EXPECT_TRUE(run.finished());
}

// Entry and step share one mix, so the change in complexity comes from the characters alone:
// halfway it is 0.9 + 0.5 * (0.2 - 0.9) = 0.55.
TEST(RitualRun, LegacyEntryAndFirstStepTakeTheirOwnCharacters) {
    Mix legacy; // shape version 0
    RitualStep first = step(10, 0.2, 0.5);
    first.mix = legacy;
    const RitualRun base{ritual({first}), legacy, 0.9, 0.5, 0};
    const struct {
        double elapsed;
        double complexity;
    } cases[] = {{0, 0.9}, {6, 0.55}, {12, 0.2}};
    for (const auto& c : cases) {
        RitualRun run = base;
        run.elapsed = c.elapsed;
        const RitualSample s = run.sample();
        for (SoundLayer layer : musicalSoundLayers)
            EXPECT_DOUBLE_EQ(s.mix.shape(layer).complexity, c.complexity) << c.elapsed;
        EXPECT_DOUBLE_EQ(s.character, c.complexity);
        EXPECT_EQ(s.mix.shapeVersion, 1);
        // Non-musical layers keep their shapes.
        EXPECT_EQ(s.mix.rainShape, legacy.rainShape);
    }
}

// With no steps the total duration is 0. The run is finished at once, the entry mix comes back
// unblended, and a skip pulls the elapsed time from 40 back to 0.
TEST(RitualRun, RitualWithoutStepsPlaysTheEntrySound) {
    RitualRun run{ritual({}), entrySound(), 0.3, 0.7, 40};
    const RitualSample s = run.sample();
    EXPECT_EQ(s.index, 0);
    EXPECT_EQ(s.mix, entrySound());
    EXPECT_EQ(s.character, 0.3);
    EXPECT_TRUE(run.finished());
    run.skip();
    EXPECT_EQ(run.elapsed, 0);
}

} // namespace
} // namespace selvo
