// xorshift32 in four lanes: a run of draws split into four equal segments whose starts are
// reached by jumps, so that the four segments step side by side and give the very words of the
// one sequence.
#pragma once

#include <cstdint>

#include "dsp/xorshift.h"

// The generator is linear over GF(2): `steps` steps map a word to the XOR of what they make of
// each of its set bits, looked up a byte at a time.
struct xorshift_jump {
    uint32_t byte[4][256];

    static constexpr xorshift_jump of(int steps) {
        uint32_t bit_image[32] = {};
        for (int b = 0; b < 32; ++b) {
            uint32_t x = uint32_t{1} << b;
            for (int s = 0; s < steps; ++s)
                xorshift32_step(x);
            bit_image[b] = x;
        }
        xorshift_jump j{};
        for (int k = 0; k < 4; ++k)
            for (uint32_t v = 0; v < 256; ++v) {
                uint32_t image = 0;
                for (int b = 0; b < 8; ++b)
                    if ((v >> b) & 1) image ^= bit_image[8 * k + b];
                j.byte[k][v] = image;
            }
        return j;
    }

    // The word `steps` draws after x.
    uint32_t operator()(uint32_t x) const {
        return byte[0][x & 255] ^ byte[1][(x >> 8) & 255] ^ byte[2][(x >> 16) & 255] ^
               byte[3][x >> 24];
    }
};

typedef uint32_t xorshift_words __attribute__((vector_size(16)));

// One draw in each lane.
inline xorshift_words xorshift32_lanes(xorshift_words& word) {
    return xorshift32_step(word);
}
