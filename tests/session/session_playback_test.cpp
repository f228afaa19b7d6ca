// Play and pause on a fake output device: the delayed pause of the stream, the single core,
// the error shown when there is no output, the now-playing controller and the hot key.
#include "session_fixture.h"

#include "adaptation/QuietGlobalHotKey.h"
#include "session/FileSettingsStore.h"
#include "session/SessionParameters.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>

namespace selvo::test {
namespace {

using PlaybackTest = SessionFixture;

// Play comes 1.4 s after pause, just inside the delay of about 1.5 s after which an idle stream is
// stopped.
TEST_F(PlaybackTest, PauseThenPlayWithinTheDelayNeverStopsTheStreamNorMakesASecondCore) {
    start();
    session->play();
    ASSERT_TRUE(session->playing());
    // Kept as a raw pointer purely for comparison: the same address at the end shows that pausing
    // and resuming left the existing core in place.
    sound_engine* core = session->audio().core();
    ASSERT_NE(core, nullptr);

    session->pause();
    EXPECT_FALSE(session->playing());
    scheduler.advance(1.4);
    session->play();
    // Runs far past the moment when the stop asked for by the pause would have fallen due. If play
    // left that stop pending, it would fire here and raise stopCount to 1.
    scheduler.advance(5.0);

    EXPECT_TRUE(session->playing());
    EXPECT_EQ(backend->stopCount, 0);
    EXPECT_EQ(backend->openCount, 1);
    EXPECT_EQ(session->audio().core(), core);
}

TEST_F(PlaybackTest, PausePutsTheGatheredSettingsOnDisk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    // The store shares the fixture's scheduler, so its delayed writes fall due as the test moves
    // that scheduler along.
    FileSettingsStore file(path, &scheduler);
    defaults = &file;
    start();
    session->play();
    session->setVolume(0.2);
    ASSERT_TRUE(file.hasPendingWrites());

    // The scheduler is not advanced between the volume change and this call, so the write cannot
    // be put down to the ordinary delay: pause itself has to flush the store before it returns.
    session->pause();
    EXPECT_FALSE(file.hasPendingWrites());
    // A second store opened on the same path takes its value from the file, not from the memory of
    // the first one.
    EXPECT_DOUBLE_EQ(FileSettingsStore(path).realValue(settings::volume.key()), 0.2);
    // The store is a local of this test and dies when the body returns, while the session is a
    // fixture member and would outlive it.
    session.reset(); // before the store it writes to
}

TEST_F(PlaybackTest, IdleForTheDelayPausesTheStreamAndPlayResumesIt) {
    start();
    session->play();
    session->pause();
    // The two steps bracket the delay: at 1.49 s the stream still runs, at 1.51 s it has been
    // stopped exactly once.
    scheduler.advance(1.49);
    EXPECT_EQ(backend->stopCount, 0);
    scheduler.advance(0.02);
    EXPECT_EQ(backend->stopCount, 1);
    EXPECT_FALSE(backend->isRunning());

    session->play();
    EXPECT_TRUE(backend->isRunning());
    // Still one open after the resume: the stopped device is started again rather than opened
    // anew.
    EXPECT_EQ(backend->openCount, 1);
}

TEST_F(PlaybackTest, NoOutputShowsTheErrorAndStaysStopped) {
    // A rate of zero plays the part of a missing output. Raising the rate further down is enough
    // for the same session to play, with no restart.
    start(0.0);
    session->play();
    EXPECT_FALSE(session->playing());
    ASSERT_TRUE(session->error());
    EXPECT_EQ(*session->error(), QStringLiteral("Нет доступного аудиовыхода"));
    // The now-playing controller is made by a play that succeeds, so a refused one must not leave
    // an entry on the system display.
    EXPECT_EQ(nowPlaying.created, 0);

    // The device appears: the next play succeeds and clears the error.
    backend->rate = 44100.0;
    session->play();
    EXPECT_TRUE(session->playing());
    EXPECT_FALSE(session->error());
    EXPECT_EQ(nowPlaying.created, 1);
}

TEST_F(PlaybackTest, PlayAndPauseWriteTheMasterGain) {
    start();
    session->play();
    // The core holds what was written: render a block and check it is not silent.
    backend->render(4096);
    // The largest absolute sample, so that a block with only negative values would count as sound
    // too.
    float peak = 0;
    for (float v : backend->left)
        peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.0f);
    // Entry 0 holds the master gain: 0.5 while playing and 0 after the pause. The paused half
    // checks this value alone and renders no second block.
    EXPECT_FLOAT_EQ(session->parameters(session->effectiveMusicTempo())[0], 0.5f);

