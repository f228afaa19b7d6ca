// What one render chunk knows per frame: the smoothed quantities that move within it, the
// oscillator phases, the running time and the white-noise draws. A quantity that stays put for
// the whole chunk keeps one value, so the passes that read it can treat it as a constant (and
// skip work it scales when that is 0).
#pragma once

#include <cstdint>

#include "engine.h"
#include "voices/voice_block.h"

// Everything the render smooths, by track: the 37 parameters first, by id.
enum chunk_track : int32_t {
    TRACK_DUCK = SOUND_PARAM_COUNT,
    TRACK_MUSIC_LEVEL,
    TRACK_PAD_GAIN,
    TRACK_MELODY_GAIN,
    TRACK_BASS_GAIN,
    TRACK_DRUMS_GAIN,
    TRACK_WARMTH_OFFSET,
    TRACK_WIDTH,
    TRACK_WET,
    TRACK_FEEDBACK,
    TRACK_DAMPING,
    TRACK_DRUM_LEVEL,
    TRACK_WET_LEVEL, // the tracks from here on have targets of their own per frame
    TRACK_GUST,
    TRACK_COEF, // the eight layer low-pass coefficients
    TRACK_COUNT = TRACK_COEF + 8,
};

// The tracks with one target per chunk: the parameters up to the drum level.
inline constexpr int32_t TRACK_PLAIN_COUNT = TRACK_WET_LEVEL;

// The track of layer k's low-pass coefficient.
inline constexpr int32_t coef_track(int32_t layer) {
    return TRACK_COEF + layer;
}

struct chunk_frames {
    static constexpr int32_t max_columns = TRACK_COUNT + 16; // every track, blocks padded
    int32_t frames;

    // Per track: its column while it moves within the chunk, else −1 and it keeps `constant`
    // throughout. The control pass writes each frame's moving values as one row (`columns`
    // wide, a multiple of four); a track's values become a series only when asked for.
    int32_t column_of[TRACK_COUNT];
    double constant[TRACK_COUNT];
    int32_t columns;
    double rows[RENDER_CHUNK * max_columns];

    // Series made on request: per track (−1 none yet), and stand-in values (three at most).
    int32_t series_of[TRACK_COUNT];
    int32_t series_used;
    double series[TRACK_COUNT + 4][RENDER_CHUNK];

    double time[RENDER_CHUNK]; // s, at each frame
    double phase_left[RENDER_CHUNK];
    double phase_right[RENDER_CHUNK];
    double phase_beat[RENDER_CHUNK];
    double phase_pulse[RENDER_CHUNK];

    // White-noise draws in frame order: the shared U, then one per output channel.
    double noise[RENDER_CHUNK];
    double white[2][RENDER_CHUNK];

    void clear() {
        columns = series_used = 0;
        for (int32_t t = 0; t < TRACK_COUNT; ++t)
            column_of[t] = series_of[t] = -1;
    }

    bool moves(int32_t track) const { return column_of[track] >= 0; }
    // True when the track holds `value` for the whole chunk.
    bool holds(int32_t track, double value) const {
        return !moves(track) && constant[track] == value;
    }
    bool zero(int32_t track) const { return holds(track, 0.0); }

    // The track's value at every frame.
    const double* values(int32_t track) {
        if (series_of[track] < 0) {
            const int32_t s = series_used++;
            series_of[track] = s;
            const int32_t c = column_of[track];
            if (c >= 0) {
                for (int32_t i = 0; i < frames; ++i)
                    series[s][i] = rows[i * columns + c];
            } else {
                for (int32_t i = 0; i < frames; ++i)
                    series[s][i] = constant[track];
            }
        }
        return series[series_of[track]];
    }

    // The track's values where `use`, else `fallback` at every frame.
    const double* values_or(bool use, int32_t track, double fallback) {
        if (use) return values(track);
        double* s = series[series_used++];
        for (int32_t i = 0; i < frames; ++i)
            s[i] = fallback;
        return s;
    }
};
