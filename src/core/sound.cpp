// The public interface: create, the host's setters and destroy.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dsp/sine_table.h"
#include "engine.h"

namespace {

// One row per parameter id. Rows flagged rounded have whole-number bounds, so rounding after the
// clamp cannot leave the range.
struct param_range {
    float lo;
    float hi;
    float initial;
    bool rounded;
};

// Clamp on write (lower bound first) and the value at create, in id order.
constexpr param_range k_params[SOUND_PARAM_COUNT] = {
    {0, 1, 0, false},      // 0 master gain
    {0, 1, 0, false},      // 1 noise
    {0, 1, 0, false},      // 2 rain
    {0, 1, 0, false},      // 3 ocean
    {0, 1, 0, false},      // 4 pad (the chord part)
    {0, 1, 0, false},      // 5 tone
    {0, 1, 0, false},      // 6 pulse
    {80, 400, 180, false}, // 7 carrier, Hz
    {0.5f, 40, 10, false}, // 8 beat, Hz
    {30, 220, 70, false},  // 9 pulse rate, bpm
    {0, 1, 0, false},      // 10 brightness
    {0, 1, 0, false},      // 11 melody
    {0, 1, 0, false},      // 12 bass
    {0, 1, 0, false},      // 13 drums
    {35, 110, 64, false},  // 14 music tempo, bpm
    {0, 6, 0, true},       // 15 theme
    {0, 1, 0, false},      // 16 rhythm mode
    {0, 1, 0.5f, false},   // 17 character
    {0, 1, 0, false},      // 18 noise complexity
    {0, 1, 0.5f, false},   // 19 noise warmth
    {0, 1, 0.5f, false},   // 20 rain complexity
    {0, 1, 0.5f, false},   // 21
    {0, 1, 0.5f, false},   // 22 ocean complexity
    {0, 1, 0.5f, false},   // 23
    {0, 1, 0.5f, false},   // 24 pad complexity
    {0, 1, 0.5f, false},   // 25
    {0, 1, 0.5f, false},   // 26 melody complexity
    {0, 1, 0.5f, false},   // 27
    {0, 1, 0.5f, false},   // 28 bass complexity
    {0, 1, 0.5f, false},   // 29
    {0, 1, 0.5f, false},   // 30 drums complexity
    {0, 1, 0.5f, false},   // 31
    {0, 1, 0, false},      // 32 pulse complexity
    {0, 1, 0.5f, false},   // 33 pulse warmth
    {0, 9, 0, true},       // 34 scale
    {-1, 11, -1, true},    // 35 tonic, -1 automatic
    {0, 1048575, 1, true}, // 36 seed
};

constexpr uint32_t k_rng_start[9] = {0x6d2b79f5, 0x193abe29, 0x29c9b102, 0x3a58a3db, 0x4ae796b4,
                                     0x5b76898d, 0x6c057c66, 0x7c946f3f, 0x8d236218};

// Odd lengths so that the four lines never share a period.
int32_t delay_length(double seconds, double rate, int32_t cap) {
    // The result rounds down to whole samples, then an even count gains one: at 48000 Hz, 0.0571 s
    // is 2740.8, floored to 2740 and returned as 2741. Because of that extra one, the cap passed
    // in must itself be odd for the length to stay within it.
    const double n = std::floor(std::fmin(seconds * rate, static_cast<double>(cap)));
    return static_cast<int32_t>(n) | 1;
}

// Needs an id in 0..36, which it does not check. Rounding takes halves away from zero, so 2.5 for
// the theme becomes 3.
float clamp_param(int32_t id, float value) {
    const param_range& r = k_params[id];
    value = std::fmax(value, r.lo);
    value = std::fmin(value, r.hi);
    return r.rounded ? std::round(value) : value;
}

} // namespace

