// What the now-playing display shows, theme and mode stepping, and the clock and phase texts.
#include "session/ProgrammesController.h"
#include "session_fixture.h"

#include "adaptation/NowPlayingPresentation.h"
#include "model/MusicAppearance.h"

#include <limits>

namespace selvo::test {
namespace {

// Part seconds round up, so 59.01 becomes 60 and shows 01:00, and 61.2 becomes 62 and shows 01:02.
// Minutes do not roll over into hours: 3661 s is 61:01. Negative values and NaN give 00:00, and
// huge ones stop at 999999999 s, which is 16666666 × 60 + 39.
TEST(SessionClockTest, FormatsMinutesAndSecondsRoundedUp) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},         {-5, "00:00"},          {59.01, "01:00"},  {61.2, "01:02"},
        {3600, "60:00"},      {3661, "61:01"},        {nan, "00:00"},    {-inf, "00:00"},
        {inf, "16666666:39"}, {1e300, "16666666:39"}, {0.0001, "00:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Session::clock(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

using PresentationTest = SessionFixture;

TEST_F(PresentationTest, PhaseNameFollowsTheLocalHour) {
    start();
    // The values sit on both sides of 6, 12 and 18 to fix the borders: each hour named belongs to
    // the phase it opens, so 5.99 is still night and 6 is already morning.
    const struct {
        double hour;
        const char* name;
    } cases[] = {{0, "Ночь"},  {5.99, "Ночь"}, {6, "Утро"},   {11.5, "Утро"},
                 {12, "День"}, {17.9, "День"}, {18, "Вечер"}, {23.99, "Вечер"}};
    for (const auto& c : cases) {
        // Only the clock is moved, with no tick in between, so the name has to follow the hour at
        // the time of the call.
        clock.setLocalHour(c.hour);
        EXPECT_EQ(session->phaseName(), QString::fromUtf8(c.name)) << c.hour;
    }
}

// An own mix in the relax scene with theme 2: no mode, no timer, no programme.
class OwnMixPresentation : public SessionFixture {
  protected:
    // Replaces the plain start, so the tests of this class find the session ready and must not
    // start it themselves.
    void SetUp() override { startWithOwnMix(); }
};

TEST_F(OwnMixPresentation, ThemeLinesWithoutATimer) {
    const NowPlayingPresentation p = session->nowPlayingPresentation();
    // Taken from the same table the application uses, so the check is on how the album line is put
    // together and not on the wording of the atmosphere.
    const QString atmosphere = appearance(MusicTheme::space).atmosphere;
    EXPECT_EQ(p.title, QStringLiteral("Космос"));
    EXPECT_EQ(p.artist, QStringLiteral("Selvo · Выдох"));
    EXPECT_EQ(p.album, QStringLiteral("Живая музыка · ") + atmosphere);
    EXPECT_EQ(p.contentID, QStringLiteral("selvo:theme:2"));
    EXPECT_EQ(p.theme, MusicTheme::space);
    EXPECT_EQ(p.appearanceTheme, MusicTheme::space);
    // Without a timer or programme there is no end to count towards, so length, position and
    // chapter stay unset instead of being zero.
    EXPECT_FALSE(p.duration);
    EXPECT_FALSE(p.elapsed);
    EXPECT_FALSE(p.chapterIndex);
    EXPECT_TRUE(p.canChangeTheme);
}

TEST_F(OwnMixPresentation, TimerShowsItsLengthAndPosition) {
    session->play();
    session->setTimer(30);
    // 600 ticks of 2 s make 1200 s of the 1800 s timer. The position shown is the time passed, not
    // the 600 s left.
    for (int i = 0; i < 600; ++i)
        tick(2.0);
    const NowPlayingPresentation p = session->nowPlayingPresentation();
    EXPECT_EQ(p.album, QStringLiteral("30 мин · Космос"));
    EXPECT_EQ(p.duration, 1800.0);
    EXPECT_EQ(p.elapsed, 1200.0);
    // The theme is still the user's own, yet a running timer already withdraws the theme buttons.
    EXPECT_FALSE(p.canChangeTheme);
}

TEST_F(OwnMixPresentation, WorkBreakCycleInItsBreak) {
    session->startPomodoro();
    // 750 ticks of 2 s are the 1500 s of a 25-minute work phase. The other 90 reach 180 s into the
    // 300 s break, and the display counts from the start of the break, not of the cycle.
    for (int i = 0; i < 750 + 90; ++i) // the work phase, then 180 s of the break
        tick(2.0);
    ASSERT_TRUE(session->breakTime());
    const NowPlayingPresentation p = session->nowPlayingPresentation();
    EXPECT_EQ(p.title, QStringLiteral("Мягкая пауза"));
    EXPECT_EQ(p.artist, QStringLiteral("Selvo · Помодоро"));
    EXPECT_TRUE(p.album.startsWith(QStringLiteral("5 мин · ")));
    EXPECT_EQ(p.duration, 300.0);
    EXPECT_EQ(p.elapsed, 180.0);
    EXPECT_EQ(p.contentID, QStringLiteral("selvo:pomodoro:break"));
}

TEST_F(OwnMixPresentation, JourneyAtATenthOfItsLength) {
    // The length is set before the journey starts: 10 minutes give the 600 s expected below, and
    // 30 ticks of 2 s bring it to 60 s, still in the opening chapter.
    session->programmes().setJourneyMinutes(10);
    session->programmes().startJourney(SoundJourney::horizon);
    for (int i = 0; i < 30; ++i)
        tick(2.0);
    const NowPlayingPresentation p = session->nowPlayingPresentation();
    EXPECT_EQ(p.title, QStringLiteral("Горизонт · Воздушная сцена"));
    EXPECT_EQ(p.artist, QStringLiteral("Selvo · Практика внимания"));
    EXPECT_TRUE(p.album.startsWith(QStringLiteral("Настройка · ")));
    EXPECT_EQ(p.contentID, QStringLiteral("selvo:journey:horizon"));
    EXPECT_EQ(p.duration, 600.0);
    EXPECT_FALSE(p.canChangeTheme);
}

TEST_F(OwnMixPresentation, PreviousFromTheFirstThemeWrapsToTheLast) {
    Mix keys = session->mix();
    keys.theme = 0;
    session->setMix(keys);
    // The themes run from 0 to 6, so a step back from 0 lands on 6 and a step forward from 6
    // returns to 0.
    session->changeNowPlayingTheme(-1);
    EXPECT_EQ(session->mix().theme, 6.0);
    session->changeNowPlayingTheme(1);
    EXPECT_EQ(session->mix().theme, 0.0);
}

TEST_F(OwnMixPresentation, AppearanceKeyAnnouncesEveryChangeOfTheAppearanceInUse) {
    int changed = 0;
    QObject::connect(session.get(), &Session::appearanceKeyChanged, [&changed] { ++changed; });
    ASSERT_EQ(session->appearanceSelection(), -1);
    ASSERT_EQ(session->appearanceKey(), 2);
    // The count is the running total since the connection, not the change since the last check. A
    // missing, repeated or needless signal therefore fails at the step that caused it.
    const auto expectKey = [&](int key, int announcements) {
        EXPECT_EQ(session->appearanceKey(), key);
        EXPECT_EQ(changed, announcements);
    };

    Mix m = session->mix();
    m.theme = 5;
    session->setMix(m); // following the music
    expectKey(5, 1);
    session->modes().setMusicTheme(MusicTheme::night);
    expectKey(4, 2);
    session->setAppearanceSelection(1);
    expectKey(1, 3);
    // With an appearance chosen, the theme changes underneath but the key and the count stay.
    // Going back to -1 on the next call uncovers this theme as key 6, which is one announcement
    // more.
    session->modes().setMusicTheme(MusicTheme::dawn); // a chosen appearance stays
    expectKey(1, 3);
    session->setAppearanceSelection(-1);
    expectKey(6, 4);

    // A ritual crossing into a step of another theme.
    RitualDefinition r{QUuid::createUuid(), QStringLiteral("Вечер"), {}};
    // Two steps of one minute each, with themes that differ from each other and from the key 6 in
    // use, so both the start and the crossing have to announce a change.
    for (const double theme : {3.0, 0.0}) {
        RitualStep step;
        step.id = QUuid::createUuid();
        step.name = QStringLiteral("Этап");
        step.minutes = 1;
        step.mix = sceneMix(SoundScene::focus);
        step.mix.theme = theme;
        r.steps.push_back(step);
    }
    session->programmes().startRitual(r);
    expectKey(3, 5);
    for (int i = 0; i < 31; ++i) // 62 s: into the second step
        tick(2.0);
    // The ritual lasts 120 s and must still be running at 62 s. Otherwise key 0 could come from
    // whatever follows its end instead of from the second step.
    ASSERT_TRUE(session->programmes().ritual());
    expectKey(0, 6);
}

TEST_F(PresentationTest, OwningModeStepsThroughTheModesInBothDirections) {
    start();
    ASSERT_TRUE(session->modes().modeConfigured());
    ASSERT_EQ(session->modes().selectedMode(), SoundMode::gather);
    const NowPlayingPresentation p = session->nowPlayingPresentation();
    EXPECT_EQ(p.contentID, QStringLiteral("selvo:mode:gather"));
    EXPECT_EQ(p.artist, QStringLiteral("Selvo · ") + session->modes().modeTitle());
    // While a mode owns the sound, the same call steps through modes instead of themes. One step
    // back from gather wraps round to threshold, and one step forward returns, with the mode still
    // in charge.
    session->changeNowPlayingTheme(-1);
    EXPECT_EQ(session->modes().selectedMode(), SoundMode::threshold);
    session->changeNowPlayingTheme(1);
    EXPECT_EQ(session->modes().selectedMode(), SoundMode::gather);
    EXPECT_TRUE(session->modes().modeConfigured());
}

} // namespace
} // namespace selvo::test
