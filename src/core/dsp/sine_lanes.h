// Table sines of a whole series of phases, several lanes at a time (eight where the processor has
// AVX-512, four with AVX2, two otherwise): the same values as sine_unit and sine_at frame by
// frame. Each lane loads its entry of the step table (sine_steps_fill), the table value and the
// step to the next as sine_unit computes them, in one load, and interpolates with sine_unit's
// operations.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "dsp/sine_table.h"

namespace sine_lanes_detail {

#if defined(__AVX512F__)
inline constexpr int lanes = 8;
#elif defined(__AVX2__)
inline constexpr int lanes = 4;
#else
inline constexpr int lanes = 2;
#endif

typedef double values __attribute__((vector_size(8 * lanes)));
typedef int32_t indices __attribute__((vector_size(4 * lanes)));
typedef double values_at_double __attribute__((vector_size(8 * lanes), aligned(8), may_alias));

// sine_unit of a phase in 0..1 by the step table.
inline double step_sine(const double* steps, double phase) {
    const double pos = phase * 2048.0;
    const int i = static_cast<int>(pos);
    return steps[2 * i] + steps[2 * i + 1] * (pos - i);
}

// sine_at's whole part: the largest whole number not above the phase, by rounding arithmetic.
template <class T> inline T whole_below(T phase) {
    constexpr double k_round = 6755399441055744.0; // 1.5 × 2^52
    const T nearest = (phase + k_round) - k_round;
    const T below = nearest - 1.0;
    return nearest > phase ? below : nearest;
}

// The whole part of positions or phases in 0..2^31, truncated.
#if defined(__AVX512F__)
inline __attribute__((always_inline)) values whole_of(values x) {
    return reinterpret_cast<values>(
        _mm512_roundscale_pd(reinterpret_cast<__m512d>(x), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
}
#elif defined(__AVX2__)
inline __attribute__((always_inline)) values whole_of(values x) {
    return reinterpret_cast<values>(
        _mm256_round_pd(reinterpret_cast<__m256d>(x), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
}
#else
inline __attribute__((always_inline)) values whole_of(values x) {
    return __builtin_convertvector(__builtin_convertvector(x, indices), values);
}
#endif

#if defined(__AVX2__)
// The step-table entries of four lanes from their offsets (twice their indices): lanes 0 and 2
// side by side in `even`, lanes 1 and 3 in `odd`, each entry in its own 128 bits. The offsets are
// taken out in pairs, 64 bits at a time, and split unsigned in the integer unit: fewer of the
// vector unit's shuffles than one extraction per lane, and no sign extension.
inline __attribute__((always_inline)) void entries_of_four(const double* steps, __m128i twice,
                                                           __m256d& even, __m256d& odd) {
    const auto low = static_cast<uint64_t>(_mm_cvtsi128_si64(twice));
    const auto high = static_cast<uint64_t>(_mm_extract_epi64(twice, 1));
    const auto pair = [](const double* first, const double* second) {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(first)), _mm_load_pd(second),
                                    1);
    };
    even = pair(steps + static_cast<uint32_t>(low), steps + static_cast<uint32_t>(high));
    odd = pair(steps + (low >> 32), steps + (high >> 32));
}
#endif

// The step table's entries at each lane's position (0 up to the table's size): the table value a
// and the step d to the next, and the position's fraction f. With AVX2 and wider, the whole part
// is truncated in the double lanes too, so the fraction needs no conversion back (both
// truncations give the same whole number) and the indices leave the vector register without a
// detour; the indices are doubled there, once for all lanes, into offsets.
#if defined(__AVX512F__)
inline __attribute__((always_inline)) void table_steps(const double* steps, values pos, values& a,
                                                       values& d, values& f) {
    const __m512d p = reinterpret_cast<__m512d>(pos);
    const __m256i index = _mm512_cvttpd_epi32(p);
    const __m256i twice = _mm256_add_epi32(index, index);
    __m256d even_low, odd_low, even_high, odd_high;
    entries_of_four(steps, _mm256_castsi256_si128(twice), even_low, odd_low);
    entries_of_four(steps, _mm256_extracti128_si256(twice, 1), even_high, odd_high);
    const __m512d even = _mm512_insertf64x4(_mm512_castpd256_pd512(even_low), even_high, 1);
    const __m512d odd = _mm512_insertf64x4(_mm512_castpd256_pd512(odd_low), odd_high, 1);
    a = reinterpret_cast<values>(_mm512_unpacklo_pd(even, odd));
    d = reinterpret_cast<values>(_mm512_unpackhi_pd(even, odd));
    f = pos - whole_of(pos);
}
#elif defined(__AVX2__)
inline __attribute__((always_inline)) void table_steps(const double* steps, values pos, values& a,
                                                       values& d, values& f) {
    const __m128i index = _mm256_cvttpd_epi32(reinterpret_cast<__m256d>(pos));
    __m256d even, odd;
    entries_of_four(steps, _mm_add_epi32(index, index), even, odd);
    a = reinterpret_cast<values>(_mm256_unpacklo_pd(even, odd));
    d = reinterpret_cast<values>(_mm256_unpackhi_pd(even, odd));
    f = pos - whole_of(pos);
}
#else
inline __attribute__((always_inline)) void table_steps(const double* steps, values pos, values& a,
                                                       values& d, values& f) {
    const indices index = __builtin_convertvector(pos, indices);
    const __m128d p0 = _mm_load_pd(steps + 2 * index[0]);
    const __m128d p1 = _mm_load_pd(steps + 2 * index[1]);
    a = reinterpret_cast<values>(_mm_unpacklo_pd(p0, p1));
    d = reinterpret_cast<values>(_mm_unpackhi_pd(p0, p1));
    f = pos - __builtin_convertvector(index, values);
}
#endif

// The interpolated lookup of sine_unit at table positions 0..2048 (2048 to the cycle), one
// step-table entry per lane. The entry's step is the difference sine_unit takes between the two
// table values, so the result is the same.
inline __attribute__((always_inline)) values sine_at_position(const double* steps, values pos) {
    values a, d, f;
    table_steps(steps, pos, a, d, f);
    return a + d * f;
}

// sine_unit of `lanes` phases in 0..1.
inline values step_sines(const double* steps, values phase) {
    return sine_at_position(steps, phase * 2048.0);
}

} // namespace sine_lanes_detail

// out[i] = sine_unit(table, phase[i]) for phases in 0..1, `steps` the table's step table.
inline void sine_unit_run(const double* steps, int32_t n, const double* phase, double* out) {
    using namespace sine_lanes_detail;
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const values s = step_sines(steps, *reinterpret_cast<const values_at_double*>(phase + i));
        *reinterpret_cast<values_at_double*>(out + i) = s;
    }
    for (; i < n; ++i)
        out[i] = step_sine(steps, phase[i]);
}

// out[i] = sine_at(table, phase[i]) for phases in 0..2^51; for phases below 2^31 also
// sine_small's value, whose truncation gives the same whole part.
inline void sine_at_run(const double* steps, int32_t n, const double* phase, double* out) {
    using namespace sine_lanes_detail;
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const values p = *reinterpret_cast<const values_at_double*>(phase + i);
        *reinterpret_cast<values_at_double*>(out + i) = step_sines(steps, p - whole_below(p));
    }
    for (; i < n; ++i)
        out[i] = step_sine(steps, phase[i] - whole_below(phase[i]));
}
