// The 37 core values against worked values: balance weights, daily rhythm lift and drift,
// rain from outside, the fade, legacy noise warmth and the heart's pulse rate.
#include "session_fixture.h"

#include "model/MusicTheme.h"
#include "session/SessionParameters.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <vector>

namespace selvo::test {
namespace {

// Levels above 0 matter because a level of 0 would hide a wrong weight. Playing is set so the
// master gain is not forced to 0.
ParameterInputs knownState() {
    ParameterInputs in;
    in.mix = sceneMix(SoundScene::flow); // every level above 0
    in.mix.binaural = 0.3;
    in.volume = 0.8;
    in.playing = true;
    return in;
}

// Each side keeps its full level up to the middle and fades only beyond it: ambience weighs min(2
// * (1 - balance), 1) and music min(2 * balance, 1). At 0.25 that gives min(1.5, 1) = 1 and 0.5.
TEST(SessionParametersTest, BalanceWeighsAmbienceAgainstMusic) {
    struct Case {
        double balance, amb, mus;
    };
    for (const Case c : {Case{0.0, 1, 0}, Case{1.0, 0, 1}, Case{0.5, 1, 1}, Case{0.25, 1, 0.5}}) {
        SCOPED_TRACE(c.balance);
        ParameterInputs in = knownState();
        in.balance = c.balance;
        const auto p = SessionParameters::compute(in);
        EXPECT_FLOAT_EQ(p[CoreParameter::noise], float(c.amb * in.mix.noise));
        EXPECT_FLOAT_EQ(p[CoreParameter::ocean], float(c.amb * in.mix.ocean));
        EXPECT_FLOAT_EQ(p[CoreParameter::pad], float(c.mus * in.mix.pad));
        EXPECT_FLOAT_EQ(p[CoreParameter::melody], float(c.mus * in.mix.melody));
        EXPECT_FLOAT_EQ(p[CoreParameter::drums], float(c.mus * in.mix.drums));
        EXPECT_FLOAT_EQ(p[CoreParameter::binaural], 0.3f); // never weighted
    }
}

// For a day level e, the pad is scaled by f = 0.7 * e + 0.65 and the drift is t = 0.16 * (e -
// 0.5). At e = 0.08 that is 0.056 + 0.65 = 0.706 and 0.16 * -0.42 = -0.0672.
TEST(SessionParametersTest, DailyRhythmLiftsAndDrifts) {
    struct Case {
        double e, f, t;
    };
    for (const Case c : {Case{1.0, 1.35, 0.08}, Case{0.08, 0.706, -0.0672}}) {
        SCOPED_TRACE(c.e);
        ParameterInputs in = knownState();
        // Levels of 0.5 leave room below the limit of 1, so the factors are visible: at e = 1 the
        // pad becomes 0.675, the pulse 0.8 and the brightness 0.58.
        in.mix.pad = 0.5;
        in.mix.pulse = 0.5;
        in.mix.brightness = 0.5;
        in.dayLevel = c.e;
        const auto p = SessionParameters::compute(in);
        EXPECT_NEAR(p[CoreParameter::pad], std::min(c.f * 0.5, 1.0), 1e-6);
        EXPECT_NEAR(p[CoreParameter::pulse], std::min((1.2 * c.e + 0.4) * 0.5, 1.0), 1e-6);
        EXPECT_NEAR(p[CoreParameter::brightness], 0.5 + c.t, 1e-6);
        // Noise and music warm or cool with the drift; rain, ocean and pulse do not.
        EXPECT_NEAR(p.warmth(SoundLayer::melody), in.mix.melodyShape.warmth - c.t, 1e-6);
        EXPECT_NEAR(p.warmth(SoundLayer::rain), in.mix.rainShape.warmth, 1e-6);
        EXPECT_NEAR(p.warmth(SoundLayer::noise), 0.5 - c.t, 1e-6); // legacy: 1 - brightness
    }
    // No day level is set here, which stands for the rhythm being off: the levels then go out
    // without lift or drift.
    ParameterInputs flat = knownState();
    const auto p = SessionParameters::compute(flat);
    EXPECT_FLOAT_EQ(p[CoreParameter::pad], float(flat.mix.pad));
    EXPECT_FLOAT_EQ(p[CoreParameter::pulse], float(flat.mix.pulse));
}

// Rain outside adds 0.18 to the layer and the sum is limited to 1: 0.9 + 0.18 = 1.08 gives 1,
// while 0.5 gives 0.68.
TEST(SessionParametersTest, RainOutsideAddsToTheRainLayer) {
    ParameterInputs in = knownState();
    in.mix.rain = 0.9;
    in.rainOutside = true;
    EXPECT_FLOAT_EQ(SessionParameters::compute(in)[CoreParameter::rain], 1.0f);
    in.mix.rain = 0.5;
    EXPECT_FLOAT_EQ(SessionParameters::compute(in)[CoreParameter::rain], 0.68f);
}

// With volume 0.8 and fade 0.5 the gain is 0.4. A stopped session sends 0 whatever the volume and
// the fade are.
TEST(SessionParametersTest, MasterGainIsVolumeTimesFadeWhilePlaying) {
    ParameterInputs in = knownState();
    in.fadeFactor = 0.5;
    EXPECT_FLOAT_EQ(SessionParameters::compute(in)[CoreParameter::masterGain], 0.4f);
    in.playing = false;
    EXPECT_FLOAT_EQ(SessionParameters::compute(in)[CoreParameter::masterGain], 0.0f);
}

// A default mix has no noise warmth of its own, so it is taken as 1 - brightness, here 0.75. A NaN
// warmth is sent as 0 so that it cannot spread into the core's sound.
TEST(SessionParametersTest, LegacyNoiseWarmthFollowsBrightnessAndNaNWarmthSendsZero) {
    ParameterInputs in = knownState();
    in.mix = Mix();
    in.mix.brightness = 0.25;
    EXPECT_FLOAT_EQ(SessionParameters::compute(in).warmth(SoundLayer::noise), 0.75f);
    in.mix.padShape.warmth = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FLOAT_EQ(SessionParameters::compute(in).warmth(SoundLayer::pad), 0.0f);
}

TEST(SessionParametersTest, PassesTheMixThrough) {
    ParameterInputs in = knownState();
    in.mix.scale = 4;
    in.mix.tonic = 9;
    // The largest seed is 2^20 - 1, which a float holds exactly, so it reaches the core without
    // rounding.
    in.mix.seed = 1048575;
    in.journeyBeat = 6.5;
    in.pulseRate = 72;
    in.musicTempo = 66.5;
    in.character = 0.3;
    const auto p = SessionParameters::compute(in);
    EXPECT_FLOAT_EQ(p[CoreParameter::beat], 6.5f);
    EXPECT_FLOAT_EQ(p[CoreParameter::pulseRate], 72.0f);
    EXPECT_FLOAT_EQ(p[CoreParameter::musicTempo], 66.5f);
    EXPECT_FLOAT_EQ(p[CoreParameter::character], 0.3f);
    EXPECT_FLOAT_EQ(p[CoreParameter::theme], float(in.mix.theme));
    EXPECT_FLOAT_EQ(p[CoreParameter::scale], 4.0f);
    EXPECT_FLOAT_EQ(p[CoreParameter::tonic], 9.0f);
    EXPECT_FLOAT_EQ(p[CoreParameter::seed], 1048575.0f);
}

// --- The same rules through the session ---------------------------------------------------------

using SessionSyncTest = SessionFixture;

// The span runs from waking to sleeping, across midnight if needed. 7.5 to 23.5 is 16 h; 7 to 5 is
// 22 h and too long; 22 to 4 is 6 h, and the lower limit itself still counts.
TEST_F(SessionSyncTest, RhythmIsActiveForAnAwakeSpanOfSixToTwentyHours) {
    start();
    session->setAdaptive(true);
    struct Case {
        double wake, sleep;
        bool active;
    };
    for (const Case c : {Case{7.5, 23.5, true}, Case{7, 5, false}, Case{22, 4, true}}) {
        session->setWakeHour(c.wake);
        session->setSleepHour(c.sleep);
        EXPECT_EQ(session->rhythmActive(), c.active) << c.wake << "-" << c.sleep;
    }
    // The last span was a valid one, so the switch alone turns the rhythm off here.
    session->setAdaptive(false);
    EXPECT_FALSE(session->rhythmActive());
}

// The timer is one minute long. After 2 + 50.5 = 52.5 s there are 7.5 s left, half of the 15 s
// fade, so the gain is 0.8 * 0.5 = 0.4.
TEST_F(SessionSyncTest, TimerFadesTheLastFifteenSecondsButTheCycleDoesNot) {
    start();
    session->setVolume(0.8);
    session->play();
    session->setTimer(1);
    tick(2);
    for (int i = 0; i < 101; ++i) // 50.5 s more: 7.5 s left
        tick(0.5);
    ASSERT_TRUE(session->remaining());
    EXPECT_DOUBLE_EQ(*session->remaining(), 7.5);
    EXPECT_FLOAT_EQ(session->parameters(64)[CoreParameter::masterGain], 0.4f);

    // Starting the cycle replaces the timer in mid-fade, and the gain must return to the full 0.8
    // at once.
    session->startPomodoro();
    EXPECT_DOUBLE_EQ(session->fadeFactor(), 1.0);
    EXPECT_FLOAT_EQ(session->parameters(64)[CoreParameter::masterGain], 0.8f);
}

// Each of the three setters announces a change of the whole rhythm, so three real changes give
// three signals.
TEST_F(SessionSyncTest, RhythmIsBuiltFreshFromTheScheduleAndNotifies) {
    start();
    int changed = 0;
    QObject::connect(session.get(), &Session::rhythmChanged, [&changed] { ++changed; });
    session->setWakeHour(6);
    session->setSleepHour(22);
    session->setCycleMinutes(90);
    EXPECT_EQ(session->rhythm(), (DailyRhythm{6, 22, 90}));
    EXPECT_EQ(changed, 3);
    session->setCycleMinutes(90); // the same value: stored again, no change to announce
    EXPECT_EQ(changed, 3);
}

// Fractions of a second are dropped and not rounded: even 0.999 s past 14:05:30 still reads as
// 14:05:30.
TEST_F(SessionSyncTest, DayCurveReadsTheClockToTheWholeSecond) {
    start();
    session->setAdaptive(true);
    const double whole = 14.0 + 5.0 / 60.0 + 30.0 / 3600.0;
    for (const double fraction : {0.0, 0.9, 0.999}) {
        clock.setLocalHour(whole + fraction / 3600.0);
        EXPECT_DOUBLE_EQ(session->rhythmHour(), whole) << fraction;
    }
    clock.setLocalHour(whole + 0.9 / 3600.0);
    const double level = session->rhythm().combinedLevel(whole, session->cycles());
    // If both moments had the same level, the pad could not show which of them was used.
    ASSERT_NE(level, session->rhythm().combinedLevel(whole + 0.9 / 3600.0, session->cycles()));
    // The pad is lifted by the level of 14:05:30, not of 14:05:30.9.
    const Mix m = session->effectiveMix();
    const double mus = std::min(2.0 * session->balance(), 1.0);
    // The lifted level is limited to 1 before the music weight is applied, so the balance still
    // lowers a pad that the lift has brought to its limit.
    EXPECT_FLOAT_EQ(session->parameters(64)[CoreParameter::pad],
                    float(mus * std::min((0.7 * level + 0.65) * m.pad, 1.0)));
}

// Each kind of value has its own rule. Balance and character turn NaN into 0, the cycle length
// falls back to 60 and is capped at 120, and hours wrap around the day: 25.5 becomes 1.5 and -2
// becomes 22.
TEST_F(SessionSyncTest, ValuesFromTheViewsAreCleanedAsStartUpCleansThem) {
    start();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // Member pointers let one loop compare the live value and the stored one for every setter
        // in the table.
        void (Session::*write)(double);
        double (Session::*read)() const;
        const char* key;
        double written, kept;
    };
    // The order of the rows matters: an hour that is not finite keeps the one before it, so the
    // NaN and infinity rows expect what the row above them left.
    const Case cases[] = {
        {&Session::setBalance, &Session::balance, "balance", nan, 0.0},
        {&Session::setBalance, &Session::balance, "balance", 1.4, 1.0},
        {&Session::setCharacter, &Session::character, "character", nan, 0.0},
        {&Session::setCharacter, &Session::character, "character", -inf, 0.0},
        {&Session::setCycleMinutes, &Session::cycleMinutes, "cycleMinutes", nan, 60.0},
        {&Session::setCycleMinutes, &Session::cycleMinutes, "cycleMinutes", 500.0, 120.0},
        {&Session::setWakeHour, &Session::wakeHour, "wakeHour", 25.5, 1.5},
        {&Session::setWakeHour, &Session::wakeHour, "wakeHour", nan, 1.5}, // keeps the hour
        {&Session::setSleepHour, &Session::sleepHour, "sleepHour", -2.0, 22.0},
        {&Session::setSleepHour, &Session::sleepHour, "sleepHour", inf, 22.0},
    };
    for (const Case& c : cases) {
        (session.get()->*c.write)(c.written);
        EXPECT_EQ((session.get()->*c.read)(), c.kept) << c.key << " " << c.written;
        EXPECT_EQ(store.realValue(QString::fromLatin1(c.key)), c.kept) << c.key;
    }
    session->setAdaptive(true);
    session->play();
    // After all these writes no core value may be NaN or infinite.
    for (int id = 0; id < coreParameterCount; ++id)
        EXPECT_TRUE(std::isfinite(session->parameters(64)[id])) << id;
}

// Finite volumes are clamped to 0 to 1, and NaN and infinity both become 0.5. The second NaN finds
// 0.5 already set, so the count stays at 4.
TEST_F(SessionSyncTest, AVolumeFromTheViewsIsAnnouncedOnceAndOnlyCleaned) {
    start();
    session->setVolume(0.8);
    QSignalSpy spy(session.get(), &Session::volumeChanged);
    // The listener reads the volume while the signal is sent, so a raw 7.0 or NaN that was set
    // first and corrected later would show up here.
    std::vector<double> announced; // the volume as each change signal finds it
    QObject::connect(session.get(), &Session::volumeChanged,
                     [&] { announced.push_back(session->volume()); });
    struct Case {
        double written, kept;
        int announcements; // in all, after this write
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case c : {Case{7.0, 1.0, 1}, Case{nan, 0.5, 2}, Case{-3.0, 0.0, 3},
                         Case{inf, 0.5, 4}, Case{nan, 0.5, 4}, Case{0.25, 0.25, 5}}) {
        SCOPED_TRACE(c.written);
        session->setVolume(c.written);
        EXPECT_EQ(session->volume(), c.kept);
        EXPECT_EQ(store.realValue(QStringLiteral("volume")), c.kept);
        // This stops the test on a wrong count, before announced.back() could be called on an
        // empty list.
        ASSERT_EQ(spy.count(), c.announcements);
        EXPECT_EQ(announced.back(), c.kept);
    }
}

// Themes 0 to 6 are kept. Any other number, down to the smallest int, becomes -1, which makes the
// appearance follow the theme of the mix.
TEST_F(SessionSyncTest, AnAppearanceFromTheViewsOutsideTheThemesFollowsTheMusic) {
    start();
    session->setAppearanceSelection(3);
    QSignalSpy spy(session.get(), &Session::appearanceSelectionChanged);
    struct Case {
        int written, kept;
    };
    for (const Case c : {Case{9, -1}, Case{7, -1}, Case{-2, -1}, Case{6, 6}, Case{0, 0},
                         Case{std::numeric_limits<int>::min(), -1}}) {
        SCOPED_TRACE(c.written);
        session->setAppearanceSelection(c.written);
        EXPECT_EQ(session->appearanceSelection(), c.kept);
        EXPECT_EQ(store.integerValue(QStringLiteral("appearanceSelection")), c.kept);
    }
    EXPECT_EQ(spy.count(), 4); // 3 to -1, to 6, to 0, to -1
    EXPECT_EQ(session->appearanceKey(), rawValue(musicThemeOrKeys(session->mix().theme)));
}

TEST_F(SessionSyncTest, HeartReadingLeadsThePulseRateForTwelveSeconds) {
    auto sensor = std::make_unique<TestHeartRate>();
    // Taken before the sensor moves into the session, which owns it from start() on; the pointer
    // is good only while that session lives.
    TestHeartRate* h = sensor.get();
    heart = std::move(sensor);
    start();
    session->setHeartSync(true);

    h->report(72);
    // Only the clock moves and no tick runs, so the age of the reading is judged when it is asked
    // for. At exactly 12 s it still leads; 0.1 s later the mix's own bpm is back.
    clock.setMonotonicSeconds(clock.seconds() + 12.0);
    EXPECT_TRUE(session->heartFollowActive());
    EXPECT_DOUBLE_EQ(session->actualBPM(), 72.0);
    clock.setMonotonicSeconds(clock.seconds() + 0.1);
    EXPECT_FALSE(session->heartFollowActive());
    EXPECT_DOUBLE_EQ(session->actualBPM(), session->effectiveMix().bpm);

    h->report(250); // out of range: forgotten
    // A reading out of range is not clamped: it clears the stored one, so an old pulse does not
    // stay behind.
    EXPECT_FALSE(session->heartTempoFollower().reading);
}

// The follower runs without a session here, with the time passed in by hand as the last argument.
TEST(HeartTempoFollowerTest, OffsetMovesSlowlyTowardsTheHeart) {
    HeartTempoFollower f;
    f.reading = HeartTempoFollower::Reading{135, 0.0};
    EXPECT_DOUBLE_EQ(f.advance(64, true, false, 0.0), 64.0); // first call: no time passed
    const double t1 = f.advance(64, true, false, 2.0);
    const double range = 64 * 0.12; // a heart of 135 asks for the whole range
    // The offset closes a share of 1 - exp(-dt / 18) of its distance to the target. The range is
    // 64 * 0.12 = 7.68, and 2 s cover about 10.5 % of it, so t1 is about 64.81.
    EXPECT_NEAR(t1 - 64.0, range * (1 - std::exp(-2.0 / 18.0)), 1e-9);
    // A gap of 98 s counts as 2 s (with a fresh reading: a stale one targets 0).
    f.reading->time = 99.0;
    // The reading is 1 s old at this call. The step covers the same 10.5 % as before, now of the
    // distance that remains, so a long pause cannot make the tempo jump.
    const double t2 = f.advance(64, true, false, 100.0);
    EXPECT_NEAR(t2 - t1, (64 + range - t1) * (1 - std::exp(-2.0 / 18.0)), 1e-9);
    // Switched off, the offset falls back towards 0; a calm scene narrows the range to 3 %.
    EXPECT_LT(f.advance(64, false, false, 101.0), t2);
    // The calm limit is 64 * 1.03 = 65.92, and the small margin only allows for rounding.
    EXPECT_LE(f.advance(64, true, true, 102.0), 64 * 1.03 + 1e-9);
}

} // namespace
} // namespace selvo::test
