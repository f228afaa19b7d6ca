// The binaural and isochronic tones, cross-faded by the rhythm mode r (0 binaural, 1 isochronic).
#pragma once

// The isochronic part: the left carrier gated by a cubed pulse at the beat rate, shared by both
// channels.
double isochronic_tone(const float* sine, double beat_phase, double left_carrier_phase, double r);

// One channel's tone: its own carrier (left: carrier, right: carrier + beat) plus the shared
// isochronic part.
double tone_channel(const float* sine, double carrier_phase, double r, double iso);
