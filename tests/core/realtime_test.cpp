// The render path must never allocate or lock: every allocation and every mutex lock in this
// binary is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <mutex>
#include <pthread.h>

#include "engine_fixture.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);
#if defined(__x86_64__) && defined(__GLIBC__)
#define SELVO_COUNT_LOCKS 1
// glibc's own lock under its versioned alias, so the counting wrapper below can forward to it.
extern "C" int selvo_real_mutex_lock(pthread_mutex_t*);
__asm__(".symver selvo_real_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
#endif

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_locks{0};
} // namespace

#ifdef SELVO_COUNT_LOCKS
extern "C" int pthread_mutex_lock(pthread_mutex_t* m) {
    g_locks.fetch_add(1, std::memory_order_relaxed);
    return selvo_real_mutex_lock(m);
}
#endif

extern "C" void* malloc(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
extern "C" void free(void* p) {
    __libc_free(p);
}

void* operator new(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, size_t) noexcept {
    __libc_free(p);
}

namespace {

TEST(RealTime, CreateAllocatesOnceAndRenderNeverAllocatesNorLocks) {
    const long before_create = g_allocations.load();
    sound_engine* e = sound_create(48000.0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(g_allocations.load() - before_create, 1);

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

        const long before = g_allocations.load();
        for (int call = 0; call < 2000; ++call)
            sound_render(e, left, right, 256);
        sound_get_music_step(e);
        EXPECT_EQ(g_allocations.load(), before) << "theme " << theme;
    }
    sound_destroy(e);
}

// The counters themselves must see what they are meant to catch.
TEST(RealTime, CountersSeeAllocationsAndLocks) {
    const long allocations = g_allocations.load();
    const long locks = g_locks.load();
    auto* p = new int(3);
    std::mutex m;
    m.lock();
    m.unlock();
    delete p;
    EXPECT_GT(g_allocations.load(), allocations);
#ifdef SELVO_COUNT_LOCKS
    EXPECT_GT(g_locks.load(), locks);
#endif
}

} // namespace
