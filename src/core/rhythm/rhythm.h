// Flow, swing, the arrangement plan and the drums: what happens on each eighth-note step.
#pragma once

#include <cstdint>

#include "composer/mc_state.h"
#include "engine.h"
#include "rhythm/rw_flow_frame.h"

// One step's plan for one groove style.
struct rw_plan_step {
    int32_t kick, snare, hat; // velocities, 0 = no hit
    int32_t bass_velocity;    // 0 = no bass note
    int32_t bass_note;        // MIDI
    int32_t chord_velocity;   // 0 = no chord
    int32_t chord_start;      // first voicing note, 1-based
    int32_t fill;
    int32_t comp_variant; // 0..2
    int32_t melody_onset;
    int32_t melody_free;
    int32_t kick_delay, snare_delay, hat_delay, bass_delay, chord_delay; // percent of a step
    int32_t chord_count;                                                 // 1..5
    int32_t chord_length;                                                // percent of a slot
};

rw_flow_frame rw_flow(const mc_state* s, double step);
double rw_flow_noise(uint32_t h, double position, uint32_t period, uint32_t salt);
int32_t rw_flow_style(const mc_state* s, int32_t index);
double rw_flow_swing(const mc_state* s, int32_t step);
int32_t rw_melody_audible(const mc_state* s, int32_t slot, double density);
rw_plan_step rw_plan_style(const mc_state* s, int32_t step, int32_t melody_on, int32_t style,
                           double melody, double bass, double pad, double drums);

int32_t rw_drum_style(const mc_state* s);
void rw_drum_plan_style(const mc_state* s, rw_plan_step* plan, int32_t rel, int32_t phrase_steps,
                        int32_t style, double drums);
int32_t dg_velocity(const drum_design& design, int32_t instrument, int32_t sixteenth);
