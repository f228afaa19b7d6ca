#include "ambience/ambience.h"

void ambience_modulate(sound_engine*, const render_coeffs&, frame_ctx&) {}

void ambience_output(sound_engine*, const render_coeffs&, frame_ctx&, float* left, float* right) {
    *left = 0.0f;
    *right = 0.0f;
}
