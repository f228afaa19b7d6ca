// Stereo reverb: two all-pass diffusers into four damped delay lines mixed by a 4 × 4
// sum-and-difference matrix.
#pragma once

#include "engine.h"

struct stereo_sample {
    double left;
    double right;
};

// Diffuses the two reverb inputs with the channel's own all-pass (left the short one).
stereo_sample reverb_diffuse(reverb_state& r, stereo_sample input);

// One frame of the four lines fed by the diffused inputs; returns the wet signal. `width`
// scales the side part of the wet mid/side pair.
stereo_sample reverb_process(reverb_state& r, double feedback, double damping, double width,
                             stereo_sample diffused);
