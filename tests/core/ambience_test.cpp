// The ambient layers and the tones, heard through the public interface wherever the composer
// cannot interfere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine_fixture.h"
#include "signal_measures.h"

namespace {

constexpr double k_rate = 48000.0;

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
    for (int theme : {THEME_DESERT, THEME_KEYS}) {
        engine_ptr e = make_engine(8000.0);
        sound_set(e.get(), P_THEME, static_cast<float>(theme));
        double lo = 2.0, hi = -1.0;
        std::vector<float> l(800), r(800);
        for (int block = 0; block < 2000; ++block) { // 200 s
            sound_render(e.get(), l.data(), r.data(), 800);
            lo = std::min(lo, e->gust_level);
            hi = std::max(hi, e->gust_level);
        }
        if (theme == THEME_DESERT) {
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

} // namespace
