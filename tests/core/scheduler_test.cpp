// The step scheduler, observed through the recorder: what each step starts and queues.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine_fixture.h"
#include "rhythm/rhythm.h"

namespace {

// Each test builds a fresh engine with a recorder attached, sets parameters, renders up to a
// chosen step and then checks the recorded notes and events or the composer's own state. Audio
// samples are discarded; rendering serves only to move the step clock. The engine holds a bare
// pointer to the recorder while this struct owns both, so the struct has to stay alive for as long
// as anything renders. Tests that measure a window of steps clear the recorder after a warm-up,
// while the others count from the first step.
struct listened_engine {
    engine_ptr engine = make_engine(44100.0);
    std::unique_ptr<step_recorder> recorder = std::make_unique<step_recorder>();
    listened_engine() { engine->recorder = recorder.get(); }
    sound_engine* get() const { return engine.get(); }
};

// Renders until `step` has just been performed: in blocks that stop short of the next step,
// then frame by frame.
void render_until_step(sound_engine* e, int64_t step) {
    // Each holds 65536 frames, the same limit that caps n below; static storage keeps the half
    // megabyte off the stack.
    static float left[1 << 16], right[1 << 16];
    // step_counter names the next step to perform, so step + 1 means `step` is done. The match is
    // exact: calls on one engine must ask for rising steps, since a counter already past the
    // target would keep the loop running.
    while (!(e->theme_in_use >= 0 && e->step_counter == step + 1)) {
        // With 100.4 frames left this gives 101 - 2 = 99; the 1.4 then remaining give 0, so single
        // frames carry the clock over the boundary without overshooting.
        const double ahead = std::ceil(e->step_time_left * e->rate) - 2.0;
        const uint32_t n = e->theme_in_use >= 0 && e->step_counter <= step && ahead > 1.0
                               ? static_cast<uint32_t>(std::fmin(ahead, 1 << 16))
                               : 1u;
        sound_render(e, left, right, n);
    }
}

bool is_drum(int32_t kind) {
    return kind == EVENT_KICK || kind == EVENT_SNARE || kind == EVENT_HAT;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
int count(const step_recorder& rec, bool (*match)(const step_record&)) {
    int n = 0;
    for (int i = 0; i < rec.count; ++i)
        n += match(rec.records[i]) ? 1 : 0;
    return n;
}

TEST(StepScheduler, BassAloneGetsAPlainNoteAtEverySectionStart) {
    int fallbacks = 0;
    for (int theme = 0; theme <= 6; ++theme) {
        listened_engine le;
        sound_engine* e = le.get();
        sound_set(e, P_MASTER, 1.0f);
        sound_set(e, P_BASS, 0.8f);
        sound_set(e, P_THEME, static_cast<float>(theme));
        render_until_step(e, 8); // let the smoothed bass level rise
        le.recorder->clear();
        // The window covers steps 9 to 136, 128 in all.
        render_until_step(e, 8 + 128);
        const mc_state& m = e->composer;
        const int32_t span = 4 * m.units;

        int line_notes_at_section_start = 0;
        for (int i = 0; i < le.recorder->count; ++i) {
            const step_record& r = le.recorder->records[i];
            EXPECT_NE(r.kind, 0) << "a voice note with only the bass up, theme " << theme;
            if (r.kind != EVENT_LINE_NOTE) continue;
            // Sections are counted from the composer's origin, not from step 0 of the engine.
            const int32_t rel = static_cast<int32_t>(r.step) - m.origin_step;
            if (rel % span != 0) continue;
            ++line_notes_at_section_start;
            // The velocity 0.4 marks a fallback note. The exact comparison works only while that
            // value reaches the record as an unmodified double.
            if (r.velocity == 0.4) {
                ++fallbacks;
                // The eight bass notes repeat: with a span of 16, rel 128 is section 8 and wraps
                // to index 0.
                EXPECT_EQ(r.note, m.bass_notes[(rel / span) % 8]) << "theme " << theme;
                EXPECT_EQ(r.delay, 0.0);
            }
        }
        // Exactly one line note per section start: a span of 64 puts starts at 64 and 128, so two
        // are expected.
        EXPECT_EQ(line_notes_at_section_start, 128 / span) << "theme " << theme;
    }
    // The note and delay checks run only for fallback notes, so without this the test could pass
    // having checked none.
    EXPECT_GT(fallbacks, 0);
}

TEST(StepScheduler, AnotherLayerSilencesTheBassFallback) {
    listened_engine le;
    sound_engine* e = le.get();
    sound_set(e, P_MASTER, 1.0f);
    sound_set(e, P_BASS, 0.8f);
    sound_set(e, P_NOISE, 0.3f);
    sound_set(e, P_THEME, 4.0f); // night: its plan leaves the bass to the fallback
    render_until_step(e, 8);
    le.recorder->clear();
    render_until_step(e, 8 + 128);
    // Only the fallback's velocity is counted; other line notes may still occur.
    EXPECT_EQ(
        count(*le.recorder,
              [](const step_record& r) { return r.kind == EVENT_LINE_NOTE && r.velocity == 0.4; }),
        0);
}

TEST(StepScheduler, IntentDrumDesignAndSeedWaitForTheNextBarStart) {
    listened_engine le;
    sound_engine* e = le.get();
    sound_set(e, P_MASTER, 1.0f);
    sound_set(e, P_MELODY, 1.0f);
    render_until_step(e, 11); // mid-bar
    sound_set_musical_intent(e, 3, 0.8f);
    sound_set_drum_design(e, 2, 0x0101, 0x1010, 0x5555, 0.5f, 0.5f);
    sound_set(e, P_SEED, 4242.0f);
    // Step 15 is the last before the bar start at 16, so the new values must still be pending
    // here.
    render_until_step(e, 15);
    EXPECT_EQ(e->composer.requested_style, 3); // read every step
    EXPECT_EQ(e->composer.applied_style, 0);   // applied only at a bar start
    EXPECT_EQ(e->active_design.mode, 0);
    EXPECT_EQ(e->last_seed, 1);
    EXPECT_EQ(e->composer.origin_step, 0);

    render_until_step(e, 16);
    EXPECT_EQ(e->composer.applied_style, 3);
    // The mood is kept in thousandths: 0.8 becomes 800.
    EXPECT_EQ(e->composer.applied_mood, 800);
    EXPECT_EQ(e->composer.style, 3);
    EXPECT_EQ(e->active_design.mode, 2);
    EXPECT_EQ(e->active_design.kick, 0x0101u);
    EXPECT_EQ(e->last_seed, 4242);
    EXPECT_EQ(e->composer.seed, 4242);
    EXPECT_EQ(e->composer.origin_step, 16); // phrases now count from here
}

TEST(StepScheduler, DrumDesignWithDrumsDownQueuesNoHitsButThePlanAlwaysDoes) {
    struct row {
        int32_t mode;
        float drums;
        // Whether any drum event is expected. In mode 0 the events come from the plan, which
        // queues them even at drum level 0.
        bool hits;
    } cases[] = {{1, 0.0f, false}, {2, 0.0f, false}, {2, 0.7f, true}, {0, 0.0f, true}};
    for (const row& c : cases) {
        listened_engine le;
        sound_engine* e = le.get();
        sound_set(e, P_MASTER, 1.0f);
        sound_set(e, P_DRUMS, c.drums);
        sound_set(e, P_THEME, 1.0f);
        sound_set_drum_design(e, c.mode, 0x1111, 0x1010, 0x5555, 0.9f, 0.9f);
        render_until_step(e, 8 * 16);
        const int hits = count(*le.recorder, [](const step_record& r) { return is_drum(r.kind); });
        EXPECT_EQ(hits > 0, c.hits) << "mode " << c.mode << " drums " << c.drums;
    }
}

TEST(StepScheduler, QuietThemesPlayNoDrumsAndNoSwing) {
    for (int theme : {2, 4, 6}) {
        listened_engine le;
        sound_engine* e = le.get();
        sound_set(e, P_MASTER, 1.0f);
        sound_set(e, P_DRUMS, 1.0f);
        sound_set(e, P_MELODY, 1.0f);
        sound_set(e, P_THEME, static_cast<float>(theme));
        render_until_step(e, 8 * 24);
        EXPECT_EQ(count(*le.recorder, [](const step_record& r) { return is_drum(r.kind); }), 0)
            << "theme " << theme;
        // A factor of exactly 1.0 leaves the step length unchanged.
        for (int32_t step = 0; step < 64; ++step)
            EXPECT_EQ(rw_flow_swing(&e->composer, step), 1.0) << "theme " << theme;
    }
}

TEST(StepScheduler, SwungStepsKeepTheLengthOfAPair) {
    listened_engine le;
    sound_engine* e = le.get();
    sound_set(e, P_THEME, 1.0f);
    // Performing step 0 first sets the composer up for theme 1 before its swing is read.
    render_until_step(e, 0);
    double swung = 0.0;
    for (int32_t step = 0; step < 64; step += 2) {
        const double even = rw_flow_swing(&e->composer, step);
        const double odd = rw_flow_swing(&e->composer, step + 1);
        EXPECT_GE(even, 1.0);
        // A long even step is repaid by the odd one, as 1.1 and 0.9 make 2, so swing never shifts
        // the following pair.
        EXPECT_NEAR(even + odd, 2.0, 1e-12);
        swung += even - 1.0;
    }
    // Factors of 1.0 throughout would satisfy the pair checks too; this requires real swing.
    EXPECT_GT(swung, 0.0); // lofi swings
}

TEST(StepScheduler, ThemeChangeAndBackWithAnEmptyRenderReinitialisesTheComposer) {
    listened_engine le;
    sound_engine* e = le.get();
    sound_set(e, P_MASTER, 1.0f);
    sound_set(e, P_MELODY, 1.0f);
    sound_set(e, P_PAD, 1.0f);
    render_until_step(e, 20);
    sound_set(e, P_SEED, 77.0f); // moves the origin to step 24
    render_until_step(e, 40);
    // Stops here if the origin never moved, because the later check for 0 would then prove
    // nothing.
    ASSERT_EQ(e->composer.origin_step, 24);
    float l, r;
    sound_set(e, P_THEME, 3.0f);
    // Zero frames are rendered between the two theme changes, so no step is performed under theme
    // 3 and one float per channel is enough.
    sound_render(e, &l, &r, 0);
    sound_set(e, P_THEME, 0.0f);
    render(e, 44100);
    EXPECT_EQ(e->composer.origin_step, 0);
    // An origin left at 24 with a restarted counter would give a negative position, for example 5
    // - 24 = -19.
    EXPECT_GE(e->step_counter - e->composer.origin_step, 0);
}

TEST(StepScheduler, MelodyAndChordsSoundOnVoicesInEveryTheme) {
    for (int theme = 0; theme <= 6; ++theme) {
        listened_engine le;
        sound_engine* e = le.get();
        for (int id : {P_MASTER, P_PAD, P_MELODY, P_BASS, P_DRUMS})
            sound_set(e, id, 1.0f);
        sound_set(e, P_THEME, static_cast<float>(theme));
        render_until_step(e, 8 * 16);
        const int melody =
            count(*le.recorder, [](const step_record& r) { return r.kind == 0 && r.part == 0; });
        const int chords =
            count(*le.recorder, [](const step_record& r) { return r.kind == 0 && r.part == 1; });
        EXPECT_GT(melody, 0) << "theme " << theme;
        EXPECT_GT(chords, 0) << "theme " << theme;
        for (int i = 0; i < le.recorder->count; ++i) {
            const step_record& n = le.recorder->records[i];
            // Queued events such as drums and bass line notes are not held to these voice ranges.
            if (n.kind != 0) continue;
            EXPECT_TRUE(n.note >= 12 && n.note <= 120) << n.note;
            EXPECT_TRUE(n.velocity > 0.0 && n.velocity <= 1.0) << n.velocity;
            EXPECT_GE(n.delay, 0.0);
            EXPECT_GT(n.duration, 0.0);
        }
    }
}

} // namespace