// Returns null for a sample rate outside 8000..384000 Hz, a non-finite one, or when memory runs
// out. The caller owns the engine and gives it back through sound_destroy.
extern "C" sound_engine* sound_create(double sample_rate) {
    if (!std::isfinite(sample_rate) || sample_rate < 8000.0 || sample_rate > 384000.0)
        return nullptr;
    void* block = std::calloc(1, sizeof(sound_engine));
    if (!block) return nullptr;
    // The object is built inside a calloc block, so it must be torn down by an explicit destructor
    // call and free, never by delete.
    sound_engine* e = new (block) sound_engine();

    e->rate = sample_rate;
    e->kernel = render_kernel_for_this_processor();
    // Uses the packing of sound_set_musical_intent: 4000 is 500 shifted left by three, which means
    // style 0 with mood 500 thousandths.
    e->intent_word.store(4000, std::memory_order_relaxed);
    std::memcpy(e->rng, k_rng_start, sizeof k_rng_start);

    e->slow_pad_gain = e->slow_melody_gain = e->slow_bass_gain = e->slow_drums_gain = 1.0;
    e->slow_warmth_offset = 0.0;
    e->slow_width = e->slow_wet = 1.0;
    e->flow = rw_flow_neutral;
    // Equals the initial tempo of parameter 14, so an eighth note starts out at 30 / 64, about
    // 0.47 s.
    e->clock_tempo = 64.0;

    // Outside the theme range 0..6, so it stands for no theme chosen yet.
    e->theme_in_use = -1;
    e->music_level = e->music_level_target = 0.84;
    e->drum_level = 0.65;
    e->reverb_feedback = 0.82;
    e->reverb_damping = 0.25;
    e->wet_level = 0.28;
    e->gust_level = 1.0;

    static constexpr double line_seconds[4] = {0.0437, 0.0571, 0.0693, 0.0839};
    static constexpr double diffuser_seconds[2] = {0.0049, 0.0073};
    for (int i = 0; i < 4; ++i)
        e->reverb.line_len[i] =
            delay_length(line_seconds[i], sample_rate, REVERB_LINE_CAPACITY - 1);
    for (int i = 0; i < 2; ++i)
        e->reverb.diff_len[i] =
            delay_length(diffuser_seconds[i], sample_rate, DIFFUSER_CAPACITY - 1);

    sine_table_fill(e->sine, SINE_TABLE_SIZE);
    sine_steps_fill(e->sine, e->sine_steps, SINE_TABLE_SIZE);

    // All three copies of a parameter start equal, so no smoothed value has to glide from zero to
    // its default.
    for (int id = 0; id < SOUND_PARAM_COUNT; ++id) {
        e->params[id].store(k_params[id].initial, std::memory_order_relaxed);
        e->raw[id] = k_params[id].initial;
        e->smoothed[id] = k_params[id].initial;
    }
    e->duck_target.store(1.0f, std::memory_order_relaxed);
    e->duck = 1.0;

    e->published_design.x_bits.store(std::bit_cast<uint32_t>(0.5f), std::memory_order_relaxed);
    e->published_design.y_bits.store(std::bit_cast<uint32_t>(0.5f), std::memory_order_relaxed);
    // Mode 0 leaves the drums to the arrangement plan in engine_step. Its x and y match the
    // published design set just above.
    e->active_design = drum_design{0, 0.5f, 0.5f, 0, 0, 0};
    // These three repeat the initial values of parameters 34 to 36. With untouched settings the
    // bar-start comparison in engine_step finds no change, and the composer is set up by the theme
    // and units check instead.
    e->last_scale = 0;
    e->last_tonic = -1;
    e->last_seed = 1;

    // One-pole smoothing coefficient for a 4900 Hz corner; at 48000 Hz it is about 0.473. Current
    // and target values start the same, so no layer sweeps at the start.
    const double coef = 1.0 - std::exp(-2.0 * M_PI * 4900.0 / sample_rate);
    for (int k = 0; k < 8; ++k)
        e->layer_coef[k] = e->layer_coef_target[k] = coef;
    // Orders all the setup above before any later atomic store by which the host hands the pointer
    // to another thread.
    std::atomic_thread_fence(std::memory_order_release);
    return e;
}

extern "C" void sound_set(sound_engine* e, int32_t id, float value) {
    // The unsigned cast turns a negative id into a huge one, so a single comparison rejects both
    // ends. Non-finite values are ignored and the old setting stays.
    if (!e || static_cast<uint32_t>(id) > 36u || !std::isfinite(value)) return;
    e->params[id].store(clamp_param(id, value), std::memory_order_relaxed);
    // Marks a shape parameter as set, one bit per id: id 24 sets bit 6. The bit is raised after
    // the value is stored, with release order, so a reader that acquires the mask also sees the
    // value. Setting a value equal to the default raises it too.
    if (id >= 18 && id <= 33)
        e->shape_change_mask.fetch_or(1u << (id - 18), std::memory_order_release);
}

