#include <cmath>

#include "composer/composer.h"
#include "rhythm/rhythm.h"
#include "rhythm/rw_common.h"

namespace {

struct flow_constants {
    double noise_depth;   // tempo drift depth, factor
    double energy_weight; // tempo per unit of energy deviation
    double energy_centre; // development energy that counts as neutral
    double energy_scale;  // energy deviation that counts as one unit
};

// Per theme (keys, lofi, space, minimal, night, desert, dawn); columns as in flow_constants.
constexpr flow_constants flow_by_theme[THEME_COUNT] = {
    {0.039, 0.016, 0.95, 0.45},   {0.06, 0.016, 0.95, 0.45},    {0.027, 0.008, 0.975, 0.225},
    {0.078, 0.016, 0.95, 0.45},   {0.027, 0.008, 0.975, 0.225}, {0.039, 0.016, 0.95, 0.45},
    {0.027, 0.008, 0.975, 0.225},
};

// Groove by intent style 1..4 and pocket 0..2.
constexpr int32_t TL_DEV_GROOVES[4][3] = {{2, 11, 4}, {0, 1, 4}, {4, 4, 4}, {1, 11, 4}};
// Pocket by development section 0..5.
constexpr int32_t TL_DEV_POCKETS[6] = {0, 1, 0, 2, 1, 0};
// Groove of the airy section 3 by theme.
constexpr int32_t TL_DEV_AIR[THEME_COUNT] = {4, 4, -1, 9, -1, 13, -1};
// Keys grooves in rotation order.
constexpr int32_t keys_rotation[4] = {1, 4, 0, 10};

int32_t theme_index(const mc_state* s) {
    return theme_row(s->theme);
}

} // namespace

double rw_flow_noise(uint32_t h, double position, uint32_t period, uint32_t salt) {
    const double x = position / static_cast<double>(period == 0 ? 1 : period);
    if (!std::isfinite(x)) return 0.0;
    const double kf = std::floor(x);
    const double f = x - kf;
    // k modulo 2^32: the lattice hash wraps the same way for any integer k.
    const auto k = static_cast<uint32_t>(static_cast<int64_t>(std::fmod(kf, 4294967296.0)));
    const auto lattice = [h, salt](uint32_t key) {
        return static_cast<double>(mix32((key * 747796405u) ^ salt ^ h) % 65536u) / 32767.5 - 1.0;
    };
    const double n0 = lattice(k);
    const double n1 = lattice(k + 1u);
    return n0 + (n1 - n0) * smootherstep(f);
}

int32_t rw_flow_style(const mc_state* s, int32_t index) {
    if (rw_quiet(s)) return -1;
    const int32_t section = rw_mod(index, 6);
    const int32_t style = rw_intent_style(s);
    if (style != 0) return TL_DEV_GROOVES[style - 1][TL_DEV_POCKETS[section]];
    if (section == 3) return TL_DEV_AIR[theme_index(s)];

    const int32_t theme = s->theme;
    const int32_t r = theme == THEME_LOFI ? 6 : (theme == THEME_DESERT ? 3 : 4);
    const int32_t base = theme == THEME_LOFI      ? rw_drum_style(s)
                         : theme == THEME_MINIMAL ? rw_drum_style(s) - 6
                                                  : 0;
    const int64_t q = rw_floor_div(index, r);
    int32_t offset = 0;
    if (q != 0) {
        const uint32_t key =
            static_cast<uint32_t>(s->seed) ^ 0x9E3779B9u ^ (static_cast<uint32_t>(q) * 277803737u);
        offset = 2 * static_cast<int32_t>(mix32(key) % static_cast<uint32_t>(r / 2));
    }
    const int32_t v = rw_mod(static_cast<int64_t>(offset) + base + rw_mod(index, r), r);
    switch (theme) {
    case THEME_LOFI:
        return v;
    case THEME_MINIMAL:
        return v + 6;
    case THEME_DESERT:
        return v + 11;
    default:
        return keys_rotation[v];
    }
}

rw_flow_frame rw_flow(const mc_state* s, double step) {
    const flow_constants& k = flow_by_theme[theme_index(s)];
    double b = (step - static_cast<double>(s->origin_step)) * 0.125; // bars since the piece began
    if (!(b > 0.0)) b = 0.0;

    const uint32_t h =
        static_cast<uint32_t>(s->seed) ^ ((static_cast<uint32_t>(s->theme) + 1u) * 277803737u);
    const double n37 = rw_flow_noise(h, b, 37, 0xB5297A4Du);
    const double n97 = rw_flow_noise(h, b, 97, 0x68E31DA4u);
    const double n257 = rw_flow_noise(h, b, 257, 0x1B56C4E9u);
    const double n719 = rw_flow_noise(h, b, 719, 0xA511E9B3u);
    const double n11 = rw_flow_noise(h, b, 11, 0x6C8E9CF5u);

    const mc_dev_position dev = mc_development(s, step);
    const double e = (dev.energy - k.energy_centre) / k.energy_scale;

    rw_flow_frame f{};
    f.tempo = 1.0 + k.noise_depth * (0.32 * n257 + 0.55 * n97 + 0.13 * n37) + k.energy_weight * e;
    if (s->theme == THEME_MINIMAL) {
        // Minimal warms up from 0.86 to the set tempo over 96 bars, then lets the drift in.
        f.tempo = (0.86 + 0.14 * smootherstep(b / 96.0)) +
                  (f.tempo - 1.0) * smootherstep((b - 96.0) / 96.0);
    }
    f.melody_gain = 0.77 + 0.26 * e + 0.02 * n719;
    f.bass_gain = 0.86 + 0.17 * e + 0.02 * n719;
    f.pad_gain = 0.95 - 0.13 * e + 0.03 * n257;
    f.drums_gain = 0.74 + 0.26 * e + 0.02 * n719;
    f.warmth_offset = 0.035 * n719 + 0.045 * n257 + 0.012 * n11;
    f.width = 1.0 + 0.12 * e + 0.03 * n257;
    f.wet = 1.0 - 0.15 * e + 0.02 * n97;
    f.blend = dev.blend;
    f.style_a = rw_flow_style(s, dev.index);
    f.style_b = rw_flow_style(s, dev.next_index);
    return f;
}
