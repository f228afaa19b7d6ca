/*
 * Looks up sines by phase and cross-fades by r: at 0 the carrier alone remains, at 1 only the iso
 * term passed in.
 */
#include "ambience/tone.h"

#include "dsp/sine_table.h"

double isochronic_tone(const float* sine, double beat_phase, double left_carrier_phase, double r) {
    const double gate = 0.5 + 0.5 * sine_lookup(sine, beat_phase);
    return gate * gate * gate * sine_lookup(sine, left_carrier_phase) * 1.5 * r;
}

double tone_channel(const float* sine, double carrier_phase, double r, double iso) {
    return sine_lookup(sine, carrier_phase) * (1.0 - r) + iso;
}
