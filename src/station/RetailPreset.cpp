#include "station/RetailPreset.h"

#include "model/ModeRecipe.h"
#include "station/CommercialCatalog.h"

#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

// Levels: a non-finite product gives silence, anything else is held to 0 to 1.
double unitLevel(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

} // namespace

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
        m.setLevel(layer, unitLevel(overlay.intensity * (intensity * m.level(layer))));
        const LayerShape base = m.shape(layer);
        const double complexity =
            std::isfinite(base.complexity) ? std::clamp(base.complexity, 0.0, 1.0) : 0.5;
        const double warmth = overlay.warmth + base.warmth;
        // Not-a-number gives 0; an infinity is held at its end of the range.
        m.setShape({complexity, std::isnan(warmth) ? 0.0 : std::clamp(warmth, 0.0, 1.0)}, layer);
    }
    const double t = tempo * overlay.tempo;
    m.bpm = std::isnan(t) ? 35.0 : std::clamp(t, 35.0, 110.0);
    m.tempo = m.bpm;
    m.shapeVersion = 1;
    return m;
}

} // namespace selvo
