// Every theme with every layer up for ten minutes: finite, bounded, and music playing; every note
// and event of those ten minutes matches the digest recorded when the music was first settled.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <ostream>

#include "engine_fixture.h"

namespace {

// FNV-1a over every field of every record, doubles by their bits: a note, a velocity, a delay or
// a duration that moves by one ulp changes it.
uint64_t digest(const step_recorder& rec) {
    uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    };
    for (int i = 0; i < rec.count; ++i) {
        const step_record& r = rec.records[i];
        mix(static_cast<uint64_t>(r.step));
        mix(static_cast<uint32_t>(r.kind));
        mix(static_cast<uint32_t>(r.part));
        mix(static_cast<uint32_t>(r.instrument));
        mix(static_cast<uint32_t>(r.note));
        mix(std::bit_cast<uint64_t>(r.velocity));
        mix(std::bit_cast<uint64_t>(r.delay));
        mix(std::bit_cast<uint64_t>(r.duration));
    }
    return h;
}

struct soak_case {
    int theme;
    int records;     // notes started and events queued in the ten minutes
    uint64_t digest; // of those records

    friend void PrintTo(const soak_case& c, std::ostream* os) { *os << "theme " << c.theme; }
};

// Recorded from the engine as first released; any change to the music shows here.
constexpr soak_case k_cases[] = {
    {0, 2630, 0x50aa2c5b8ea38da7}, {1, 3471, 0x9369c60f8bbda339}, {2, 584, 0x08e60d426f3588fc},
    {3, 3289, 0x0fd4b6be9471e6d4}, {4, 498, 0x61bc8dc218807779},  {5, 2028, 0xe671b6a4a918858a},
    {6, 600, 0x456edbed1078c267},
};

class Soak : public testing::TestWithParam<soak_case> {};

TEST_P(Soak, TenMinutesOfEverythingStayFiniteBoundedAndPlayTheSameMusic) {
    const soak_case& c = GetParam();
    engine_ptr e = make_engine(44100.0);
    auto recorder = std::make_unique<step_recorder>();
    e->recorder = recorder.get();
    for (int id = 0; id <= 13; ++id)
        if (id < P_CARRIER || id > P_BRIGHTNESS) sound_set(e.get(), id, 1.0f);
    for (int id = 18; id <= 33; ++id)
        sound_set(e.get(), id, 1.0f);
    sound_set(e.get(), P_THEME, static_cast<float>(c.theme));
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
    EXPECT_GT(notes, 100) << "theme " << c.theme;

    ASSERT_EQ(recorder->dropped, 0);
    EXPECT_EQ(recorder->count, c.records);
    EXPECT_EQ(digest(*recorder), c.digest);
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, Soak, testing::ValuesIn(k_cases),
                         [](const testing::TestParamInfo<soak_case>& info) {
                             return "theme" + std::to_string(info.param.theme);
                         });

} // namespace
