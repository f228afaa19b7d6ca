// The output stage of the mix: the announcement duck, the soft clipper and its chunk form.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "chunk.h"
#include "engine_fixture.h"
#include "mix/output_stage.h"
#include "signal_measures.h"

namespace {

constexpr double k_rate = 48000.0;

// Renders two engines that differ only in the duck and compares their levels. A duck of 0.1 is 20
// × log10(0.1) = -20 dB for every layer it reaches; the tone is expected to stay at 0 dB.
TEST(OutputStage, VoiceDuckLowersEveryLayerButTheToneBy20dB) {
    struct {
        int level_id;
        double expected_db;
    } cases[] = {
        {P_NOISE, -20.0}, {P_RAIN, -20.0}, {P_OCEAN, -20.0}, {P_PULSE, -20.0}, {P_TONE, 0.0}};
    for (const auto& c : cases) {
        engine_ptr plain = make_engine(k_rate), ducked = make_engine(k_rate);
        for (sound_engine* e : {plain.get(), ducked.get()}) {
            sound_set(e, P_MASTER, 1.0f);
            // One layer at a modest level. If the undamped render were driven into saturation, its
            // level would be compressed and the ratio would no longer equal the duck.
            sound_set(e, c.level_id, 0.3f);
        }
        sound_set_voice_duck(ducked.get(), 0.1f);
        const size_t frames = static_cast<size_t>(3 * k_rate);
        const stereo a = render(plain.get(), frames);
        const stereo b = render(ducked.get(), frames);
        // Measures the third second only, which gives the levels two seconds to settle. The slice
        // takes a start and a length, so it ends exactly at the last rendered frame.
        const double ratio =
            rms(slice(b.left, 2 * 48000, 48000)) / rms(slice(a.left, 2 * 48000, 48000));
        EXPECT_NEAR(20.0 * std::log10(ratio), c.expected_db, 0.01) << "parameter " << c.level_id;
    }
}

TEST(OutputStage, LoudMixSaturatesSoftlyAtTheCeiling) {
    engine_ptr e = make_engine(k_rate);
    sound_set(e.get(), P_MASTER, 1.0f);
    for (int id : {P_NOISE, P_RAIN, P_OCEAN, P_PULSE})
        sound_set(e.get(), id, 1.0f);
    sound_set(e.get(), P_BRIGHTNESS, 1.0f);
    const stereo out = render(e.get(), static_cast<size_t>(4 * k_rate));
    // Leaves out the first second and takes the peak of the remaining three.
    const double p = peak(slice(out.left, 48000, 3 * 48000));
    // The product is 0.697. The lower bound matters as well, since a silent or very quiet mix
    // would satisfy the ceiling without testing the clipper.
    EXPECT_LE(p, 0.85 * 0.82);
    EXPECT_GT(p, 0.4);
}

// The chunk form of the output stage works a few frames at a time and runs only the clipper
// branches some frame takes: it must still give output_sample's samples bit for bit, whether a
// group's frames are all quiet, all loud or mixed, at the branch edge, beyond the exponent's
// clamp, for signed zeros and for every length's left-over frames.
TEST(OutputStage, ChunkRunMatchesFrameByFrame) {
    // The clipper changes branch at this magnitude, 0.205; nextafter below gives the closest
    // doubles on either side of it.
    const double edge = 0.25 * 0.82;
    const std::vector<double> mixes = {0.0,
                                       -0.0,
                                       0.01,
                                       -0.02,
                                       0.1,
                                       0.15,
                                       -0.2,
                                       0.19, // quiet
                                       0.5,
                                       -0.7,
                                       1.2,
                                       -3.0,
                                       30.0,
                                       -40.0,
                                       0.9,
                                       -0.25, // loud
                                       0.01,
                                       0.9,
                                       -0.05,
                                       -1.5,
                                       edge,
                                       -edge,
                                       std::nextafter(edge, 0.0),
                                       std::nextafter(edge, 1.0),
                                       0.3,
                                       0.0,
                                       -0.0,
                                       17.0,
                                       0.2,
                                       -0.21,
                                       1e-300,
                                       -1e300};
    double tone[RENDER_CHUNK], master[RENDER_CHUNK], duck[RENDER_CHUNK], level[RENDER_CHUNK];
    // The special values recur every 3, 5 and 4 frames, so they fall on different places within a
    // group and meet in changing combinations: a negative zero tone, a ducked frame and a level of
    // zero.
    for (int32_t i = 0; i < RENDER_CHUNK; ++i) {
        tone[i] = i % 3 == 0 ? -0.0 : 0.3 - 0.01 * i;
        master[i] = 1.0 - 0.005 * i;
        duck[i] = i % 5 == 0 ? 0.1 : 1.0;
        level[i] = i % 4 == 0 ? 0.0 : 0.7;
    }
    // Runs every length from 1 to 32, the number of mixes, so each possible remainder after the
    // full groups occurs. RENDER_CHUNK must be at least that large, because all the per-frame
    // arrays are read up to n.
    for (int32_t n = 1; n <= static_cast<int32_t>(mixes.size()); ++n) {
        for (bool with_tone : {true, false}) {
            float out[RENDER_CHUNK];
            // A null tone must give the same samples as a tone of 0.0 on every frame, which is
            // what the single-frame call gets.
            output_run(n, mixes.data(), with_tone ? tone : nullptr, master, duck, level, out);
            for (int32_t i = 0; i < n; ++i) {
                // Adding 0.0f turns a result of -0.0 into +0.0 and changes no other value. The
                // chunk form is thus expected to deliver positive zeros, and the bit comparison
                // below would fail on a negative one.
                const float one =
                    output_sample(mixes[static_cast<size_t>(i)], with_tone ? tone[i] : 0.0,
                                  master[i], duck[i], level[i]) +
                    0.0f;
                ASSERT_EQ(std::bit_cast<uint32_t>(one), std::bit_cast<uint32_t>(out[i]))
                    << "frame " << i << " of " << n << (with_tone ? " with tone" : "");
            }
        }
    }
}

// Every level, every shape, all seven themes, with drum hits and bass notes on top of whatever
// the composer plays: the output stays finite and within the output stage's ceiling of 0.85.
TEST(OutputStage, EverythingAtFullStaysFiniteAndBelowTheCeiling) {
    constexpr size_t k_block = 512;
    // The conversion truncates 1033.6 to 1033 blocks, just under twelve seconds for each
    // combination of theme and shape.
    constexpr size_t k_blocks = static_cast<size_t>(12 * 44100.0 / k_block);
    for (float shape : {1.0f, 0.0f}) {
        for (int theme = 0; theme <= 6; ++theme) {
            engine_ptr e = make_engine(44100.0);
            for (int id : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13})
                sound_set(e.get(), id, 1.0f);
            // Covers the shape parameters up to but not including P_SCALE, first all at 1 and then
            // all at 0.
            for (int id = P_SHAPE_FIRST; id < P_SCALE; ++id)
                sound_set(e.get(), id, shape);
            sound_set(e.get(), P_THEME, static_cast<float>(theme));
            sound_set(e.get(), P_RHYTHM_MODE, 0.5f);
            sound_set(e.get(), P_BEAT, 40.0f);
            sound_set(e.get(), P_PULSE_RATE, 220.0f);
            float left[k_block], right[k_block];
            double loudest = 0.0;
            for (size_t b = 0; b < k_blocks; ++b) {
                // Every eighth block, 4096 frames or about 93 ms, new hits arrive before the
                // earlier ones need have died away. They are queued ahead of the render call so
                // that this block can already play them.
                if (b % 8 == 0) {
                    // Steps through bass notes between 28 and 60: block 0 gives 28, block 8 gives
                    // 28 + 56 % 36 = 48, block 16 gives 32.
                    const int note = 28 + static_cast<int>(b * 7 % 36);
                    engine_queue_event(e.get(), EVENT_KICK, 0, 0.0, 1.0);
                    engine_queue_event(e.get(), EVENT_SNARE, 0, 0.002, 1.0);
                    engine_queue_event(e.get(), EVENT_HAT, 0, 0.004, 1.0);
                    engine_queue_event(e.get(), EVENT_LINE_NOTE, note, 0.0, 1.0);
                }
                sound_render(e.get(), left, right, k_block);
                for (size_t i = 0; i < k_block; ++i) {
                    // Checked before the ceiling so that a NaN or infinity is reported as such,
                    // with its theme, shape and block. The assertion ends the test, since later
                    // samples would tell nothing new.
                    ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i]))
                        << "theme " << theme << " shape " << shape << " block " << b;
                    ASSERT_LE(std::fabs(left[i]), 0.85f) << "theme " << theme;
                    ASSERT_LE(std::fabs(right[i]), 0.85f) << "theme " << theme;
                    loudest = std::max<double>(loudest, std::fabs(left[i]));
                }
            }
            // Shows that the run really came near the ceiling; silence would pass every check
            // above.
            EXPECT_GT(loudest, 0.5) << "theme " << theme << " shape " << shape;
        }
    }
}

} // namespace
