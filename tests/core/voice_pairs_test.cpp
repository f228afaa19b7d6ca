// Voices of one additive kind run two at a time; together they must sound exactly as each
// would alone.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/xorshift.h"
#include "engine_fixture.h"
#include "voices/voices.h"

namespace {

constexpr double k_rate = 44100.0;

struct note {
    int32_t pitch, part;
    double duration, velocity, delay;
};

// Two notes of one kind, both started; `keep` 0 silences the second slot, 1 the first, 2 none.
engine_ptr two_notes(int32_t kind, const note& a, const note& b, int keep) {
    auto e = make_engine(k_rate);
    const part_instrument inst{kind, 0, 0.9, 0.3, 0.25};
    trigger_part(e.get(), a.pitch, a.part, inst, a.duration, a.velocity, a.delay);
    trigger_part(e.get(), b.pitch, b.part, inst, b.duration, b.velocity, b.delay);
    // Short releases, so that the voices fall silent (one before the other) within a second.
    e->voices[0].release_factor = std::exp(-1.0 / (k_rate * 0.04));
    e->voices[1].release_factor = std::exp(-1.0 / (k_rate * 0.02));
    if (keep == 0) e->voices[1].active = 0;
    if (keep == 1) e->voices[0].active = 0;
    return e;
}

// One chunk of `frames` frames from time t with the shared noise of `word`.
voice_bus_block run_chunk(sound_engine* e, int32_t frames, double t, uint32_t word) {
    voice_inputs in;
    in.frames = frames;
    in.inv_rate = 1.0 / k_rate;
    in.sine = e->sine;
    for (int32_t i = 0; i < frames; ++i) {
        in.noise[i] = xorshift_bipolar(word);
        in.time[i] = t + i / k_rate;
        in.wander[i] = 1.0;
        in.level[0][i] = 4.0;
        in.level[1][i] = 0.8;
        voice_inputs_warmth(in, 0, i, 0.3);
        voice_inputs_warmth(in, 1, i, 0.7);
    }
    voice_bus_block bus{};
    voices_run(e, in, bus);
    return bus;
}

TEST(VoicePairs, PairedVoicesSumToEachVoiceAlone) {
    struct pair_case {
        int32_t kind;
        note a, b;
    };
    // The second notes start late (one voice waits, the other runs alone), end sooner than the
    // first (one of a pair falls silent within a chunk), or play the other part.
    const pair_case cases[] = {
        {2, {60, TRIGGER_MELODY, 0.2, 0.8, 0.0}, {67, TRIGGER_MELODY, 0.05, 0.5, 0.0}},
        {2, {48, TRIGGER_CHORD, 0.4, 0.6, 0.0}, {55, TRIGGER_MELODY, 0.1, 0.9, 0.013}},
        {4, {57, TRIGGER_CHORD, 0.3, 0.7, 0.0}, {64, TRIGGER_CHORD, 0.02, 0.4, 0.0}},
        {4, {72, TRIGGER_MELODY, 0.1, 1.0, 0.002}, {45, TRIGGER_CHORD, 0.5, 0.3, 0.0}},
        {6, {60, TRIGGER_MELODY, 0.3, 0.8, 0.0}, {64, TRIGGER_MELODY, 0.1, 0.6, 0.0}},
        {6, {50, TRIGGER_CHORD, 0.2, 0.5, 0.007}, {62, TRIGGER_CHORD, 0.4, 0.9, 0.0}},
        {3, {40, TRIGGER_CHORD, 0.3, 0.8, 0.0}, {76, TRIGGER_MELODY, 0.1, 0.6, 0.0}},
        {5, {45, TRIGGER_MELODY, 0.2, 0.9, 0.0}, {88, TRIGGER_CHORD, 0.4, 0.5, 0.004}},
    };
    for (const pair_case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto both = two_notes(c.kind, c.a, c.b, 2);
        auto first = two_notes(c.kind, c.a, c.b, 0);
        auto second = two_notes(c.kind, c.a, c.b, 1);
        double t = 0.0;
        double energy = 0.0;
        int alone = 0; // chunks in which one voice of the two had fallen silent
        for (int chunk = 0; chunk < 2000 && (both->voices[0].active || both->voices[1].active);
             ++chunk) {
            alone += both->voices[0].active != both->voices[1].active;
            const int32_t frames = chunk % 3 == 0 ? RENDER_CHUNK / 2 + 5 : RENDER_CHUNK; // odd too
            const uint32_t word = 0x9e3779b9u + static_cast<uint32_t>(chunk);
            const voice_bus_block sum = run_chunk(both.get(), frames, t, word);
            const voice_bus_block a = run_chunk(first.get(), frames, t, word);
            const voice_bus_block b = run_chunk(second.get(), frames, t, word);
            for (int ch = 0; ch < 2; ++ch)
                for (int32_t i = 0; i < frames; ++i) {
                    ASSERT_EQ(sum.pad[ch][i], a.pad[ch][i] + b.pad[ch][i]) << chunk << " " << i;
                    ASSERT_EQ(sum.pad_send[ch][i], a.pad_send[ch][i] + b.pad_send[ch][i]);
                    ASSERT_EQ(sum.melody[ch][i], a.melody[ch][i] + b.melody[ch][i]);
                    ASSERT_EQ(sum.melody_send[ch][i], a.melody_send[ch][i] + b.melody_send[ch][i]);
                    energy +=
                        sum.pad[ch][i] * sum.pad[ch][i] + sum.melody[ch][i] * sum.melody[ch][i];
                }
            t += frames / k_rate;
        }
        EXPECT_GT(energy, 0.0);
        EXPECT_FALSE(both->voices[0].active || both->voices[1].active); // both ran to silence
        EXPECT_GT(alone, 0);
    }
}

} // namespace
