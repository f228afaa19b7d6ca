// Voices of one family run side by side in lanes (the space and night voices left over from full
// groups in one group together); they must sound exactly as each would alone on the one-by-one
// path, however many share the lanes and whichever of them ends first.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/xorshift.h"
#include "engine_fixture.h"
#include "voices/voices.h"

namespace {

constexpr double k_rate = 44100.0;

struct note {
    int32_t pitch, part;
    double duration, velocity, delay;
    double release; // s; short, so that the voices fall silent one after another
};

// A case's kind that plays kind 4 on its second note and kind 2 on the others.
constexpr int32_t k_space_and_night = -1;

struct lane_case {
    const char* name;
    int32_t kind; // or k_space_and_night
    int32_t seed; // above 104857 a variant-allowing lead plays a timbre
    std::vector<note> notes;
};

// The case's notes on an engine; with `only` ≥ 0 every other slot is silenced.
engine_ptr notes_on(const lane_case& c, int only) {
    auto e = make_engine(k_rate);
    e->last_seed = c.seed;
    for (size_t k = 0; k < c.notes.size(); ++k) {
        const note& n = c.notes[k];
        const int32_t kind = c.kind != k_space_and_night ? c.kind : k == 1 ? 4 : 2;
        const part_instrument inst{kind, c.seed > 104857 ? 1 : 0, 0.9, 0.3, 0.25};
        voice_slot* v =
            trigger_part(e.get(), n.pitch, n.part, inst, n.duration, n.velocity, n.delay);
        v->release_factor = std::exp(-1.0 / (k_rate * n.release));
    }
    if (only >= 0)
        for (int s = 0; s < SOUND_VOICE_SLOTS; ++s)
            if (s != only) e->voices[s].active = 0;
    return e;
}

// One chunk of `frames` frames from time t with the shared noise of `word`, the voices in lanes
// or one by one.
voice_bus_block run_chunk(sound_engine* e, int32_t frames, double t, uint32_t word, bool lanes) {
    voice_inputs in;
    in.frames = frames;
    in.lanes = lanes;
    in.inv_rate = 1.0 / k_rate;
    in.sine = e->sine;
    for (int32_t i = 0; i < frames; ++i) {
        in.noise[i] = xorshift_bipolar(word);
        in.time[i] = t + i / k_rate;
        in.wander[i] = 1.0 + 0.001 * std::sin(t + i);
        in.level[0][i] = 4.0;
        in.level[1][i] = 0.8;
        voice_inputs_warmth(in, 0, i, 0.3);
        voice_inputs_warmth(in, 1, i, 0.7);
    }
    voice_bus_block bus{};
    voices_run(e, in, bus);
    return bus;
}

bool any_active(const sound_engine* e) {
    for (const voice_slot& v : e->voices)
        if (v.active) return true;
    return false;
}

TEST(VoiceLanes, VoicesSharingLanesSoundAsEachAlone) {
    constexpr int32_t melody = TRIGGER_MELODY, chord = TRIGGER_CHORD;
    // More notes than lanes, a late start (which runs alone for its first chunk), the parts
    // mixed, releases of different lengths; the high keys note runs out of recording first.
    const lane_case cases[] = {
        {"space",
         2,
         1,
         {{60, melody, 0.2, 0.8, 0.0, 0.04},
          {67, melody, 0.05, 0.5, 0.0, 0.02},
          {48, chord, 0.3, 0.6, 0.0, 0.03},
          {55, melody, 0.1, 0.9, 0.013, 0.05},
          {72, chord, 0.15, 0.7, 0.0, 0.01}}},
        {"night",
         4,
         1,
         {{57, chord, 0.3, 0.7, 0.0, 0.04},
          {64, chord, 0.02, 0.4, 0.0, 0.02},
          {72, melody, 0.1, 1.0, 0.002, 0.03}}},
        // Three and one: a group of their own in four lanes, the remainders of a full group
        // in two.
        {"space and night",
         k_space_and_night,
         1,
         {{60, melody, 0.2, 0.8, 0.0, 0.04},
          {57, chord, 0.3, 0.7, 0.0, 0.03},
          {48, chord, 0.1, 0.6, 0.0, 0.02},
          {67, melody, 0.15, 0.9, 0.0, 0.05}}},
        {"space timbre",
         2,
         150000,
         {{62, melody, 0.2, 0.8, 0.0, 0.04},
          {69, melody, 0.05, 0.5, 0.0, 0.02},
          {50, chord, 0.3, 0.6, 0.0, 0.03}}},
        {"dawn",
         6,
         1,
         {{60, melody, 0.3, 0.8, 0.0, 0.04},
          {64, melody, 0.1, 0.6, 0.0, 0.02},
          {50, chord, 0.2, 0.5, 0.007, 0.03},
          {62, chord, 0.4, 0.9, 0.0, 0.05},
          {74, melody, 0.05, 0.7, 0.0, 0.01}}},
        {"strings",
         3,
         1,
         {{40, chord, 0.3, 0.8, 0.0, 0.04},
          {76, melody, 0.1, 0.6, 0.0, 0.02},
          {52, melody, 0.2, 0.7, 0.0, 0.03}}},
        {"desert strings",
         5,
         1,
         {{45, melody, 0.2, 0.9, 0.0, 0.04},
          {88, chord, 0.4, 0.5, 0.004, 0.02},
          {57, chord, 0.1, 0.6, 0.0, 0.03}}},
        {"keys",
         0,
         1,
         {{108, melody, 3.0, 0.8, 0.0, 0.5},
          {60, melody, 0.2, 0.6, 0.0, 0.03},
          {48, chord, 0.1, 0.7, 0.0, 0.02},
          {72, chord, 0.3, 0.5, 0.005, 0.04},
          {64, melody, 0.05, 0.9, 0.0, 0.01}}},
        {"lofi",
         1,
         1,
         {{108, melody, 3.0, 0.8, 0.0, 0.5},
          {60, chord, 0.2, 0.6, 0.0, 0.03},
          {67, melody, 0.1, 0.7, 0.0, 0.02}}},
    };
    for (const lane_case& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = static_cast<int>(c.notes.size());
        auto all = notes_on(c, -1);
        std::vector<engine_ptr> alone;
        for (int s = 0; s < count; ++s)
            alone.push_back(notes_on(c, s));
        double t = 0.0;
        double energy = 0.0;
        int partly = 0; // chunks in which some of the voices had ended
        for (int chunk = 0; chunk < 5000 && any_active(all.get()); ++chunk) {
            int active = 0;
            for (int s = 0; s < count; ++s)
                active += all->voices[s].active;
            partly += active > 0 && active < count;
            const int32_t frames = chunk % 3 == 0 ? RENDER_CHUNK / 2 + 5 : RENDER_CHUNK;
            const uint32_t word = 0x9e3779b9u + static_cast<uint32_t>(chunk);
            const voice_bus_block sum = run_chunk(all.get(), frames, t, word, true);
            std::vector<voice_bus_block> each;
            for (const engine_ptr& e : alone)
                each.push_back(run_chunk(e.get(), frames, t, word, false));
            const auto bus_of = [](const voice_bus_block& b, bool pad) {
                return pad ? b.pad_used : b.melody_used;
            };
            for (int pad = 0; pad < 2; ++pad) {
                const bool used = bus_of(sum, pad);
                for (int ch = 0; ch < 2; ++ch)
                    for (int32_t i = 0; i < frames; ++i) {
                        // The buses sum the voices in slot order.
                        double dry = 0.0, send = 0.0;
                        for (const voice_bus_block& b : each) {
                            if (!bus_of(b, pad)) continue;
                            dry += pad ? b.pad[ch][i] : b.melody[ch][i];
                            send += pad ? b.pad_send[ch][i] : b.melody_send[ch][i];
                        }
                        const double sum_dry = used ? (pad ? sum.pad : sum.melody)[ch][i] : 0.0;
                        const double sum_send =
                            used ? (pad ? sum.pad_send : sum.melody_send)[ch][i] : 0.0;
                        ASSERT_EQ(sum_dry, dry) << "chunk " << chunk << " frame " << i;
                        ASSERT_EQ(sum_send, send) << "chunk " << chunk << " frame " << i;
                        energy += sum_dry * sum_dry;
                    }
            }
            t += frames / k_rate;
        }
        EXPECT_GT(energy, 0.0);
        EXPECT_FALSE(any_active(all.get())); // every voice ran to its end
        EXPECT_GT(partly, 0);
    }
}

} // namespace
