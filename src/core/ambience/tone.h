// The binaural and isochronic tones, cross-faded by the rhythm mode r (0 binaural, 1 isochronic).
#pragma once

#include "dsp/sine_table.h"

// The isochronic part: the left carrier gated by a cubed pulse at the beat rate, shared by both
// channels. Phases are in 0..1.
inline double isochronic_tone(const float* sine, double beat_phase, double left_carrier_phase,
                              double r) {
    const double gate = 0.5 + 0.5 * sine_unit(sine, beat_phase);
    return gate * gate * gate * sine_unit(sine, left_carrier_phase) * 1.5 * r;
}

// One channel's tone: its own carrier (left: carrier, right: carrier + beat) plus the shared
// isochronic part.
inline double tone_channel(const float* sine, double carrier_phase, double r, double iso) {
    return sine_unit(sine, carrier_phase) * (1.0 - r) + iso;
}
