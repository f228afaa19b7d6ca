// The reverb: an impulse's ring and its chunk form.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine_fixture.h"
#include "fx/reverb.h"

namespace {

constexpr double k_rate = 48000.0;

// A fault in the feedback matrix would only show as a slow blow-up that the output clipper
// hides: an impulse must ring in both channels, differently, and die away.
TEST(Reverb, ImpulseRingsInStereoAndDecays) {
    // The reverb state lives inside the engine, so the engine has to outlive the reference taken
    // here.
    engine_ptr e = make_engine(k_rate);
    reverb_state& r = e->reverb;
    const size_t frames = static_cast<size_t>(8 * k_rate);
    std::vector<double> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double in = i == 0 ? 1.0 : 0.0;
        // The single non-zero frame differs between the channels in sign and size. Each frame goes
        // through the diffusers first and their result feeds reverb_process; the zero frames after
        // it are needed to drive the tail out.
        const stereo_sample d = reverb_diffuse(r, {in, -0.5 * in});
        const stereo_sample w = reverb_process(r, 0.91, 0.19, 1.0, d);
        left[i] = w.left;
        right[i] = w.right;
        ASSERT_TRUE(std::isfinite(w.left) && std::isfinite(w.right));
    }
    // Root mean square over the half-open span from a to b. At 48 kHz the span from 0.1 s to 0.3 s
    // is 9600 samples, and an end of 8.0 s is exactly the buffer's length, the latest one allowed.
    auto window_rms = [&](const std::vector<double>& x, double from_s, double to_s) {
        double s = 0.0;
        const size_t a = static_cast<size_t>(from_s * k_rate),
                     b = static_cast<size_t>(to_s * k_rate);
        for (size_t i = a; i < b; ++i)
            s += x[i] * x[i];
        return std::sqrt(s / static_cast<double>(b - a));
    };
    const double early = window_rms(left, 0.1, 0.3);
    EXPECT_GT(early, 1e-4);
    EXPECT_GT(window_rms(right, 0.1, 0.3), 1e-4);
    // A factor of 1e-3 in amplitude is 60 dB. Both channels are measured against the early level
    // of the left one.
    EXPECT_LT(window_rms(left, 7.0, 8.0), early * 1e-3);
    EXPECT_LT(window_rms(right, 7.0, 8.0), early * 1e-3);
    // Sums the absolute difference over the first second; two identical channels would give
    // exactly 0.
    double side = 0.0;
    for (size_t i = 0; i < 48000; ++i)
        side += std::fabs(left[i] - right[i]);
    EXPECT_GT(side, 0.01);
}

// The chunk form of the reverb must give the frame form's samples bit for bit, including at a
// rate where the diffusers are shorter than a chunk and with one input silent for a while.
TEST(Reverb, ChunkRunMatchesFrameByFrame) {
    for (double rate : {8000.0, 48000.0}) {
        engine_ptr chunked = make_engine(rate);
        engine_ptr framed = make_engine(rate);
        // State of a xorshift generator. It must not start at 0, which the shifts would never
        // leave; a fixed start makes each run repeat the same noise.
        uint32_t word = 12345;
        double level = 1.0;
        for (int chunk = 0; chunk < 400; ++chunk) {
            // Lengths range from 1 to RENDER_CHUNK, so no chunk is empty or overruns the arrays,
            // and the delay lines wrap at changing places within a chunk.
            const int32_t n = 1 + (chunk * 37) % RENDER_CHUNK;
            double in[2][RENDER_CHUNK], feedback[RENDER_CHUNK], damping[RENDER_CHUNK],
                width[RENDER_CHUNK], wet[2][RENDER_CHUNK];
            for (int32_t i = 0; i < n; ++i) {
                word ^= word << 13;
                word ^= word >> 17;
                word ^= word << 5;
                // Dividing by 2^32 maps the word into 0 to just under 1, so the noise is centred
                // on zero with a peak of half the level.
                in[0][i] = (static_cast<double>(word) / 4294967296.0 - 0.5) * level;
                in[1][i] = -0.7 * in[0][i];
                // Feedback and width change on every frame and damping on every chunk, so a chunk
                // form that reused its first frame's values would not match.
                feedback[i] = 0.8 + 1e-4 * i;
                damping[i] = 0.2 + 0.05 * chunk / 400.0;
                width[i] = 1.0 - 1e-3 * i;
            }
            // After 400 chunks the level is down to about 5e-6, so the later chunks mostly compare
            // the decaying tail.
            level *= 0.97;
            // True for chunks 3, 8, 13 and so on. A null input must act like a channel of zeros,
            // which is what the frame form receives.
            const bool right_silent = chunk % 5 == 3;
            reverb_run(chunked->reverb, n, in[0], right_silent ? nullptr : in[1], feedback, damping,
                       width, wet[0], wet[1]);
            for (int32_t i = 0; i < n; ++i) {
                const stereo_sample d =
                    reverb_diffuse(framed->reverb, {in[0][i], right_silent ? 0.0 : in[1][i]});
                const stereo_sample w =
                    reverb_process(framed->reverb, feedback[i], damping[i], width[i], d);
                // Comparing bit patterns is stricter than ==, which would let 0.0 pass for -0.0.
                ASSERT_EQ(std::bit_cast<uint64_t>(w.left), std::bit_cast<uint64_t>(wet[0][i]))
                    << "rate " << rate << " chunk " << chunk << " frame " << i;
                ASSERT_EQ(std::bit_cast<uint64_t>(w.right), std::bit_cast<uint64_t>(wet[1][i]))
                    << "rate " << rate << " chunk " << chunk << " frame " << i;
            }
        }
        // Equal output is not enough: a difference still stored in a line would be heard only
        // later. Write positions, damping memory and the used part of each buffer must therefore
        // agree too.
        const reverb_state& a = chunked->reverb;
        const reverb_state& b = framed->reverb;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(a.line_pos[k], b.line_pos[k]);
            EXPECT_EQ(std::bit_cast<uint64_t>(a.damp[k]), std::bit_cast<uint64_t>(b.damp[k]));
            EXPECT_TRUE(std::equal(a.lines[k], a.lines[k] + a.line_len[k], b.lines[k]));
        }
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(a.diff_pos[k], b.diff_pos[k]);
            EXPECT_TRUE(std::equal(a.diffusers[k], a.diffusers[k] + a.diff_len[k], b.diffusers[k]));
        }
    }
}

} // namespace
