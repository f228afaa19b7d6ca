// 2049-entry sine table read with linear interpolation; the last entry repeats the first.
#pragma once

#include <cmath>

inline void sine_table_fill(float* table, int size) {
    for (int i = 0; i <= size; ++i)
        table[i] = static_cast<float>(std::sin(2.0 * M_PI * i / size));
    table[size] = table[0];
}

// sin(2π·phase) for a phase of any sign or size.
inline double sine_lookup(const float* table, double phase) {
    phase -= std::floor(phase);
    const double pos = phase * 2048.0;
    int i = static_cast<int>(pos);
    if (i > 2047) i = 2047;
    const double a = table[i];
    return a + (static_cast<double>(table[i + 1]) - a) * (pos - i);
}
