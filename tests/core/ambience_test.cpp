// The ambient layers, the tones, the built-in synths, the reverb and the output stage, heard
// through the public interface wherever the composer cannot interfere.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "ambience/output_stage.h"
#include "engine_fixture.h"
#include "fx/reverb.h"
#include "synths/line_voice.h"

namespace {

constexpr double k_rate = 48000.0;

// The frames [from, from + count) of one channel.
std::vector<float> slice(const std::vector<float>& x, size_t from, size_t count) {
    return std::vector<float>(x.begin() + static_cast<long>(from),
                              x.begin() + static_cast<long>(from + count));
}

double rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(x.size()));
}

double peak(const std::vector<float>& x) {
    double m = 0.0;
    for (float v : x)
        m = std::max(m, std::fabs(static_cast<double>(v)));
    return m;
}

int rising_zero_crossings(const std::vector<float>& x) {
    int n = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) ++n;
    return n;
}

// Amplitude of the component at `hz` (a single-bin DFT).
double amplitude_at(const std::vector<double>& x, double hz, double rate) {
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double a = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
        re += x[i] * std::cos(a);
        im += x[i] * std::sin(a);
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(x.size());
}

void set_tone(sound_engine* e, float rhythm_mode) {
    sound_set(e, P_MASTER, 1.0f);
    sound_set(e, P_TONE, 1.0f);
    sound_set(e, P_CARRIER, 200.0f);
    sound_set(e, P_BEAT, 10.0f);
    sound_set(e, P_RHYTHM_MODE, rhythm_mode);
}

TEST(Tone, BinauralCarriersSitOneBeatApart) {
    engine_ptr e = make_engine(k_rate);
    set_tone(e.get(), 0.0f);
    const stereo out = render(e.get(), static_cast<size_t>(3 * k_rate));
    // One second after the carrier and rhythm-mode glides have settled.
    const std::vector<float> l = slice(out.left, 2 * 48000, 48000);
    const std::vector<float> r = slice(out.right, 2 * 48000, 48000);
    EXPECT_NEAR(rising_zero_crossings(l), 200, 1);
    EXPECT_NEAR(rising_zero_crossings(r), 210, 1);
    // 0.85 × 0.12 × tone level 1.
    EXPECT_NEAR(peak(l), 0.102, 0.0005);
    EXPECT_NEAR(peak(r), 0.102, 0.0005);
}

TEST(Tone, IsochronicIsTheSameInBothEarsAndPulsesAtTheBeat) {
    engine_ptr e = make_engine(k_rate);
    set_tone(e.get(), 1.0f);
    const stereo out = render(e.get(), static_cast<size_t>(4 * k_rate));
    const std::vector<float> l = slice(out.left, 3 * 48000, 48000);
    const std::vector<float> r = slice(out.right, 3 * 48000, 48000);
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_NEAR(l[i], r[i], 1e-5) << "frame " << i;
    // 0.85 × 0.12 × 1.5: the cubed gate peaks at the full carrier.
    EXPECT_NEAR(peak(l), 0.153, 0.001);

    // Envelope: the peak of each 5 ms window, one period of the 200 Hz carrier.
    std::vector<double> envelope;
    for (size_t at = 0; at + 240 <= l.size(); at += 240)
        envelope.push_back(peak(slice(l, at, 240)));
    const double top = *std::max_element(envelope.begin(), envelope.end());
    const double bottom = *std::min_element(envelope.begin(), envelope.end());
    EXPECT_LT(bottom, 0.05 * top);
    int pulses = 0;
    for (size_t i = 1; i < envelope.size(); ++i)
        if (envelope[i - 1] < 0.5 * top && envelope[i] >= 0.5 * top) ++pulses;
    EXPECT_NEAR(pulses, 10, 1);
}

