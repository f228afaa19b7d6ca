/*
 * Gives the velocity of one drum on one sixteenth of a drum design, with 0 meaning no hit.
 * dg_velocity checks the indices and then follows the design's mode: 2 reads the design's own bit
 * masks, 1 blends four corner patterns by the map position, and other modes are silent. Nothing is
 * stored between calls.
 */
#include <algorithm>
#include <cmath>

#include "rhythm/rhythm.h"

namespace {

// The map's corner patterns: velocity per sixteenth 0..15 (0 = no hit) for kick, snare, hat.
// clang-format off
constexpr int32_t TL_DRUM_PATTERNS[4][3][16] = {
    {{92, 0, 0, 0, 0, 0, 0, 0, 76, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 62, 0, 0, 0, 0, 0, 0, 0, 65, 0, 0, 0},
     {0, 0, 35, 0, 0, 0, 34, 0, 0, 0, 32, 0, 0, 0, 29, 0}},
    {{86, 0, 0, 0, 0, 0, 70, 0, 0, 0, 0, 64, 0, 0, 0, 0},
     {0, 0, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0, 67, 0, 0, 0},
     {0, 0, 35, 0, 0, 35, 0, 0, 0, 0, 35, 0, 0, 0, 33, 0}},
    {{94, 0, 0, 0, 0, 0, 66, 0, 82, 0, 0, 60, 0, 0, 0, 0},
     {0, 0, 0, 0, 74, 0, 0, 0, 0, 0, 0, 0, 79, 0, 0, 0},
     {42, 0, 40, 0, 42, 0, 36, 0, 39, 0, 41, 0, 37, 0, 42, 0}},
    {{93, 0, 0, 52, 0, 0, 77, 0, 0, 66, 0, 71, 0, 0, 59, 0},
     {0, 0, 0, 0, 78, 0, 0, 0, 0, 0, 0, 30, 84, 0, 0, 25},
     {39, 37, 33, 34, 33, 38, 36, 37, 38, 36, 35, 37, 37, 36, 33, 33}},
};
// clang-format on

// Corner pattern for the map corners (x, y) = (0, 0), (1, 0), (0, 1), (1, 1).
constexpr int32_t TL_DRUM_CORNER_IDS[4] = {0, 1, 2, 3};

int32_t own_pattern(const drum_design& d, int32_t instrument, int32_t sixteenth) {
    const uint32_t masks[3] = {d.kick, d.snare, d.hat};
    if (((masks[instrument] >> sixteenth) & 1u) == 0) return 0;
    constexpr double base[3] = {86.0, 74.0, 43.0};
    // Rounded to the nearest integer, hits off the quarter notes come out as 74 for kick, 64 for
    // snare and 34 for hat.
    constexpr double offbeat[3] = {0.86, 0.86, 0.78}; // factor off the quarter notes
    const double factor = sixteenth % 4 == 0 ? 1.0 : offbeat[instrument];
    return static_cast<int32_t>(std::floor(base[instrument] * factor + 0.5));
}

int32_t map_blend(const drum_design& d, int32_t instrument, int32_t sixteenth) {
    // NaN would pass through clamp unchanged, and converting it to an integer at the end is
    // undefined, so such positions count as no hit.
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return 0;
    const double x = std::clamp(static_cast<double>(d.x), 0.0, 1.0);
    const double y = std::clamp(static_cast<double>(d.y), 0.0, 1.0);
    // Bilinear weights that sum to 1. At x = 0.5, y = 0 the kick on sixteenth 0 is 0.5 × 92 + 0.5
    // × 86 = 89, while on sixteenth 6 it is 0.5 × 0 + 0.5 × 70 = 35.
    const double weights[4] = {(1.0 - x) * (1.0 - y), x * (1.0 - y), (1.0 - x) * y, x * y};
    double sum = 0.0;
    for (int32_t corner = 0; corner < 4; ++corner) {
        const int32_t id = TL_DRUM_CORNER_IDS[corner];
        sum += weights[corner] * TL_DRUM_PATTERNS[id][instrument][sixteenth];
    }
    return static_cast<int32_t>(std::floor(sum + 0.5));
}

} // namespace

int32_t dg_velocity(const drum_design& design, int32_t instrument, int32_t sixteenth) {
    // The helpers index and shift without checks of their own, so they rely on this range test.
    if (instrument < 0 || instrument > 2 || sixteenth < 0 || sixteenth > 15) return 0;
    if (design.mode == 2) return own_pattern(design, instrument, sixteenth);
    if (design.mode == 1) return map_blend(design, instrument, sixteenth);
    return 0;
}
