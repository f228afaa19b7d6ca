// The current core against the reference core (see reference_core.h), paired: both engines render
// the same full-mix timeline of every theme in alternating slices, each slice timed on this
// thread's CPU time, the order of the two swapped every slice. A slice's ratio compares the two
// over the same stretch of sound and the same moment of the machine, so the median of the ratios
// holds to about 1 % where whole-run timings on a shared machine swing by tens of percent.
//   core_ab [seconds per theme, 30] [slice in 512-frame blocks, 8] [untimed lead-in seconds, 0]
// Speed is reference time / current time (above 1: the current core is faster): the median of
// the slices' ratios, which follows the steady state, and the ratio of the summed times, which
// also weighs the first seconds (where every level is still on its way up); x real time comes
// from the summed slice times. A lead-in renders both engines untimed first, to look at the
// steady state alone. Pin it to one core, e.g. `taskset -c 3 core_ab 30`.
// The core linked here and one loaded from a module differ in layout, which alone can move the
// ratio by a percent or two: to weigh a small change, build both sides as modules (see
// bench/reference/CMakeLists.txt) and name the current one with SELVO_CURRENT_CORE.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "reference_core.h"

namespace {

constexpr double k_rate = 48000.0;
constexpr uint32_t k_block = 512;

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v) {
    const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    const int slice = argc > 2 ? std::atoi(argv[2]) : 8;
    const double lead_in = argc > 3 ? std::atof(argv[3]) : 0.0;
    const core_api* reference = reference_core();
    if (!reference) {
        std::fprintf(stderr, "No reference core: build with -DSELVO_REFERENCE_COMMIT=<commit> or "
                             "set SELVO_REFERENCE_CORE.\n");
        return 2;
    }
    if (seconds <= 0.0 || slice < 1 || lead_in < 0.0) {
        std::fprintf(stderr, "usage: core_ab [seconds > 0] [slice blocks >= 1] [lead-in >= 0]\n");
        return 2;
    }
    const char* current_path = std::getenv("SELVO_CURRENT_CORE");
    const core_api* current =
        current_path && *current_path ? load_core(current_path, "current") : &current_core();
    if (!current) return 2;
    const core_api* cores[2] = {current, reference};
    const int blocks = std::max(1, static_cast<int>(seconds * k_rate / k_block));
    const double audio = blocks * k_block / k_rate;
    std::vector<float> left(k_block), right(k_block);

    const int lead_in_blocks = static_cast<int>(lead_in * k_rate / k_block);
    std::printf("%.0f s per theme after %.0f s, slices of %d x %u frames; speed = reference / "
                "current time\n",
                audio, lead_in_blocks * k_block / k_rate, slice, k_block);
    std::printf("%-6s %14s %12s %12s %12s\n", "theme", "median speed", "total speed", "current x",
                "reference x");
    double log_sum = 0.0, log_total = 0.0;
    for (int theme = 0; theme <= 6; ++theme) {
        sound_engine* engine[2];
        for (int v = 0; v < 2; ++v) {
            engine[v] = cores[v]->create(k_rate);
            full_mix(*cores[v], engine[v], theme);
            for (int k = 0; k < lead_in_blocks; ++k)
                cores[v]->render(engine[v], left.data(), right.data(), k_block);
        }
        double total[2] = {0.0, 0.0};
        std::vector<double> ratios;
        for (int b = 0, n = 0; b < blocks; b += slice, ++n) {
            double took[2] = {0.0, 0.0};
            for (int turn = 0; turn < 2; ++turn) {
                const int v = (n & 1) ? 1 - turn : turn;
                const int end = std::min(blocks, b + slice);
                const double start = thread_seconds();
                for (int k = b; k < end; ++k)
                    cores[v]->render(engine[v], left.data(), right.data(), k_block);
                took[v] = thread_seconds() - start;
                total[v] += took[v];
            }
            if (took[0] > 0.0) ratios.push_back(took[1] / took[0]);
        }
        for (int v = 0; v < 2; ++v)
            cores[v]->destroy(engine[v]);
        const double speed = ratios.empty() ? 1.0 : median(ratios);
        log_sum += std::log(speed);
        log_total += std::log(total[1] / total[0]);
        std::printf("%-6d %14.3f %12.3f %12.1f %12.1f\n", theme, speed, total[1] / total[0],
                    audio / total[0], audio / total[1]);
        std::fflush(stdout);
    }
    std::printf("%-6s %14.3f %12.3f\n", "geomean", std::exp(log_sum / 7.0),
                std::exp(log_total / 7.0));
    return 0;
}
