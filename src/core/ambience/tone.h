// The binaural and isochronic tones, cross-faded by the rhythm mode r (0 binaural, 1 isochronic).
#pragma once

// The isochronic part: the left carrier gated by a cubed pulse at the beat rate, shared by both
// channels, from the sines of the beat and left carrier phases.
inline double isochronic_tone(double beat_sine, double left_carrier_sine, double r) {
    const double gate = 0.5 + 0.5 * beat_sine;
    return gate * gate * gate * left_carrier_sine * 1.5 * r;
}

// One channel's tone from the sine of its own carrier (left: carrier, right: carrier + beat)
// plus the shared isochronic part.
inline double tone_channel(double carrier_sine, double r, double iso) {
    return carrier_sine * (1.0 - r) + iso;
}
