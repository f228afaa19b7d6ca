// The offline render on two threads gives the samples of the render on one, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "engine_fixture.h"

namespace {

struct offline_deleter {
    void operator()(sound_offline* o) const { sound_offline_destroy(o); }
};
using offline_ptr = std::unique_ptr<sound_offline, offline_deleter>;

// Blocks of uneven lengths: single frames, a chunk and one frame either side, long blocks.
constexpr uint32_t k_blocks[] = {1, 63, 64, 65, 333, 4096, 8191, 17, 8192, 2};

// Renders `frames` frames in the blocks above, through `render` (one call per block).
template <class Render> stereo render_uneven(size_t frames, Render render) {
    stereo out{std::vector<float>(frames), std::vector<float>(frames)};
    size_t at = 0;
    for (size_t b = 0; at < frames; ++b) {
        const auto n =
            static_cast<uint32_t>(std::min<size_t>(k_blocks[b % std::size(k_blocks)], frames - at));
        render(out.left.data() + at, out.right.data() + at, n);
        at += n;
    }
    return out;
}

// Everything up, every shape set and the drums on a design of their own, so that voices sound,
// drum and bass-line events fall due in every chunk and every layer filter moves.
void everything(sound_engine* e, int theme) {
    for (int id :
         {P_MASTER, P_NOISE, P_RAIN, P_OCEAN, P_PAD, P_TONE, P_PULSE, P_MELODY, P_BASS, P_DRUMS})
        sound_set(e, id, 1.0f);
    sound_set(e, P_THEME, static_cast<float>(theme));
    sound_set(e, P_RHYTHM_MODE, 0.4f);
    for (int id = P_SHAPE_FIRST; id < P_SCALE; ++id)
        sound_set(e, id, 0.3f + 0.03f * static_cast<float>(id - P_SHAPE_FIRST));
    sound_set_drum_design(e, theme % 3, 0x1111, 0x1010, 0x5555, 0.6f, 0.4f);
    sound_set_musical_intent(e, theme % 5, 0.3f);
}

// Between calls: layers leave, the tone and the tempo move, the voice duck falls.
void changes(sound_engine* e) {
    for (int id : {P_NOISE, P_PAD, P_PULSE})
        sound_set(e, id, 0.0f);
    sound_set(e, P_CARRIER, 250.0f);
    sound_set(e, P_TEMPO, 90.0f);
    sound_set(e, warmth_param(L_MELODY), 0.9f);
    sound_set_voice_duck(e, 0.3f);
}

TEST(OfflineRender, GivesTheSamplesOfTheSingleThreadRenderInEveryTheme) {
    constexpr size_t k_part = 44100 * 12; // each part holds some twenty steps
    for (int theme = 0; theme <= 6; ++theme) {
        engine_ptr one = make_engine(), two = make_engine();
        offline_ptr offline(sound_offline_create(two.get()));
        ASSERT_NE(offline, nullptr);
        for (sound_engine* e : {one.get(), two.get()})
            everything(e, theme);
        const auto single = [&](float* l, float* r, uint32_t n) {
            sound_render(one.get(), l, r, n);
        };
        const auto paired = [&](float* l, float* r, uint32_t n) {
            sound_render_offline(offline.get(), l, r, n);
        };
        stereo x = render_uneven(k_part, single);
        stereo y = render_uneven(k_part, paired);
        EXPECT_GT(sound_get_music_step(two.get()), 20) << "theme " << theme;
        for (sound_engine* e : {one.get(), two.get()})
            changes(e);
        const stereo x2 = render_uneven(k_part, single);
        const stereo y2 = render_uneven(k_part, paired);
        // An empty call takes the new theme at once and restarts the clock.
        for (sound_engine* e : {one.get(), two.get()})
            sound_set(e, P_THEME, static_cast<float>((theme + 3) % 7));
        sound_render(one.get(), x.left.data(), x.right.data(), 0);
        sound_render_offline(offline.get(), y.left.data(), y.right.data(), 0);
        EXPECT_EQ(sound_get_music_step(two.get()), 0);
        const stereo x3 = render_uneven(k_part / 4, single);
        const stereo y3 = render_uneven(k_part / 4, paired);

        EXPECT_GT(sound_get_music_step(two.get()), 4) << "theme " << theme;
        EXPECT_TRUE(x.left == y.left && x.right == y.right) << "theme " << theme << ", part 1";
        EXPECT_TRUE(x2.left == y2.left && x2.right == y2.right) << "theme " << theme << ", part 2";
        EXPECT_TRUE(x3.left == y3.left && x3.right == y3.right) << "theme " << theme << ", part 3";
        // Not silence that would agree whatever the threads did.
        EXPECT_NE(*std::max_element(y2.left.begin(), y2.left.end()), 0.0f);
    }
}

// Each render path of the processor, driven on two threads, agrees with itself on one.
TEST(OfflineRender, EveryRenderPathAgreesWithItsSingleThreadRender) {
    for (int32_t kernel = KERNEL_BASE; kernel <= render_kernel_for_this_processor(); ++kernel) {
        engine_ptr one = make_engine(48000.0), two = make_engine(48000.0);
        one->kernel = two->kernel = kernel;
        offline_ptr offline(sound_offline_create(two.get()));
        ASSERT_NE(offline, nullptr);
        for (sound_engine* e : {one.get(), two.get()})
            everything(e, 5);
        const stereo x = render_uneven(
            48000 * 6, [&](float* l, float* r, uint32_t n) { sound_render(one.get(), l, r, n); });
        const stereo y = render_uneven(48000 * 6, [&](float* l, float* r, uint32_t n) {
            sound_render_offline(offline.get(), l, r, n);
        });
        EXPECT_TRUE(x.left == y.left && x.right == y.right) << "kernel " << kernel;
    }
}

TEST(OfflineRender, NullArgumentsAreIgnored) {
    EXPECT_EQ(sound_offline_create(nullptr), nullptr);
    float l[4], r[4];
    sound_render_offline(nullptr, l, r, 4);
    sound_offline_destroy(nullptr);

    engine_ptr e = make_engine();
    offline_ptr offline(sound_offline_create(e.get()));
    ASSERT_NE(offline, nullptr);
    sound_render_offline(offline.get(), nullptr, r, 4);
    sound_render_offline(offline.get(), l, nullptr, 4);
    // The engine goes on by itself once its second thread is gone.
    offline.reset();
    sound_render(e.get(), l, r, 4);
}

} // namespace
