// The composer's functions. Everything works on one mc_state; no allocation, no lock.
#pragma once

#include <cstdint>

#include "composer/mc_state.h"

// Where a step lies in the development cycle.
struct mc_dev_position {
    int32_t cycle;
    int32_t section;   // 0..5
    int32_t transform; // 0..4
    int32_t edge;      // 1: first or last section of the cycle
    int32_t lead;      // 0..2
    int32_t next_lead;
    int32_t index;      // cycle * 6 + section
    int32_t next_index; // index + 1
    double blend;       // 0..1, progress toward the next section's lead
    double energy;      // about 0.7..1.15
};

// Generators.
uint32_t mc_next(mc_state* s); // advances rng, returns the new value
uint32_t mix32(uint32_t h);

// Set-up.
void mc_init(mc_state* s, int32_t theme, int32_t scale, int32_t tonic, int32_t seed, int32_t step);
void mc_intent_scale(mc_state* s);
void mc_harmonic_plan(mc_state* s);
void mc_termus_motifs(mc_state* s);
void mc_form_plan(mc_state* s, int32_t phrase);
int32_t mc_degree_near(const mc_state* s, int32_t pc);
int32_t mc_scale_rank(const mc_state* s, int32_t note);

// Call at every step: stores the intent word as the requested intent; at a bar start (step
// divisible by 8) with a requested intent other than the applied one, applies it: effective
// style, scale, plan, progression and the current phrase (so phrase_index is then current).
// `word` is the engine's intent word (style in bits 0..2, mood in thousandths above).
void mc_apply_intent(mc_state* s, uint32_t word, int32_t step);

// Phrases and pitch choice.
void mc_phrase(mc_state* s, int32_t phrase);
int32_t mc_variant_role(const mc_state* s, int32_t row, int32_t slot, int32_t variant);
int32_t mc_story_register(int32_t count);
int32_t mc_role_degree(int32_t role);
int32_t mc_degree_role(int32_t degree);
int32_t mc_role_pc(const mc_state* s, int32_t chord, int32_t role);
int32_t mc_tonic_role_pc(const mc_state* s, int32_t role);
int32_t mc_nearest_scale_pc(const mc_state* s, int32_t pc, int32_t exclude);
int32_t mc_choose_pitch(int32_t pc, int32_t previous, int32_t centre, int32_t bias);

// Progression and development.
void mc_progression(mc_state* s);
mc_dev_position mc_development(const mc_state* s, double step);

// Non-negative remainder, for every "mod" of the composer.
inline int32_t mc_mod(int32_t a, int32_t n) {
    const int32_t r = a % n;
    return r < 0 ? r + n : r;
}
