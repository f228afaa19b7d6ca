// The 0.5 s advance and the 0.1 s station tick, driven by hand.
#include "session_fixture.h"

#include "station/CommercialCatalog.h"

namespace selvo::test {
namespace {

using TicksTest = SessionFixture;

TEST_F(TicksTest, ALongGapCountsAsTwoSecondsAndABackwardClockAsNone) {
    start();
    session->play();
    tick(10.0);
    EXPECT_DOUBLE_EQ(session->elapsed(), 2.0);
    clock.setEpochSeconds(clock.epochSeconds() - 30.0);
    session->advance();
    EXPECT_DOUBLE_EQ(session->elapsed(), 2.0);
    tick(0.5);
    EXPECT_DOUBLE_EQ(session->elapsed(), 2.5);
}

TEST_F(TicksTest, StoppedSessionRefreshesOncePerMinuteOnly) {
    clock.setEpochSeconds(1'700'000'010.0); // 30 s into a minute
    start();
    int changes = 0;
    QObject::connect(session.get(), &Session::sessionChanged, [&] { ++changes; });
    session->advance(); // the first tick sees a new minute
    EXPECT_EQ(changes, 1);
    for (int i = 0; i < 20; ++i) // 10 s, still the same minute
        tick(0.5);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(session->elapsed(), 0.0);
    tick(25.0);
    EXPECT_EQ(changes, 2);
}

TEST_F(TicksTest, PlainTimerPausesAtZero) {
    start();
    session->play();
    session->setTimer(15);
    EXPECT_EQ(session->timerMinutes(), 15);
    for (int i = 0; i < 450; ++i)
        tick(2.0);
    EXPECT_FALSE(session->playing());
    EXPECT_FALSE(session->remaining());
    EXPECT_EQ(session->timerMinutes(), 0);
}

TEST_F(TicksTest, TimerOfZeroOrLessMeansOff) {
    start();
    for (int minutes : {0, -5}) {
        session->setTimer(30);
        session->setTimer(minutes);
        EXPECT_FALSE(session->remaining()) << minutes;
        EXPECT_EQ(session->timerMinutes(), 0);
    }
    session->setTimer(30);
    EXPECT_DOUBLE_EQ(*session->remaining(), 1800.0);
}

TEST_F(TicksTest, JourneyReachingItsDurationEndsWithAPause) {
    start();
    session->setJourneyMinutes(1);
    session->startJourney(SoundJourney::horizon);
    ASSERT_TRUE(session->journey());
    EXPECT_TRUE(session->playing());
    for (int i = 0; i < 30; ++i)
        tick(2.0);
    EXPECT_FALSE(session->journey());
    EXPECT_FALSE(session->playing());
    EXPECT_EQ(session->scene(), SoundScene::focus); // the scene from before comes back
}

TEST_F(TicksTest, StationTickAppliesTheRetailPresetOncePerHour) {
    const RetailPreset preset = CommercialCatalog::data().presets.front();
    store.setString(QStringLiteral("retailProfile.v1"), preset.id);
    start();
    ASSERT_EQ(session->retailProfileID(), preset.id);
    const auto seed = session->mix().seed;
    session->stationTick(9);
    EXPECT_EQ(session->mix(), preset.mix(seed, 9));
    Mix edited = session->mix();
    session->stationTick(9); // same hour: nothing
    EXPECT_EQ(session->mix(), edited);
    session->stationTick(10);
    EXPECT_EQ(session->mix(), preset.mix(seed, 10));
    EXPECT_EQ(session->retailProfileID(), preset.id); // the preset's own change keeps it
}

} // namespace
} // namespace selvo::test
