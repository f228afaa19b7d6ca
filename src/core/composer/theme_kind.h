// Theme groupings shared by the composer's set-up files.
#pragma once

#include <cstdint>

// Space, night and dawn: slower slots, held chords and longer forms.
inline constexpr bool mc_quiet_theme(int32_t theme) {
    return theme == 2 || theme == 4 || theme == 6;
}

// Default tonic per theme, pitch class.
inline constexpr int32_t mc_default_tonics[7] = {0, 9, 9, 0, 9, 2, 2};