// Writer half of a sequence lock whose reader is take_over_drum_design. An odd sequence means a
// write is in progress. A call that meets another writer returns without waiting, and its design
// is not stored.
extern "C" void sound_set_drum_design(sound_engine* e, int32_t mode, uint16_t kick, uint16_t snare,
                                      uint16_t hat, float x, float y) {
    if (!e || static_cast<uint32_t>(mode) > 2u || !std::isfinite(x) || !std::isfinite(y)) return;
    published_drum_design& d = e->published_design;
    uint32_t s = d.sequence.load(std::memory_order_acquire);
    if (s & 1u) return;
    if (!d.sequence.compare_exchange_strong(s, s | 1u, std::memory_order_acq_rel)) return;
    // Each field is stored with release order so that a reader who picks up a new field must also
    // see the odd sequence, and then discards its copy.
    d.mode.store(static_cast<uint32_t>(mode), std::memory_order_release);
    d.x_bits.store(std::bit_cast<uint32_t>(std::fmin(std::fmax(x, 0.0f), 1.0f)),
                   std::memory_order_release);
    d.y_bits.store(std::bit_cast<uint32_t>(std::fmin(std::fmax(y, 0.0f), 1.0f)),
                   std::memory_order_release);
    d.kick.store(kick, std::memory_order_release);
    d.snare.store(snare, std::memory_order_release);
    d.hat.store(hat, std::memory_order_release);
    // Moves from the odd value to the next even one, for example 4, 5, 6, which tells readers that
    // the fields belong together again.
    d.sequence.store(s + 2u, std::memory_order_release);
}

extern "C" void sound_set_musical_intent(sound_engine* e, int32_t style, float mood) {
    if (!e || static_cast<uint32_t>(style) > 4u || !std::isfinite(mood)) return;
    const double m = std::fmin(std::fmax(static_cast<double>(mood), 0.0), 1.0);
    // Rounds to the nearest thousandth. Style sits in the low three bits and mood above them:
    // style 2 with mood 0.7 gives 700 * 8 + 2 = 5602. One atomic word keeps a reader from pairing
    // a new style with an old mood.
    const uint32_t thousandths = static_cast<uint32_t>(m * 1000.0 + 0.5);
    e->intent_word.store(static_cast<uint32_t>(style) | (thousandths << 3),
                         std::memory_order_release);
}

extern "C" void sound_set_voice_duck(sound_engine* e, float duck) {
    if (!e || !std::isfinite(duck)) return;
    // The floor of 0.1 means ducking never asks for full silence, and the ceiling of 1 means it
    // never boosts.
    e->duck_target.store(std::fmin(std::fmax(duck, 0.1f), 1.0f), std::memory_order_relaxed);
}

// Gives the number of the step that engine_step ran last, not the one coming next. A null engine
// reads as 0.
extern "C" int64_t sound_get_music_step(const sound_engine* e) {
    return e ? e->music_step.load(std::memory_order_acquire) : 0;
}

// Tries the widest kernel first. AVX-512 needs all three feature sets; a processor with only some
// of them falls through to the AVX2 test and then to the base kernel. Builds without
// SELVO_WIDE_KERNELS get the base kernel on every processor.
int32_t render_kernel_for_this_processor() {
#ifdef SELVO_WIDE_KERNELS
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl"))
        return KERNEL_AVX512;
    if (__builtin_cpu_supports("avx2")) return KERNEL_AVX2;
#endif
    return KERNEL_BASE;
}

extern "C" void sound_render(sound_engine* e, float* left, float* right, uint32_t frames) {
    // On a null argument the output buffers are left as they were, not filled with silence.
    if (!e || !left || !right) return;
#ifdef SELVO_WIDE_KERNELS
    // The kernel was picked once in sound_create, so a block costs only these comparisons and no
    // processor query.
    if (e->kernel == KERNEL_AVX512) {
        selvo_render_avx512(e, left, right, frames);
        return;
    }
    if (e->kernel == KERNEL_AVX2) {
        selvo_render_avx2(e, left, right, frames);
        return;
    }
#endif
    selvo_render_base(e, left, right, frames);
}

// Accepts null. No other thread may still be rendering or calling a setter, since the memory is
// gone on return.
extern "C" void sound_destroy(sound_engine* e) {
    if (!e) return;
    e->~sound_engine();
    std::free(e);
}
