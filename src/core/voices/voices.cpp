#include "voices/voices.h"

void voices_process(sound_engine*, frame_ctx&) {}
