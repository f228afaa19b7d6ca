// The 0.5 s advance and the 0.1 s station tick, driven by hand; then the session's own timers
// behind them, which run only while their steps have work.
#include "session/ProgrammesController.h"
#include "session_fixture.h"

#include "station/CommercialCatalog.h"
#include "station/StationAnnouncer.h"
#include "support/ScriptedSpeaker.h"

#include <QSignalSpy>
#include <array>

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

// Each timer property announces its own change: a countdown step moves only the time left, the
// cycle's turn to a break only the break flag and the time left.
TEST_F(TicksTest, TimerSignalsFireOnlyForTheValueThatMoved) {
    start();
    session->play();
    session->startPomodoro();
    QSignalSpy minutes(session.get(), &Session::timerMinutesChanged);
    QSignalSpy remaining(session.get(), &Session::remainingChanged);
    QSignalSpy pomodoro(session.get(), &Session::pomodoroChanged);
    QSignalSpy breakTime(session.get(), &Session::breakTimeChanged);
    QSignalSpy any(session.get(), &Session::timerChanged);
    tick(2.0);
    EXPECT_EQ((std::array{int(minutes.count()), int(remaining.count()), int(pomodoro.count()),
                          int(breakTime.count()), int(any.count())}),
              (std::array{0, 1, 0, 0, 1}));
    for (int i = 0; i < 749; ++i)
        tick(2.0);
    ASSERT_TRUE(session->breakTime());
    EXPECT_EQ(minutes.count(), 0);
    EXPECT_EQ(pomodoro.count(), 0);
    EXPECT_EQ(breakTime.count(), 1);
    // The same length again is no change.
    session->setTimer(0);
    const int before = any.count();
    session->setTimer(0);
    EXPECT_EQ(any.count(), before);
}

TEST_F(TicksTest, JourneyReachingItsDurationEndsWithAPause) {
    start();
    session->programmes().setJourneyMinutes(1);
    session->programmes().startJourney(SoundJourney::horizon);
    ASSERT_TRUE(session->programmes().journey());
    EXPECT_TRUE(session->playing());
    for (int i = 0; i < 30; ++i)
        tick(2.0);
    EXPECT_FALSE(session->programmes().journey());
    EXPECT_FALSE(session->playing());
    EXPECT_EQ(session->scene(), SoundScene::focus); // the scene from before comes back
}

TEST_F(TicksTest, StationTickAppliesTheRetailPresetOncePerHour) {
    const RetailPreset preset = CommercialCatalog::data().presets.front();
    store.setString(QStringLiteral("retailProfile.v1"), preset.id);
    start();
    ASSERT_EQ(session->station().retailProfileID(), preset.id);
    const auto seed = session->mix().seed;
    session->station().stationTick(9);
    EXPECT_EQ(session->mix(), preset.mix(seed, 9));
    Mix edited = session->mix();
    session->station().stationTick(9); // same hour: nothing
    EXPECT_EQ(session->mix(), edited);
    session->station().stationTick(10);
    EXPECT_EQ(session->mix(), preset.mix(seed, 10));
    EXPECT_EQ(session->station().retailProfileID(), preset.id); // the preset's own change keeps it
}

// The session runs its ticks on the hand-driven scheduler: every piece of work it runs is one
// wake-up of the main thread.
class TickTimersTest : public SessionFixture {
  protected:
    TickTimersTest() { ticking = true; }

    // Wake-ups over the next `seconds`.
    int wakeUpsOver(double seconds) {
        const int before = scheduler.ranCount();
        scheduler.advance(seconds);
        return scheduler.ranCount() - before;
    }

    // Steady ticks at `perSecond` over the next `seconds`: one tick more or less, as a tick may
    // fall either side of the window's edges.
    void expectRate(double seconds, double perSecond, const char* what) {
        EXPECT_NEAR(wakeUpsOver(seconds), seconds * perSecond, 1.0) << what;
    }

    void putStationOnAir(bool onAir) {
        StationSettings s = session->station().stationSettings();
        s.enabled = onAir;
        s.voiceEnabled = onAir;
        session->station().setStationSettings(s);
    }
};

