// The current core against the reference core (see reference_core.h): for every theme, 60 s at
// 48 kHz with everything up, and 60 s of changing settings, the peak of the difference in dBFS;
// and whether block sizes 1, 17, 512 and 4096 give the same samples to the bit.
//   core_compare [seconds]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "reference_core.h"

namespace {

constexpr double k_rate = 48000.0;
// The base render uses 512, so main skips that entry and compares the other three sizes with it.
constexpr uint32_t k_blocks[] = {1, 17, 512, 4096};

struct stereo {
    std::vector<float> left, right;
};

// A setting applied at a given second of the render.
struct change {
    // Seconds from the start of the render. Entries must stand in ascending order, since render
    // walks the table with one index; an entry at or past the end is not applied, so a 30 s run
    // takes those at 0, 10 and 20 s only.
    double at;
    // A plain function pointer: the lambdas below convert to it because they capture nothing, so
    // the theme has to come in as an argument.
    void (*apply)(const core_api&, sound_engine*, int theme);
};

// Ids 7 to 10, 14 and 17 are not set here and keep what create gave them.
void everything_up(const core_api& c, sound_engine* e, int theme) {
    for (int id : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13})
        c.set(e, id, 1.0f);
    for (int id = 18; id <= 33; ++id)
        c.set(e, id, 1.0f);
    c.set(e, 15, static_cast<float>(theme));
    c.set(e, 16, 0.5f);
}

// Layers leave and come back, the duck, drum design, intent, tempo, theme and tone move.
const change k_moving[] = {
    {0.0,
     [](const core_api& c, sound_engine* e, int theme) {
         // Has to come first: it puts 18 to 33 at 1, which the loop then lowers to 0.7.
         everything_up(c, e, theme);
         for (int id = 18; id <= 33; ++id)
             c.set(e, id, 0.7f);
     }},
    {10.0,
     [](const core_api& c, sound_engine* e, int) {
         for (int id : {1, 2, 3, 6})
             c.set(e, id, 0.0f);
         c.set_voice_duck(e, 0.3f);
     }},
    {20.0,
     [](const core_api& c, sound_engine* e, int) {
         c.set(e, 4, 0.0f);
         c.set(e, 11, 0.0f);
         c.set_drum_design(e, 1, 0, 0, 0, 0.8f, 0.3f);
         c.set_musical_intent(e, 2, 0.8f);
     }},
    {30.0,
     [](const core_api& c, sound_engine* e, int) {
         // Brings back what went to 0 at 10 s (1, 2, 3, 6) and at 20 s (4, 11).
         for (int id : {1, 2, 3, 4, 6, 11})
             c.set(e, id, 1.0f);
         c.set_voice_duck(e, 1.0f);
         c.set(e, 14, 90.0f);
     }},
    {40.0, [](const core_api& c, sound_engine* e, int theme) { c.set(e, 15, (theme + 1) % 7); }},
    {50.0,
     [](const core_api& c, sound_engine* e, int) {
         c.set(e, 0, 0.5f);
         c.set(e, 12, 0.0f);
         c.set(e, 16, 1.0f);
         c.set(e, 7, 300.0f);
         c.set(e, 8, 4.0f);
     }},
};

// Each call starts a fresh engine, so two renders differ only by core, block size or settings, not
// by what was played before.
stereo render(const core_api& c, int theme, double seconds, uint32_t block, bool moving) {
    const auto frames = static_cast<size_t>(seconds * k_rate);
    stereo out{std::vector<float>(frames), std::vector<float>(frames)};
    sound_engine* e = c.create(k_rate);
    size_t next = 0;
    // A count of 0 switches the table off for the fixed settings; a moving render gets its
    // starting levels from the entry at 0 s instead.
    const size_t changes = moving ? std::size(k_moving) : 0;
    if (!moving) everything_up(c, e, theme);
    for (size_t at = 0; at < frames;) {
        // Changes land on whole seconds; blocks are cut there so every block size sees them at
        // the same frame.
        size_t end = std::min(frames, at + block);
        while (next < changes && static_cast<size_t>(k_moving[next].at * k_rate) <= at)
            k_moving[next++].apply(c, e, theme);
        // The loop above has taken every change due by now, so the next one lies ahead and the
        // block keeps at least one frame. In blocks of 512, the change at 10 s (frame 480000) cuts
        // the block starting at 479744 to 256 frames.
        if (next < changes) end = std::min(end, static_cast<size_t>(k_moving[next].at * k_rate));
        c.render(e, out.left.data() + at, out.right.data() + at, static_cast<uint32_t>(end - at));
        at = end;
    }
    c.destroy(e);
    return out;
}

