// The live output on a real PortAudio stream. ALSA's configuration comes from ALSA_CONFIG_PATH,
// set per test group by CTest: "NullOutput" runs on a null device (one output, not clocked),
// "NoOutput" on a configuration without a working output.
#include "session/AudioEngine.h"
#include "session/PortAudioBackend.h"

#include <QString>
#include <gtest/gtest.h>
#ifndef SELVO_WITHOUT_ALLOCATION_COUNTER
#include "support/allocation_counter.h"
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace selvo {
namespace {

// Fills a buffer allocated up front with what the stream produced, on the audio thread.
struct Capture {
    // Both channels get their full size here, so the tap only copies into existing storage and
    // never grows a vector on the audio thread.
    explicit Capture(std::size_t capacity) : left(capacity), right(capacity) {}

    std::vector<float> left;
    std::vector<float> right;
    // While this is false the tap counts buffers but copies no samples.
    std::atomic<bool> armed{false};
    // Number of frames recorded so far, and also the index where the next buffer is written. It
    // never exceeds the size of the vectors.
    std::atomic<std::size_t> frames{0};
    // Counts every call of the tap, armed or not, so a test can tell whether the stream still asks
    // for audio.
    std::atomic<long> buffers{0};

    static void tap(void* self, const float* l, const float* r, std::uint32_t n) {
        auto* c = static_cast<Capture*>(self);
        c->buffers.fetch_add(1, std::memory_order_relaxed);
        if (!c->armed.load(std::memory_order_acquire)) return;
        const std::size_t at = c->frames.load(std::memory_order_relaxed);
        // Clamps the copy to the room left: with 48000 slots, 47900 filled and a buffer of 256
        // frames, 100 are copied. Once the vectors are full every later call takes 0 frames and
        // leaves the recording as it is.
        const std::size_t take = std::min<std::size_t>(n, c->left.size() - at);
        std::copy_n(l, take, c->left.begin() + static_cast<std::ptrdiff_t>(at));
        std::copy_n(r, take, c->right.begin() + static_cast<std::ptrdiff_t>(at));
        // The count is stored after the samples, with release order. A thread that sees the new
        // count through the acquire load in full() therefore also sees the samples it covers.
        c->frames.store(at + take, std::memory_order_release);
    }

    // Starts a fresh recording of the next frames.
    void rearm() {
        armed.store(false);
        frames.store(0);
        armed.store(true, std::memory_order_release);
    }
    bool full() const { return frames.load(std::memory_order_acquire) >= left.size(); }
};

// The null device runs as fast as it can; the deadline only keeps a broken stream from hanging
// the suite, it is no statement about speed.
template <typename Done> bool waitUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        // The condition is tested before the deadline, so one that already holds returns true
        // without sleeping. A false result means the wait timed out, and callers have to assert on
        // it.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A NaN or infinite sample turns the result into infinity, and it stays there because no later
// sample is larger. With a plain maximum a NaN would be skipped, since comparing with it is false;
// this way it fails the upper bound check in the test.
float peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float x : v)
        p = std::isfinite(x) ? std::max(p, std::fabs(x)) : INFINITY;
    return p;
}

// Compares the strings exactly, so the variable must spell the path just as the build's macro
// does. In a run without that setting the tests skip themselves instead of opening the machine's
// real output.
bool configured(const char* conf) {
    return qEnvironmentVariable("ALSA_CONFIG_PATH") == QString::fromUtf8(conf);
}

// The engine owns the backend, and the backend holds a raw pointer to the capture. Members are
// destroyed in reverse order, so the capture has to stay declared before the engine to outlive the
// stream that writes to it.
class NullOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!configured(SELVO_ALSA_NULL_CONF))
            GTEST_SKIP() << "needs ALSA_CONFIG_PATH=" << SELVO_ALSA_NULL_CONF << " (run by ctest)";
        auto backend = std::make_unique<PortAudioBackend>();
        // The tap is set while this function still holds the backend; after the move below the
        // local pointer is empty.
        backend->setRenderTap(&Capture::tap, &capture);
        engine = std::make_unique<AudioEngine>(std::move(backend));
    }

    // Loud enough to hear: master, noise, pad and melody up.
    void makeAudible() {
        for (auto [id, value] : {std::pair{0, 0.8f}, {1, 0.6f}, {4, 0.6f}, {11, 0.6f}})
            engine->setParameter(id, value);
    }

    // One second of sound at 48000 Hz, or six seconds at 8000 Hz, the lowest rate the test
    // accepts.
    Capture capture{48000};
    std::unique_ptr<AudioEngine> engine;
};

