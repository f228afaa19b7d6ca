// The monophonic bass line: an additive voice with a gliding pitch, a smoothed envelope and a
// short transient that colours each note's attack.
#pragma once

#include "engine.h"

// One frame of the line; `level` is the bass level, `warmth` the bass warmth (0.5 when unset).
double line_voice_process(line_voice& v, const render_coeffs& c, const float* sine, int32_t theme,
                          double level, double warmth);
