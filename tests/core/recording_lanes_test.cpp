// Voices in lanes read their recordings as the single voice does, to the bit. Built with the base
// build's two lanes and, where the compiler can, with AVX2's four and AVX-512's eight.
#include <gtest/gtest.h>

#include <algorithm>

#include "lanes_supported.h"
#include "voices/pcm_reader.h"
#include "voices/voice_lanes.h"

namespace {

// Each lane reads its own recording between frames as the single voice does, at the ends too:
// before the start, between the last frame and the silence after it, past the end, and for
// recordings of one or two frames or none; in a full group and in groups with spare lanes (which
// repeat the last voice and whose values are not used).
TEST(RecordingLanes, ReadAsTheSingleVoiceDoes) {
    if (const char* missing = lanes_missing()) GTEST_SKIP() << missing;
    static const int16_t one[] = {1000};
    static const int16_t two[] = {-3, 7};
    static const int16_t three[] = {5, -32768, 32767};
    const pcm_bank_entry entries[] = {
        {one, 1, 60, 48000, 0}, {two, 2, 60, 48000, 0}, {three, 3, 60, 48000, 0}};
    // Every entry (and none) in every lane, so that each sits beside the others.
    const pcm_bank_entry* choices[] = {&entries[0], &entries[1], &entries[2], nullptr};
    const double positions[] = {-0.5, 0.0, 0.25, 0.999, 1.0, 1.5, 1.75, 2.0, 2.5, 2.999, 3.0, 7.5};
    for (int count = 2; count <= VOICE_LANES; ++count)
        for (int shift = 0; shift < 4; ++shift) {
            voice_slot v[VOICE_LANES] = {};
            lane_voices g{};
            g.count = count;
            for (int k = 0; k < VOICE_LANES; ++k) {
                v[k].primary = choices[(k + shift) % 4];
                g.v[k] = &v[std::min(k, count - 1)];
            }
            const recording_lanes r(g, [](const voice_slot& s) { return s.primary; });
            for (double pos : positions)
                for (double step : {0.0, 0.5, 1.0}) {
                    lane_values at;
                    for (int k = 0; k < VOICE_LANES; ++k)
                        at[k] = pos + step * k;
                    const lane_values got = r.read(at);
                    for (int k = 0; k < count; ++k)
                        EXPECT_EQ(got[k], pcm_read(v[k].primary, at[k]))
                            << "lane " << k << " of " << count << " at " << at[k] << " shift "
                            << shift;
                }
        }
}

} // namespace
