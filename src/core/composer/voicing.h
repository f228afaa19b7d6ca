// Voicing of one chord: register and the rotation search for smooth voice leading.
#pragma once

#include <cstdint>

// Centre of the chord register for a theme (MIDI); lofi picks its own by variant.
int32_t mc_meel_voicing_center(int32_t theme, int32_t lofi_variant);

// Places `size` (1..5) pitch classes, sorted ascending, as rising MIDI notes around `centre`,
// trying every rotation and keeping the cheapest. `previous` is the last chord's voicing
// (bass, then five voices) or null for none. Writes `size` notes to `out`.
void mc_meel_voicing(const int32_t* tones, int32_t size, int32_t centre, const int32_t* previous,
                     int32_t* out);
