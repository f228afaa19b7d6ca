/*
 * Joins two constant tables into one complete record per requested instrument and variant, then
 * looks records up by kind and seed. Values a variant shares across rows sit in one table and
 * those that change with the row in the other; build_timbres merges them at compile time, so the
 * result exists before any code runs. A lookup turns the seed into a variant and returns a pointer
 * into the merged table, or null when no timbre applies.
 */
#include "voices/timbres.h"

namespace {

// Columns that depend on the variant only.
struct variant_columns {
    double decay_mul;
    double gain;
    // The lofi tone weighs its first recording by one minus its mix and only the second one fades,
    // so with a mix of 0.48 the first stays at 0.52 once the second is gone.
    double second_mix;
    double second_fade; // s
    // Stays at zero or above, because pluck_start takes a negative pick position as a request to
    // draw one.
    double pluck_position;
    double pluck_decay_mul;
    // In timbre_additive_tone this moves the upper two partials between 0.5 and 1 of their weight;
    // 0.012 Hz takes about 83 s a cycle, and 0 holds them at a level set by the pan.
    double tremolo_hz;
    double body_mix_plain; // keys, lofi, minimal, desert
    double body_mix_airy;  // space, night, dawn
    double ratios[4];
    double amps[4]; // night plays 0.9 × these
};

// decay ×, gain, second mix, second fade s, pluck position, pluck decay ×, tremolo Hz,
// body mix rows 0 1 3 5, body mix rows 2 4 6, partial ratios, partial amplitudes
// clang-format off
constexpr variant_columns TL_variant_columns[TP_VARIANTS] = {
    {1, 1, 0.18, 0.23, 0.23, 1, 0, 0.02, 0.12, {1, 1.0014, 2, 3}, {0.48, 0.29, 0.1, 0.03}},
    {1.15, 1.03, 0.08, 1.1, 0.17, 1.2, 0.012, 0.015, 0.08, {1, 1.0004, 2.002, 3.004}, {0.58, 0.24, 0.08, 0.01}},
    {0.82, 0.92, 0.15, 20, 0.31, 0.72, 0.018, 0.01, 0.06, {1, 2, 1.002, 4}, {0.65, 0.18, 0.1, 0.04}},
    {1.35, 0.85, 0.38, 3, 0.38, 1.35, 0.025, 0.005, 0.03, {1, 2.005, 3.98, 5.02}, {0.7, 0.14, 0.065, 0.025}},
    {0.7, 0.95, 0, 0.3, 0.16, 0.68, 0.01, 0, 0.04, {1, 2, 3, 4}, {0.7, 0.16, 0.08, 0.02}},
    {1.25, 0.93, 0.24, 8, 0.28, 1.1, 0.02, 0.01, 0.09, {1, 2, 3, 4}, {0.74, 0.15, 0.055, 0.015}},
    {1.6, 0.91, 0, 0.3, 0.24, 1.5, 0.032, 0.03, 0.1, {1, 1.0018, 2.003, 4.005}, {0.46, 0.33, 0.13, 0.06}},
    {1.4, 0.92, 0, 0.3, 0.34, 0.8, 0.014, 0.04, 0.11, {1, 1.0006, 2, 3.002}, {0.6, 0.22, 0.09, 0.02}},
    {0.9, 0.92, 0.07, 0.15, 0.12, 0.62, 0.008, 0, 0.05, {1, 2, 3.005, 4.01}, {0.62, 0.2, 0.1, 0.04}},
    {1.8, 0.9, 0.48, 20, 0.3, 1.4, 0.022, 0.02, 0.07, {1, 1.0011, 2.001, 5.002}, {0.52, 0.24, 0.13, 0.055}},
};
// clang-format on

// Columns that depend on row and variant.
struct row_columns {
    // May differ from the row: row 0 with variant 4 sounds kind 3.
    int32_t kind;
    int32_t bank;
    double attack_mul;
    // Row 1 holds 0.92 times row 0's value for variants 1 to 9, such as 0.9 becoming 0.828, while
    // variant 0 is 1 in each row.
    double release_mul;
    double cutoff_mul;
    double body_freq_mul;
};

// kind that sounds, bank selector, attack ×, release ×, cut-off ×, body frequency ×;
// row by row, variants 0..9
// clang-format off
constexpr row_columns TL_row_columns[TP_ROWS][TP_VARIANTS] = {
    {
        {0, 0, 1, 1, 1, 1},
        {0, 0, 0.8, 0.9, 0.65, 0.716},
        {1, 1, 1.3, 1.3, 0.82, 0.9845},
        {1, 1, 1.1, 0.8, 1.1, 1.1635},
        {3, 0, 0.75, 0.75, 0.8, 0.6265},
        {5, 0, 1.5, 0.9, 0.72, 1.0561},
        {2, 0, 1.4, 1.3, 0.62, 0.7339},
        {6, 0, 2, 1.5, 0.75, 1.074},
        {0, 0, 0.6, 0.7, 1.25, 0.8413},
        {2, 0, 1.7, 1.4, 0.9, 1.253},
    },
    {
        {1, 0, 1, 1, 1, 1},
        {1, 0, 0.896, 0.828, 0.5395, 0.744},
        {0, 0, 1.456, 1.196, 0.6806, 1.023},
        {3, 0, 1.232, 0.736, 0.913, 1.209},
        {5, 0, 0.84, 0.69, 0.664, 0.651},
        {1, 1, 1.68, 0.828, 0.5976, 1.0974},
        {0, 0, 1.568, 1.196, 0.5146, 0.7626},
        {2, 0, 2.24, 1.38, 0.6225, 1.116},
        {3, 0, 0.672, 0.644, 1.0375, 0.8742},
        {1, 1, 1.904, 1.288, 0.747, 1.302},
    },
    {
        {2, 0, 1.25, 1, 1, 1},
        {2, 0, 1.45, 1.062, 0.559, 0.772},
        {4, 0, 2.35625, 1.534, 0.7052, 1.0615},
        {6, 0, 1.99375, 0.944, 0.946, 1.2545},
        {2, 0, 1.359375, 0.885, 0.688, 0.6755},
        {4, 0, 2.71875, 1.062, 0.6192, 1.1387},
        {6, 0, 2.5375, 1.534, 0.5332, 0.7913},
        {2, 0, 3.625, 1.77, 0.645, 1.158},
        {4, 0, 1.0875, 0.826, 1.075, 0.9071},
        {6, 0, 3.08125, 1.652, 0.774, 1.351},
    },
    {
        {3, 0, 1, 1, 1, 1},
        {3, 0, 0.624, 0.702, 0.702, 0.8},
        {1, 1, 1.014, 1.014, 0.8856, 1.1},
        {5, 0, 0.858, 0.624, 1.188, 1.3},
        {3, 0, 0.585, 0.585, 0.864, 0.7},
        {0, 0, 1.17, 0.702, 0.7776, 1.18},
        {1, 0, 1.092, 1.014, 0.6696, 0.82},
        {5, 0, 1.56, 1.17, 0.81, 1.2},
        {3, 0, 0.468, 0.546, 1.35, 0.94},
        {2, 0, 1.326, 1.092, 0.972, 1.4},
    },
    {
        {4, 0, 1.25, 1, 1, 1},
        {4, 0, 1.7, 1.125, 0.403, 0.828},
        {2, 0, 2.7625, 1.625, 0.5084, 1.1385},
        {6, 0, 2.3375, 1, 0.682, 1.3455},
        {4, 0, 1.59375, 0.9375, 0.496, 0.7245},
        {2, 0, 3.1875, 1.125, 0.4464, 1.2213},
        {6, 0, 2.975, 1.625, 0.3844, 0.8487},
        {4, 0, 4.25, 1.875, 0.465, 1.242},
        {2, 0, 1.275, 0.875, 0.775, 0.9729},
        {6, 0, 3.6125, 1.75, 0.558, 1.449},
    },
    {
        {5, 0, 1, 1, 1, 1},
        {5, 0, 0.736, 0.972, 0.598, 0.856},
        {3, 0, 1.196, 1.404, 0.7544, 1.177},
        {1, 1, 1.012, 0.864, 1.012, 1.391},
        {5, 0, 0.69, 0.81, 0.736, 0.749},
        {3, 0, 1.38, 0.972, 0.6624, 1.2626},
        {0, 0, 1.288, 1.404, 0.5704, 0.8774},
        {5, 0, 1.84, 1.62, 0.69, 1.284},
        {3, 0, 0.552, 0.756, 1.15, 1.0058},
        {2, 0, 1.564, 1.512, 0.828, 1.498},
    },
    {
        {6, 0, 1.25, 1, 1, 1},
        {6, 0, 1.18, 1.008, 0.754, 0.884},
        {2, 0, 1.9175, 1.456, 0.9512, 1.2155},
        {0, 0, 1.6225, 0.896, 1.276, 1.4365},
        {6, 0, 1.10625, 0.84, 0.928, 0.7735},
        {4, 0, 2.2125, 1.008, 0.8352, 1.3039},
        {2, 0, 2.065, 1.456, 0.7192, 0.9061},
        {6, 0, 2.95, 1.68, 0.87, 1.326},
        {1, 1, 0.885, 0.784, 1.45, 1.0387},
        {4, 0, 2.5075, 1.568, 1.044, 1.547},
    },
};
// clang-format on

constexpr timbre_table build_timbres() {
    timbre_table t{};
    for (int row = 0; row < TP_ROWS; ++row) {
        // Body mix and amplitude scale follow the requested row, not the kind that sounds: row 0
        // with variant 6 sounds kind 2 yet takes the plain mix 0.03 instead of the airy 0.1.
        const bool airy =
            row == INSTRUMENT_SPACE || row == INSTRUMENT_NIGHT || row == INSTRUMENT_DAWN;
        const double amp_scale = row == INSTRUMENT_NIGHT ? 0.9 : 1.0;
        for (int v = 0; v < TP_VARIANTS; ++v) {
            const variant_columns& c = TL_variant_columns[v];
            const row_columns& r = TL_row_columns[row][v];
            timbre_record& out = t[row][v];
            out.kind = r.kind;
            out.bank = r.bank;
            out.attack_mul = r.attack_mul;
            out.decay_mul = c.decay_mul;
            out.release_mul = r.release_mul;
            out.cutoff_mul = r.cutoff_mul;
            out.gain = c.gain;
            out.second_mix = c.second_mix;
            out.second_fade = c.second_fade;
            out.pluck_position = c.pluck_position;
            out.pluck_decay_mul = c.pluck_decay_mul;
            out.body_freq_mul = r.body_freq_mul;
            out.tremolo_hz = c.tremolo_hz;
            out.body_mix = airy ? c.body_mix_airy : c.body_mix_plain;
            for (int j = 0; j < 4; ++j) {
                out.ratios[j] = c.ratios[j];
                out.amps[j] = amp_scale * c.amps[j];
            }
        }
    }
    return t;
}

} // namespace

