// The output stage: soft clipping of the mixed layers, the announcement duck and the master gain.
// The tone joins after the clipper and the duck, so it stays clean and is never ducked.
#pragma once

#include <cstdint>

#include "dsp/poly_math.h"
#include "dsp/sine_lanes.h"

namespace output_stage_detail {

inline constexpr double k_ceiling = 0.82;
inline constexpr double k_inv_ceiling = 1.0 / k_ceiling;

using sine_lanes_detail::lanes;
using sine_lanes_detail::values;
typedef uint64_t words __attribute__((vector_size(8 * lanes)));
typedef int64_t mask __attribute__((vector_size(8 * lanes)));
typedef float floats __attribute__((vector_size(4 * lanes)));
typedef double values_at_double __attribute__((vector_size(8 * lanes), aligned(8), may_alias));
typedef float floats_at_float __attribute__((vector_size(4 * lanes), aligned(4), may_alias));

inline constexpr uint64_t k_sign = 0x8000000000000000u;

inline values load(const double* x) {
    return *reinterpret_cast<const values_at_double*>(x);
}
inline values all(double x) {
    return values{} + x;
}
inline words bits(values x) {
    return reinterpret_cast<words>(x);
}
inline values from_bits(words x) {
    return reinterpret_cast<values>(x);
}

// poly_tanh's two branches lane by lane, each with its operations: the series below |x| = 0.25
// and 1 − 2 / (e^{2|x|} + 1) with the sign of x (`a` = |x|) above.
inline values tanh_near(values x) {
    return poly_detail::tanh_series(x);
}
inline values tanh_far(values x, values a) {
    namespace poly = poly_detail;
    const values y = 2.0 * (a < 20.0 ? a : all(20.0));
    // poly_exp, lane by lane.
    const values shifted = y * poly::log2e + poly::k_round;
    const values k = shifted - poly::k_round;
    const values r = (y - k * poly::ln2_hi) - k * poly::ln2_lo;
    const values e = poly::exp_series(r) * from_bits((bits(shifted) + 1023u) << 52);
    const values magnitude = 1.0 - 2.0 / (e + 1.0);
    return from_bits((bits(magnitude) & ~k_sign) | (bits(x) & k_sign));
}

} // namespace output_stage_detail

// |result| <= 0.85 × master × (0.82 + 0.12 × tone level × |tone|), i.e. at most 0.85.
inline float output_sample(double mix, double tone, double master, double duck, double tone_level) {
    using namespace output_stage_detail;
    const double clipped = k_ceiling * poly_tanh(mix * k_inv_ceiling);
    return static_cast<float>(0.85 * master * (clipped * duck + 0.12 * tone_level * tone));
}

// Frames 0..n−1 of one channel through output_sample (`tone` null: none), plus 0, which turns a
// −0 into +0: silence is written the same whatever was skipped. A few frames at a time, and of
// the clipper's two branches only those some frame takes.
inline void output_run(int32_t n, const double* mix, const double* tone, const double* master,
                       const double* duck, const double* tone_level, float* out) {
    using namespace output_stage_detail;
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const values x = load(mix + i) * k_inv_ceiling;
        const values a = from_bits(bits(x) & ~k_sign);
        const mask near = a < 0.25;
        mask any_near = near, any_far = ~near;
        for (int k = 1; k < lanes; ++k) {
            any_near[0] |= near[k];
            any_far[0] |= ~near[k];
        }
        values t;
        if (!any_far[0])
            t = tanh_near(x);
        else if (!any_near[0])
            t = tanh_far(x, a);
        else
            t = near ? tanh_near(x) : tanh_far(x, a);
        const values clipped = k_ceiling * t;
        const values beside = tone ? load(tone + i) : all(0.0);
        const values y = 0.85 * load(master + i) *
                         (clipped * load(duck + i) + 0.12 * load(tone_level + i) * beside);
        *reinterpret_cast<floats_at_float*>(out + i) = __builtin_convertvector(y, floats) + 0.0f;
    }
    for (; i < n; ++i)
        out[i] =
            output_sample(mix[i], tone ? tone[i] : 0.0, master[i], duck[i], tone_level[i]) + 0.0f;
}
