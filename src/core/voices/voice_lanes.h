// Voices of one tone family run side by side, one per lane of a vector register: two lanes in
// the base build, four where the processor has AVX2, eight with AVX-512. Every lane performs
// exactly the operations of the single voice in tones.h and voice_run.h, in the same order, so a
// voice sounds the same to the bit whichever lanes it shares and however wide they are.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "banks/pcm_bank.h"
#include "dsp/sine_lanes.h"
#include "voices/body.h"
#include "voices/timbres.h"
#include "voices/voice_block.h"
#include "voices/voice_slot.h"

// One lane width for the whole build: the table sines' lanes.
inline constexpr int VOICE_LANES = sine_lanes_detail::lanes;
typedef sine_lanes_detail::values lane_values;
typedef sine_lanes_detail::indices lane_index;
typedef int64_t lane_mask __attribute__((vector_size(8 * VOICE_LANES)));

// The slow modulators' phases stay below this bound (2^31 cycles) for any time under it, so the
// lanes' 32-bit truncation wraps them like the single voice's 64-bit one.
inline constexpr double LANES_MAX_TIME = 1.0e7; // s

// For the small helpers of the tones' loops over a chunk: those loops sit in one large function,
// where the compiler would otherwise stop inlining and call them with every state spilled.
#define LANES_INLINE inline __attribute__((always_inline))

// A broadcast, which can take its value straight from memory.
LANES_INLINE lane_values lanes_of(double x) {
#if defined(__AVX512F__)
    return reinterpret_cast<lane_values>(_mm512_set1_pd(x));
#elif defined(__AVX2__)
    return reinterpret_cast<lane_values>(_mm256_set1_pd(x));
#else
    return reinterpret_cast<lane_values>(_mm_set1_pd(x));
#endif
}

inline bool any_lane(lane_mask m) {
    int64_t any = 0;
    for (int k = 0; k < VOICE_LANES; ++k)
        any |= m[k];
    return any != 0;
}

// The voices in the lanes; a group with fewer voices repeats its last one in the spare lanes,
// whose results are never stored.
struct lane_voices {
    voice_slot* v[VOICE_LANES];
    int32_t count;
    const float* sine;        // the engine's sine table
    const double* sine_steps; // and its step table (sine_steps_fill)

    template <class F> lane_values get(F field) const {
        lane_values x;
        for (int k = 0; k < VOICE_LANES; ++k)
            x[k] = field(*v[k]);
        return x;
    }
    template <class F> void put(F field, lane_values x) const {
        for (int k = 0; k < count; ++k)
            field(*v[k]) = x[k];
    }
};

#define LANE_FIELD(expr)                                                                           \
    [&](auto& s) -> auto& {                                                                        \
        return s.expr;                                                                             \
    }

using sine_lanes_detail::sine_at_position;
using sine_lanes_detail::whole_of;

// sin(2π·phase) for phases in 0..1 (or, with `wrap`, any phase below 2^31): sine_unit /
// sine_lookup_positive in lanes.
template <bool wrap>
LANES_INLINE lane_values sine_of_lanes(const double* steps, lane_values phase) {
    if constexpr (wrap) phase = phase - whole_of(phase);
    return sine_at_position(steps, phase * 2048.0);
}

