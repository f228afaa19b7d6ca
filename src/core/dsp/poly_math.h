// sin, exp and tanh as plain arithmetic with no branch and no call, so that loops over them
// vectorise, with the same operations (and results) on every machine. Each is within a few
// units in the last place of the exact value over the ranges the engine uses.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace poly_detail {

// Adding and subtracting 1.5 × 2^52 rounds a double below 2^51 to the nearest integer; the low
// bits of the sum then hold that integer.
inline constexpr double k_round = 6755399441055744.0;

inline uint64_t bits(double x) {
    return std::bit_cast<uint64_t>(x);
}
inline double from_bits(uint64_t b) {
    return std::bit_cast<double>(b);
}

} // namespace poly_detail

// sin x; exact reduction for |x| below 2^22 π, Taylor terms to x^21 on −π/2..π/2.
inline double poly_sin(double x) {
    using namespace poly_detail;
    constexpr double inv_pi = 0.3183098861837907;
    // π in three parts; k times the first two is exact for |k| < 2^22.
    constexpr double pi_a = 3.1415926553308964;
    constexpr double pi_b = -1.7411031384001463e-09;
    constexpr double pi_c = -7.00686879617986e-19;
    const double shifted = x * inv_pi + k_round;
    const double k = shifted - k_round;
    double r = ((x - k * pi_a) - k * pi_b) - k * pi_c;
    // sin(r + kπ) = (−1)^k sin r: an odd k flips the sign of r.
    r = from_bits(bits(r) ^ (bits(shifted) << 63));
    const double z = r * r;
    double p = 1.9572941063391263e-20; // 1/21!
    p = p * z - 8.22063524662433e-18;
    p = p * z + 2.8114572543455206e-15;
    p = p * z - 7.647163731819816e-13;
    p = p * z + 1.6059043836821613e-10;
    p = p * z - 2.505210838544172e-08;
    p = p * z + 2.7557319223985893e-06;
    p = p * z - 0.0001984126984126984;
    p = p * z + 0.008333333333333333;
    p = p * z - 0.16666666666666666;
    return r + r * z * p;
}

namespace poly_detail {

// The pieces shared by the scalar forms below and the lane forms of the output stage. Written for
// any type with the arithmetic of double (a double or a vector of doubles), with the same
// operations in the same order, so both give the same bits.
inline constexpr double log2e = 1.4426950408889634;
inline constexpr double ln2_hi = 6.93147180369123816490e-01; // k × ln2_hi is exact for |k| < 2^11
inline constexpr double ln2_lo = 1.90821492927058770002e-10;

// e^r on |r| ≤ ln 2 / 2: Taylor terms to r^13.
template <class V> inline V exp_series(V r) {
    V p = r * 1.6059043836821613e-10 + 2.08767569878681e-09; // 1/13!, 1/12!
    p = p * r + 2.505210838544172e-08;
    p = p * r + 2.755731922398589e-07;
    p = p * r + 2.7557319223985893e-06;
    p = p * r + 2.48015873015873e-05;
    p = p * r + 0.0001984126984126984;
    p = p * r + 0.001388888888888889;
    p = p * r + 0.008333333333333333;
    p = p * r + 0.041666666666666664;
    p = p * r + 0.16666666666666666;
    p = p * r + 0.5;
    p = p * r + 1.0;
    return p * r + 1.0;
}

// tanh x below |x| = 0.25: Taylor terms to x^21.
template <class V> inline V tanh_series(V x) {
    const V z = x * x;
    V p = z * 9.691537956929451e-05 - 0.00023912911424355248; // x^21, x^19
    p = p * z + 0.000590027440945586;
    p = p * z - 0.0014558343870513183;
    p = p * z + 0.003592128036572481;
    p = p * z - 0.008863235529902197;
    p = p * z + 0.021869488536155203;
    p = p * z - 0.05396825396825397;
    p = p * z + 0.13333333333333333;
    p = p * z - 0.3333333333333333;
    return x + x * z * p;
}

} // namespace poly_detail

// e^x for x in −700..700.
inline double poly_exp(double x) {
    using namespace poly_detail;
    const double shifted = x * log2e + k_round;
    const double k = shifted - k_round;
    const double r = (x - k * ln2_hi) - k * ln2_lo;
    // 2^k from the integer in the low bits of `shifted`, placed in the exponent field.
    return exp_series(r) * from_bits((bits(shifted) + 1023u) << 52);
}

// tanh x: the series below |x| = 0.25, else 1 − 2 / (e^{2|x|} + 1) with the sign of x.
inline double poly_tanh(double x) {
    const double a = std::fabs(x);
    const double e = poly_exp(2.0 * (a < 20.0 ? a : 20.0));
    const double far = std::copysign(1.0 - 2.0 / (e + 1.0), x);
    const double near = poly_detail::tanh_series(x);
    return a < 0.25 ? near : far;
}