TEST_F(NullOutput, PlaysTheCoreThroughTheStreamStopsOnPauseAndResumesWithTheSameCore) {
    engine->prepare();
    ASSERT_TRUE(engine->hasCore());
    EXPECT_TRUE(engine->isRunning());
    EXPECT_GE(engine->coreRate(), 8000.0);
    // Kept to compare after the pause: the same pointer then shows that resuming did not build
    // another core.
    sound_engine* const core = engine->core();

    makeAudible();
    capture.rearm();
    ASSERT_TRUE(waitUntil([&] { return capture.full(); }));
    EXPECT_GT(peak(capture.left), 1e-3f);
    EXPECT_GT(peak(capture.right), 1e-3f);
    EXPECT_LE(peak(capture.left), 1.0f);

    engine->pause();
    EXPECT_FALSE(engine->isRunning());
    // Read once pause() has returned. The null device is not clocked, so a stream still running
    // would very likely raise the count during the short sleep that follows.
    const long buffers = capture.buffers.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(capture.buffers.load(), buffers) << "a stopped stream asked for more audio";

    engine->prepare();
    EXPECT_TRUE(engine->isRunning());
    EXPECT_EQ(engine->core(), core);
    capture.rearm();
    ASSERT_TRUE(waitUntil([&] { return capture.full(); }));
    // makeAudible() is not called again after the pause, so sound here also shows that the core
    // kept its parameters.
    EXPECT_GT(peak(capture.left), 1e-3f);
}

TEST_F(NullOutput, PrepareWhileRunningKeepsTheStreamGoing) {
    engine->prepare();
    sound_engine* const core = engine->core();
    // A second prepare() on a running engine must neither replace the core nor stop the stream;
    // the recording below proves that buffers still arrive.
    engine->prepare();
    EXPECT_EQ(engine->core(), core);
    EXPECT_TRUE(engine->isRunning());
    capture.rearm();
    EXPECT_TRUE(waitUntil([&] { return capture.full(); }));
}

#ifndef SELVO_WITHOUT_ALLOCATION_COUNTER
// The render block on the real audio thread, between the device's own work: no heap
// allocation and no mutex, whatever the control thread writes meanwhile. (ALSA itself locks
// around each buffer, outside the block, so only the block is watched.)
struct WatchedRender {
    sound_engine* core = nullptr;
    // Written by the test thread and read by the audio thread at the start of each block.
    std::atomic<bool> watch{false};
    // Counts only blocks rendered under watch, so waiting on it guarantees that many checked
    // blocks.
    std::atomic<long> calls{0};
    std::atomic<int> failures{0};

    static int render(void* self, float* const* channels, int count, std::uint32_t frames) {
        auto* w = static_cast<WatchedRender*>(self);
        // Read once per block, so the decision to watch and the decision to count agree even if
        // the test flips the flag halfway through.
        const bool watch = w->watch.load(std::memory_order_relaxed);
        test::watchThisThread(watch);
        const int status = AudioEngine::renderBlock(w->core, channels, count, frames);
        // Watching ends before control returns to the stream, because ALSA's own locks around the
        // buffer would otherwise be counted.
        test::watchThisThread(false);
        if (status != 0) w->failures.fetch_add(1, std::memory_order_relaxed);
        if (watch) w->calls.fetch_add(1, std::memory_order_relaxed);
        return status;
    }
};

