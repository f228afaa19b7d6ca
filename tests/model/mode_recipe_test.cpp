/*
 * Checks how a sound mode, its tuning, a seed, the headphone flag and elapsed time turn into a
 * complete Mix. The elapsed time is first reduced to a ModeFrame, a position on the mode's
 * keyframe arc with interpolated factors, and the mix then scales the mode's base levels, shapes
 * and tempo by that frame. The first group of tests runs the built-in modes, or an edited copy of
 * the catalogue, through both steps; the second feeds hand-made arcs to the frame step alone to
 * reach degenerate keyframe layouts. Exact comparison is used where two calls must agree bit for
 * bit, and a tolerance where the expected number is worked out separately.
 */
#include "model/Mix.h"
#include "model/ModeCatalogue.h"
#include "model/ModeRecipe.h"
#include "model/ModeTuning.h"
#include "model/SoundMode.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace selvo;

namespace {

const double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();
// Allows for rounding only: expected products such as 0.52 * 0.865 are computed in the test and
// may differ from the recipe's result in the last bits.
constexpr double tol = 1e-12;

ModeTuning defaultsOf(SoundMode mode) {
    return modeData(mode).defaultTuning;
}

// Every one of the 28 fields, reals within `tol` (carrier within `carrierTol`).
void expectMixNear(const Mix& got, const Mix& want, double carrierTol = tol) {
    // Member pointers paired with names let one loop compare the plain reals and still say which
    // one differs. A real field added to Mix must be added here too, or a difference in it goes
    // unnoticed.
    const struct {
        const char* name;
        double Mix::*field;
    } reals[] = {
        {"noise", &Mix::noise},   {"rain", &Mix::rain},         {"ocean", &Mix::ocean},
        {"pad", &Mix::pad},       {"binaural", &Mix::binaural}, {"pulse", &Mix::pulse},
        {"beat", &Mix::beat},     {"bpm", &Mix::bpm},           {"brightness", &Mix::brightness},
        {"melody", &Mix::melody}, {"bass", &Mix::bass},         {"drums", &Mix::drums},
        {"tempo", &Mix::tempo},   {"theme", &Mix::theme},       {"rhythmMode", &Mix::rhythmMode}};
    for (const auto& r : reals)
        EXPECT_NEAR(got.*r.field, want.*r.field, tol) << r.name;
    EXPECT_NEAR(got.carrier, want.carrier, carrierTol) << "carrier";
    // The layer shapes are compared one member at a time, so a failure names both the layer and
    // the member. The count of 28 takes each shape as one field: 15 reals, the carrier, 8 shapes
    // and 4 integers.
    for (SoundLayer layer : allSoundLayers) {
        EXPECT_NEAR(got.storedShape(layer).complexity, want.storedShape(layer).complexity, tol)
            << rawValue(layer).toStdString() << " complexity";
        EXPECT_NEAR(got.storedShape(layer).warmth, want.storedShape(layer).warmth, tol)
            << rawValue(layer).toStdString() << " warmth";
    }
    EXPECT_EQ(got.scale, want.scale);
    EXPECT_EQ(got.tonic, want.tonic);
    EXPECT_EQ(got.seed, want.seed);
    EXPECT_EQ(got.shapeVersion, want.shapeVersion);
}

Mix gatherWorkedExample() {
    Mix m;
    m.noise = 0.0048;
    m.rain = 0.0144;
    m.ocean = 0;
    m.pad = 0.2;
    m.binaural = 0;
    m.pulse = 0;
    m.carrier = 146.832;
    m.beat = 6;
    m.bpm = 74;
    // Brightness is the complement of the warmth shared by the shapes below: 1 - 0.64 = 0.36.
    m.brightness = 0.36;
    m.melody = 0.47328;
    m.bass = 0.3298;
    m.drums = 0.1056;
    m.tempo = 74;
    m.theme = 0;
    m.rhythmMode = 0;
    // Shapes are written as complexity, then warmth. The three ambient layers share one shape,
    // while the remaining layers differ in complexity only.
    m.noiseShape = m.rainShape = m.oceanShape = {0.12, 0.64};
    m.padShape = {0.514, 0.64};
    m.melodyShape = {0.51, 0.64};
    m.bassShape = {0.486, 0.64};
    m.drumsShape = {0.53, 0.64};
    m.pulseShape = {0.44, 0.64};
    m.scale = 4;
    m.tonic = 2;
    m.seed = 0;
    m.shapeVersion = 1;
    return m;
}

} // namespace

