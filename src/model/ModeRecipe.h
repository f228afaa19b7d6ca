#pragma once
// Turns a sound mode, the listener's tuning, a seed, the headphone switch and the time spent in
// the mode into a complete Mix. Pure: equal arguments give an equal mix. For a mode with an arc
// the elapsed time moves the result along the arc's keyframes, repeating every duration.
#include "model/Mix.h"
#include "model/ModeCatalogue.h"
#include "model/ModeTuning.h"
#include "model/SoundMode.h"

#include <cstdint>

namespace selvo {

class ModeRecipe {
  public:
    // The mode's mix from the built-in catalogue. Tuning is bounded first and the seed clamped
    // into the catalogue's range, so no argument is an error; bpm lies in 35 to 110 and
    // shapeVersion is 1.
    static Mix mix(SoundMode mode, const ModeTuning& tuning, std::int64_t seed, bool headphones,
                   double elapsed);
    // The same against a given catalogue, which must hold an entry for the mode.
    static Mix mix(const ModeCatalogData& catalog, SoundMode mode, const ModeTuning& tuning,
                   std::int64_t seed, bool headphones, double elapsed);

    // The point of the entry's arc at `elapsed` seconds (negative or not finite counts as 0).
    // Without an arc (duration not above 0, or fewer than two keyframes) the neutral frame with
    // `neutralBeat`; the built-in recipe passes the catalogue's binaural beat.
    static ModeFrame frame(const ModeData& entry, double elapsed, double neutralBeat);
    static ModeFrame frame(const ModeData& entry, double elapsed);
};

} // namespace selvo
