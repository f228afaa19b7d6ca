// One-pole low-pass: state += coef * (x - state); coef = 1 - exp(-2π·cutoff / rate).
#pragma once

#include <cstdint>

// Pairs of low-passes with one coefficient series (a layer's left and right channel), run
// through the same n frames side by side in the two lanes of a vector, so that the pairs' chains
// overlap: each lane performs exactly the operations above. Silent inputs point at zeros.
struct one_pole_pairs {
    typedef double pair __attribute__((vector_size(16)));
    static constexpr int capacity = 10;
    int32_t count = 0;
    double* state[capacity][2];
    const double* coef[capacity];
    const double* x[capacity][2];
    double* y[capacity][2];

    void add(double* s, const double* c, const double* left, const double* right, double* out_left,
             double* out_right) {
        state[count][0] = &s[0];
        state[count][1] = &s[1];
        coef[count] = c;
        x[count][0] = left;
        x[count][1] = right;
        y[count][0] = out_left;
        y[count][1] = out_right;
        ++count;
    }
    void run(int32_t n) {
        pair s[capacity];
        for (int32_t k = 0; k < count; ++k)
            s[k] = pair{*state[k][0], *state[k][1]};
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t k = 0; k < count; ++k) {
                const pair input = {x[k][0][i], x[k][1][i]};
                s[k] = s[k] + coef[k][i] * (input - s[k]);
                y[k][0][i] = s[k][0];
                y[k][1][i] = s[k][1];
            }
        }
        for (int32_t k = 0; k < count; ++k) {
            *state[k][0] = s[k][0];
            *state[k][1] = s[k][1];
        }
    }
};