TEST(ModeRecipeTest, GatherWithItsDefaultTuningGivesTheWorkedExampleMix) {
    const Mix m = ModeRecipe::mix(SoundMode::gather, defaultsOf(SoundMode::gather), 0, false, 0);
    // The example's carrier is rounded to three decimals, hence the wider tolerance for that
    // field.
    expectMixNear(m, gatherWorkedExample(), 5e-4);
    // Pins the unrounded carrier. The pitch is counted in semitones from 440 Hz, and tonic 2 lies
    // 19 below it, giving about 146.832 Hz.
    EXPECT_NEAR(m.carrier, 440.0 * std::pow(2.0, -19.0 / 12.0), 1e-9);
    EXPECT_TRUE(m.isValid());
}

TEST(ModeRecipeTest, HeadphonesChangeOnlyTheBinauralLevel) {
    const ModeTuning t = defaultsOf(SoundMode::gather);
    Mix with = ModeRecipe::mix(SoundMode::gather, t, 0, true, 0);
    EXPECT_EQ(with.binaural, 0.055);
    // Clearing the one field that may differ lets the exact comparison below cover the rest of the
    // mix, so a headphone effect on another field would fail here.
    with.binaural = 0;
    EXPECT_EQ(with, ModeRecipe::mix(SoundMode::gather, t, 0, false, 0));
}

TEST(ModeRecipeTest, SeedIsClampedAndPicksTheTonicInRunsOf127) {
    // The tonic follows from seed / 127 in whole numbers, cycling through 2, 7 and 9: seed 254
    // gives 2 and so tonic 9, while 381 gives 3 and wraps to tonic 2. The top seed 1048575 gives
    // 8256, a multiple of three, so it also lands on 2. The 64-bit extremes show that clamping
    // comes before narrowing to int.
    const struct {
        std::int64_t seed;
        int storedSeed, tonic;
        double carrier;
    } cases[] = {
        {0, 0, 2, 146.832},
        {126, 126, 2, 146.832},
        {127, 127, 7, 195.998},
        {254, 254, 9, 220.0},
        {381, 381, 2, 146.832},
        {-5, 0, 2, 146.832},
        {5000000, 1048575, 2, 146.832},
        {std::numeric_limits<std::int64_t>::min(), 0, 2, 146.832},
        {std::numeric_limits<std::int64_t>::max(), 1048575, 2, 146.832},
    };
    for (const auto& k : cases) {
        const Mix m =
            ModeRecipe::mix(SoundMode::gather, defaultsOf(SoundMode::gather), k.seed, false, 0);
        EXPECT_EQ(m.seed, k.storedSeed) << k.seed;
        EXPECT_EQ(m.tonic, k.tonic) << k.seed;
        EXPECT_NEAR(m.carrier, k.carrier, 5e-4) << k.seed;
    }
}

