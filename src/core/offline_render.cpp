// Offline rendering on two threads: a helper runs the first half of each chunk (control work,
// step, voices) into a small ring of chunk records while the calling thread runs the second half
// (the audio path after the voices) of the chunks before, in order. The two halves touch
// disjoint parts of the engine (see chunk_record), so the samples are those of sound_render.
#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

#include "chunk.h"
#include "dsp/denormal_guard.h"

#include "engine.h"

namespace {

// Records in flight: enough for the helper to stay ahead through uneven chunks, and for a record
// to leave the caller's caches before the helper writes it again (measured: 16 beats 4).
constexpr uint32_t k_ring = 16;

const render_stages& stages_of(const sound_engine* e) {
#ifdef SELVO_WIDE_KERNELS
    if (e->kernel == KERNEL_AVX512) return selvo_stages_avx512;
    if (e->kernel == KERNEL_AVX2) return selvo_stages_avx2;
#endif
    return selvo_stages_base;
}

// A chunk takes some microseconds: a wait for the other thread is usually over within one, so a
// waiting thread spins that long before it sleeps (a sleep and its wake cost as much again).
constexpr int k_spins = 2000;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

bool past(uint32_t now, uint32_t value) {
    return static_cast<int32_t>(now - value) > 0;
}

// Waits until `counter` is past `value`; returns what it read.
uint32_t wait_past(const std::atomic<uint32_t>& counter, uint32_t value) {
    uint32_t now = counter.load(std::memory_order_acquire);
    for (int spin = 0; spin < k_spins && !past(now, value); ++spin) {
        relax();
        now = counter.load(std::memory_order_acquire);
    }
    while (!past(now, value)) {
        counter.wait(now, std::memory_order_acquire);
        now = counter.load(std::memory_order_acquire);
    }
    return now;
}

void copy_frames(double* to, const double* from, int32_t frames) {
    __builtin_memcpy(to, from, sizeof(double) * static_cast<size_t>(frames));
}

// Copies the part of a record its chunk uses. The helper writes each record in its ring slot;
// the caller takes a copy before it works on the chunk, which frees the slot at once, and its own
// writes (the series it asks for) stay on lines the helper does not write again. (A copy on the
// helper's side as well, out of a record of its own, cost the helper more than it saved.)
void copy_used(chunk_record& to, const chunk_record& from) {
    const chunk_frames& a = from.f;
    chunk_frames& b = to.f;
    const int32_t n = a.frames;
    b.frames = n;
    __builtin_memcpy(b.column_of, a.column_of, sizeof a.column_of);
    __builtin_memcpy(b.constant, a.constant, sizeof a.constant);
    __builtin_memcpy(b.series_of, a.series_of, sizeof a.series_of);
    b.series_used = a.series_used;
    b.filled_count = a.filled_count;
    __builtin_memcpy(b.filled_bits, a.filled_bits, sizeof a.filled_bits);
    __builtin_memcpy(b.filled_series, a.filled_series, sizeof a.filled_series);
    for (int32_t s = 0; s < a.series_used; ++s)
        copy_frames(b.series[s], a.series[s], n);
    // The second half works out the phases itself.
    copy_frames(b.time, a.time, n);
    b.split = a.split;
    b.slow_wet_before = a.slow_wet_before;
    copy_frames(b.noise, a.noise, n);
    for (int ch = 0; ch < 2; ++ch)
        copy_frames(b.white[ch], a.white[ch], n);

    const voice_play_block& x = from.play;
    voice_play_block& y = to.play;
    y.frames = x.frames;
    y.count = x.count;
    __builtin_memcpy(y.slot, x.slot, sizeof x.slot[0] * static_cast<size_t>(x.count));
    __builtin_memcpy(y.placement, x.placement,
                     sizeof x.placement[0] * static_cast<size_t>(x.count));
    for (int32_t k = 0; k < x.count; ++k) {
        const voice_output& played = x.out[x.slot[k]];
        voice_output& copy = y.out[x.slot[k]];
        copy.from = played.from;
        copy.to = played.to;
        copy_frames(copy.a + played.from, played.a + played.from, played.to - played.from);
    }
    to.due = from.due;
}

} // namespace

struct sound_offline {
    sound_engine* engine;
    chunk_record ring[k_ring];
    chunk_record mine; // the second half's record, the caller's alone

    // The call under way: written by the caller before it advances `calls`.
    const render_stages* stages;
    render_coeffs coeffs;
    uint32_t frames;

    // Counters that only grow (modulo 2^32): calls started, chunks whose first half is in the
    // ring, chunks the caller has taken out of the ring. Each is the other thread's edge to wait
    // on.
    alignas(64) std::atomic<uint32_t> calls{0};
    alignas(64) std::atomic<uint32_t> produced{0};
    alignas(64) std::atomic<uint32_t> consumed{0};
    std::atomic<bool> closing{false};
    std::thread helper;

    void run_helper() {
        uint32_t seen = 0;
        uint32_t chunk = 0; // the next chunk to produce
        for (;;) {
            seen = wait_past(calls, seen);
            if (closing.load(std::memory_order_acquire)) return;
            denormal_guard flush_denormals;
            for (uint32_t left = frames; left > 0;) {
                // The slot is free once the caller has taken the chunk that held it.
                wait_past(consumed, chunk - k_ring);
                const auto room = static_cast<int32_t>(std::min<uint32_t>(left, RENDER_CHUNK));
                const int32_t n = stages->front(engine, &coeffs, &ring[chunk % k_ring], room);
                left -= static_cast<uint32_t>(n);
                produced.store(++chunk, std::memory_order_release);
                produced.notify_one();
            }
        }
    }

    void render(float* left, float* right, uint32_t count) {
        denormal_guard flush_denormals;
        // The helper is idle between calls: the engine is this thread's until the call starts.
        stages = &stages_of(engine);
        stages->begin(engine, &coeffs);
        // An empty call only takes its snapshot; the helper is not woken for it.
        if (count == 0) return;
        frames = count;
        uint32_t chunk = consumed.load(std::memory_order_relaxed);
        calls.fetch_add(1, std::memory_order_release);
        calls.notify_one();
        for (uint32_t done = 0; done < count;) {
            wait_past(produced, chunk);
            copy_used(mine, ring[chunk % k_ring]);
            consumed.store(++chunk, std::memory_order_release);
            consumed.notify_one();
            const auto n = static_cast<uint32_t>(mine.f.frames);
            stages->back(engine, &coeffs, &mine, left + done, right + done);
            done += n;
        }
    }
};

extern "C" sound_offline* sound_offline_create(sound_engine* engine) {
    if (!engine) return nullptr;
    auto* o = new (std::nothrow) sound_offline;
    if (!o) return nullptr;
    o->engine = engine;
    try {
        o->helper = std::thread([o] { o->run_helper(); });
    } catch (...) {
        // No thread (std::system_error) or no memory for its start (std::bad_alloc): the
        // caller renders on one thread instead.
        delete o;
        return nullptr;
    }
    return o;
}

extern "C" void sound_render_offline(sound_offline* o, float* left, float* right, uint32_t frames) {
    if (!o || !left || !right) return;
    o->render(left, right, frames);
}

extern "C" void sound_offline_destroy(sound_offline* o) {
    if (!o) return;
    o->closing.store(true, std::memory_order_release);
    o->calls.fetch_add(1, std::memory_order_release);
    o->calls.notify_one();
    o->helper.join();
    delete o;
}
