#pragma once
// Everything an offline render needs, copied by value into the worker: the export never reads
// the live session.
#include "model/DrumDesign.h"
#include "model/Mix.h"
#include "model/MusicalIntent.h"

namespace selvo {

struct MusicExportSnapshot {
    Mix mix;
    double character = 0.5; // 0 to 1
    double balance = 0.5;   // ambience (0) to music (1)
    DrumDesign drums;
    MusicalIntent intent;
    double exportGain = 0.65; // master gain of the file, 0 to 1
};

} // namespace selvo