TEST(ModeRecipeTest, DepthHalfwayBetweenItsFirstKeyframesEasesEveryFactor) {
    // With a duration of 1440, 144 is position 0.1, midway between the keyframes at 0 and 0.2. The
    // ease at t = 0.5 is 0.25 × (3 - 1) = 0.5, so this point alone could not tell easing from a
    // straight line; the quarter point further down does.
    const ModeFrame f = ModeRecipe::frame(modeData(SoundMode::depth), 144);
    EXPECT_NEAR(f.at, 0.1, tol);
    EXPECT_NEAR(f.tempo, 0.98, tol);
    EXPECT_NEAR(f.melody, 0.735, tol);
    EXPECT_NEAR(f.pad, 0.865, tol);
    EXPECT_NEAR(f.motion, 0.725, tol);
    EXPECT_NEAR(f.beat, 5.5, tol);

    const ModeTuning t = defaultsOf(SoundMode::depth); // 0.25, 0.12, 0.82, 0.12
    const Mix m = ModeRecipe::mix(SoundMode::depth, t, 0, false, 144);
    // The mode's base tempo of 48 times the frame's 0.98 gives 47.04. Unlike the tempo, the beat
    // is taken from the frame as it stands.
    EXPECT_NEAR(m.bpm, 47.04, tol);
    EXPECT_NEAR(m.tempo, 47.04, tol);
    EXPECT_NEAR(m.beat, 5.5, tol);
    EXPECT_NEAR(m.pad, 0.52 * 0.865, tol);
    // Here the tuned level is (0.175 + 0.65) × 0.28 = 0.231, which the frame's melody factor 0.735
    // then reduces to about 0.1698.
    EXPECT_NEAR(m.melody, (0.7 * 0.25 + 0.65) * 0.28 * 0.735, tol);
    EXPECT_NEAR(m.pulse, 0.725 * 0.12 * 0.06, tol);
    // Motion scales the complexity of the shapes and the pulse level, whereas the melody and pad
    // factors scale levels.
    EXPECT_NEAR(m.padShape.complexity, (0.55 * 0.25 + 0.25) * 0.725, tol);
    EXPECT_NEAR(m.melodyShape.complexity, (0.75 * 0.25 + 0.15) * 0.725, tol);
    EXPECT_EQ(m.theme, 2.0);
    EXPECT_EQ(m.scale, 4);

    // A quarter of the way the ease is 0.25² × (3 − 0.5) = 0.15625, not linear.
    const ModeFrame quarter = ModeRecipe::frame(modeData(SoundMode::depth), 72);
    EXPECT_NEAR(quarter.tempo, 1 - 0.04 * 0.15625, tol);
    EXPECT_NEAR(quarter.beat, 6 - 0.15625, tol);

    // One duration later the arc is at the same point.
    EXPECT_EQ(ModeRecipe::mix(SoundMode::depth, t, 0, false, 144 + 1440), m);
}

TEST(ModeRecipeTest, DepthAtAKeyframePositionGivesThatKeyframe) {
    const ModeData& depth = modeData(SoundMode::depth);
    // 288 / 1440 = 0.2 is where the first segment ends, so the ease reaches 1 and must reproduce
    // the second keyframe without a jump. Interpolation may still round, so the comparison permits
    // a few units in the last place.
    const ModeFrame f = ModeRecipe::frame(depth, 288);
    const ModeFrame& k = depth.keyframes[1];
    EXPECT_DOUBLE_EQ(f.at, k.at);
    EXPECT_DOUBLE_EQ(f.tempo, 0.96);
    EXPECT_DOUBLE_EQ(f.melody, k.melody);
    EXPECT_DOUBLE_EQ(f.pad, k.pad);
    EXPECT_DOUBLE_EQ(f.motion, k.motion);
    EXPECT_DOUBLE_EQ(f.beat, 5.0);
}

TEST(ModeRecipeTest, ElapsedTimeThatIsNegativeOrNotFiniteCountsAsTheStart) {
    for (SoundMode mode : {SoundMode::depth, SoundMode::space, SoundMode::threshold}) {
        const ModeData& e = modeData(mode);
        // The whole frame must equal the stored keyframe, its position included, so a NaN or
        // infinity may not leak into any of its fields.
        ModeFrame first = e.keyframes.front();
        for (double elapsed : {-1.0, -1e300, notANumber, infinity, -infinity}) {
            EXPECT_EQ(ModeRecipe::frame(e, elapsed), first) << elapsed;
            EXPECT_EQ(ModeRecipe::mix(mode, defaultsOf(mode), 9, false, elapsed),
                      ModeRecipe::mix(mode, defaultsOf(mode), 9, false, 0))
                << elapsed;
        }
    }
}

TEST(ModeRecipeTest, ThresholdAtItsDeepestPointIsSlowButNotClamped) {
    const Mix m = ModeRecipe::mix(SoundMode::threshold, defaultsOf(SoundMode::threshold), 0, false,
                                  0.6 * 1680);
    // This is close to the lower limit of 35, so a result of exactly 35 would mean the arc had
    // been cut off by the tempo clamp.
    EXPECT_NEAR(m.bpm, 36.96, 1e-9);
    EXPECT_NEAR(m.beat, 3.5, 1e-9);
}

