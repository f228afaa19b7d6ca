/*
 * Takes over the allocation functions, and the mutex lock where glibc's own can be named, with
 * versions that count a call when the calling thread is watched and then forward to glibc. The
 * flag is per thread but the totals are shared by all threads and never reset here, so a caller
 * compares readings taken before and after the code it measures.
 */
#include "support/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <pthread.h>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);
#if defined(__x86_64__) && defined(__GLIBC__)
#define SELVO_COUNT_LOCKS 1
// glibc's own lock under its versioned name, so that the counting wrapper can forward to it.
extern "C" int selvo_real_mutex_lock(pthread_mutex_t*);
__asm__(".symver selvo_real_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
#endif

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_locks{0};
// Initial-exec TLS in the executable: reading it never allocates.
thread_local bool t_watched = false;

void countAllocation() {
    if (t_watched) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace selvo::test {
void watchThisThread(bool on) {
    t_watched = on;
}
long watchedAllocations() {
    return g_allocations.load();
}
long watchedLocks() {
    return g_locks.load();
}
bool locksCounted() {
#ifdef SELVO_COUNT_LOCKS
    return true;
#else
    return false;
#endif
}
} // namespace selvo::test

#ifdef SELVO_COUNT_LOCKS
extern "C" int pthread_mutex_lock(pthread_mutex_t* m) {
    if (t_watched) g_locks.fetch_add(1, std::memory_order_relaxed);
    // Calling pthread_mutex_lock here would re-enter this wrapper without end.
    return selvo_real_mutex_lock(m);
}
#endif

extern "C" void* malloc(size_t n) {
    countAllocation();
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    countAllocation();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    countAllocation();
    return __libc_realloc(p, n);
}
extern "C" void free(void* p) {
    __libc_free(p);
}

void* operator new(size_t n) {
    countAllocation();
    // Goes straight to glibc, since malloc above would count the same allocation twice. A size of
    // 0 becomes 1 because new must not return null, which malloc(0) may.
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    // The scalar form does the counting, so an array counts once.
    return operator new(n);
}
void* operator new(size_t n, std::align_val_t a) {
    countAllocation();
    if (void* p = __libc_memalign(static_cast<size_t>(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) {
    return operator new(n, a);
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
// glibc releases memalign blocks with plain free, so the alignment is not needed.
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
