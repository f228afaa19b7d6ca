// The seven music themes (parameter 15) and the instrument kinds of the voices, which are
// numbered like the themes whose own instrument each is.
#pragma once

#include <cstdint>

enum music_theme : int32_t {
    THEME_KEYS,
    THEME_LOFI,
    THEME_SPACE,
    THEME_MINIMAL,
    THEME_NIGHT,
    THEME_DESERT,
    THEME_DAWN,
};
inline constexpr int32_t THEME_COUNT = 7;

// A theme number as a row of a per-theme table: a number that names no theme reads keys.
inline constexpr int32_t theme_row(int32_t theme) {
    return theme >= THEME_KEYS && theme <= THEME_DAWN ? theme : THEME_KEYS;
}

// Keys, lofi and dawn play recordings; minimal and desert plucked strings with a body; space and
// night additive partials with a noise-excited body (dawn adds both to its recording).
enum instrument_kind : int32_t {
    INSTRUMENT_KEYS,
    INSTRUMENT_LOFI,
    INSTRUMENT_SPACE,
    INSTRUMENT_MINIMAL,
    INSTRUMENT_NIGHT,
    INSTRUMENT_DESERT,
    INSTRUMENT_DAWN,
};
inline constexpr int32_t INSTRUMENT_KINDS = 7;
