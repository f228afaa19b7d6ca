/*
 * Replaces only the complexity of a legacy mix's musical layers.
 */
#include "programmes/LegacyMix.h"

namespace selvo {

Mix settledLegacyMix(Mix mix, double character) {
    // Tested once before the loop, since setShape changes the version.
    if (!mix.isLegacy()) return mix;
    for (SoundLayer layer : musicalSoundLayers)
        mix.setShape(LayerShape{character, mix.shape(layer).warmth}, layer);
    return mix;
}

} // namespace selvo
