// The render path must never allocate or lock: every allocation and every mutex lock of the
// test's thread is counted.
#include <gtest/gtest.h>

#include <mutex>

#include "engine_fixture.h"
#include "support/allocation_counter.h"

using selvo::test::watchedAllocations;
using selvo::test::watchedLocks;

namespace {

TEST(RealTime, CreateAllocatesOnceAndRenderNeverAllocatesNorLocks) {
    selvo::test::watchThisThread(true);
    const long before_create = watchedAllocations();
    sound_engine* e = sound_create(48000.0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(watchedAllocations() - before_create, 1);

    float left[256], right[256];
    for (int theme = 0; theme <= 6; ++theme) {
        for (int id : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13})
            sound_set(e, id, 1.0f);
        for (int id = 18; id <= 33; ++id)
            sound_set(e, id, 0.7f);
        sound_set(e, 15, static_cast<float>(theme));
        sound_set_musical_intent(e, theme % 5, 0.3f);
        sound_set_drum_design(e, theme % 3, 0x1111, 0x1010, 0x5555, 0.6f, 0.4f);
        sound_set_voice_duck(e, 0.5f);

        const long before = watchedAllocations();
        const long locksBefore = watchedLocks();
        for (int call = 0; call < 2000; ++call)
            sound_render(e, left, right, 256);
        sound_get_music_step(e);
        EXPECT_EQ(watchedAllocations(), before) << "theme " << theme;
        EXPECT_EQ(watchedLocks(), locksBefore) << "theme " << theme;
    }
    sound_destroy(e);
    selvo::test::watchThisThread(false);
}

// The counters themselves must see what they are meant to catch.
TEST(RealTime, CountersSeeAllocationsAndLocks) {
    selvo::test::watchThisThread(true);
    const long allocations = watchedAllocations();
    const long locks = watchedLocks();
    // A direct call: a new-expression and its delete may be elided by the compiler.
    void* p = ::operator new(sizeof(int));
    std::mutex m;
    m.lock();
    m.unlock();
    ::operator delete(p);
    selvo::test::watchThisThread(false);
    EXPECT_GT(watchedAllocations(), allocations);
    if (selvo::test::locksCounted()) {
        EXPECT_GT(watchedLocks(), locks);
    }
}

} // namespace