TEST(Tone, RhythmModeCrossFadesContinuously) {
    // Halfway, each ear carries half its binaural carrier and half the isochronic pulse.
    engine_ptr e = make_engine(k_rate);
    set_tone(e.get(), 0.5f);
    const stereo out = render(e.get(), static_cast<size_t>(3 * k_rate));
    const std::vector<float> l = slice(out.left, 2 * 48000, 48000);
    const std::vector<float> r = slice(out.right, 2 * 48000, 48000);
    std::vector<double> diff(l.size());
    for (size_t i = 0; i < l.size(); ++i)
        diff[i] = static_cast<double>(l[i]) - r[i];
    // The ears differ only by their binaural halves: 0.5 × (sin 200 Hz − sin 210 Hz) × 0.102.
    EXPECT_NEAR(amplitude_at(diff, 200.0, k_rate), 0.051, 0.002);
    EXPECT_NEAR(amplitude_at(diff, 210.0, k_rate), 0.051, 0.002);
    EXPECT_GT(peak(l), 0.102);
}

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
            sound_set(e, c.level_id, 0.3f);
        }
        sound_set_voice_duck(ducked.get(), 0.1f);
        const size_t frames = static_cast<size_t>(3 * k_rate);
        const stereo a = render(plain.get(), frames);
        const stereo b = render(ducked.get(), frames);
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
    const double p = peak(slice(out.left, 48000, 3 * 48000));
    EXPECT_LE(p, 0.85 * 0.82);
    EXPECT_GT(p, 0.4);
}

// The chunk form of the output stage works a few frames at a time and runs only the clipper
// branches some frame takes: it must still give output_sample's samples bit for bit, whether a
// group's frames are all quiet, all loud or mixed, at the branch edge, beyond the exponent's
// clamp, for signed zeros and for every length's left-over frames.
TEST(OutputStage, ChunkRunMatchesFrameByFrame) {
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
    for (int32_t i = 0; i < RENDER_CHUNK; ++i) {
        tone[i] = i % 3 == 0 ? -0.0 : 0.3 - 0.01 * i;
        master[i] = 1.0 - 0.005 * i;
        duck[i] = i % 5 == 0 ? 0.1 : 1.0;
        level[i] = i % 4 == 0 ? 0.0 : 0.7;
    }
    for (int32_t n = 1; n <= static_cast<int32_t>(mixes.size()); ++n) {
        for (bool with_tone : {true, false}) {
            float out[RENDER_CHUNK];
            output_run(n, mixes.data(), with_tone ? tone : nullptr, master, duck, level, out);
            for (int32_t i = 0; i < n; ++i) {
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
    constexpr size_t k_blocks = static_cast<size_t>(12 * 44100.0 / k_block);
    for (float shape : {1.0f, 0.0f}) {
        for (int theme = 0; theme <= 6; ++theme) {
            engine_ptr e = make_engine(44100.0);
            for (int id : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13})
                sound_set(e.get(), id, 1.0f);
            for (int id = P_SHAPE_FIRST; id < P_SCALE; ++id)
                sound_set(e.get(), id, shape);
            sound_set(e.get(), P_THEME, static_cast<float>(theme));
            sound_set(e.get(), P_RHYTHM_MODE, 0.5f);
            sound_set(e.get(), P_BEAT, 40.0f);
            sound_set(e.get(), P_PULSE_RATE, 220.0f);
            float left[k_block], right[k_block];
            double loudest = 0.0;
            for (size_t b = 0; b < k_blocks; ++b) {
                if (b % 8 == 0) {
                    const int note = 28 + static_cast<int>(b * 7 % 36);
                    engine_queue_event(e.get(), EVENT_KICK, 0, 0.0, 1.0);
                    engine_queue_event(e.get(), EVENT_SNARE, 0, 0.002, 1.0);
                    engine_queue_event(e.get(), EVENT_HAT, 0, 0.004, 1.0);
                    engine_queue_event(e.get(), EVENT_LINE_NOTE, note, 0.0, 1.0);
                }
                sound_render(e.get(), left, right, k_block);
                for (size_t i = 0; i < k_block; ++i) {
                    ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i]))
                        << "theme " << theme << " shape " << shape << " block " << b;
                    ASSERT_LE(std::fabs(left[i]), 0.85f) << "theme " << theme;
                    ASSERT_LE(std::fabs(right[i]), 0.85f) << "theme " << theme;
                    loudest = std::max<double>(loudest, std::fabs(left[i]));
                }
            }
            EXPECT_GT(loudest, 0.5) << "theme " << theme << " shape " << shape;
        }
    }
}

