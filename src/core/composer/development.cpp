// The development curve: where a step lies in the cycle of six sections, its lead and energy.
#include <cmath>

#include "composer/composer.h"
#include "composer/theme_kind.h"

namespace {

// TL_DEV_SCENES: lead instrument index per development section.
constexpr int32_t TL_DEV_SCENES[6] = {0, 1, 1, 2, 1, 0};
// TL_DEV_ENERGY: energy per development section, percent.
constexpr int32_t TL_DEV_ENERGY[6] = {95, 108, 115, 70, 90, 95};
// TL_DEV_TRANSFORMS: melody transform per development section (0 none .. 4 thinned short).
constexpr int32_t TL_DEV_TRANSFORMS[6] = {0, 1, 2, 3, 4, 0};

// Smootherstep on 0..1, flat outside.
double smoother(double y) {
    if (y <= 0.0) return 0.0;
    if (y >= 1.0) return 1.0;
    return y * y * y * (y * (6.0 * y - 15.0) + 10.0);
}

// The inner sections swap leads 1 and 2 when the cycle's hash is odd.
int32_t lead_of(int32_t section, bool mirrored) {
    if (!mirrored) return TL_DEV_SCENES[section];
    return (section >= 1 && section <= 4) ? 3 - TL_DEV_SCENES[section] : 0;
}

} // namespace

mc_dev_position mc_development(const mc_state* s, double step) {
    const bool quiet = mc_quiet_theme(s->theme);
    const double phrase_steps = static_cast<double>(s->units) * 16.0;
    double p =
        phrase_steps > 0.0 ? (step - static_cast<double>(s->origin_step)) / phrase_steps : 0.0;
    if (!(p > 0.0)) p = 0.0; // a step before the origin, or NaN, is the start

    double length = 12.0;
    double q = p;
    double start;
    int32_t cycle;
    if (quiet && p >= 12.0) {
        length = 24.0;
        q = p - 12.0;
        const double n = std::floor(q / 24.0);
        cycle = static_cast<int32_t>(n) + 1;
        start = n * 24.0;
    } else {
        const double n = std::floor(q / 12.0);
        cycle = static_cast<int32_t>(n);
        start = n * 12.0;
    }

    const double x = (q - start) / (length / 6.0);
    int32_t section = static_cast<int32_t>(std::floor(x));
    if (section > 5) section = 5;
    if (section < 0) section = 0;
    const double f = x - section;
    const int32_t next = (section + 1) % 6;

    const uint32_t h = mix32((static_cast<uint32_t>(s->seed) ^ 0x63D83595u) ^
                             (static_cast<uint32_t>(cycle) * 0x9E3779B9u));
    const bool mirrored = (h & 1u) != 0;

    const double from = TL_DEV_ENERGY[section];
    const double to = TL_DEV_ENERGY[next];
    double energy = (from + (to - from) * smoother(f)) / 100.0;
    if (quiet) energy = (energy - 1.0) * 0.5 + 1.0;

    mc_dev_position r{};
    r.cycle = cycle;
    r.section = section;
    r.transform = TL_DEV_TRANSFORMS[section];
    r.edge = (section == 0 || section == 5) ? 1 : 0;
    r.lead = lead_of(section, mirrored);
    r.next_lead = lead_of(next, mirrored);
    r.index = cycle * 6 + section;
    r.next_index = r.index + 1;
    r.blend = smoother(2.0 * f - 1.0);
    r.energy = energy;
    return r;
}
