// Stereo reverb: two all-pass diffusers into four damped delay lines mixed by a 4 × 4
// sum-and-difference matrix.
#pragma once

#include "engine.h"
#include "fx/diffuser.h"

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

// The reverb through n frames of the two inputs (null: silence), wet pair per frame.
inline void reverb_run(reverb_state& r, int32_t n, const double* in_left, const double* in_right,
                       const double* feedback, const double* damping, const double* width,
                       double* wet_left, double* wet_right) {
    const bool silent_input = !in_left && !in_right;
    for (int32_t i = 0; i < n; ++i) {
        const stereo_sample in{in_left ? in_left[i] : 0.0, in_right ? in_right[i] : 0.0};
        const stereo_sample diffused = reverb_diffuse(r, in);
        const stereo_sample wet = reverb_process(r, feedback[i], damping[i], width[i], diffused);
        wet_left[i] = wet.left;
        wet_right[i] = wet.right;
        // Reading a non-zero value moves a damping state off 0, so states that stay 0 for a
        // line's length with no input have read (and written) nothing but zeros.
        const bool quiet = silent_input && diffused.left == 0.0 && diffused.right == 0.0 &&
                           r.damp[0] == 0.0 && r.damp[1] == 0.0 && r.damp[2] == 0.0 &&
                           r.damp[3] == 0.0;
        r.quiet_frames = quiet ? r.quiet_frames + 1 : 0;
    }
}
