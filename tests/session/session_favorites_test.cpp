// Favourites, the sleep timer and the work/break cycle.
#include "session_fixture.h"

#include "model/Json.h"
#include "session/SessionParameters.h"

namespace selvo::test {
namespace {

using FavoritesTest = SessionFixture;

TEST_F(FavoritesTest, SavedFavouriteIsNamedAfterSceneAndTimeAndPlaysBack) {
    start();
    // The manual clock makes the name predictable: 9.5 hours becomes the 09:30 expected below.
    clock.setLocalHour(9.5);
    session->modes().select(SoundScene::relax);
    session->setCharacter(0.3);
    session->setBalance(0.7);
    session->saveFavorite();
    ASSERT_EQ(session->favorites().size(), 1);
    const Favorite saved = session->favorites().front();
    EXPECT_EQ(saved.name, QStringLiteral("Выдох · 09:30"));
    EXPECT_EQ(saved.mix, session->effectiveMix());
    EXPECT_EQ(saved.character, 0.3);
    EXPECT_EQ(saved.balance, 0.7);
    // Decodes what was written to the store, so the check covers the saved list and not just the
    // one in memory.
    EXPECT_EQ(Favorite::decodeList(store.dataValue(QStringLiteral("favorites"))),
              session->favorites());

    // Scene, character and balance are all moved away from the saved values, so that loading the
    // favourite has something to bring back.
    session->modes().select(SoundScene::flow);
    session->setCharacter(0.9);
    session->setBalance(0.1);
    session->loadFavorite(saved);
    EXPECT_EQ(session->mix(), saved.mix);
    EXPECT_DOUBLE_EQ(session->character(), 0.3);
    EXPECT_DOUBLE_EQ(session->balance(), 0.7);
}

TEST_F(FavoritesTest, FavouriteWithoutCharacterAndBalanceLoadsBothAtTheMiddle) {
    start();
    Favorite f{QUuid::createUuid(), QStringLiteral("Без чисел"), sceneMix(SoundScene::sleep),
               std::nullopt, std::nullopt};
    // Moves the balance off the middle first; otherwise the 0.5 expected below could simply be a
    // value left untouched.
    session->setBalance(0.9);
    session->loadFavorite(f);
    EXPECT_DOUBLE_EQ(session->character(), 0.5);
    EXPECT_DOUBLE_EQ(session->balance(), 0.5);
    // A number out of range from an older list never reaches the sound.
    f.balance = 7.0;
    // The balance of 7.0 is clamped to the upper end, 1.0, and the favourite still loads; only an
    // unplayable mix makes it be refused.
    session->loadFavorite(f);
    EXPECT_DOUBLE_EQ(session->balance(), 1.0);
    // A favourite whose mix cannot be played is not loaded at all.
    Favorite broken = f;
    broken.mix.tempo = 200;
    session->loadFavorite(broken);
    EXPECT_EQ(session->mix(), f.mix);
}

TEST_F(FavoritesTest, RemoveDeletesEveryMatchAndRenameWritesTheList) {
    start();
    session->saveFavorite();
    session->saveFavorite();
    const QUuid first = session->favorites()[0].id;
    const QUuid second = session->favorites()[1].id;
    session->renameFavorite(second, QStringLiteral("Вечер"));
    // Reads the name back from the store, which shows that renaming also saves the list.
    EXPECT_EQ(Favorite::decodeList(store.dataValue(QStringLiteral("favorites")))->at(1).name,
              QStringLiteral("Вечер"));
    session->removeFavorite(QUuid::createUuid()); // no such id: unchanged, still written
    EXPECT_EQ(session->favorites().size(), 2);
    session->removeFavorite(first);
    ASSERT_EQ(session->favorites().size(), 1);
    // Checks the id and not only the size, so removing the wrong entry would be noticed.
    EXPECT_EQ(session->favorites()[0].id, second);
    EXPECT_EQ(Favorite::decodeList(store.dataValue(QStringLiteral("favorites")))->size(), 1);
}

TEST_F(FavoritesTest, WorkBreakCycleSwitchesScenesRestoresThePreBreakMixAndNeverFades) {
    start();
    session->setVolume(0.8);
    session->startPomodoro();
    ASSERT_TRUE(session->playing());
    EXPECT_EQ(session->timerMinutes(), 25);
    // 25 minutes of work are 25 * 60 = 1500 s.
    EXPECT_DOUBLE_EQ(*session->remaining(), 1500.0);
    EXPECT_FALSE(session->modes().modeConfigured());
    Mix work = session->mix();
    // A change by hand makes the work mix differ from the scene's own, so the end of the break can
    // tell a restored mix from a freshly loaded one.
    work.rain = 0.4;
    session->setMix(work);

    for (int i = 0; i < 745; ++i) // 1490 s: ten seconds of work left
        tick(2.0);
    EXPECT_DOUBLE_EQ(*session->remaining(), 10.0);
    // A fade towards the end of the phase would show here, with ten seconds left. The factor must
    // stay at 1, so the volume of 0.8 reaches the core's master gain unchanged.
    EXPECT_DOUBLE_EQ(session->fadeFactor(), 1.0);
    EXPECT_FLOAT_EQ(session->parameters(64)[CoreParameter::masterGain], 0.8f);
    // Five ticks of two seconds use up the last ten seconds, and the session moves into the break
    // by itself.
    for (int i = 0; i < 5; ++i)
        tick(2.0);
    EXPECT_TRUE(session->breakTime());
    EXPECT_EQ(session->scene(), SoundScene::relax);
    EXPECT_EQ(session->mix(), sceneMix(SoundScene::relax));
    EXPECT_DOUBLE_EQ(*session->remaining(), 300.0);
    // 150 ticks of two seconds are the 300 s of the break; after them a new work phase of 1500 s
    // starts without a pause in playback.
    for (int i = 0; i < 150; ++i)
        tick(2.0);
    EXPECT_FALSE(session->breakTime());
    EXPECT_EQ(session->scene(), SoundScene::focus);
    // The mix comes back with the rain at 0.4, not as the plain focus scene.
    EXPECT_EQ(session->mix(), work);
    EXPECT_DOUBLE_EQ(*session->remaining(), 1500.0);
    EXPECT_TRUE(session->playing());
}

TEST_F(FavoritesTest, CancellingTheCycleInABreakBringsThePreBreakMixBack) {
    start();
    session->startPomodoro();
    const Mix work = session->mix();
    session->cancelPomodoro(); // in a work phase: the mix stays
    EXPECT_EQ(session->mix(), work);
    // Cancelling leaves no countdown at all: the remaining time is empty, not zero.
    EXPECT_FALSE(session->remaining());
    EXPECT_EQ(session->timerMinutes(), 0);

    session->startPomodoro();
    // 750 * 2 s = 1500 s, the whole work phase, so the next check finds the session in its break.
    for (int i = 0; i < 750; ++i)
        tick(2.0);
    ASSERT_TRUE(session->breakTime());
    // Setting an ordinary timer during a break must also bring the work mix back, or the break's
    // mix would stay on. The new countdown is 30 * 60 = 1800 s.
    session->setTimer(30); // leaves the cycle first
    EXPECT_FALSE(session->pomodoro());
    EXPECT_EQ(session->mix(), work);
    EXPECT_DOUBLE_EQ(*session->remaining(), 1800.0);
}

} // namespace
} // namespace selvo::test