TEST_F(TickTimersTest, WakeUpsFollowWhatTheTicksHaveToDo) {
    start(); // 22:13:20 UTC
    int changes = 0;
    QObject::connect(session.get(), &Session::sessionChanged, [&] { ++changes; });
    EXPECT_EQ(wakeUpsOver(0.5), 1);
    EXPECT_EQ(changes, 1) << "the first advance refreshes at once";

    // Stopped: the minute refresh is the only work, and it comes on the minute.
    EXPECT_EQ(wakeUpsOver(39.4), 0);
    EXPECT_EQ(wakeUpsOver(0.2), 1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(wakeUpsOver(600.0), 10);
    EXPECT_EQ(changes, 12);

    // Playing without a station: the advance alone, twice a second, from the play on.
    session->play();
    expectRate(60.0, 2.0, "playing");
    EXPECT_NEAR(session->elapsed(), 60.0, 1e-3);

    // The station on the air adds its tick ten times a second.
    putStationOnAir(true);
    expectRate(60.0, 2.0 + 10.0, "on the air");
    EXPECT_TRUE(session->station().stationScheduler().active);

    // Paused: the station tick runs once more and disarms, the engine pauses, then the minute.
    session->pause();
    scheduler.advance(2.0);
    EXPECT_FALSE(session->station().stationScheduler().active);
    EXPECT_FALSE(backend->isRunning());
    EXPECT_EQ(wakeUpsOver(600.0), 10);
    EXPECT_NEAR(session->elapsed(), 120.0, 1e-3);

    // Playing again: the first advance counts from the play, not from the last minute tick;
    // the station, still switched on, is back on the air.
    session->play();
    EXPECT_EQ(wakeUpsOver(0.55), 1 + 5);
    EXPECT_NEAR(session->elapsed(), 120.5, 1e-3);
}

TEST_F(TickTimersTest, TheStationTickRunsOnlyWhileTheStationMaySpeak) {
    start();
    session->play();
    putStationOnAir(true);
    expectRate(10.0, 2.0 + 10.0, "on the air");

    struct Case {
        const char* name;
        std::function<void()> goOff;
        std::function<void()> comeBack;
    };
    const RitualDefinition ritual = RitualDefinition::library().front();
    const std::vector<Case> cases = {
        {"station off", [&] { putStationOnAir(false); }, [&] { putStationOnAir(true); }},
        {"a ritual runs", [&] { session->programmes().startRitual(ritual); },
         [&] { session->programmes().endRitual(false); }},
        {"a journey runs", [&] { session->programmes().startJourney(SoundJourney::horizon); },
         [&] { session->programmes().endJourney(false); }},
        {"stopped", [&] { session->pause(); }, [&] { session->play(); }},
    };
    for (const Case& c : cases) {
        c.goOff();
        scheduler.advance(2.0); // the last station tick, an engine pause
        EXPECT_FALSE(session->station().stationScheduler().active) << c.name;
        // Whatever still wakes is the advance: twice a second while playing, stopped at most
        // the minute's refresh.
        expectRate(10.0, session->playing() ? 2.0 : 0.0, c.name);
        c.comeBack();
        expectRate(10.0, 2.0 + 10.0, c.name);
        EXPECT_TRUE(session->station().stationScheduler().active) << c.name;
    }
}

TEST_F(TickTimersTest, AnAnnouncementStopsOnTheStationTickAfterAProgrammeStarts) {
    auto engine = std::make_unique<ScriptedSpeaker>();
    ScriptedSpeaker& speaker = *engine;
    voice = std::make_unique<StationAnnouncer>(std::move(engine), delaysOn(scheduler));
    start();
    session->play();
    StationSettings s = session->station().stationSettings();
    s.enabled = true;
    s.voiceEnabled = true;
    s.intervalBars = StationSettings::minIntervalBars;
    session->station().setStationSettings(s);

    // The music moves on as the output asks for it: a tenth of a second between two ticks.
    for (int i = 0; i < 3000 && !session->station().stationVoice().speaking(); ++i) {
        backend->render(4800);
        scheduler.advance(0.1);
    }
    ASSERT_TRUE(session->station().stationVoice().speaking());
    ASSERT_FALSE(session->station().stationVoice().previewing());
    scheduler.advance(0.5); // the engine has it after the pause before speech
    ASSERT_EQ(speaker.spoken.size(), 1u);
    EXPECT_DOUBLE_EQ(session->audio().voiceDuck(), 0.32);

    session->programmes().startRitual(RitualDefinition::library().front()); // still playing
    EXPECT_TRUE(session->playing());
    EXPECT_TRUE(session->station().stationVoice().speaking()) << "left to the next station tick";
    scheduler.advance(0.1);
    EXPECT_FALSE(session->station().stationVoice().speaking());
    EXPECT_EQ(speaker.stops, 1);
    EXPECT_DOUBLE_EQ(session->audio().voiceDuck(), 1.0);
}

TEST_F(TickTimersTest, TheVenuePresetFollowsTheHourWithoutAStationTick) {
    const RetailPreset preset = CommercialCatalog::data().presets.front();
    store.setString(QStringLiteral("retailProfile.v1"), preset.id);
    clock.setLocalHour(22.0 + 59.0 / 60.0 + 50.0 / 3600.0); // 22:59:50, stopped
    start();
    const auto seed = session->mix().seed;
    scheduler.advance(0.5);
    EXPECT_EQ(session->mix(), preset.mix(seed, 22)) << "at once after start-up";
    scheduler.advance(9.0);
    EXPECT_EQ(session->mix(), preset.mix(seed, 22));
    EXPECT_EQ(wakeUpsOver(1.0), 1);
    EXPECT_EQ(session->mix(), preset.mix(seed, 23)) << "on the hour";

    // A new time zone moves the hour between two minutes; turning the day curve off and on
    // again applies the preset of the hour now in force at the next tick.
    clock.setUtcOffsetSeconds(2.0 * 3600.0);
    StationSettings s = session->station().stationSettings();
    s.daytimeAuto = false;
    session->station().setStationSettings(s);
    s.daytimeAuto = true;
    session->station().setStationSettings(s);
    scheduler.advance(0.1);
    EXPECT_EQ(session->mix(), preset.mix(seed, 1));
    EXPECT_EQ(session->station().retailProfileID(), preset.id);
}

} // namespace
} // namespace selvo::test
