// The bass line's voice in every theme.
#include <gtest/gtest.h>

#include <cmath>

#include "bass_and_drums/line_voice.h"
#include "engine_fixture.h"
#include "signal_measures.h"

namespace {

constexpr double k_rate = 48000.0;

// Each theme gets a fresh voice rendered for half a second, so no envelope or phase carries over;
// only the engine's sine table is shared.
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
        // The first 0.1 s is dropped because the 9 ms attack and 55 ms transient would smear the
        // spectrum. The remaining 19200 samples hold exactly 44 periods of 110 Hz.
        const std::vector<double> tail(x.begin() + 4800, x.end());
        const double fundamental = amplitude_at(tail, 110.0, k_rate);
        EXPECT_GT(fundamental, 0.02) << "theme " << theme;
        // 116.54 Hz is one semitone above A2, so a detuned voice fails too.
        for (double h : {220.0, 330.0, 116.54})
            EXPECT_LT(amplitude_at(tail, h, k_rate), fundamental) << "theme " << theme << " " << h;
    }
}

} // namespace