TEST(NullOutputRender, TheRenderBlockOnTheAudioThreadNeitherAllocatesNorLocks) {
    if (!configured(SELVO_ALSA_NULL_CONF))
        GTEST_SKIP() << "needs ALSA_CONFIG_PATH=" << SELVO_ALSA_NULL_CONF << " (run by ctest)";
    PortAudioBackend backend;
    const double rate = backend.defaultOutputRate();
    WatchedRender probe;
    // The core is created at the same rate the stream is opened with below.
    probe.core = sound_create(rate);
    ASSERT_NE(probe.core, nullptr);
    for (int id : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13})
        sound_set(probe.core, id, 0.8f);
    // A returned value is an error, so an empty result means the stream opened.
    ASSERT_FALSE(backend.open(rate, &WatchedRender::render, &probe).has_value());
    ASSERT_FALSE(backend.start().has_value());

    // The counters keep running across tests, so only the difference from these starting values
    // counts.
    const long allocations = test::watchedAllocations();
    const long locks = test::watchedLocks();
    probe.watch.store(true);
    for (int theme = 0; theme <= 6; ++theme) {
        sound_set(probe.core, 15, static_cast<float>(theme));
        // The remainders keep the arguments in range while the theme runs from 0 to 6: themes 5
        // and 6 reuse intents 0 and 1, and the drum design index repeats 0, 1, 2.
        sound_set_musical_intent(probe.core, theme % 5, 0.3f);
        sound_set_drum_design(probe.core, theme % 3, 0x1111, 0x1010, 0x5555, 0.6f, 0.4f);
        sound_set_voice_duck(probe.core, 0.5f);
        // Each round waits for 50 more watched blocks after its writes, so the seven rounds check
        // at least 350 blocks.
        const long target = probe.calls.load() + 50;
        ASSERT_TRUE(waitUntil([&] { return probe.calls.load() >= target; }));
    }
    probe.watch.store(false);
    // The stream must be closed before the core is destroyed, since the render callback uses the
    // core until then.
    backend.close();
    sound_destroy(probe.core);

    EXPECT_EQ(test::watchedAllocations() - allocations, 0);
    EXPECT_EQ(test::watchedLocks() - locks, 0);
    EXPECT_EQ(probe.failures.load(), 0);
}

// The counters must see what they are meant to catch.
TEST(NullOutputCounters, SeeAllocationsAndLocksOfAWatchedThread) {
    const long allocations = test::watchedAllocations();
    const long locks = test::watchedLocks();
    // A thread of its own keeps the deliberate allocation and lock away from the test thread, and
    // join() makes sure both have happened before the counters are read.
    std::thread([] {
        test::watchThisThread(true);
        static std::atomic<int*> sink{nullptr};
        // Publishing the pointer through a static atomic keeps the compiler from removing an
        // otherwise unused allocation.
        sink.store(new int(1));
        pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
        pthread_mutex_lock(&m);
        pthread_mutex_unlock(&m);
        delete sink.exchange(nullptr);
        test::watchThisThread(false);
    }).join();
    EXPECT_GT(test::watchedAllocations(), allocations);
#if defined(__x86_64__) && defined(__GLIBC__)
    // Lock counting is asserted only on x86-64 with glibc; on other platforms this test proves
    // just the allocation counter.
    EXPECT_GT(test::watchedLocks(), locks);
#endif
}
#endif

TEST(NoOutput, PrepareThrowsTheNoOutputErrorAndCreatesNoCore) {
    if (!configured(SELVO_ALSA_NONE_CONF))
        GTEST_SKIP() << "needs ALSA_CONFIG_PATH=" << SELVO_ALSA_NONE_CONF << " (run by ctest)";
    AudioEngine engine(std::make_unique<PortAudioBackend>());
    // The second attempt shows that a failed prepare() leaves nothing behind: it throws the same
    // error again, and there is still no core and no running stream.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            engine.prepare();
            ADD_FAILURE() << "prepare succeeded without an output";
        } catch (const AudioError& e) {
            EXPECT_EQ(e.domain(), QStringLiteral("Selvo"));
            EXPECT_EQ(e.code(), 1);
            EXPECT_EQ(e.text(), QStringLiteral("Нет доступного аудиовыхода"));
        }
        EXPECT_FALSE(engine.hasCore());
        EXPECT_FALSE(engine.isRunning());
    }
}

} // namespace
} // namespace selvo
