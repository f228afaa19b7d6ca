// 2049-entry sine table read with linear interpolation; the last entry repeats the first.
#pragma once

#include <cmath>
#include <cstdint>

inline void sine_table_fill(float* table, int size) {
    for (int i = 0; i <= size; ++i)
        table[i] = static_cast<float>(std::sin(2.0 * M_PI * i / size));
    table[size] = table[0];
}

// The table as steps for lookups that load one entry: for each of the `size` entries its value
// and the difference to the next, both as the doubles sine_unit computes them.
inline void sine_steps_fill(const float* table, double* steps, int size) {
    for (int i = 0; i < size; ++i) {
        steps[2 * i] = table[i];
        steps[2 * i + 1] = static_cast<double>(table[i + 1]) - static_cast<double>(table[i]);
    }
}

// sin(2π·phase) for a phase already wrapped into 0..1, as oscillator phases are: position =
// phase × 2048, linear interpolation between entries.
inline double sine_unit(const float* table, double phase) {
    const double pos = phase * 2048.0;
    const int i = static_cast<int>(pos);
    const double a = table[i];
    return a + (static_cast<double>(table[i + 1]) - a) * (pos - i);
}

// sin(2π·phase) for a phase of 0 or more (every phase and time in the engine is): truncation
// wraps it.
inline double sine_lookup_positive(const float* table, double phase) {
    return sine_unit(table, phase - static_cast<double>(static_cast<int64_t>(phase)));
}

// sin(2π·phase) for a phase of 0 to below 2^31: the whole part by a 32-bit conversion, which is
// quick and wraps such phases as the 64-bit one does.
inline double sine_small(const float* table, double phase) {
    return sine_unit(table, phase - static_cast<double>(static_cast<int32_t>(phase)));
}

// sine_lookup_positive with the whole part taken by rounding arithmetic instead of a 64-bit
// conversion, so that loops over it vectorise; the same value for every phase in 0..2^51.
inline double sine_at(const float* table, double phase) {
    constexpr double k_round = 6755399441055744.0; // 1.5 × 2^52
    const double nearest = (phase + k_round) - k_round;
    const double below = nearest - 1.0;
    const double whole = nearest > phase ? below : nearest;
    return sine_unit(table, phase - whole);
}
