// The voices' side of a render chunk: what they read per frame and the buses they sum into.
// A chunk is a run of frames with no musical step after its first frame, so the voice pool is
// fixed for its length and each voice can run through it at once.
#pragma once

#include <cstdint>

#include "engine.h"

inline constexpr int RENDER_CHUNK = 128; // frames

// Per-frame inputs of the voice loop; index [part] 0 = chord, 1 = melody.
struct voice_inputs {
    int32_t frames;
    bool lanes; // voices of a family may run side by side (see voice_lanes.h), else one by one
    double inv_rate;
    const float* sine;
    double noise[RENDER_CHUNK];         // shared white-noise sample U
    double time[RENDER_CHUNK];          // s
    double wander[RENDER_CHUNK];        // 1 + 0.65 × pitch drift: the lofi playback speed
    double level[2][RENDER_CHUNK];      // 4 for the chord part, the melody level for the melody
    double saturation[2][RENDER_CHUNK]; // 0.09 × (1 − warmth)
    double norm[2][RENDER_CHUNK];       // 1 / (1.035 − 0.035 × warmth)

    // Worked out by voices_play: the time terms of the slow swells of space and night without a
    // timbre, sin and cos of 2π × rate × t (see voice_swell in tones.h).
    double swell_sin[2][RENDER_CHUNK];
    double swell_cos[2][RENDER_CHUNK];
};

// The swells' rates in Hz, by index into swell_sin / swell_cos.
enum voice_swell_id : int32_t { SWELL_SPACE, SWELL_NIGHT };
inline constexpr double voice_swell_hz[2] = {0.043, 0.021};

// A voice's amplitude over the frames from..to−1 that sound in a chunk.
struct voice_output {
    int32_t from, to;
    double a[RENDER_CHUNK];
};

// Where a voice sits in the mix: its part's buses, its pan and its gains into them.
struct voice_placement {
    bool chord;
    double pan_left, pan_right, dry_gain, send_gain;
};

// What the voices played in a chunk, for the buses to sum: the voices that sounded, in slot
// order, each with its placement and (by slot) its amplitude.
struct voice_play_block {
    int32_t frames;
    int32_t count;
    int32_t slot[SOUND_VOICE_SLOTS];
    voice_placement placement[SOUND_VOICE_SLOTS];
    voice_output out[SOUND_VOICE_SLOTS];
};

// The four stereo buses per frame: [channel][frame]. A part's pair of buses holds its sum only
// once a voice of that part sounded in the chunk (its flag); until then it is not written.
struct voice_bus_block {
    double pad[2][RENDER_CHUNK];
    double pad_send[2][RENDER_CHUNK];
    double melody[2][RENDER_CHUNK];
    double melody_send[2][RENDER_CHUNK];
    bool pad_used;
    bool melody_used;

    // The buses of frame i.
    voice_buses frame(int32_t i) const {
        voice_buses b;
        for (int ch = 0; ch < 2; ++ch) {
            b.pad[ch] = pad[ch][i];
            b.pad_send[ch] = pad_send[ch][i];
            b.melody[ch] = melody[ch][i];
            b.melody_send[ch] = melody_send[ch][i];
        }
        return b;
    }
};
