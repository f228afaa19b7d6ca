#include "station/RetailPreset.h"

#include "model/ModeRecipe.h"
#include "model/Numbers.h"
#include "station/CommercialCatalog.h"

#include <algorithm>
#include <cmath>

namespace selvo {

StationDayOverlay RetailPreset::dayOverlay(double hour) {
    return CommercialCatalog::data().overlay(hour);
}

Mix RetailPreset::mix(std::int64_t seed, std::optional<int> hour) const {
    return mix(seed, hour ? dayOverlay(double(*hour)) : StationDayOverlay::neutral());
}

Mix RetailPreset::mix(std::int64_t seed, const StationDayOverlay& overlay) const {
    Mix m = ModeRecipe::mix(mode, tuning, seed, false, 0.0);
    // Noise comes first, so the brightness its shape sets is the final one.
    for (SoundLayer layer : allSoundLayers) {
        // A non-finite level gives silence; a NaN warmth gives 0, an infinite one its end.
        m.setLevel(layer, clamp01Or(overlay.intensity * (intensity * m.level(layer)), 0.0));
        const LayerShape base = m.shape(layer);
        m.setShape({cleanedShapeValue(base.complexity), clamp01(overlay.warmth + base.warmth)},
                   layer);
    }
    const double t = tempo * overlay.tempo;
    m.bpm = std::isnan(t) ? 35.0 : std::clamp(t, 35.0, 110.0);
    m.tempo = m.bpm;
    m.shapeVersion = 1;
    return m;
}

} // namespace selvo
