// The kick, snare and hat synthesizers that the drum events restart.
#pragma once

#include "engine.h"

// One frame of kick + snare + hat before the drum levels; `white` is the shared noise sample.
double drums_process(drum_synth& d, const render_coeffs& c, const float* sine, double white);