TEST(Layers, RainHasDropsOnlyOnceItsComplexityIsSet) {
    engine_ptr e = make_engine(k_rate);
    sound_set(e.get(), P_MASTER, 1.0f);
    sound_set(e.get(), P_RAIN, 1.0f);
    const stereo hiss = render(e.get(), static_cast<size_t>(k_rate));
    EXPECT_GT(rms(hiss.left), 0.001);
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(e->rain_env[ch], 0.0);
        EXPECT_EQ(e->rain_next[ch], 0.0);
    }

    // With the complexity set, drops fall on both channels at 2 + 28 per second.
    sound_set(e.get(), complexity_param(L_RAIN), 1.0f);
    int drops[2] = {0, 0};
    double last_env[2] = {0.0, 0.0};
    float l, r;
    for (int f = 0; f < 48000; ++f) {
        sound_render(e.get(), &l, &r, 1);
        for (int ch = 0; ch < 2; ++ch) {
            if (e->rain_env[ch] > last_env[ch]) ++drops[ch];
            last_env[ch] = e->rain_env[ch];
        }
    }
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_GT(drops[ch], 15) << "channel " << ch;
        EXPECT_LT(drops[ch], 50) << "channel " << ch;
    }
}

// Share of high frequencies: RMS of the first difference over the RMS of the signal.
double brightness_of(const std::vector<float>& x) {
    double d = 0.0, s = 0.0;
    for (size_t i = 1; i < x.size(); ++i) {
        d += (static_cast<double>(x[i]) - x[i - 1]) * (static_cast<double>(x[i]) - x[i - 1]);
        s += static_cast<double>(x[i]) * x[i];
    }
    return std::sqrt(d / s);
}

