#pragma once
// What a running ritual plays at one moment.
#include "model/Mix.h"
#include "programmes/RitualStep.h"

namespace selvo {

struct RitualSample {
    RitualStep step;          // copy of the current step
    int index = 0;            // position of the current step, from 0
    Mix mix;                  // the blended mix to play now (always shape version 1)
    double character = 0.5;   // blended
    double balance = 0.5;     // blended
    double stepElapsed = 0.0; // seconds since the current step began

    friend bool operator==(const RitualSample&, const RitualSample&) = default;
};

} // namespace selvo
