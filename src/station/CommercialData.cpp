#include "station/CommercialData.h"

#include "model/Numbers.h"

#include <cmath>

namespace selvo {

StationDayOverlay CommercialData::overlay(double hour) const {
    const double raw = std::isfinite(hour) ? hour : 12.0;
    const double h = std::fmod(std::fmod(raw, 24.0) + 24.0, 24.0);
    for (std::size_t k = 1; k < dayParts.size(); ++k) {
        const Frame& a = dayParts[k - 1];
        const Frame& b = dayParts[k];
        if (b.at < h) continue;
        const double span = b.at - a.at;
        // Equal neighbours (a step in the curve) take the later frame.
        const double t = span > 0.0 ? (h - a.at) / span : 1.0;
        // Held at 0..1, so an hour before a first keyframe later than 0 takes that keyframe.
        const double s = smoothstep(t);
        // A keyframe's own hour gives its values exactly, free of rounding.
        return {lerpExact(a.tempo, b.tempo, s), lerpExact(a.intensity, b.intensity, s),
                lerpExact(a.warmth, b.warmth, s)};
    }
    return StationDayOverlay::neutral();
}

const QStringList& CommercialData::templates(const QString& key) const {
    static const QStringList none;
    const auto it = announcements.find(key);
    return it == announcements.end() ? none : it->second;
}

const RetailPreset* CommercialData::preset(const QString& id) const {
    for (const RetailPreset& p : presets)
        if (p.id == id) return &p;
    return nullptr;
}

} // namespace selvo
