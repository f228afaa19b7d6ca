// The live output's rules, over a fake device: creation of the one core, what reaches it,
// pause and resume, failures, and the render block.
#include "session/AudioEngine.h"
#include "support/FakeAudioBackend.h"

#include "engine.h" // the core's state block, to see what reached it

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <thread>

namespace selvo {
namespace {

using test::FakeAudioBackend;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Expects prepare() to throw the application's own error, not a platform one. An exception of
// another type passes through and fails the calling test.
void expectNoOutput(AudioEngine& engine) {
    try {
        engine.prepare();
        ADD_FAILURE() << "prepare succeeded without a usable output";
    } catch (const AudioError& e) {
        EXPECT_EQ(e.domain(), QStringLiteral("Selvo"));
        EXPECT_EQ(e.code(), 1);
        EXPECT_EQ(e.text(), QStringLiteral("Нет доступного аудиовыхода"));
    }
}

// The engine owns the fake device, and the tests steer it through a plain pointer. That pointer is
// valid only while the engine lives, so it must not be used after engine.reset().
class AudioEngineTest : public ::testing::Test {
  protected:
    AudioEngineTest() {
        auto backend = std::make_unique<FakeAudioBackend>();
        // Taken before the move, which leaves the local pointer empty.
        fake = backend.get();
        engine = std::make_unique<AudioEngine>(std::move(backend));
    }

    // Runs the calls queued for this thread without an event loop, so a test decides exactly when
    // a reported failure arrives.
    static void deliverQueued() { QCoreApplication::sendPostedEvents(); }

    FakeAudioBackend* fake = nullptr;
    std::unique_ptr<AudioEngine> engine;
};

// One engine goes through all the rates, which also shows that a refused attempt leaves nothing
// behind for the next. The device must stay unopened even when the rate is finite and positive but
// the core rejects it.
TEST_F(AudioEngineTest, AnUnusableOutputRateThrowsTheNoOutputErrorAndCreatesNoCore) {
    // 1000 and 500000 Hz are rates the core refuses.
    for (double rate : {0.0, -44100.0, kNaN, kInf, 1000.0, 500000.0}) {
        SCOPED_TRACE(rate);
        fake->rate = rate;
        expectNoOutput(*engine);
        EXPECT_FALSE(engine->hasCore());
        EXPECT_EQ(engine->coreRate(), 0.0);
        EXPECT_EQ(fake->openCount, 0);
        EXPECT_FALSE(engine->isRunning());
        EXPECT_EQ(engine->musicStep(), 0);
        engine->setParameter(0, 1.0f); // no core: nothing to reach, nothing to break
    }
}

// Setters called before a core exists only store their values. Creating the core must hand them
// over, or it would start with defaults until the next change.
TEST_F(AudioEngineTest, APrepareAfterADeviceAppearedCreatesTheCoreWithTheStoredValues) {
    fake->rate = 0.0;
    engine->setDrumDesign({2, 0x0101, 0x1010, 0x0f0f, 0.25f, 0.75f});
    engine->setMusicalIntent(3, 0.25);
    engine->setVoiceDuck(0.4);
    expectNoOutput(*engine);

    // The device rate is read again on each attempt, so the earlier failure does not stick.
    fake->rate = 44100.0;
    engine->prepare();
    ASSERT_TRUE(engine->hasCore());
    EXPECT_EQ(engine->coreRate(), 44100.0);
    EXPECT_EQ(fake->openedRate, 44100.0);
    EXPECT_TRUE(engine->isRunning());

    const sound_engine* core = engine->core();
    const auto& d = core->published_design;
    EXPECT_EQ(d.mode.load(), 2u);
    EXPECT_EQ(d.kick.load(), 0x0101u);
    EXPECT_EQ(d.snare.load(), 0x1010u);
    EXPECT_EQ(d.hat.load(), 0x0f0fu);
    // The design's two floats are published as raw bits in integer atomics, so they are cast back
    // before comparing.
    EXPECT_EQ(std::bit_cast<float>(d.x_bits.load()), 0.25f);
    EXPECT_EQ(std::bit_cast<float>(d.y_bits.load()), 0.75f);
    // Style sits in the low three bits and mood above it in thousandths: 0.25 becomes 250, and 3 |
    // (250 << 3) is 2003.
    EXPECT_EQ(core->intent_word.load(), 3u | (250u << 3));
    // The duck is kept as a double and narrowed to float for the core, hence the float literal.
    EXPECT_EQ(core->duck_target.load(), 0.4f);
}

// With a core present, a setter writes straight through and needs no further prepare().
TEST_F(AudioEngineTest, ValuesWrittenWhileTheCoreExistsReachItAtOnce) {
    engine->prepare();
    const sound_engine* core = engine->core();

    engine->setDrumDesign({1, 0x8888, 0x4444, 0x2222, 0.9f, 0.1f});
    EXPECT_EQ(core->published_design.mode.load(), 1u);
    EXPECT_EQ(core->published_design.kick.load(), 0x8888u);

    engine->setMusicalIntent(4, 1.0);
    EXPECT_EQ(core->intent_word.load(), 4u | (1000u << 3));

    engine->setVoiceDuck(0.7);
    EXPECT_EQ(core->duck_target.load(), 0.7f);

    engine->setParameter(0, 0.25f);
    EXPECT_EQ(core->params[0].load(), 0.25f);
}

// A style outside the range falls back to 0, even 7, which would still fit the three-bit field.
// Mood is clamped to 0..1, but a non-finite mood becomes the middle value 0.5, so infinity does
// not end up as 1.
TEST_F(AudioEngineTest, IntentAndDuckAreCleanedBeforeTheyAreKept) {
    struct Case {
        std::int32_t style;
        double mood;
        std::int32_t keptStyle;
        double keptMood;
    };
    for (const Case& c : {Case{7, 0.5, 0, 0.5}, Case{-1, 0.5, 0, 0.5}, Case{2, 2.0, 2, 1.0},
                          Case{1, kNaN, 1, 0.5}, Case{4, -3.0, 4, 0.0}, Case{3, kInf, 3, 0.5}}) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.mood);
        engine->setMusicalIntent(c.style, c.mood);
        EXPECT_EQ(engine->musicalIntent().style, c.keptStyle);
        EXPECT_EQ(engine->musicalIntent().mood, c.keptMood);
    }
    // The duck is held within 0.1..1, and NaN means no ducking. The lower bound keeps the sound
    // from being silenced completely.
    for (auto [duck, kept] : {std::pair{kNaN, 1.0}, {0.01, 0.1}, {5.0, 1.0}, {0.6, 0.6}}) {
        engine->setVoiceDuck(duck);
        EXPECT_EQ(engine->voiceDuck(), kept) << duck;
    }
    EXPECT_FALSE(engine->hasCore());
}