double peak(const stereo& a) {
    double p = 0.0;
    for (size_t i = 0; i < a.left.size(); ++i)
        p = std::fmax(p, std::fmax(std::fabs(a.left[i]), std::fabs(a.right[i])));
    return p;
}

// Subtracts in double, so the difference is not rounded to float. Both renders must have the same
// length, as the size of the first bounds the loop.
double peak_difference(const stereo& a, const stereo& b) {
    double p = 0.0;
    for (size_t i = 0; i < a.left.size(); ++i) {
        p = std::fmax(p, std::fabs(static_cast<double>(a.left[i]) - b.left[i]));
        p = std::fmax(p, std::fabs(static_cast<double>(a.right[i]) - b.right[i]));
    }
    return p;
}

// Compares bytes, not values, so even +0 and -0 count as different.
bool identical(const stereo& a, const stereo& b) {
    const size_t bytes = a.left.size() * sizeof(float);
    return std::memcmp(a.left.data(), b.left.data(), bytes) == 0 &&
           std::memcmp(a.right.data(), b.right.data(), bytes) == 0;
}

void print_db(double difference) {
    // Zero has no finite logarithm, so it gets a word of the same width; a difference of 0.001
    // prints as -60.0 dBFS.
    if (difference == 0.0)
        std::printf(" %14s", "identical");
    else
        std::printf(" %9.1f dBFS", 20.0 * std::log10(difference));
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const core_api& current = current_core();
    const core_api* reference = reference_core();
    if (!reference)
        std::printf("No reference core: build with -DSELVO_REFERENCE_COMMIT=<commit> or set "
                    "SELVO_REFERENCE_CORE; only block sizes are compared.\n");
    std::printf("%.0f s at 48 kHz per theme; difference = peak |current - reference|\n", seconds);
    std::printf("%-8s %-10s %8s %19s  %s\n", "theme", "settings", "peak", "difference",
                "blocks 1, 17, 512, 4096 (current)");
    double worst = 0.0;
    bool all_identical = true;
    for (bool moving : {false, true}) {
        for (int theme = 0; theme <= 6; ++theme) {
            // One render serves as the source of the peak, the side compared with the reference
            // and the base for the other block sizes.
            const stereo base = render(current, theme, seconds, 512, moving);
            std::printf("%-8d %-10s %8.4f", theme, moving ? "moving" : "all up", peak(base));
            if (reference) {
                const double d =
                    peak_difference(base, render(*reference, theme, seconds, 512, moving));
                worst = std::fmax(worst, d);
                print_db(d);
            } else {
                std::printf(" %19s", "-");
            }
            bool same = true;
            for (uint32_t block : k_blocks)
                if (block != 512)
                    same = same && identical(base, render(current, theme, seconds, block, moving));
            all_identical = all_identical && same;
            std::printf("  %s\n", same ? "identical" : "DIFFERENT");
            std::fflush(stdout);
        }
    }
    if (reference) {
        std::printf("largest difference:");
        print_db(worst);
        std::printf("\n");
    }
    std::printf("block sizes: %s\n", all_identical ? "identical" : "DIFFERENT");
    // The exit status follows the block sizes alone: a difference from the reference, or having
    // none, is printed but does not fail the run.
    return all_identical ? 0 : 1;
}
