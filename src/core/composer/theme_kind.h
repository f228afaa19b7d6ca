// Theme groupings shared by the composer's set-up files.
#pragma once

#include <cstdint>

#include "music_theme.h"

// Space, night and dawn: slower slots, held chords and longer forms.
inline constexpr bool mc_quiet_theme(int32_t theme) {
    return theme == THEME_SPACE || theme == THEME_NIGHT || theme == THEME_DAWN;
}

// Default tonic per theme, pitch class.
inline constexpr int32_t mc_default_tonics[THEME_COUNT] = {0, 9, 9, 0, 9, 2, 2};
