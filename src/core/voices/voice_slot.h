// One of the engine's 24 polyphonic voices.
#pragma once

#include <cstdint>

#include "music_theme.h"

struct pcm_bank_entry;
struct timbre_record;

inline constexpr int VOICE_PARTIALS = 4;
inline constexpr int VOICE_BODIES = 3;
inline constexpr int VOICE_STRING_CAPACITY = 4096; // samples; strings use 2..4094 of them

enum voice_part : int32_t {
    VOICE_PART_CHORD = 3,
    VOICE_PART_MELODY = 4,
};

struct voice_slot {
    double phase[VOICE_PARTIALS];     // cycles
    double increment[VOICE_PARTIALS]; // cycles per sample
    double enable[VOICE_PARTIALS];    // 1 or 0

    double age;         // s since the note started sounding
    double duration;    // s until the release
    double pan;         // 0.05..0.95; also the phase offset of the voice's slow modulators
    double gain;        // velocity × instrument level
    double start_delay; // s until the note starts sounding

    double sample_lp;
    double sample_lp_coef;
    double attack; // envelope states fall from 1 by their per-sample factors
    double attack_factor;
    double decay;
    double decay_factor;
    double release;
    double release_factor;
    double mod;
    double mod_factor;

    // Body resonators: two-pole band-passes and the smoothed noise that excites them.
    double body_a1[VOICE_BODIES];
    double body_a2[VOICE_BODIES];
    double body_gain[VOICE_BODIES];
    double body_y1[VOICE_BODIES];
    double body_y2[VOICE_BODIES];
    double body_noise;

    // Plucked string: a delay line with a two-point average and a fractional all-pass.
    float string[VOICE_STRING_CAPACITY];
    double string_prev;     // previous string sample
    double string_prev_avg; // previous two-point average
    double allpass_state;   // previous all-pass output
    double allpass_coef;
    double loop_gain;
    int32_t string_pos;
    int32_t string_len;

    // Sample playback; null entries when the voice plays no (second) sample.
    const pcm_bank_entry* primary;
    const pcm_bank_entry* secondary;
    double primary_pos; // frames of the recording
    double primary_inc; // frames per output sample
    double secondary_pos;
    double secondary_inc;
    double secondary_mix;
    double fade;
    double fade_factor;

    const timbre_record* timbre; // null without a timbre variant
    double timbre_lp;
    double timbre_lp_coef;
    double dry_gain;
    double send_gain;

    int32_t kind;   // instrument_kind that sounds
    int32_t part;   // voice_part
    int32_t active; // 0 free, 1 pending, sounding or releasing
};

static_assert(sizeof(voice_slot::string) / sizeof(float) == VOICE_STRING_CAPACITY);
