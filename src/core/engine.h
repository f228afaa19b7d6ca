// The engine's state block and the pieces shared by the render path. Internal: tests include it
// to reach the state; hosts use only selvo/sound.h.
#pragma once

#include <atomic>
#include <cstdint>

#include "composer/mc_state.h"
#include "music_theme.h"
#include "rhythm/rw_flow_frame.h"
#include "selvo/sound.h"
#include "step_recorder.h"
#include "voices/voice_slot.h"

inline constexpr int SOUND_PARAM_COUNT = 37;
inline constexpr int SOUND_EVENT_SLOTS = 12;
inline constexpr int SOUND_VOICE_SLOTS = 24;
inline constexpr int SINE_TABLE_SIZE = 2048;
inline constexpr int REVERB_LINE_CAPACITY = 32768;
inline constexpr int DIFFUSER_CAPACITY = 2048;

// Parameter ids of sound_set.
enum sound_param : int32_t {
    P_MASTER = 0,
    P_NOISE = 1,
    P_RAIN = 2,
    P_OCEAN = 3,
    P_PAD = 4,
    P_TONE = 5,
    P_PULSE = 6,
    P_CARRIER = 7,
    P_BEAT = 8,
    P_PULSE_RATE = 9,
    P_BRIGHTNESS = 10,
    P_MELODY = 11,
    P_BASS = 12,
    P_DRUMS = 13,
    P_TEMPO = 14,
    P_THEME = 15,
    P_RHYTHM_MODE = 16,
    P_CHARACTER = 17,
    P_SHAPE_FIRST = 18, // complexity of layer k at 18 + 2k, warmth at 19 + 2k
    P_SCALE = 34,
    P_TONIC = 35,
    P_SEED = 36,
};

// Layers in mixer order; also the index of their low-pass filters.
enum sound_layer : int32_t {
    L_NOISE = 0,
    L_RAIN = 1,
    L_OCEAN = 2,
    L_PAD = 3,
    L_MELODY = 4,
    L_BASS = 5,
    L_DRUMS = 6,
    L_PULSE = 7,
};

inline constexpr int32_t complexity_param(int32_t layer) {
    return P_SHAPE_FIRST + 2 * layer;
}
inline constexpr int32_t warmth_param(int32_t layer) {
    return P_SHAPE_FIRST + 2 * layer + 1;
}

enum sound_event_kind : int32_t {
    EVENT_FREE = 0,
    EVENT_KICK = 1,
    EVENT_SNARE = 2,
    EVENT_HAT = 3,
    EVENT_LINE_NOTE = 4,
};

struct sound_event {
    int32_t kind;
    int32_t note; // line notes only
    double delay; // seconds
    double value; // velocity 0..1
};

// The monophonic bass line.
struct line_voice {
    double phase;
    double freq;
    double target_freq;
    double env;
    double env_target;
    double transient;
};

struct drum_synth {
    double kick_phase;
    double kick_sweep; // Hz above the kick's base pitch
    double kick_amp;
    double snare_noise_amp;
    double hat_amp;
    double noise_lp_a;
    double noise_lp_b;
    double snare_tone_phase;
    double snare_tone_amp;
};

// The render loop's own copy of the drum design.
struct drum_design {
    int32_t mode; // 0 automatic, 1 map, 2 own pattern
    float x;
    float y;
    uint32_t kick; // bit i = sixteenth i
    uint32_t snare;
    uint32_t hat;
};

// The drum design as the host publishes it; odd sequence = write in progress.
struct published_drum_design {
    std::atomic<uint32_t> sequence;
    std::atomic<uint32_t> mode;
    std::atomic<uint32_t> kick;
    std::atomic<uint32_t> snare;
    std::atomic<uint32_t> hat;
    std::atomic<uint32_t> x_bits;
    std::atomic<uint32_t> y_bits;
};

struct reverb_state {
    float lines[4][REVERB_LINE_CAPACITY];
    float diffusers[2][DIFFUSER_CAPACITY];
    double damp[4];
    int32_t line_pos[4];
    int32_t line_len[4];
    int32_t diff_pos[2];
    int32_t diff_len[2];
    // Frames in a row with no input and nothing in the lines, diffusers or damping states; from
    // the longest line's length on, the reverb is empty.
    int32_t quiet_frames;
};

struct sound_engine {
    double rate;
    double time; // seconds since create

    // Oscillator phases in cycles 0..1.
    double phase_left;
    double phase_right;
    double phase_beat;
    double phase_pulse;
    double pulse_rate_seen; // smoothed pulse rate the increment below was computed for
    double pulse_increment; // cycles per frame
    double step_time_left;  // seconds to the next eighth-note step

    sound_event events[SOUND_EVENT_SLOTS];

    // Slow smoothed levels.
    double music_level;
    double music_level_target;
    double drum_level;
    double reverb_feedback;
    double reverb_damping;
    double wet_level;
    double gust_level;

