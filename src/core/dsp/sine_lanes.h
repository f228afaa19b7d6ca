// Two doubles in the lanes of an SSE2 register, and the sine table read for both at once. Each
// lane performs exactly the operations of the scalar code, so the results are the same to the
// bit.
#pragma once

#include <emmintrin.h>

using lanes = __m128d; // [0] first value, [1] second

inline lanes lanes_of(double a, double b) {
    return _mm_set_pd(b, a);
}
inline lanes lanes_all(double a) {
    return _mm_set1_pd(a);
}
inline double lane0(lanes v) {
    return _mm_cvtsd_f64(v);
}
inline double lane1(lanes v) {
    return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
}

// Table entries i and i + 1 as doubles.
inline lanes entry_pair(const float* entry) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(entry))));
}

// sin(2π·phase) per lane for phases in 0..1 (or, with `wrap`, any phase below 2^31): the
// interpolated table lookup of sine_unit / sine_lookup_positive. Each lane reads its entry
// pair with one load.
template <bool wrap> inline lanes sine_lanes(const float* table, lanes phase) {
    if constexpr (wrap) phase = phase - _mm_cvtepi32_pd(_mm_cvttpd_epi32(phase));
    const lanes pos = phase * lanes_all(2048.0);
    const __m128i index = _mm_cvttpd_epi32(pos);
    const int i0 = _mm_cvtsi128_si32(index);
    const int i1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1));
    const lanes pair0 = entry_pair(table + i0);
    const lanes pair1 = entry_pair(table + i1);
    const lanes a = _mm_unpacklo_pd(pair0, pair1);
    const lanes b = _mm_unpackhi_pd(pair0, pair1);
    return a + (b - a) * (pos - _mm_cvtepi32_pd(index));
}
