// Stereo reverb: two all-pass diffusers into four damped delay lines mixed by a 4 × 4
// sum-and-difference matrix.
#pragma once

#include <algorithm>

#include "engine.h"
#include "fx/diffuser.h"
#include "voices/voice_block.h"

struct stereo_sample {
    double left;
    double right;
};

static_assert(REVERB_LINE_CAPACITY == 32768 && DIFFUSER_CAPACITY == 2048,
              "lengths are capped one below the capacities at create");

inline constexpr double k_reverb_input = 0.35;  // diffused input into each line
inline constexpr double k_reverb_output = 0.55; // line taps into the wet pair

// Diffuses the two reverb inputs with the channel's own all-pass (left the short one).
inline stereo_sample reverb_diffuse(reverb_state& r, stereo_sample input) {
    return {diffuser_process(r.diffusers[0], r.diff_pos[0], r.diff_len[0], input.left),
            diffuser_process(r.diffusers[1], r.diff_pos[1], r.diff_len[1], input.right)};
}

// One frame of the four lines fed by the diffused inputs; returns the wet signal. `width`
// scales the side part of the wet mid/side pair.
inline stereo_sample reverb_process(reverb_state& r, double feedback, double damping, double width,
                                    stereo_sample diffused) {
    double s[4];
    for (int i = 0; i < 4; ++i) {
        r.damp[i] += damping * (r.lines[i][r.line_pos[i]] - r.damp[i]);
        s[i] = r.damp[i];
    }
    // Half a Hadamard matrix: orthogonal, so the feedback alone sets the decay.
    const double m[4] = {
        (s[0] + s[1] + s[2] + s[3]) * 0.5,
        (s[0] - s[1] + s[2] - s[3]) * 0.5,
        (s[0] + s[1] - s[2] - s[3]) * 0.5,
        (s[0] - s[1] - s[2] + s[3]) * 0.5,
    };
    const double in[4] = {k_reverb_input * diffused.left, k_reverb_input * diffused.right,
                          -k_reverb_input * diffused.left, -k_reverb_input * diffused.right};
    for (int i = 0; i < 4; ++i) {
        r.lines[i][r.line_pos[i]] = static_cast<float>(feedback * m[i] + in[i]);
        if (++r.line_pos[i] >= r.line_len[i]) r.line_pos[i] = 0;
    }
    const double a = (s[0] + s[2] - s[1]) * k_reverb_output;
    const double b = (s[1] + s[3] - s[2]) * k_reverb_output;
    const double mid = (a + b) * 0.5;
    const double side = (a - b) * 0.5 * width;
    return {mid + side, mid - side};
}

// True when nothing rings any more: lines, diffusers and damping states hold only zeros.
inline bool reverb_resting(const reverb_state& r) {
    int32_t longest = 0;
    for (int32_t len : r.line_len)
        longest = longest > len ? longest : len;
    return r.quiet_frames > longest;
}

// n frames of a resting reverb with no input: its output stays 0, only the positions move on.
inline void reverb_rest(reverb_state& r, int32_t n) {
    for (int i = 0; i < 4; ++i)
        r.line_pos[i] = (r.line_pos[i] + n) % r.line_len[i];
    for (int i = 0; i < 2; ++i)
        r.diff_pos[i] = (r.diff_pos[i] + n) % r.diff_len[i];
}

