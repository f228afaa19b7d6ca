// The two embedded sample banks: six one-shot recordings each, looked up by nearest root.
#pragma once

#include <cstdint>

#include "banks/pcm_bank_layout.h"

struct pcm_bank_entry {
    const int16_t* samples; // first sample; signed 16-bit mono
    uint32_t frames;
    int32_t root;      // MIDI note
    int32_t rate;      // Hz
    uint32_t reserved; // 0
};

// Keys bank (a keyboard tone) and lofi bank (a lo-fi keyboard tone), ascending roots.
extern const pcm_bank_entry selvo_pcm_bank_keys[PCM_BANK_ENTRIES];
extern const pcm_bank_entry selvo_pcm_bank_lofi[PCM_BANK_ENTRIES];

// The entry whose root is nearest to the note; the earlier entry on ties.
const pcm_bank_entry* pcm_bank_nearest(const pcm_bank_entry* bank, int32_t note);

// Frames actually embedded for an entry of either bank (0 for any other pointer).
uint32_t pcm_bank_embedded_frames(const pcm_bank_entry* entry);
