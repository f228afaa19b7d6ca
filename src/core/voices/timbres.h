// The seed's timbre variants of the lead instruments: `tp_timbres`, 7 rows (the requested
// instrument kind) by 10 variants.
#pragma once

#include <array>
#include <cstdint>

#include "music_theme.h"

inline constexpr int TP_ROWS = INSTRUMENT_KINDS;
inline constexpr int TP_VARIANTS = 10;
inline constexpr int32_t TP_FIRST_VARIANT_SEED = 104858; // seeds below play without a timbre

struct timbre_record {
    int32_t kind; // instrument kind that actually sounds
    int32_t bank; // 0: keys bank first, 1: lofi bank first
    double attack_mul;
    double decay_mul;
    double release_mul;
    double cutoff_mul;
    double gain;
    double second_mix;     // secondary sample mix
    double second_fade;    // s
    double pluck_position; // 0..1
    double pluck_decay_mul;
    double body_freq_mul;
    double tremolo_hz;
    double body_mix;
    double ratios[4];
    double amps[4];
};

using timbre_table = std::array<std::array<timbre_record, TP_VARIANTS>, TP_ROWS>;
extern const timbre_table tp_timbres;

// Variant of a seed, (seed × 5) >> 19: 0..9.
int32_t tp_variant(int32_t seed);

// The timbre a variant-allowing instrument of `kind` plays at `seed`; null below the first
// variant seed.
const timbre_record* tp_timbre(int32_t kind, int32_t seed);