namespace reverb_detail {

typedef double quad __attribute__((vector_size(32)));
typedef float quad_float __attribute__((vector_size(16)));

// `run` frames of the four lines, no more than the shortest line is long: every line position
// read then lies ahead of every position written, so the run reads only what was there before
// it. The damping states of the four lines share one vector, each lane doing exactly what
// reverb_process does for its line; `silent_input` says whether the run counts quiet frames.
template <bool silent_input>
inline void lines_run(reverb_state& r, int32_t run, const double* diffused_left,
                      const double* diffused_right, const double* feedback, const double* damping,
                      const double* width, double* wet_left, double* wet_right) {
    float taps[4][RENDER_CHUNK];
    for (int k = 0; k < 4; ++k) {
        const int32_t pos = r.line_pos[k];
        const int32_t head = std::min(run, r.line_len[k] - pos);
        std::copy_n(r.lines[k] + pos, head, taps[k]);
        std::copy_n(r.lines[k], run - head, taps[k] + head);
    }
    // The damping states first, frame by frame: they alone carry from one frame to the next.
    quad damp = {r.damp[0], r.damp[1], r.damp[2], r.damp[3]};
    quad states[RENDER_CHUNK]; // the four damping states after each frame
    int32_t quiet_frames = r.quiet_frames;
    for (int32_t i = 0; i < run; ++i) {
        const quad tap = {taps[0][i], taps[1][i], taps[2][i], taps[3][i]};
        damp = damp + damping[i] * (tap - damp);
        states[i] = damp;
        if constexpr (silent_input) {
            const bool quiet = diffused_left[i] == 0.0 && diffused_right[i] == 0.0 &&
                               damp[0] == 0.0 && damp[1] == 0.0 && damp[2] == 0.0 && damp[3] == 0.0;
            quiet_frames = quiet ? quiet_frames + 1 : 0;
        }
    }
    r.quiet_frames = silent_input ? quiet_frames : 0;
    // Then what each frame writes into the lines and the wet pair, four frames at a time with
    // one vector per line (the states turned), each value worked out as reverb_process does:
    // half a Hadamard matrix, signed sums in its order.
    int32_t i = 0;
    for (; i + 4 <= run; i += 4) {
        const quad t0 = __builtin_shufflevector(states[i], states[i + 1], 0, 4, 2, 6);
        const quad t1 = __builtin_shufflevector(states[i], states[i + 1], 1, 5, 3, 7);
        const quad t2 = __builtin_shufflevector(states[i + 2], states[i + 3], 0, 4, 2, 6);
        const quad t3 = __builtin_shufflevector(states[i + 2], states[i + 3], 1, 5, 3, 7);
        const quad s0 = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        const quad s1 = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        const quad s2 = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        const quad s3 = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
        quad dl, dr, fb, w;
        __builtin_memcpy(&dl, diffused_left + i, sizeof dl);
        __builtin_memcpy(&dr, diffused_right + i, sizeof dr);
        __builtin_memcpy(&fb, feedback + i, sizeof fb);
        __builtin_memcpy(&w, width + i, sizeof w);
        const quad m[4] = {(s0 + s1 + s2 + s3) * 0.5, (s0 - s1 + s2 - s3) * 0.5,
                           (s0 + s1 - s2 - s3) * 0.5, (s0 - s1 - s2 + s3) * 0.5};
        const quad in[4] = {dl * k_reverb_input, dr * k_reverb_input, dl * -k_reverb_input,
                            dr * -k_reverb_input};
        for (int k = 0; k < 4; ++k) {
            const quad_float fed = __builtin_convertvector(fb * m[k] + in[k], quad_float);
            __builtin_memcpy(&taps[k][i], &fed, sizeof fed);
        }
        const quad a = (s0 + s2 - s1) * k_reverb_output;
        const quad b = (s1 + s3 - s2) * k_reverb_output;
        const quad mid = (a + b) * 0.5;
        const quad side = (a - b) * 0.5 * w;
        const quad left = mid + side, right = mid - side;
        __builtin_memcpy(wet_left + i, &left, sizeof left);
        __builtin_memcpy(wet_right + i, &right, sizeof right);
    }
    for (; i < run; ++i) {
        const double s0 = states[i][0], s1 = states[i][1], s2 = states[i][2], s3 = states[i][3];
        const double m[4] = {(s0 + s1 + s2 + s3) * 0.5, (s0 - s1 + s2 - s3) * 0.5,
                             (s0 + s1 - s2 - s3) * 0.5, (s0 - s1 - s2 + s3) * 0.5};
        const double dl = diffused_left[i], dr = diffused_right[i];
        const double in[4] = {dl * k_reverb_input, dr * k_reverb_input, dl * -k_reverb_input,
                              dr * -k_reverb_input};
        for (int k = 0; k < 4; ++k)
            taps[k][i] = static_cast<float>(feedback[i] * m[k] + in[k]);
        const double a = (s0 + s2 - s1) * k_reverb_output;
        const double b = (s1 + s3 - s2) * k_reverb_output;
        const double mid = (a + b) * 0.5;
        const double side = (a - b) * 0.5 * width[i];
        wet_left[i] = mid + side;
        wet_right[i] = mid - side;
    }
    for (int k = 0; k < 4; ++k) {
        r.damp[k] = damp[k];
        const int32_t pos = r.line_pos[k];
        const int32_t head = std::min(run, r.line_len[k] - pos);
        std::copy_n(taps[k], head, r.lines[k] + pos);
        std::copy_n(taps[k] + head, run - head, r.lines[k]);
        r.line_pos[k] = pos + head < r.line_len[k] ? pos + head : run - head;
    }
}

} // namespace reverb_detail

// The reverb through n frames (at most a render chunk) of the two inputs (null: silence), wet
// pair per frame: the same samples as reverb_diffuse and reverb_process frame by frame.
inline void reverb_run(reverb_state& r, int32_t n, const double* in_left, const double* in_right,
                       const double* feedback, const double* damping, const double* width,
                       double* wet_left, double* wet_right) {
    static const double zeros[RENDER_CHUNK] = {};
    double diffused[2][RENDER_CHUNK];
    diffuser_run(r.diffusers[0], r.diff_pos[0], r.diff_len[0], in_left ? in_left : zeros, n,
                 diffused[0]);
    diffuser_run(r.diffusers[1], r.diff_pos[1], r.diff_len[1], in_right ? in_right : zeros, n,
                 diffused[1]);
    // Reading a non-zero value moves a damping state off 0, so states that stay 0 for a line's
    // length with no input have read (and written) nothing but zeros.
    const bool silent_input = !in_left && !in_right;
    const int32_t shortest = *std::min_element(r.line_len, r.line_len + 4);
    for (int32_t from = 0; from < n;) {
        const int32_t run = std::min(n - from, shortest);
        if (silent_input)
            reverb_detail::lines_run<true>(r, run, diffused[0] + from, diffused[1] + from,
                                           feedback + from, damping + from, width + from,
                                           wet_left + from, wet_right + from);
        else
            reverb_detail::lines_run<false>(r, run, diffused[0] + from, diffused[1] + from,
                                            feedback + from, damping + from, width + from,
                                            wet_left + from, wet_right + from);
        from += run;
    }
}
