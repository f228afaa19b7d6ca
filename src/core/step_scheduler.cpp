// Provisional step: a neutral flow frame and the clock advance, until the composer plays.
#include "engine.h"

void engine_step(sound_engine* e) {
    e->flow = rw_flow_neutral;
    e->clock_tempo = e->smoothed[P_TEMPO] * e->flow.tempo;
    const double eighth = 30.0 / e->clock_tempo;
    e->music_step.store(e->step_counter, std::memory_order_release);
    ++e->step_counter;
    e->step_time_left += eighth * 1.0; // swing factor 1
}
