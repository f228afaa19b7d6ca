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
// it. The four lines share one vector, each lane doing exactly what reverb_process does for its
// line; the wet pair is worked out from the lanes as it does.
inline void lines_run(reverb_state& r, int32_t run, const double* diffused_left,
                      const double* diffused_right, const double* feedback, const double* damping,
                      const double* width, bool silent_input, double* wet_left, double* wet_right) {
    float taps[4][RENDER_CHUNK];
    for (int k = 0; k < 4; ++k) {
        const int32_t pos = r.line_pos[k];
        const int32_t head = std::min(run, r.line_len[k] - pos);
        std::copy_n(r.lines[k] + pos, head, taps[k]);
        std::copy_n(r.lines[k], run - head, taps[k] + head);
    }
    // Half a Hadamard matrix as three signed sums of broadcast lanes, in reverb_process's order.
    const quad sign1 = {1.0, -1.0, 1.0, -1.0};
    const quad sign2 = {1.0, 1.0, -1.0, -1.0};
    const quad sign3 = {1.0, -1.0, -1.0, 1.0};
    const quad input_gain = {k_reverb_input, k_reverb_input, -k_reverb_input, -k_reverb_input};
    quad damp = {r.damp[0], r.damp[1], r.damp[2], r.damp[3]};
    quad_float fed[RENDER_CHUNK]; // what each frame writes into the four lines
    int32_t quiet_frames = r.quiet_frames;
    for (int32_t i = 0; i < run; ++i) {
        const quad tap = {taps[0][i], taps[1][i], taps[2][i], taps[3][i]};
        damp = damp + damping[i] * (tap - damp);
        const double s0 = damp[0], s1 = damp[1], s2 = damp[2], s3 = damp[3];
        const quad m = ((quad{s0, s0, s0, s0} + quad{s1, s1, s1, s1} * sign1) +
                        quad{s2, s2, s2, s2} * sign2 + quad{s3, s3, s3, s3} * sign3) *
                       0.5;
        const double dl = diffused_left[i], dr = diffused_right[i];
        const quad in = quad{dl, dr, dl, dr} * input_gain;
        fed[i] = __builtin_convertvector(feedback[i] * m + in, quad_float);

        const double a = (s0 + s2 - s1) * k_reverb_output;
        const double b = (s1 + s3 - s2) * k_reverb_output;
        const double mid = (a + b) * 0.5;
        const double side = (a - b) * 0.5 * width[i];
        wet_left[i] = mid + side;
        wet_right[i] = mid - side;
        const bool quiet = silent_input && dl == 0.0 && dr == 0.0 && s0 == 0.0 && s1 == 0.0 &&
                           s2 == 0.0 && s3 == 0.0;
        quiet_frames = quiet ? quiet_frames + 1 : 0;
    }
    r.quiet_frames = quiet_frames;
    // Frames by line, four by four, to be written where the taps were read.
    for (int32_t i = run; i % 4 != 0; ++i)
        fed[i] = quad_float{};
    for (int32_t i = 0; i < run; i += 4) {
        const quad_float f01 = __builtin_shufflevector(fed[i], fed[i + 1], 0, 4, 1, 5);
        const quad_float f23 = __builtin_shufflevector(fed[i + 2], fed[i + 3], 0, 4, 1, 5);
        const quad_float g01 = __builtin_shufflevector(fed[i], fed[i + 1], 2, 6, 3, 7);
        const quad_float g23 = __builtin_shufflevector(fed[i + 2], fed[i + 3], 2, 6, 3, 7);
        const quad_float by_line[4] = {__builtin_shufflevector(f01, f23, 0, 1, 4, 5),
                                       __builtin_shufflevector(f01, f23, 2, 3, 6, 7),
                                       __builtin_shufflevector(g01, g23, 0, 1, 4, 5),
                                       __builtin_shufflevector(g01, g23, 2, 3, 6, 7)};
        for (int k = 0; k < 4; ++k)
            __builtin_memcpy(&taps[k][i], &by_line[k], sizeof by_line[k]);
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
        reverb_detail::lines_run(r, run, diffused[0] + from, diffused[1] + from, feedback + from,
                                 damping + from, width + from, silent_input, wet_left + from,
                                 wet_right + from);
        from += run;
    }
}