// A square of lanes × lanes values turned over: column[k][j] = rows[j][k].
LANES_INLINE void lanes_transpose(const lane_values* rows, lane_values* column) {
#if defined(__AVX512F__)
    // Pairs of rows interleaved, then pairs of pairs, then the halves of four rows each.
    lane_values t[8], u[8];
    for (int m = 0; m < 8; m += 2) {
        t[m] = __builtin_shufflevector(rows[m], rows[m + 1], 0, 8, 2, 10, 4, 12, 6, 14);
        t[m + 1] = __builtin_shufflevector(rows[m], rows[m + 1], 1, 9, 3, 11, 5, 13, 7, 15);
    }
    for (int m : {0, 1, 4, 5}) {
        u[m] = __builtin_shufflevector(t[m], t[m + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[m + 2] = __builtin_shufflevector(t[m], t[m + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (int m = 0; m < 4; ++m) {
        column[m] = __builtin_shufflevector(u[m], u[m + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        column[m + 4] = __builtin_shufflevector(u[m], u[m + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
#elif defined(__AVX2__)
    const lane_values t0 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 2, 6);
    const lane_values t1 = __builtin_shufflevector(rows[0], rows[1], 1, 5, 3, 7);
    const lane_values t2 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 2, 6);
    const lane_values t3 = __builtin_shufflevector(rows[2], rows[3], 1, 5, 3, 7);
    column[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    column[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    column[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    column[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
#else
    column[0] = __builtin_shufflevector(rows[0], rows[1], 0, 2);
    column[1] = __builtin_shufflevector(rows[0], rows[1], 1, 3);
#endif
}

// Attack, decay, release and modulation with the age (envelope_run in lanes).
struct envelope_lanes {
    lane_values attack, attack_factor, decay, decay_factor, release, release_factor, mod,
        mod_factor, age, duration;

    explicit envelope_lanes(const lane_voices& g)
        : attack(g.get(LANE_FIELD(attack))), attack_factor(g.get(LANE_FIELD(attack_factor))),
          decay(g.get(LANE_FIELD(decay))), decay_factor(g.get(LANE_FIELD(decay_factor))),
          release(g.get(LANE_FIELD(release))), release_factor(g.get(LANE_FIELD(release_factor))),
          mod(g.get(LANE_FIELD(mod))), mod_factor(g.get(LANE_FIELD(mod_factor))),
          age(g.get(LANE_FIELD(age))), duration(g.get(LANE_FIELD(duration))) {}

    void store(const lane_voices& g) const {
        g.put(LANE_FIELD(attack), attack);
        g.put(LANE_FIELD(decay), decay);
        g.put(LANE_FIELD(release), release);
        g.put(LANE_FIELD(mod), mod);
        g.put(LANE_FIELD(age), age);
    }

    // Frames 0..n−1: env[i] the envelope, mod_out[i] the modulation state after frame i (only
    // with `Mod`: the one tone that listens to it); end[k] the first frame in which lane k falls
    // silent (n if none), from which it sounds no more.
    template <bool Mod>
    void run(int32_t n, double inv_rate, lane_values* env, lane_values* mod_out, int32_t* end) {
        lane_mask silent_any = {};
        lane_mask silent_at[RENDER_CHUNK];
        // The states in locals: the stores through env and mod_out would otherwise keep them in
        // memory, a store and a load on every step of each recursion.
        lane_values at = attack, de = decay, re = release, mo = mod, ag = age;
        for (int32_t i = 0; i < n; ++i) {
            at = at * attack_factor;
            de = de * decay_factor;
            if constexpr (Mod) mo = mo * mod_factor;
            ag = ag + inv_rate;
            // The release factor past the duration, a factor 1 (the same value) before.
            re = re * (ag > duration ? release_factor : lanes_of(1.0));
            const lane_values e = (1.0 - at) * de * re;
            const lane_mask silent = (ag > 0.3) & (e < 0.000015);
            silent_at[i] = silent;
            silent_any |= silent;
            env[i] = e;
            if constexpr (Mod) mod_out[i] = mo;
        }
        attack = at;
        decay = de;
        release = re;
        mod = mo;
        age = ag;
        for (int k = 0; k < VOICE_LANES; ++k)
            end[k] = n;
        if (!any_lane(silent_any)) return;
        for (int k = 0; k < VOICE_LANES; ++k)
            for (int32_t i = 0; i < n; ++i)
                if (silent_at[i][k]) {
                    end[k] = i;
                    break;
                }
    }
};

// The first `Used` of the four partial phases, each wrapped at 1. A tone that sounds fewer leaves
// the others as they are: no tone reads a partial it does not sound, and a new note sets them all.
template <int Used = VOICE_PARTIALS> struct partials_lanes {
    const double* steps;
    lane_values phase[Used], increment[Used];

    // Phases and increments in table positions, 2048 to the cycle: a power of two, so every sum,
    // comparison and wrap gives the same value, scaled, as in cycles, and the lookups need no
    // product of their own.
    explicit partials_lanes(const lane_voices& g) : steps(g.sine_steps) {
        for (int j = 0; j < Used; ++j) {
            phase[j] = g.get(LANE_FIELD(phase[j])) * 2048.0;
            increment[j] = g.get(LANE_FIELD(increment[j])) * 2048.0;
        }
    }
    void store(const lane_voices& g) const {
        for (int j = 0; j < Used; ++j)
            g.put(LANE_FIELD(phase[j]), phase[j] * (1.0 / 2048.0));
    }
    // phase − 1 where it reached 1, phase − 0 (the same value) elsewhere.
    void advance() {
        for (int j = 0; j < Used; ++j) {
            phase[j] = phase[j] + increment[j];
            phase[j] = phase[j] - (phase[j] >= 2048.0 ? lanes_of(2048.0) : lanes_of(0.0));
        }
    }
    lane_values sine(int j) const { return sine_at_position(steps, phase[j]); }
};

// The three body resonators and the smoothed noise that excites them.
struct body_lanes {
    lane_values a1[VOICE_BODIES], a2[VOICE_BODIES], gain[VOICE_BODIES], y1[VOICE_BODIES],
        y2[VOICE_BODIES];
    lane_values noise;

    explicit body_lanes(const lane_voices& g) : noise(g.get(LANE_FIELD(body_noise))) {
        for (int j = 0; j < VOICE_BODIES; ++j) {
            a1[j] = g.get(LANE_FIELD(body_a1[j]));
            a2[j] = g.get(LANE_FIELD(body_a2[j]));
            gain[j] = g.get(LANE_FIELD(body_gain[j]));
            y1[j] = g.get(LANE_FIELD(body_y1[j]));
            y2[j] = g.get(LANE_FIELD(body_y2[j]));
        }
    }
    void store(const lane_voices& g) const {
        for (int j = 0; j < VOICE_BODIES; ++j) {
            g.put(LANE_FIELD(body_y1[j]), y1[j]);
            g.put(LANE_FIELD(body_y2[j]), y2[j]);
        }
        g.put(LANE_FIELD(body_noise), noise);
    }
    // The three resonators on one input, mixed (body_run::process).
    lane_values process(lane_values input) {
        lane_values out = lanes_of(0.0);
        for (int j = 0; j < VOICE_BODIES; ++j) {
            const lane_values y = gain[j] * input + a1[j] * y1[j] - a2[j] * y2[j];
            y2[j] = y1[j];
            y1[j] = y;
            out = out + voice_body_weights[j] * y;
        }
        return out;
    }
    // x[i] + mix × body(noise smoothed by `smoothing`, one for all lanes or one per lane) for
    // frames 0..n−1.
    template <class Smoothing>
    void add(const double* shared_noise, int32_t n, Smoothing smoothing, lane_values mix,
             lane_values* x) {
        for (int32_t i = 0; i < n; ++i) {
            noise = noise + smoothing * (shared_noise[i] - noise);
            x[i] = x[i] + mix * process(noise);
        }
    }
};

// A bank recording read between frames in each lane (sample_reader in lanes).
static constexpr int16_t k_no_recording[2] = {};

// Frames i and i + 1 of a recording as one word.
LANES_INLINE int32_t pair_at(const int16_t* samples, uint32_t i) {
    int32_t word;
    std::memcpy(&word, samples + i, sizeof word);
    return word;
}

#if defined(__AVX2__)
// The frame pairs of four recordings at four offsets, one 32-bit word each.
LANES_INLINE __m128i pairs_at(const int16_t* const* samples, __m128i from) {
    const auto f01 = static_cast<uint64_t>(_mm_cvtsi128_si64(from));
    const auto f23 = static_cast<uint64_t>(_mm_extract_epi64(from, 1));
    __m128i w = _mm_cvtsi32_si128(pair_at(samples[0], static_cast<uint32_t>(f01)));
    w = _mm_insert_epi32(w, pair_at(samples[1], f01 >> 32), 1);
    w = _mm_insert_epi32(w, pair_at(samples[2], static_cast<uint32_t>(f23)), 2);
    return _mm_insert_epi32(w, pair_at(samples[3], f23 >> 32), 3);
}
#endif

struct recording_lanes {
    const int16_t* samples[VOICE_LANES];
    int32_t frames[VOICE_LANES];
    lane_values length = {};   // frames, as a double
    lane_mask no_samples = {}; // lanes without a recording: always past the end
#if defined(__AVX2__)
#if defined(__AVX512F__)
    __m256i frames_v; // at least 2 in every lane, see below
    bool upper;       // voices in the upper four lanes, else spare lanes only
#else
    __m128i frames_v;
#endif
    // A recording of one frame, followed by the silence after it: every read below takes two
    // neighbouring frames, and the one frame has no neighbour to take.
    int16_t single[VOICE_LANES][2] = {};
#endif

    template <class F> recording_lanes(const lane_voices& g, F entry) {
        for (int k = 0; k < VOICE_LANES; ++k) {
            const pcm_bank_entry* e = entry(*g.v[k]);
            samples[k] = e ? e->samples : k_no_recording;
            frames[k] = e ? static_cast<int32_t>(e->frames) : 0;
            length[k] = frames[k];
            no_samples[k] = e ? 0 : -1;
        }
#if defined(__AVX2__)
        // Lanes outside their recording read frame 0 and the next, masked out: the silent pair
        // stands in where there is no recording or an empty one.
        int32_t pairs[VOICE_LANES];
        for (int k = 0; k < VOICE_LANES; ++k) {
            pairs[k] = frames[k] < 2 ? 2 : frames[k];
            if (frames[k] == 1) {
                single[k][0] = samples[k][0];
                samples[k] = single[k];
            } else if (frames[k] == 0) {
                samples[k] = k_no_recording;
            }
        }
#if defined(__AVX512F__)
        frames_v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs));
        upper = g.count > 4;
#else
        frames_v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs));
#endif
#endif
    }
    recording_lanes(const recording_lanes&) = delete; // `samples` may point into `single`
    recording_lanes& operator=(const recording_lanes&) = delete;

    // Silence outside the recording; frame i and the next (silence after the last) between.
    lane_values read(lane_values pos) const {
        const lane_mask inside = (pos >= 0.0) & (pos < length);
        const lane_values at = inside ? pos : lanes_of(0.0);
#if defined(__AVX512F__)
        // As with AVX2 below, for eight lanes.
        const __m256i i = _mm512_cvttpd_epi32(reinterpret_cast<__m512d>(at));
        const __m256i one = _mm256_set1_epi32(1);
        const __m256i more = _mm256_cmpgt_epi32(frames_v, _mm256_add_epi32(i, one));
        const __m256i from = _mm256_sub_epi32(_mm256_sub_epi32(i, one), more);
        const __m128i from_low = _mm256_castsi256_si128(from);
        const __m128i from_high = _mm256_extracti128_si256(from, 1);
        const __m128i low_words = pairs_at(samples, from_low);
        // Spare lanes' results are never stored: with no voice above lane 3, the upper lanes
        // take the lower ones' words rather than loads of their own.
        const __m128i high_words = upper ? pairs_at(samples + 4, from_high) : low_words;
        const __m256i w = _mm256_inserti128_si256(_mm256_castsi128_si256(low_words), high_words, 1);
        const __m256i low = _mm256_srai_epi32(_mm256_slli_epi32(w, 16), 16);
        const __m256i high = _mm256_srai_epi32(w, 16);
        const __m256i first = _mm256_blendv_epi8(high, low, more);
        const __m256i next = _mm256_and_si256(high, more);
        const auto a = reinterpret_cast<lane_values>(_mm512_cvtepi32_pd(first));
        const auto b = reinterpret_cast<lane_values>(_mm512_cvtepi32_pd(next));
        const lane_values value = (a + (b - a) * (at - whole_of(at))) * (1.0 / 32768.0);
        return inside ? value : lanes_of(0.0);
#elif defined(__AVX2__)
        // Each lane loads two neighbouring frames in one 32-bit word: frames i and i + 1 where
        // there is a next one, else i − 1 and i (the last frame, whose next is silence). The
        // indices are worked out for the four lanes at once, taken out 64 bits at a time and
        // split in the integer unit.
        const __m128i i = _mm256_cvttpd_epi32(reinterpret_cast<__m256d>(at));
        const __m128i one = _mm_set1_epi32(1);
        const __m128i more = _mm_cmpgt_epi32(frames_v, _mm_add_epi32(i, one));
        const __m128i from = _mm_sub_epi32(_mm_sub_epi32(i, one), more);
        const __m128i w = pairs_at(samples, from);
        // Little-endian: the earlier frame in the low half of each word.
        const __m128i low = _mm_srai_epi32(_mm_slli_epi32(w, 16), 16);
        const __m128i high = _mm_srai_epi32(w, 16);
        const __m128i first = _mm_blendv_epi8(high, low, more);
        const __m128i next = _mm_and_si128(high, more);
        const auto a = reinterpret_cast<lane_values>(_mm256_cvtepi32_pd(first));
        const auto b = reinterpret_cast<lane_values>(_mm256_cvtepi32_pd(next));
        const lane_values value = (a + (b - a) * (at - whole_of(at))) * (1.0 / 32768.0);
        return inside ? value : lanes_of(0.0);
#else
        const lane_index i = __builtin_convertvector(at, lane_index);
        // Frame 0 stands in outside (its value is not used there), so every load is in range.
        lane_index first, next;
        for (int k = 0; k < VOICE_LANES; ++k) {
            const bool more = i[k] + 1 < frames[k];
            first[k] = samples[k][i[k]];
            const int32_t after = samples[k][more ? i[k] + 1 : i[k]];
            next[k] = more ? after : 0;
        }
        const lane_values a = __builtin_convertvector(first, lane_values);
        const lane_values b = __builtin_convertvector(next, lane_values);
        const lane_values value =
            (a + (b - a) * (at - __builtin_convertvector(i, lane_values))) * (1.0 / 32768.0);
        return inside ? value : lanes_of(0.0);
#endif
    }
    // Lanes whose position is past the end of the recording.
    lane_mask past_end(lane_values pos) const {
        return (pos >= length) | no_samples;
    }
};
