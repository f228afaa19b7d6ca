// xorshift32 (shifts 13, 17, 5): the generator behind every random draw in the engine.
#pragma once

#include <cstdint>

inline uint32_t xorshift32(uint32_t& word) {
    uint32_t x = word;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    word = x;
    return x;
}

// Uniform in -1..1 from the top 24 bits.
inline double xorshift_bipolar(uint32_t& word) {
    return static_cast<double>(xorshift32(word) >> 8) / 8388608.0 - 1.0;
}

// Uniform in 0..1 from the top 24 bits.
inline double xorshift_unit(uint32_t& word) {
    return static_cast<double>(xorshift32(word) >> 8) / 16777216.0;
}
