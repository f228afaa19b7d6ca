// The rain layer: a light hiss with a slow shimmer and random drops per channel.
#pragma once

#include "engine.h"

// One channel of rain before its low-pass. `white` is the channel's white sample, `light` its
// light noise. Drops and shimmer exist only once the rain complexity has been set.
double rain_channel(sound_engine* e, const render_coeffs& c, int32_t ch, double white,
                    double light);
