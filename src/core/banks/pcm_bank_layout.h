// Shape of the two embedded sample banks, shared by the generator that records them and the
// core that plays them: six mono 16-bit recordings per bank at 22050 Hz.
#pragma once

#include <cstdint>

inline constexpr int PCM_BANK_ENTRIES = 6;
inline constexpr int32_t PCM_BANK_RATE = 22050; // Hz
inline constexpr int32_t PCM_BANK_PEAK = 24575; // largest |sample| of every recording

// Root MIDI note of entry i, ascending.
inline constexpr int32_t PCM_BANK_ROOTS[PCM_BANK_ENTRIES] = {48, 56, 64, 72, 80, 84};

// Frames of entry i.
inline constexpr uint32_t PCM_KEYS_FRAMES[PCM_BANK_ENTRIES] = {136710, 136710, 136710,
                                                               136710, 136710, 136710};
inline constexpr uint32_t PCM_LOFI_FRAMES[PCM_BANK_ENTRIES] = {114660, 114660, 114660,
                                                               101207, 72249,  71790};
