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

// A track's value at frame i is at[i * stride]: its series while it moves, else its constant,
// which then needs no series.
struct track_view {
    const double* at;
    int32_t stride;
    double operator[](int32_t i) const { return at[i * stride]; }
};

struct chunk_frames {
    int32_t frames;

    // Per track: its column while it moves within the chunk, else −1 and it keeps `constant`
    // throughout. The control pass writes each moving track's values as a series; a track that
    // stays put becomes one only when asked for.
    int32_t column_of[TRACK_COUNT];
    double constant[TRACK_COUNT];

    // Series per track (−1 none yet), and stand-in values (three at most).
    int32_t series_of[TRACK_COUNT];
    int32_t series_used;
    double series[TRACK_COUNT + 4][RENDER_CHUNK];

    // Constants written out as series in this chunk, by their bits: tracks and stand-ins that
    // hold the same value read the same series (many levels and shapes sit at 1 or 0), which
    // saves the writes and keeps fewer lines in the caches.
    static constexpr int32_t k_filled = 6;
    int32_t filled_count;
    uint64_t filled_bits[k_filled];
    int32_t filled_series[k_filled];

    double time[RENDER_CHUNK]; // s, at each frame
    // For the second half's control pass (control_layers): the frame from which the first
    // half's last control pass ran (1 after a step, else 0), and the slow wet amount before the
    // chunk.
    int32_t split;
    double slow_wet_before;
    // Worked out by the second half from the tracks (control_phases).
    double phase_left[RENDER_CHUNK];
    double phase_right[RENDER_CHUNK];
    double phase_beat[RENDER_CHUNK];
    double phase_pulse[RENDER_CHUNK];

    // White-noise draws in frame order: the shared U, then one per output channel.
    double noise[RENDER_CHUNK];
    double white[2][RENDER_CHUNK];

    void clear() {
        series_used = 0;
        filled_count = 0;
        for (int32_t t = 0; t < TRACK_COUNT; ++t)
            column_of[t] = series_of[t] = -1;
    }

    bool moves(int32_t track) const { return column_of[track] >= 0; }
    // True when the track holds `value` for the whole chunk.
    bool holds(int32_t track, double value) const {
        return !moves(track) && constant[track] == value;
    }
    bool zero(int32_t track) const { return holds(track, 0.0); }
    track_view view(int32_t track) const {
        if (moves(track)) return {series[series_of[track]], 1};
        return {&constant[track], 0};
    }

    // The series holding `value` at every frame.
    int32_t filled(double value) {
        const uint64_t bits = __builtin_bit_cast(uint64_t, value);
        for (int32_t k = 0; k < filled_count; ++k)
            if (filled_bits[k] == bits) return filled_series[k];
        const int32_t s = series_used++;
        for (int32_t i = 0; i < frames; ++i)
            series[s][i] = value;
        if (filled_count < k_filled) {
            filled_bits[filled_count] = bits;
            filled_series[filled_count++] = s;
        }
        return s;
    }

    // The track's value at every frame.
    const double* values(int32_t track) {
        if (series_of[track] < 0) series_of[track] = filled(constant[track]);
        return series[series_of[track]];
    }

    // The track's values where `use`, else `fallback` at every frame.
    const double* values_or(bool use, int32_t track, double fallback) {
        if (use) return values(track);
        return series[filled(fallback)];
    }
};

// The events of the slots that fall due within a chunk: their frames, in the order they fire.
// Every event fires once and frees its slot, and only the step (before the chunk's first frame)
// fills slots, so a chunk has no more than the slots hold.
struct due_events {
    int32_t count;
    int32_t frame[SOUND_EVENT_SLOTS];
    sound_event event[SOUND_EVENT_SLOTS];
};

// Counts the waiting events down through the chunk's frames, frees the slots of those that
// fall due and lists them.
void take_due_events(sound_engine* e, const render_coeffs& c, int32_t frames, due_events& due);

// One chunk between the two halves of its render. The first half (control work, step, event
// slots, noise draws, voices) owns the clock, the composer, the event slots, the smoothers of
// the parameters and the slow amounts, the noise generator and the voices; the second (the wet
// level, the wind gust and the layer filters' coefficients, the voices' sum, oscillator phases,
// bass line, drums, music mix, reverb, ambient layers, output) owns those three smoothers and
// their countdown, the buses, the phases, the synths, the filters, the reverb, the noise colours
// and the rain. The second half works out the phases from the recorded tracks.
struct chunk_record {
    chunk_frames f;
    voice_play_block play; // written by the first half
    voice_bus_block bus;   // the second half's, from `play`
    due_events due;
};