TEST(ModeRecipeTest, TempoIsHeldWithin35And110) {
    // A copy of the catalogue is edited and passed to the overload that takes one, which leaves
    // the shared data untouched for the other tests.
    ModeCatalogData c = ModeCatalog::data();
    ModeData& gather = c.modes[0];
    // NaN has to come out as the lower limit. A clamp built from plain comparisons would let it
    // through, since comparisons with NaN are false.
    const struct {
        double tempo, bpm;
    } cases[] = {{30, 35}, {35, 35}, {110, 110}, {250, 110}, {notANumber, 35}};
    for (const auto& k : cases) {
        gather.tempo = k.tempo;
        const Mix m = ModeRecipe::mix(c, SoundMode::gather, gather.defaultTuning, 0, false, 0);
        EXPECT_EQ(m.bpm, k.bpm) << k.tempo;
        EXPECT_EQ(m.tempo, k.bpm) << k.tempo;
    }
}

TEST(ModeRecipeTest, SleepWithoutRhythmSilencesDrumsAndPulse) {
    const Mix m = ModeRecipe::mix(SoundMode::sleep, defaultsOf(SoundMode::sleep), 0, false, 0);
    EXPECT_EQ(m.drums, 0.0);
    EXPECT_EQ(m.pulse, 0.0);
    // Losing the rhythm does not mute the bass, and bass and drums keep a base complexity of 0.2.
    // The pulse shape drops to zero together with its level.
    EXPECT_NEAR(m.bass, 0.09, tol);
    EXPECT_NEAR(m.bassShape.complexity, 0.2, tol);
    EXPECT_NEAR(m.drumsShape.complexity, 0.2, tol);
    EXPECT_EQ(m.pulseShape.complexity, 0.0);
    EXPECT_EQ(m.tonic, 9);
    EXPECT_EQ(m.scale, 8);
    EXPECT_EQ(m.theme, 4.0);
}

TEST(ModeRecipeTest, AModeWithoutAnArcIgnoresElapsedTime) {
    for (SoundMode mode : {SoundMode::gather, SoundMode::flow, SoundMode::energize,
                           SoundMode::unwind, SoundMode::sleep}) {
        const Mix start = ModeRecipe::mix(mode, defaultsOf(mode), 300, true, 0);
        EXPECT_EQ(start.beat, 6.0);
        // Exact equality holds because the neutral frame multiplies the base tempo by 1 and
        // supplies the beat of 6.
        EXPECT_EQ(start.bpm, modeData(mode).tempo);
        for (double elapsed : {0.5, 777.0, 1e9, notANumber})
            EXPECT_EQ(ModeRecipe::mix(mode, defaultsOf(mode), 300, true, elapsed), start)
                << rawValue(mode).toStdString() << " at " << elapsed;
    }
}

TEST(ModeRecipeTest, TuningIsBoundedBeforeUse) {
    // Finite values are pulled to the nearer end of 0 to 1, so 1.4 becomes 1 and -0.2 becomes 0.
    // Values that are not finite have no nearer end here: infinity becomes 0.5, just like NaN, and
    // not 1.
    const Mix wild =
        ModeRecipe::mix(SoundMode::flow, {1.4, -0.2, infinity, notANumber}, 3, false, 0);
    const Mix tame = ModeRecipe::mix(SoundMode::flow, {1, 0, 0.5, 0.5}, 3, false, 0);
    EXPECT_EQ(wild, tame);
    EXPECT_EQ(wild.brightness, 0.5);
    EXPECT_EQ(wild.drums, 0.0);
}

TEST(ModeRecipeTest, EveryModeGivesAValidAuthoritativeMixAllAlongItsArc) {
    const ModeTuning tunings[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {0.5, 0.5, 0.5, 0.5}, {1, 0, 1, 0}};
    for (SoundMode mode : allSoundModes) {
        const double duration = modeData(mode).duration;
        for (const ModeTuning& t : tunings)
            for (int step = 0; step <= 40; ++step) {
                // Modes with an arc are sampled at 41 points from its start to its full duration.
                // Those without one have no duration to divide, so they get plain steps of 100.
                const double elapsed = duration > 0 ? duration * step / 40.0 : step * 100.0;
                for (bool headphones : {false, true}) {
                    // Seeds grow with the step and pass 1048575 from step 27 on (1080000), so the
                    // later steps also exercise the seed clamp.
                    const Mix m = ModeRecipe::mix(mode, t, step * 40000, headphones, elapsed);
                    ASSERT_TRUE(m.isValid()) << rawValue(mode).toStdString() << " " << elapsed;
                    EXPECT_EQ(m.shapeVersion, 1);
                    EXPECT_GE(m.bpm, 35.0);
                    EXPECT_LE(m.bpm, 110.0);
                    EXPECT_EQ(m.bpm, m.tempo);
                    EXPECT_EQ(m.brightness, 1.0 - t.warmth);
                    EXPECT_EQ(m.noiseShape.warmth, t.warmth);
                    EXPECT_EQ(m.pulseShape.warmth, t.warmth);
                }
            }
    }
}