// The counters show that a repeated call neither reopens nor restarts the stream, which would be
// heard as a gap.
TEST_F(AudioEngineTest, PrepareWhileRunningChangesNothing) {
    engine->prepare();
    sound_engine* core = engine->core();
    engine->prepare();
    EXPECT_EQ(engine->core(), core);
    EXPECT_EQ(fake->openCount, 1);
    EXPECT_EQ(fake->startCount, 1);
    EXPECT_EQ(fake->stopCount, 0);
}

// Pausing stops the stream but leaves it open, so resuming costs a second start and no second
// open. Keeping the core carries its state across the pause.
TEST_F(AudioEngineTest, PauseStopsTheStreamAndPrepareResumesItWithTheSameCore) {
    engine->prepare();
    sound_engine* core = engine->core();
    engine->pause();
    EXPECT_FALSE(engine->isRunning());
    EXPECT_EQ(fake->stopCount, 1);
    EXPECT_TRUE(fake->isOpen());

    engine->prepare();
    EXPECT_TRUE(engine->isRunning());
    EXPECT_EQ(engine->core(), core);
    EXPECT_EQ(fake->openCount, 1);
    EXPECT_EQ(fake->startCount, 2);
}

TEST_F(AudioEngineTest, AFailedOpenOrStartIsThrownUnchangedAndTheNextPrepareTriesAgain) {
    const AudioError platform(QStringLiteral("PortAudio"), -9985,
                              QStringLiteral("Устройство занято."));
    for (bool failOpen : {true, false}) {
        SCOPED_TRACE(failOpen ? "open" : "start");
        // A fresh device and engine for each case, so the counters below start from zero. The
        // reference stays valid because moving the pointer does not move the object.
        auto backend = std::make_unique<FakeAudioBackend>();
        FakeAudioBackend& device = *backend;
        AudioEngine audio(std::move(backend));
        (failOpen ? device.openError : device.startError) = platform;
        try {
            audio.prepare();
            ADD_FAILURE() << "prepare succeeded";
        } catch (const AudioError& e) {
            EXPECT_EQ(e.domain(), platform.domain());
            EXPECT_EQ(e.code(), platform.code());
            EXPECT_EQ(e.text(), platform.text());
        }
        // The core is made once per run; it stays for the next attempt.
        ASSERT_TRUE(audio.hasCore());
        sound_engine* core = audio.core();
        EXPECT_FALSE(audio.isRunning());

        device.openError.reset();
        device.startError.reset();
        audio.prepare();
        EXPECT_TRUE(audio.isRunning());
        EXPECT_EQ(audio.core(), core);
        EXPECT_EQ(audio.coreRate(), 48000.0);
        // After a failed start the stream is opened afresh, at the core's rate.
        EXPECT_EQ(device.openCount, failOpen ? 1 : 2);
        EXPECT_EQ(device.openedRate, 48000.0);
    }
}

