// The table sines of a whole series must be the frame-by-frame lookups' values to the bit, for
// every series length (full lanes and the frames left over) and at the phases where rounding
// could part them: entry boundaries, just below a whole cycle, whole cycles, long running times.
// Built for each lane width, as recording_lanes_test.cpp.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/sine_lanes.h"
#include "dsp/sine_table.h"
#include "dsp/xorshift.h"
#include "engine.h"
#include "lanes_supported.h"
#include "voices/voice_block.h"

namespace {

struct tables {
    float sine[SINE_TABLE_SIZE + 1];
    alignas(16) double steps[2 * SINE_TABLE_SIZE];
    tables() {
        sine_table_fill(sine, SINE_TABLE_SIZE);
        sine_steps_fill(sine, steps, SINE_TABLE_SIZE);
    }
};

// Phases in 0..1: entry boundaries and their neighbours, the ends, then random ones.
std::vector<double> unit_phases() {
    std::vector<double> p = {0.0, std::nextafter(1.0, 0.0), 0.5, 0.25, 0.75};
    for (int k = 1; k < SINE_TABLE_SIZE; k += 97) {
        const double at = k / 2048.0;
        p.insert(p.end(), {at, std::nextafter(at, 0.0), std::nextafter(at, 1.0)});
    }
    uint32_t word = 2024;
    for (int i = 0; i < 200; ++i)
        p.push_back(xorshift_unit(word));
    return p;
}

// Phases of 0 and more as running times give them: whole cycles, just below and above them,
// and large values.
std::vector<double> running_phases() {
    std::vector<double> p = unit_phases();
    for (double whole : {1.0, 2.0, 5.0, 3600.0, 1.0e7, 2147483647.0, 4.0e12}) {
        p.insert(p.end(), {whole, std::nextafter(whole, 0.0), std::nextafter(whole, 1e300)});
        p.push_back(whole + 0.3);
    }
    uint32_t word = 77;
    for (int i = 0; i < 200; ++i)
        p.push_back(xorshift_unit(word) * 1.0e6);
    return p;
}

template <class Run, class One>
void expect_same(const tables& t, const std::vector<double>& phases, Run run, One one) {
    for (int32_t n = 1; n <= RENDER_CHUNK; n = n < 9 ? n + 1 : n * 2) {
        for (size_t from = 0; from + static_cast<size_t>(n) <= phases.size(); from += n) {
            double out[RENDER_CHUNK];
            run(t.steps, n, phases.data() + from, out);
            for (int32_t i = 0; i < n; ++i) {
                const double p = phases[from + static_cast<size_t>(i)];
                ASSERT_EQ(std::bit_cast<uint64_t>(one(t.sine, p)), std::bit_cast<uint64_t>(out[i]))
                    << "phase " << p << " frame " << i << " of " << n;
            }
        }
    }
}

TEST(SineLanes, SeriesGiveTheFrameByFrameValues) {
    if (const char* missing = lanes_missing()) GTEST_SKIP() << missing;
    const tables t;
    expect_same(t, unit_phases(), sine_unit_run, sine_unit);
    expect_same(t, running_phases(), sine_at_run, sine_at);
    // sine_small wraps by truncation: the same values below 2^31.
    std::vector<double> small;
    for (double p : running_phases())
        if (p < 2147483648.0) small.push_back(p);
    expect_same(t, small, sine_at_run, sine_small);
}

} // namespace
