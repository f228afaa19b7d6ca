// One recording of the sample banks: a struck electric-piano tone at a root note, rendered at
// twice the bank rate and brought down to it band-limited.
#pragma once

#include <cstdint>
#include <vector>

struct tone_recipe {
    double decay_at_c3; // s, time constant of the fundamental at MIDI 48; shorter up the range
    double partial_rolloff_hz; // partials fall away above this (4th-order roll-off)
    double harmonic_tilt;      // extra amplitude factor per harmonic above the first
    double bell_level;         // the tine's inharmonic cantilever modes
    double hammer_level;       // felt-hammer noise at the strike
    double onset_s;            // raised-cosine onset of the tonal part
    double wow_depth;          // slow pitch wander, a fraction of the frequency (0 = none)
    double drive;              // tanh saturation drive (0 = clean)
    double hiss_level;         // band-limited noise that fades with the note
    uint32_t seed;             // xorshift32 start word of the noise
};

// The recipes of the two banks.
tone_recipe keys_recipe();
tone_recipe lofi_recipe();

// Renders `frames` samples at 22050 Hz, in floating point, before normalising.
std::vector<double> render_keyboard_tone(const tone_recipe& recipe, int32_t root, uint32_t frames);