namespace {

// Builds a mode with nothing but an arc, which is enough for the frame step. The keyframes are
// taken as given, neither sorted nor checked, so tests can pass faulty arcs.
ModeData arcOf(double duration, std::vector<ModeFrame> keys) {
    ModeData e;
    e.id = "test";
    e.duration = duration;
    e.keyframes = std::move(keys);
    return e;
}

} // namespace

TEST(ModeRecipeFrameTest, WithoutAUsableArcTheFrameIsNeutral) {
    const ModeFrame a{0, 0.5, 0.5, 0.5, 0.5, 3};
    const ModeFrame b{1, 2, 2, 2, 2, 9};
    const ModeFrame neutral{0, 1, 1, 1, 1, 6};
    // An arc needs a positive duration and at least two keyframes. A single keyframe is not
    // applied as a constant: its 0.5 factors are ignored in favour of 1.
    const ModeData cases[] = {arcOf(0, {a, b}), arcOf(-10, {a, b}), arcOf(notANumber, {a, b}),
                              arcOf(100, {a}), arcOf(100, {})};
    for (const ModeData& e : cases) {
        EXPECT_EQ(ModeRecipe::frame(e, 50), neutral) << e.duration;
        // The optional third argument supplies the beat of the neutral frame, which is 6 when it
        // is left out.
        EXPECT_EQ(ModeRecipe::frame(e, 50, 4.5).beat, 4.5);
    }
}

TEST(ModeRecipeFrameTest, NeighbouringKeyframesAtOnePositionGiveTheFirstOfThem) {
    const ModeFrame a{0, 0.5, 0.5, 0.5, 0.5, 3};
    const ModeFrame b{0, 0.7, 0.7, 0.7, 0.7, 4};
    const ModeFrame c{0.5, 0.9, 0.9, 0.9, 0.9, 5};
    const ModeFrame d{0.5, 1.1, 1.1, 1.1, 1.1, 7};
    const ModeFrame e{1, 0.5, 0.5, 0.5, 0.5, 3};
    // At 0 the pair (a, b) qualifies with t = 0/0: a applies unchanged.
    EXPECT_EQ(ModeRecipe::frame(arcOf(100, {a, b, c, e}), 0), a);
    // At 0.5 the pair ending in c qualifies first; c comes out, not d.
    const ModeFrame atHalf = ModeRecipe::frame(arcOf(100, {a, c, d, e}), 50);
    // The pair (a, c) spans 0 to 0.5, so t is 1 and the result is c up to rounding. The zero-width
    // pair (c, d) is not reached.
    EXPECT_DOUBLE_EQ(atHalf.tempo, c.tempo);
    EXPECT_DOUBLE_EQ(atHalf.beat, c.beat);
    EXPECT_EQ(atHalf.at, 0.5);
}

TEST(ModeRecipeFrameTest, BeyondAnArcEndingBefore1TheFirstKeyframeAppliesAtIncluded) {
    const ModeFrame a{0.1, 0.8, 0.8, 0.8, 0.8, 4};
    const ModeFrame b{0.6, 1.2, 1.2, 1.2, 1.2, 8};
    const ModeData e = arcOf(200, {a, b});
    // The last keyframe sits at 0.6 × 200 = 120, so 130 is already past it. 330 wraps to 130 and
    // behaves the same. The returned position is the keyframe's 0.1, not the elapsed position
    // 0.65.
    for (double elapsed : {130.0, 150.0, 199.0, 330.0})
        EXPECT_EQ(ModeRecipe::frame(e, elapsed), a) << elapsed;
    // Before the first keyframe t would be negative and is raised to 0.
    EXPECT_EQ(ModeRecipe::frame(e, 10).tempo, a.tempo);
    // In this case the position is still the real one, 10 / 200, although the factors come from
    // the first keyframe.
    EXPECT_DOUBLE_EQ(ModeRecipe::frame(e, 10).at, 0.05);
}
