// The composer's whole state: a plain record inside the engine, zeroed by mc_init.
#pragma once

#include <cstdint>

// One slot of a melody or answer line.
struct mc_line_note {
    int32_t note;      // MIDI note, -1 = nothing in this slot
    int32_t anchor;    // 1: sounds whenever the melody part sounds
    int32_t threshold; // density threshold, percent
    int32_t role;      // 0 rest, 1 root, 2 third, 3 fifth, 4 seventh, 5 second, 6 fourth, 7 sixth
    int32_t velocity;  // 38..96
    int32_t length;    // percent of a slot
    int32_t delay;     // start offset, percent of a slot
};

struct mc_state {
    uint32_t rng; // xorshift32, never 0
    int32_t seed;
    uint32_t motif_hashes[8]; // fingerprints of the last chosen motif variants
    int32_t theme;
    int32_t scale_id;
    int32_t tonic;
    int32_t scale_pcs[7]; // relative to the tonic, ascending, first 0
    int32_t scale_len;
    int32_t units;       // steps per slot
    int32_t chord_steps; // units * 4
    int32_t applied_style, applied_mood;
    int32_t requested_style, requested_mood;
    int32_t style;
    int32_t origin_step;
    int32_t phrase_index;
    int32_t section_weight;
    int32_t chord_degree[8];
    int32_t chords[8][5];   // root, third, fifth, seventh, ninth pitch classes
    int32_t voicings[8][6]; // bass note, then five voiced MIDI notes
    int32_t bass_notes[8];
    int32_t motifs[5][16]; // one row of roles per section code
    int32_t motif_hash_count;
    int32_t motif_hash_index;
    int32_t last_note;
    int32_t chord_size[8];
    int32_t chord_velocity[8]; // percent
    int32_t chord_mask[8];     // 12-bit pitch-class set
    int32_t plan_a[8], plan_b[8];
    int32_t progression_count;
    int32_t sections[12];
    int32_t section_length[12];
    int32_t form_start;
    int32_t form_length;
    int32_t form_counter;
    int32_t section_level; // percent, 66..100
    int32_t section_code;
    int32_t motif_variant;
    int32_t lofi_variant;
    int32_t lofi_sub;
    int32_t arrangement_phase;
    int32_t form_number;
    int32_t study;
    int32_t narrative;
    int32_t route;
    int32_t part_levels[4]; // percent: melody, bass, comping, drums
    int32_t answer_mode;
    int32_t answer_count;
    int32_t interval_count;
    int32_t intervals[4];
    int32_t interval_study;
    int32_t last_answer_note;
    mc_line_note melody[16];
    mc_line_note answer[16];
};
