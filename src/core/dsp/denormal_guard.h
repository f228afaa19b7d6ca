// Flushes denormals to zero for the lifetime of the guard and restores the FPU mode after:
// decaying filters and reverb tails would otherwise slow the audio thread to a crawl.
#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
class denormal_guard {
  public:
    denormal_guard() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040u); } // FTZ | DAZ
    ~denormal_guard() { _mm_setcsr(saved_); }
    denormal_guard(const denormal_guard&) = delete;
    denormal_guard& operator=(const denormal_guard&) = delete;

  private:
    unsigned saved_;
};
#elif defined(__aarch64__)
#include <cstdint>
class denormal_guard {
  public:
    denormal_guard() {
        asm volatile("mrs %0, fpcr" : "=r"(saved_));
        asm volatile("msr fpcr, %0" ::"r"(saved_ | (1ull << 24))); // FZ
    }
    ~denormal_guard() { asm volatile("msr fpcr, %0" ::"r"(saved_)); }
    denormal_guard(const denormal_guard&) = delete;
    denormal_guard& operator=(const denormal_guard&) = delete;

  private:
    uint64_t saved_;
};
#else
class denormal_guard {};
#endif
