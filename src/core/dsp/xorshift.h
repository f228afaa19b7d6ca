// xorshift32 (shifts 13, 17, 5): the generator behind every random draw in the engine.
#pragma once

#include <cstdint>

// One step of a 32-bit word, or of a vector of them, one generator in each lane.
template <class W> constexpr W xorshift32_step(W& word) {
    W x = word;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    word = x;
    return x;
}

inline uint32_t xorshift32(uint32_t& word) {
    return xorshift32_step(word);
}

// Uniform in -1..1 from the top 24 bits.
inline double xorshift_bipolar(uint32_t& word) {
    return static_cast<double>(xorshift32(word) >> 8) / 8388608.0 - 1.0;
}

// Uniform in 0..1 from the top 24 bits.
inline double xorshift_unit(uint32_t& word) {
    return static_cast<double>(xorshift32(word) >> 8) / 16777216.0;
}