    double smoothed[SOUND_PARAM_COUNT];

    double layer_coef[8];
    double layer_coef_target[8];

    mc_state composer;
    rw_flow_frame flow; // the current step's flow record

    double clock_tempo; // beats per minute
    double slow_pad_gain;
    double slow_melody_gain;
    double slow_bass_gain;
    double slow_drums_gain;
    double slow_warmth_offset;
    double slow_width;
    double slow_wet;

    int32_t last_scale;
    int32_t last_tonic;
    int32_t last_seed;
    uint32_t mask_snapshot;
    drum_design active_design;
    published_drum_design published_design;
    std::atomic<uint32_t> shape_change_mask;
    std::atomic<int64_t> music_step;
    std::atomic<float> duck_target;
    std::atomic<uint32_t> intent_word;
    double duck;

    // The state of a chunk's second half (see chunk_record).
    line_voice line;
    drum_synth drums;
    // One-pole filter states, [0] left, [1] right.
    double lp_noise[2];
    double lp_rain[2];
    double lp_ocean[2];
    double lp_pad[2];
    double lp_melody[2];
    double lp_line[2];
    double lp_drums[2];
    double lp_pulse[2];
    double lp_pad_send[2];
    double lp_melody_send[2];
    double rain_env[2];
    double rain_next[2]; // seconds to the next drop
    // Noise colour states.
    float brown[2];
    float pink[2];
    float light[2];
    reverb_state reverb;

    // Read by both halves, written by neither while a call runs.
    float sine[SINE_TABLE_SIZE + 1];                    // entry 2048 repeats entry 0
    alignas(16) double sine_steps[2 * SINE_TABLE_SIZE]; // value and step per entry, for the voices

    // Musical clock.
    int32_t theme_in_use; // -1 until the first render call
    int64_t step_counter;
    int32_t control_countdown;

    voice_slot voices[SOUND_VOICE_SLOTS];

    std::atomic<float> params[SOUND_PARAM_COUNT]; // as written by sound_set
    float raw[SOUND_PARAM_COUNT];                 // this render call's snapshot of them

    // xorshift32 words: [0] white noise, [2] rain drops, [4] chord plucks, [5] melody plucks.
    uint32_t rng[9];

    step_recorder* recorder; // tests only: what each step started and queued

    int32_t kernel; // the render path in use (render_kernel), the widest the processor has
};

// True when the host chose shape parameter `id` (a layer's complexity or warmth) before this
// render call; until then the layer follows its default.
inline bool shape_chosen(const sound_engine* e, int32_t id) {
    return (e->mask_snapshot >> (id - P_SHAPE_FIRST)) & 1u;
}

// The render path, built once per instruction set with the same results from each; each
// processor that runs one also runs those before it.
enum render_kernel : int32_t {
    KERNEL_BASE = 0,
    KERNEL_AVX2 = 1,
    KERNEL_AVX512 = 2,
};
extern "C" void selvo_render_base(sound_engine* e, float* left, float* right, uint32_t frames);
#ifdef SELVO_WIDE_KERNELS
extern "C" void selvo_render_avx2(sound_engine* e, float* left, float* right, uint32_t frames);
extern "C" void selvo_render_avx512(sound_engine* e, float* left, float* right, uint32_t frames);
#endif

// The best render path this processor runs.
int32_t render_kernel_for_this_processor();

// Coefficients computed once per render call.
struct render_coeffs {
    double param;          // 0.18 s smoother
    double duck_fall;      // 0.1 s
    double duck_rise;      // 0.35 s
    double slow;           // 5 s
    double reverb;         // 1.2 s
    double line_release;   // per-sample decay of the bass-line envelope target
    double line_attack;    // 9 ms smoother
    double line_glide;     // 25 ms smoother
    double line_transient; // 55 ms decay
    double decay180, decay14, decay31, decay25, decay77, decay45; // exp(-k / rate)
    double inv_rate;
    double duck_target; // the host's duck, read once per call
};

// Signals the voices sum into, [0] left, [1] right.
struct voice_buses {
    double pad[2];
    double pad_send[2];
    double melody[2];
    double melody_send[2];
};

// Per-theme constants of the render loop; index = theme in use (0..6).
struct theme_constants {
    double wet_base;
    double reverb_feedback;
    double reverb_damping;
    double drum_level_auto;   // drum design mode 0
    double drum_level_design; // dg_level.levels
    double line_release;      // seconds
    double cutoff_floor;      // rw_production_cutoff.floor, Hz
    double cutoff_span;       // rw_production_cutoff.span, Hz
};
const theme_constants& theme_constants_for(int32_t theme);

// Puts an event into the first free slot; dropped when all twelve are taken.
void engine_queue_event(sound_engine* e, int32_t kind, int32_t note, double delay, double value);

// Performs one eighth-note step: the composer and the parts, then the clock advance.
void engine_step(sound_engine* e);
