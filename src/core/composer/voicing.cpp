// The voicing search: which inversion of a chord moves least from the last one.
#include "composer/voicing.h"

#include <cstdlib>

#include "composer/composer.h"
#include "music_theme.h"

namespace {

// mc_meel_voicing.centers: voicing register per theme, MIDI note.
constexpr int32_t centers[THEME_COUNT] = {55, 59, 49, 52, 43, 51, 55};

// Lowest note of pitch class pc at or above `floor`.
int32_t lowest_from(int32_t pc, int32_t floor) {
    // The result lies in floor..floor + 11: class 0 from 47 gives 48.
    return floor + mc_mod(pc - floor, 12);
}

} // namespace

int32_t mc_meel_voicing_center(int32_t theme, int32_t lofi_variant) {
    if (theme == THEME_LOFI) {
        switch (lofi_variant) {
        case 2:
            return 55;
        case 4:
            return 57;
        case 5:
            return 63;
        default:
            return 59;
        }
    }
    return centers[theme_row(theme)];
}

void mc_meel_voicing(const int32_t* tones, int32_t size, int32_t centre, const int32_t* previous,
                     int32_t* out) {
    // With no tones, `out` is left untouched.
    if (size < 1) return;
    if (size > 5) size = 5;
    int32_t best_cost = 0;
    for (int32_t rot = 0; rot < size; ++rot) {
        int32_t v[5];
        int32_t cost = 0;
        for (int32_t u = 0; u < size; ++u) {
            const int32_t pc = tones[(u + rot) % size];
            // Each voice starts one semitone above the last, so the notes rise strictly and a
            // repeated class lands an octave higher.
            v[u] = u == 0 ? lowest_from(pc, centre - 12) : lowest_from(pc, v[u - 1] + 1);
            if (previous != nullptr) {
                // Index 0 of `previous` is the bass, hence the + 1. Each semitone moved costs 4,
                // and a note held in common earns 10 back.
                cost += 4 * std::abs(v[u] - previous[u + 1]);
                for (int32_t j = 1; j <= size; ++j) {
                    if (v[u] == previous[j]) {
                        cost -= 10;
                        break;
                    }
                }
            }
            // Draws the voices towards a spread of four semitones: centre 59 asks for 54, 58, 62
            // and 66.
            cost += 2 * std::abs(v[u] - (centre + 4 * u - 5));
            if (v[u] > 82) cost += 14 * (v[u] - 82);
            if (u > 0 && v[u] == v[u - 1] + 1) cost += 8;
        }
        // Costs can be negative, so the first rotation is taken whatever it costs; on a tie the
        // earlier one stays.
        if (rot == 0 || cost < best_cost) {
            best_cost = cost;
            for (int32_t u = 0; u < size; ++u)
                out[u] = v[u];
        }
    }
}
