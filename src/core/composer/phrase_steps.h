// Internal steps of mc_phrase, shared by the files that hold them; not part of composer.h.
#pragma once

#include <cstdint>

#include "composer/composer.h"
#include "composer/theme_kind.h"

// What every step of one phrase needs to know about where the phrase stands.
struct mc_phrase_ctx {
    int32_t phrase;
    int32_t theme; // 0..6, safe as a table row
    bool quiet;    // space, night, dawn
    bool lofi;
    int32_t half;          // phrase mod 2
    int32_t chord_base;    // 4 * half: chords 0..3 or 4..7
    int32_t section;       // index of the section in the form, 0..11
    int32_t rel;           // the phrase's position inside its section
    int32_t code;          // section code 0..4
    int32_t previous_last; // last_note before this phrase, -1 for phrase 0
    int32_t centre;        // register centre, MIDI
    int32_t cad;           // cadence slot of the chosen variant
};

inline constexpr mc_line_note mc_empty_note = {-1, 0, 100, 0, 0, 100, 0};

inline int32_t mc_abs(int32_t v) {
    return v < 0 ? -v : v;
}
inline int32_t mc_clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Semitone shift that moves the theme's register with the key, -6..5.
inline int32_t mc_key_offset(const mc_state* s, int32_t theme) {
    return mc_mod(s->tonic - mc_default_tonics[theme] + 6, 12);
}

// Role one degree higher / n degrees away, clamped to the seven degrees.
int32_t mc_role_up(int32_t role);
int32_t mc_role_step(int32_t role, int32_t n);
// The nearest pitch above (dir > 0) or below whose class lies in the scale.
int32_t mc_scale_move(const mc_state* s, int32_t note, int32_t dir);
// Whether a pitch class is one of chord c's five tones or set in its voiced mask.
bool mc_chord_has_pc(const mc_state* s, int32_t chord, int32_t pc);
// The pitch of class pc in lo..hi nearest to target, the lower on ties; -1 when none.
int32_t mc_nearest_of_class(int32_t pc, int32_t lo, int32_t hi, int32_t target);

// Steps of the phrase, in the order mc_phrase runs them.
void mc_phrase_motifs(mc_state* s, const mc_phrase_ctx& x);
void mc_phrase_arrangement(mc_state* s, const mc_phrase_ctx& x);
void mc_phrase_variant(mc_state* s, const mc_phrase_ctx& x);
// Places the melody notes; returns the last note placed, start when none.
int32_t mc_melody_slots(mc_state* s, const mc_phrase_ctx& x, int32_t start);
void mc_melody_expression(mc_state* s, const mc_phrase_ctx& x);
void mc_melody_intent(mc_state* s, const mc_phrase_ctx& x);
void mc_melody_develop(mc_state* s, const mc_phrase_ctx& x, int32_t transform);
void mc_register_pass(mc_state* s, const mc_phrase_ctx& x);
void mc_answer_line(mc_state* s, const mc_phrase_ctx& x);
