// Slow modulators shared by the voices and the layers, and the desert theme's wind gust.
#pragma once

#include "engine.h"

// LFO1 (0.19 Hz), LFO2 (0.71 Hz) and the pitch drift derived from them, at time t.
void slow_modulators(const float* sine, double t, frame_ctx& ctx);

// Level the noise layer breathes with: a slow gust curve in theme 5, 1 elsewhere.
double wind_gust_target(const float* sine, int32_t theme, double t);
