/*
 * Pins down the beat curve, mixes and texts of the sound journeys, and the state that a run
 * derives from them. The curve and the run share two boundaries, 20% and 85% of the duration, so
 * beat, cue and phase word change stage together. A JourneyRun is built from a journey, a duration
 * and an elapsed time, and its answers are read straight from those three, with no clock involved.
 * Broken input such as NaN or a zero duration must still give a defined answer.
 */
#include "programmes/JourneyRun.h"
#include "programmes/SoundJourney.h"

#include <gtest/gtest.h>

#include <limits>

namespace selvo {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(SoundJourney, BeatCurveRampsHoldsAndReturns) {
    const double d = 1800;
    // The beat goes from 10 to the hold beat over the first 20%, stays there until 85%, then
    // returns to 10. Stillness at 0.1 is halfway down from 10 to 6, so 8; kindness at 0.925 is
    // halfway back from 7 to 10, so 8.5.
    const struct {
        SoundJourney journey;
        double share; // of the duration
        double beat;
    } cases[] = {
        {SoundJourney::stillness, 0.0, 10}, {SoundJourney::stillness, 0.1, 8},
        {SoundJourney::stillness, 0.2, 6},  {SoundJourney::stillness, 0.5, 6},
        {SoundJourney::stillness, 0.85, 6}, {SoundJourney::kindness, 0.925, 8.5},
        {SoundJourney::horizon, 0.2, 5},    {SoundJourney::horizon, 0.85, 5},
        {SoundJourney::timeless, 0.85, 4},  {SoundJourney::imagery, 0.2, 4.5},
        {SoundJourney::imagery, 0.85, 4.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(beat(c.journey, c.share * d, d), c.beat, 1e-12)
            << rawValue(c.journey).toStdString() << " at " << c.share;
}

TEST(SoundJourney, BeatIsExactlyNeutralAtTheEndAndOutsideTheCurve) {
    for (SoundJourney j : allSoundJourneys) {
        // Compared without tolerance: the end must give exactly 10, not a rounded result of the
        // ramp. Times before the start or past the end, NaN, and a duration that is not positive
        // give the same 10.
        EXPECT_EQ(beat(j, 1800, 1800), 10.0);
        EXPECT_EQ(beat(j, 5000, 1800), 10.0);
        EXPECT_EQ(beat(j, inf, 1800), 10.0);
        EXPECT_EQ(beat(j, -1, 1800), 10.0);
        EXPECT_EQ(beat(j, nan, 1800), 10.0);
        EXPECT_EQ(beat(j, 100, 0), 10.0);
        EXPECT_EQ(beat(j, 100, -60), 10.0);
        EXPECT_EQ(beat(j, 100, nan), 10.0);
        // Just past the hold the curve leaves the hold beat, towards 10.
        const double after = beat(j, 0.851 * 1800, 1800);
        // The hold ends at 1530 s and this sample is at 1531.8 s, so the beat has begun to rise
        // but is still far from 10.
        EXPECT_GT(after, holdBeat(j));
        EXPECT_LT(after, 10.0);
    }
}

TEST(SoundJourney, RawValuesTitlesAndHoldBeats) {
    const struct {
        SoundJourney journey;
        const char* raw;
        double hold;
        const char* title;
    } cases[] = {
        {SoundJourney::stillness, "stillness", 6, "Тихая опора"},
        {SoundJourney::horizon, "horizon", 5, "Горизонт"},
        {SoundJourney::timeless, "timeless", 4, "Без спешки"},
        {SoundJourney::kindness, "kindness", 7, "Тёплый свет"},
        {SoundJourney::imagery, "imagery", 4.5, "Внутренний пейзаж"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rawValue(c.journey), QString::fromLatin1(c.raw));
        EXPECT_EQ(soundJourneyFromRawValue(QString::fromLatin1(c.raw)), c.journey);
        EXPECT_EQ(holdBeat(c.journey), c.hold);
        EXPECT_EQ(title(c.journey), QString::fromUtf8(c.title));
        EXPECT_FALSE(cueText(c.journey).isEmpty());
    }
    EXPECT_FALSE(soundJourneyFromRawValue(QStringLiteral("Stillness")));
    EXPECT_FALSE(soundJourneyFromRawValue(QString()));
}

TEST(SoundJourney, JourneyMixIsAValidLegacyMixHoldingItsBeat) {
    for (SoundJourney j : allSoundJourneys) {
        const Mix m = journeyMix(j);
        EXPECT_TRUE(m.isValid()) << rawValue(j).toStdString();
        EXPECT_TRUE(m.isLegacy());
        // The mix carries the held beat, not the 10 that a journey opens with; the ramps at both
        // ends come from beat().
        EXPECT_EQ(m.beat, holdBeat(j));
        EXPECT_EQ(m.binaural, 0.28);
        EXPECT_EQ(m.tempo, 40);
    }
    EXPECT_EQ(journeyMix(SoundJourney::imagery).pad, 0.45);
    EXPECT_EQ(journeyMix(SoundJourney::kindness).melody, 0.25);
    EXPECT_EQ(journeyMix(SoundJourney::timeless).carrier, 140);
    EXPECT_EQ(journeyMix(SoundJourney::horizon).theme, 2);
}

TEST(JourneyRun, CueFollowsTheShareOfTheDurationPlayed) {
    // For 1800 s the cue changes at 360 s and 1530 s, and each boundary already belongs to the
    // later cue. NaN gets the journey's own middle cue, although beat() answers NaN with the
    // neutral 10.
    const struct {
        double elapsed;
        QString cue;
    } cases[] = {
        {0, openingCue()},
        {359.9, openingCue()},
        {360, cueText(SoundJourney::horizon)},
        {1529.9, cueText(SoundJourney::horizon)},
        {1530, closingCue()},
        {1800, closingCue()},
        {99999, closingCue()},
        {nan, cueText(SoundJourney::horizon)},
    };
    for (const auto& c : cases) {
        const JourneyRun run{SoundJourney::horizon, 1800, c.elapsed};
        EXPECT_EQ(run.cue(), c.cue) << c.elapsed;
    }
}

TEST(JourneyRun, PhaseWordsFollowTheShareOfTheDurationPlayed) {
    // For 1200 s the words change at 240 s, 1020 s and 1200 s. A duration that is zero, negative
    // or NaN counts as finished whatever the elapsed time.
    const struct {
        double duration;
        double elapsed;
        const char* word;
    } cases[] = {
        {1200, 0, "Настройка"},     {1200, 239, "Настройка"},    {1200, 240, "Созерцание"},
        {1200, 1019, "Созерцание"}, {1200, 1020, "Возвращение"}, {1200, 1199, "Возвращение"},
        {1200, 1200, "Завершено"},  {1200, 5000, "Завершено"},   {0, 0, "Завершено"},
        {-5, 1, "Завершено"},       {nan, 1, "Завершено"},
    };
    for (const auto& c : cases) {
        const JourneyRun run{SoundJourney::timeless, c.duration, c.elapsed};
        EXPECT_EQ(run.phaseWord(), QString::fromUtf8(c.word)) << c.duration << " " << c.elapsed;
    }
}

TEST(JourneyRun, RemainingProgressAndEnd) {
    const JourneyRun running{SoundJourney::kindness, 1200, 61.2};
    EXPECT_DOUBLE_EQ(running.remaining(), 1138.8);
    EXPECT_NEAR(running.progress(), 0.051, 1e-12);
    EXPECT_FALSE(running.finished());
    EXPECT_EQ(running.currentBeat(), beat(SoundJourney::kindness, 61.2, 1200));

    // Past the end the values are clamped: 1200 - 1300 gives 0 rather than -100, and 1300 / 1200
    // gives 1.
    const JourneyRun over{SoundJourney::kindness, 1200, 1300};
    EXPECT_EQ(over.remaining(), 0);
    EXPECT_EQ(over.progress(), 1);
    EXPECT_TRUE(over.finished());
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the commas inside the braces.
    EXPECT_TRUE((JourneyRun{SoundJourney::kindness, 1200, 1200}.finished()));

    const JourneyRun broken{SoundJourney::kindness, 1200, nan};
    EXPECT_EQ(broken.remaining(), 0);
    EXPECT_EQ(broken.progress(), 1);
    // A plain division would be 0 / 0, which is NaN; an empty run reports full progress instead.
    EXPECT_EQ((JourneyRun{SoundJourney::kindness, 0, 0}.progress()), 1);
}

} // namespace
} // namespace selvo