// The header's extern declaration must be seen first: constexpr makes the table const, which would
// otherwise keep its name private to this file.
constexpr timbre_table tp_timbres = build_timbres();

int32_t tp_variant(int32_t seed) {
    // Negative seeds count as 0, and the unsigned type keeps the multiplication defined at large
    // values.
    const uint32_t s = seed < 0 ? 0u : static_cast<uint32_t>(seed);
    // A variant spans 2^19 / 5, or 104857.6 seeds: 104857 gives 524285 >> 19 = 0, and 104858 gives
    // 524290 >> 19 = 1.
    const uint32_t v = (s * 5u) >> 19;
    // Seed 1048576 gives 5242880 >> 19 = 10, one past the last column, so the result is held at 9.
    return static_cast<int32_t>(v < TP_VARIANTS ? v : TP_VARIANTS - 1);
}

const timbre_record* tp_timbre(int32_t kind, int32_t seed) {
    // The bounds on kind matter because the array index below is unchecked. Callers must expect
    // null; dawn_tone, for one, then uses its built-in amplitudes.
    if (seed < TP_FIRST_VARIANT_SEED || kind < 0 || kind >= TP_ROWS) return nullptr;
    // Points into the static table, so it stays valid for the whole run and must not be freed.
    return &tp_timbres[kind][tp_variant(seed)];
}