TEST(Layers, NoiseFollowsBrightnessUntilItsWarmthIsSet) {
    struct {
        float brightness;
        float warmth; // < 0: never written
    } cases[] = {{0.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
    double measured[3];
    for (int i = 0; i < 3; ++i) {
        engine_ptr e = make_engine(k_rate);
        sound_set(e.get(), P_MASTER, 1.0f);
        sound_set(e.get(), P_NOISE, 0.3f);
        sound_set(e.get(), P_BRIGHTNESS, cases[i].brightness);
        if (cases[i].warmth >= 0.0f) sound_set(e.get(), warmth_param(L_NOISE), cases[i].warmth);
        const stereo out = render(e.get(), static_cast<size_t>(2 * k_rate));
        measured[i] = brightness_of(slice(out.left, 48000, 48000));
    }
    // Brightness opens pink noise and the filter; a written warmth of 1 keeps it brown and dark.
    EXPECT_GT(measured[1], 4.0 * measured[0]);
    EXPECT_LT(measured[2], 1.5 * measured[0]);
}

TEST(Layers, WindGustBreathesOnlyInTheDesertTheme) {
    for (int theme : {5, 0}) {
        engine_ptr e = make_engine(8000.0);
        sound_set(e.get(), P_THEME, static_cast<float>(theme));
        double lo = 2.0, hi = -1.0;
        std::vector<float> l(800), r(800);
        for (int block = 0; block < 2000; ++block) { // 200 s
            sound_render(e.get(), l.data(), r.data(), 800);
            lo = std::min(lo, e->gust_level);
            hi = std::max(hi, e->gust_level);
        }
        if (theme == 5) {
            EXPECT_GE(lo, 0.24 - 1e-6);
            EXPECT_LT(lo, 0.35);
            EXPECT_LE(hi, 1.0 + 1e-6);
            EXPECT_GT(hi, 0.9);
        } else {
            EXPECT_EQ(lo, 1.0);
            EXPECT_EQ(hi, 1.0);
        }
    }
}

TEST(LineVoice, PlaysItsNoteAsTheStrongestPartialInEveryTheme) {
    engine_ptr e = make_engine(k_rate);
    for (int theme = 0; theme <= 6; ++theme) {
        line_voice v{};
        v.freq = v.target_freq = 110.0; // A2
        v.env_target = v.transient = 1.0;
        render_coeffs c{};
        c.inv_rate = 1.0 / k_rate;
        c.line_release = std::exp(-1.0 / (k_rate * 2.0));
        c.line_attack = 1.0 - std::exp(-1.0 / (k_rate * 0.009));
        c.line_glide = 1.0 - std::exp(-1.0 / (k_rate * 0.025));
        c.line_transient = std::exp(-1.0 / (k_rate * 0.055));
        std::vector<double> x(24000);
        for (double& s : x)
            s = line_voice_process(v, c, e->sine, theme, 1.0, 0.5);
        const std::vector<double> tail(x.begin() + 4800, x.end());
        const double fundamental = amplitude_at(tail, 110.0, k_rate);
        EXPECT_GT(fundamental, 0.02) << "theme " << theme;
        for (double h : {220.0, 330.0, 116.54})
            EXPECT_LT(amplitude_at(tail, h, k_rate), fundamental) << "theme " << theme << " " << h;
    }
}

// A fault in the feedback matrix would only show as a slow blow-up that the output clipper
// hides: an impulse must ring in both channels, differently, and die away.
TEST(Reverb, ImpulseRingsInStereoAndDecays) {
    engine_ptr e = make_engine(k_rate);
    reverb_state& r = e->reverb;
    const size_t frames = static_cast<size_t>(8 * k_rate);
    std::vector<double> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double in = i == 0 ? 1.0 : 0.0;
        const stereo_sample d = reverb_diffuse(r, {in, -0.5 * in});
        const stereo_sample w = reverb_process(r, 0.91, 0.19, 1.0, d);
        left[i] = w.left;
        right[i] = w.right;
        ASSERT_TRUE(std::isfinite(w.left) && std::isfinite(w.right));
    }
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
    EXPECT_LT(window_rms(left, 7.0, 8.0), early * 1e-3);
    EXPECT_LT(window_rms(right, 7.0, 8.0), early * 1e-3);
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
        uint32_t word = 12345;
        double level = 1.0;
        for (int chunk = 0; chunk < 400; ++chunk) {
            const int32_t n = 1 + (chunk * 37) % RENDER_CHUNK;
            double in[2][RENDER_CHUNK], feedback[RENDER_CHUNK], damping[RENDER_CHUNK],
                width[RENDER_CHUNK], wet[2][RENDER_CHUNK];
            for (int32_t i = 0; i < n; ++i) {
                word ^= word << 13;
                word ^= word >> 17;
                word ^= word << 5;
                in[0][i] = (static_cast<double>(word) / 4294967296.0 - 0.5) * level;
                in[1][i] = -0.7 * in[0][i];
                feedback[i] = 0.8 + 1e-4 * i;
                damping[i] = 0.2 + 0.05 * chunk / 400.0;
                width[i] = 1.0 - 1e-3 * i;
            }
            level *= 0.97;
            const bool right_silent = chunk % 5 == 3;
            reverb_run(chunked->reverb, n, in[0], right_silent ? nullptr : in[1], feedback, damping,
                       width, wet[0], wet[1]);
            for (int32_t i = 0; i < n; ++i) {
                const stereo_sample d =
                    reverb_diffuse(framed->reverb, {in[0][i], right_silent ? 0.0 : in[1][i]});
                const stereo_sample w =
                    reverb_process(framed->reverb, feedback[i], damping[i], width[i], d);
                ASSERT_EQ(std::bit_cast<uint64_t>(w.left), std::bit_cast<uint64_t>(wet[0][i]))
                    << "rate " << rate << " chunk " << chunk << " frame " << i;
                ASSERT_EQ(std::bit_cast<uint64_t>(w.right), std::bit_cast<uint64_t>(wet[1][i]))
                    << "rate " << rate << " chunk " << chunk << " frame " << i;
            }
        }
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
