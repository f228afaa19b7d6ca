/*
 * Drives whole engines through their public calls and checks the samples, the music step and a few
 * engine fields that result. A test sets its parameters first and then renders, because a new
 * theme is taken up by the next render call and not by the set itself. The equality tests give two
 * engines the same calls in the same order and vary at most one thing, the block size or the
 * render path, so a differing sample points to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine_fixture.h"
#include "rhythm/rhythm.h"

namespace {

TEST(SoundRender, NullBufferChangesNothing) {
    engine_ptr e = make_engine();
    std::vector<float> buf(16, 7.0f);
    sound_set(e.get(), 15, 3.0f);
    sound_render(e.get(), nullptr, buf.data(), 16);
    sound_render(e.get(), buf.data(), nullptr, 16);
    sound_render(nullptr, buf.data(), buf.data(), 16);
    // Still -1, as no render has taken up a theme: a call that went on past its null argument
    // would have stored 3 here.
    EXPECT_EQ(e->theme_in_use, -1);
    EXPECT_EQ(buf[0], 7.0f);
}

TEST(SoundRender, ZeroFramesStillRestartsTheClockOnANewTheme) {
    engine_ptr e = make_engine();
    render(e.get(), 44100);
    EXPECT_GT(sound_get_music_step(e.get()), 0);
    sound_set(e.get(), 15, 2.0f);
    float l = 0, r = 0;
    // Real addresses are needed even for no frames, because a null buffer makes the call return
    // before it looks at the theme.
    sound_render(e.get(), &l, &r, 0);
    EXPECT_EQ(e->theme_in_use, 2);
    EXPECT_EQ(sound_get_music_step(e.get()), 0);
    EXPECT_EQ(e->step_counter, 0);
}

TEST(SoundRender, ThemeChangeRestartsTheMusicStepAtStepZero) {
    engine_ptr e = make_engine(44100.0);
    render(e.get(), 30000);
    EXPECT_GT(sound_get_music_step(e.get()), 0);
    sound_set(e.get(), 15, 2.0f);
    render(e.get(), 1);
    EXPECT_EQ(sound_get_music_step(e.get()), 0);

    // Step 1 starts in the first frame at or past one (swung) eighth of the step-0 tempo.
    const double eighth = 30.0 / e->clock_tempo * rw_flow_swing(&e->composer, 0);
    // The tempo is read after the one-frame render, so it belongs to the new theme. At a tempo of
    // 60 without swing an eighth would be 0.5 s or 22050 frames: frames 0 to 22049 play step 0 and
    // frame 22050 begins step 1. One frame is already out, hence the step_one - 1 below.
    const auto step_one = static_cast<size_t>(std::ceil(eighth * 44100.0));
    render(e.get(), step_one - 1);
    EXPECT_EQ(sound_get_music_step(e.get()), 0);
    render(e.get(), 1);
    EXPECT_EQ(sound_get_music_step(e.get()), 1);

    // Writing the same theme again resets nothing.
    sound_set(e.get(), 15, 2.0f);
    render(e.get(), 1);
    EXPECT_EQ(sound_get_music_step(e.get()), 1);
}

TEST(SoundRender, ThemeChangeEmptiesTheEventSlots) {
    engine_ptr e = make_engine();
    render(e.get(), 1);
    // The delay keeps the kick waiting in its slot, so it is the theme change that must clear it.
    engine_queue_event(e.get(), EVENT_KICK, 0, 10.0, 1.0);
    sound_set(e.get(), 15, 5.0f);
    render(e.get(), 1);
    for (const sound_event& ev : e->events)
        EXPECT_EQ(ev.kind, EVENT_FREE);
}

TEST(EventSlots, TwelveHoldAndTheRestAreDropped) {
    engine_ptr e = make_engine();
    for (int i = 0; i < 24; ++i)
        engine_queue_event(e.get(), EVENT_HAT, 0, 1.0 + i, 0.5);
    // Delays rising by one identify the events: slot i must still hold event i, which shows that
    // later ones did not overwrite earlier ones.
    for (int i = 0; i < SOUND_EVENT_SLOTS; ++i)
        EXPECT_DOUBLE_EQ(e->events[i].delay, 1.0 + i);
    // A full table turns away even an event that is already due; nothing waiting is pushed out for
    // it.
    engine_queue_event(e.get(), EVENT_KICK, 0, -3.0, 1.0);
    for (const sound_event& ev : e->events)
        EXPECT_NE(ev.kind, EVENT_KICK);
}

// Parameter 0, the master, is left out of the list and keeps its starting value.
TEST(SoundRender, MasterZeroIsExactSilence) {
    engine_ptr e = make_engine();
    for (int id : {1, 2, 3, 4, 5, 6, 11, 12, 13})
        sound_set(e.get(), id, 1.0f);
    const stereo out = render(e.get(), 44100);
    for (size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_EQ(out.left[i], 0.0f);
        ASSERT_EQ(out.right[i], 0.0f);
    }
}

void full_mix(sound_engine* e, int theme) {
    for (int id : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13})
        sound_set(e, id, 1.0f);
    sound_set(e, 15, static_cast<float>(theme));
    sound_set(e, 16, 0.4f);
}

// 4096 calls of one frame against one call of 4096: no state may advance per call instead of per
// frame. Comparing the bytes also tells 0.0 from -0.0, which == would not.
TEST(SoundRender, BlockSizeDoesNotChangeTheSamples) {
    engine_ptr a = make_engine(), b = make_engine();
    full_mix(a.get(), 0);
    full_mix(b.get(), 0);
    const stereo one = render(a.get(), 4096, 1);
    const stereo whole = render(b.get(), 4096, 4096);
    EXPECT_EQ(std::memcmp(one.left.data(), whole.left.data(), 4096 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(one.right.data(), whole.right.data(), 4096 * sizeof(float)), 0);
}

// Would fail if a result depended on state shared between engines or on memory left unset.
TEST(SoundRender, TwoEnginesFedTheSameCallsAgreeBitForBit) {
    engine_ptr a = make_engine(48000.0), b = make_engine(48000.0);
    for (sound_engine* e : {a.get(), b.get()}) {
        full_mix(e, 1);
        sound_set_musical_intent(e, 2, 0.7f);
        sound_set_drum_design(e, 1, 0, 0, 0, 0.8f, 0.3f);
    }
    const stereo x = render(a.get(), 48000 * 4, 480);
    const stereo y = render(b.get(), 48000 * 4, 480);
    EXPECT_EQ(x.left, y.left);
    EXPECT_EQ(x.right, y.right);
}

// Every render path this processor can run gives the samples of the base one, bit for bit.
TEST(SoundRender, EveryRenderPathGivesTheSameSamples) {
    if (render_kernel_for_this_processor() == KERNEL_BASE)
        GTEST_SKIP() << "this processor runs the base render path only";
    // Kernel numbers rise from the base, and each one up to the processor's own is expected to run
    // here.
    for (int32_t kernel = KERNEL_BASE + 1; kernel <= render_kernel_for_this_processor(); ++kernel)
        for (int theme = 0; theme <= 6; ++theme) {
            engine_ptr base = make_engine(48000.0), wide = make_engine(48000.0);
            base->kernel = KERNEL_BASE;
            wide->kernel = kernel;
            for (sound_engine* e : {base.get(), wide.get()}) {
                full_mix(e, theme);
                for (int id = P_SHAPE_FIRST; id < P_SCALE; ++id)
                    sound_set(e, id, 0.8f);
            }
            // With 333 frames a call ends inside a 64-frame chunk (5 × 64 + 13), so the paths must
            // also agree on leftover frames.
            stereo x = render(base.get(), 48000 * 2, 333);
            stereo y = render(wide.get(), 48000 * 2, 333);
            // Layers leave, the tone moves and the voice duck falls.
            for (sound_engine* e : {base.get(), wide.get()}) {
                for (int id : {P_NOISE, P_PAD, P_PULSE})
                    sound_set(e, id, 0.0f);
                sound_set(e, P_CARRIER, 250.0f);
                sound_set_voice_duck(e, 0.3f);
            }
            // Continues from the state the first part left, so fades and filters are compared
            // while they move.
            const stereo x2 = render(base.get(), 48000 * 2, 333);
            const stereo y2 = render(wide.get(), 48000 * 2, 333);
            x.left.insert(x.left.end(), x2.left.begin(), x2.left.end());
            y.left.insert(y.left.end(), y2.left.begin(), y2.left.end());
            x.right.insert(x.right.end(), x2.right.begin(), x2.right.end());
            y.right.insert(y.right.end(), y2.right.begin(), y2.right.end());
            EXPECT_EQ(x.left, y.left) << "kernel " << kernel << ", theme " << theme;
            EXPECT_EQ(x.right, y.right) << "kernel " << kernel << ", theme " << theme;
        }
}

} // namespace