TEST_F(AudioEngineTest, ADeviceChangeReachesTheOwnerOnItsThreadAndTheStreamReopensAtTheCoreRate) {
    fake->rate = 48000.0;
    engine->prepare();
    sound_engine* core = engine->core();

    std::vector<QString> messages;
    QThread* heardOn = nullptr;
    engine->setOnFailure([&](const QString& text) {
        messages.push_back(text);
        heardOn = QThread::currentThread();
    });

    // The new device prefers another rate; the device reports from its own thread.
    fake->rate = 44100.0;
    // Joining here means the report has been made before the next check, so an empty list proves
    // that it is waiting in the queue and not merely late.
    std::thread([this] { fake->signalFailure(); }).join();
    EXPECT_TRUE(messages.empty()) << "the failure must arrive queued, not on the audio thread";
    deliverQueued();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              QStringLiteral("Аудиоустройство изменилось. Нажми «Играть», чтобы продолжить."));
    // The owner is called on the thread that runs the queue, so it may touch its own state without
    // locks.
    EXPECT_EQ(heardOn, QThread::currentThread());
    EXPECT_FALSE(engine->isRunning());

    // The core's rate is fixed when it is created. The reopened stream therefore asks for 48000 Hz
    // although the device now prefers 44100, otherwise pitch and tempo would shift.
    engine->prepare();
    EXPECT_TRUE(engine->isRunning());
    EXPECT_EQ(engine->core(), core);
    EXPECT_EQ(engine->coreRate(), 48000.0);
    EXPECT_EQ(fake->openCount, 2);
    EXPECT_EQ(fake->openedRate, 48000.0);
}

// Without a handler the report must not call an empty function, yet the next prepare() still has
// to open a new stream instead of resuming the old one.
TEST_F(AudioEngineTest, ADeviceChangeWithNobodyListeningOnlyMarksTheStreamForReopening) {
    engine->prepare();
    fake->signalFailure();
    deliverQueued();
    engine->prepare();
    EXPECT_TRUE(engine->isRunning());
    EXPECT_EQ(fake->openCount, 2);
}

// The handler captures a local of the test, standing for an owner that may be gone by the time the
// queue runs.
TEST_F(AudioEngineTest, AFailureStillQueuedWhenTheEngineGoesAwayIsDropped) {
    engine->prepare();
    bool heard = false;
    engine->setOnFailure([&](const QString&) { heard = true; });
    fake->signalFailure();
    engine.reset();
    deliverQueued();
    EXPECT_FALSE(heard);
}

TEST_F(AudioEngineTest, DestructionClosesTheStreamWhileTheCoreStillExists) {
    engine->prepare();
    // Neither starting value can come from a successful silent render, so the test also fails if
    // the close callback never runs.
    int renderAtClose = -3;
    float peakAtClose = -1.0f;
    fake->onClose = [&] {
        // Rendering from inside the close imitates a last device callback during teardown. A
        // result of 0 shows that the core is still there to serve it.
        renderAtClose = fake->render(256);
        // fmax ignores NaN, so the loop below turns a non-finite sample into 99 to make it visible
        // in the peak.
        peakAtClose = 0.0f;
        for (float x : fake->left)
            peakAtClose = std::isfinite(x) ? std::fmax(peakAtClose, std::fabs(x)) : 99.0f;
    };
    engine.reset();
    EXPECT_EQ(renderAtClose, 0);
    EXPECT_EQ(peakAtClose, 0.0f); // master 0: silence, every frame written
}

// The results are told apart by value: -2 for no stream, -1 for refused buffers and 0 for a
// rendered block.
TEST_F(AudioEngineTest, TheRenderBlockNeedsTwoUsableBuffers) {
    EXPECT_EQ(fake->render(16), -2) << "no stream before the first prepare";
    engine->prepare();

    constexpr std::uint32_t kFrames = 64;
    std::array<float, kFrames> a{};
    std::array<float, kFrames> b{};
    struct Case {
        const char* name;
        std::array<float*, 2> channels;
        int count;
    };
    for (const Case& c :
         {Case{"one buffer", {a.data(), b.data()}, 1}, Case{"left null", {nullptr, b.data()}, 2},
          Case{"right null", {a.data(), nullptr}, 2}}) {
        SCOPED_TRACE(c.name);
        // The marker value 7 shows whether a refused call wrote anything, even into the one buffer
        // that was usable.
        a.fill(7.0f);
        b.fill(7.0f);
        EXPECT_EQ(fake->renderChannels(c.channels.data(), c.count, kFrames), -1);
        EXPECT_EQ(a[0], 7.0f);
        EXPECT_EQ(b[kFrames - 1], 7.0f);
    }
    // The array of channel pointers itself may be null, which must be caught before either entry
    // is read.
    EXPECT_EQ(AudioEngine::renderBlock(engine->core(), nullptr, 2, kFrames), -1);

    // Master gain 0: the core writes every frame of both channels, silence included.
    EXPECT_EQ(fake->render(kFrames), 0);
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        ASSERT_EQ(fake->left[i], 0.0f) << i;
        ASSERT_EQ(fake->right[i], 0.0f) << i;
    }

    // Parameter 0 is the master gain, so raising a source alone would leave the block silent. Both
    // are raised before a longer block is checked for sound.
    engine->setParameter(0, 1.0f);
    engine->setParameter(1, 1.0f);
    EXPECT_EQ(fake->render(4096), 0);
    float peak = 0.0f;
    for (float x : fake->left)
        peak = std::fmax(peak, std::fabs(x));
    EXPECT_GT(peak, 0.0f);
}

} // namespace
} // namespace selvo