    session->pause();
    EXPECT_FLOAT_EQ(session->parameters(session->effectiveMusicTempo())[0], 0.0f);
}

TEST_F(PlaybackTest, FirstPlayOfAnOwningModeComposesWithTheNextSeedOnce) {
    start();
    ASSERT_TRUE(session->modes().modeConfigured());
    const int seed = session->mix().seed; // 1 on a first start
    session->play();
    // From a first seed of 1 the first play gives 1 + 7919 = 7920. The pause and second play below
    // must leave 7920 alone, so resuming continues the same piece instead of composing another.
    EXPECT_EQ(session->mix().seed, seed + 7919);
    session->pause();
    session->play();
    EXPECT_EQ(session->mix().seed, seed + 7919);
}

TEST_F(PlaybackTest, NowPlayingIsCreatedOnceAndFollowsPlayback) {
    start();
    session->play();
    session->pause();
    session->play();
    EXPECT_EQ(nowPlaying.created, 1);
    // Fatal on purpose, because the calls to back() below are undefined on an empty list.
    ASSERT_FALSE(nowPlaying.updates.empty());
    EXPECT_TRUE(nowPlaying.updates.back().second);

    // The commands the session handed to the controller are called directly, as the system's media
    // controls would call them. The second member of the latest update must follow the playing
    // state each time.
    nowPlaying.commands.toggle();
    EXPECT_FALSE(session->playing());
    EXPECT_FALSE(nowPlaying.updates.back().second);
    nowPlaying.commands.play();
    EXPECT_TRUE(session->playing());

    session->terminate();
    EXPECT_EQ(nowPlaying.invalidations, 1);
}

TEST_F(PlaybackTest, OutputFailurePausesAndShowsTheMessage) {
    start();
    session->play();
    backend->signalFailure();
    QCoreApplication::processEvents(); // the engine reports on the main thread
    EXPECT_FALSE(session->playing());
    ASSERT_TRUE(session->error());
    EXPECT_EQ(*session->error(), AudioEngine::deviceChangedText());
}

TEST_F(PlaybackTest, HotKeyIsMadeOnceAndTogglesPlayback) {
    std::function<void()> action;
    int made = 0;
    auto device = std::make_unique<FakeAudioBackend>();
    // The environment is built by hand because the hot key factory has to be in place before the
    // session takes it over. The store, clock and scheduler are passed as pointers to fixture
    // members, which outlive the local session.
    SessionEnvironment env;
    env.defaults = &store;
    env.wallClock = &clock;
    env.scheduler = &scheduler;
    env.audio = std::make_unique<AudioEngine>(std::move(device));
    // Keeps the session's callback in a local so that the test can press the key by calling it.
    // The key object handed back gets an empty argument, so this saved callback is what toggles
    // playback here.
    env.makeGlobalHotKey = [&](std::function<void()> a) {
        ++made;
        action = std::move(a);
        return QuietGlobalHotKey::make({});
    };
    Session s(std::move(env));
    s.registerGlobalHotKey();
    // Registering again must keep the first key: a second call of the factory would bring the
    // count to 2.
    s.registerGlobalHotKey();
    EXPECT_EQ(made, 1);
    ASSERT_NE(s.globalHotKey(), nullptr);
    action();
    EXPECT_TRUE(s.playing());
    action();
    EXPECT_FALSE(s.playing());
}

} // namespace
} // namespace selvo::test
