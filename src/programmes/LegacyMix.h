#pragma once
#include "model/Mix.h"

namespace selvo {

// How a legacy mix (shape version 0 or less) is played: its four musical layers take the
// character as their complexity, keeping their warmth, which leaves it at shape version 1.
// A shape-authoritative mix comes back unchanged.
Mix settledLegacyMix(Mix mix, double character);

} // namespace selvo
