// Every theme with every layer up for ten minutes: finite, bounded, and music playing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine_fixture.h"

namespace {

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, TenMinutesOfEverythingStayFiniteBoundedAndMusical) {
    const int theme = GetParam();
    engine_ptr e = make_engine(44100.0);
    auto recorder = std::make_unique<step_recorder>();
    e->recorder = recorder.get();
    for (int id = 0; id <= 13; ++id)
        if (id < P_CARRIER || id > P_BRIGHTNESS) sound_set(e.get(), id, 1.0f);
    for (int id = 18; id <= 33; ++id)
        sound_set(e.get(), id, 1.0f);
    sound_set(e.get(), P_THEME, static_cast<float>(theme));
    sound_set(e.get(), P_RHYTHM_MODE, 0.5f);

    constexpr uint32_t block = 1024;
    float left[block], right[block];
    const int blocks = static_cast<int>(600.0 * 44100.0 / block);
    double peak = 0.0;
    for (int b = 0; b < blocks; ++b) {
        sound_render(e.get(), left, right, block);
        for (uint32_t i = 0; i < block; ++i) {
            ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << "block " << b;
            peak = std::fmax(peak, std::fmax(std::fabs(left[i]), std::fabs(right[i])));
        }
    }
    EXPECT_LE(peak, 0.85);
    EXPECT_GT(peak, 0.05);

    int notes = 0;
    for (int i = 0; i < recorder->count; ++i)
        notes += recorder->records[i].kind == 0;
    EXPECT_GT(notes, 100) << "theme " << theme;
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, Soak, testing::Range(0, 7));

} // namespace
