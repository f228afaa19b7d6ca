#pragma once
// The content of the built-in commercial catalogue: the venue presets, the keyframes of the day
// curve and the announcement templates.
#include "station/RetailPreset.h"
#include "station/StationDayOverlay.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace selvo {

struct CommercialData {
    // A keyframe of the day curve.
    struct Frame {
        double at = 0.0;        // hour of the day, 0 to 24
        double tempo = 1.0;     // factor on the preset tempo
        double intensity = 1.0; // factor on the layer levels
        double warmth = 0.0;    // added to every layer's shape warmth

        friend bool operator==(const Frame&, const Frame&) = default;
    };

    std::vector<RetailPreset> presets; // display order
    std::vector<Frame> dayParts;       // ascending `at`, the first at 0 and the last at 24
    // One template list per venue raw text, and one under "offer".
    std::map<QString, QStringList> announcements;

    // The day curve at an hour: non-finite counts as 12, the hour wraps into 0 to 24, and the
    // first pair of neighbouring keyframes that reaches it is blended with a smoothstep. An
    // hour that no pair reaches (a single keyframe) gives the neutral overlay.
    StationDayOverlay overlay(double hour) const;

    // The templates under `key`; empty when there are none.
    const QStringList& templates(const QString& key) const;
    // The first preset with this id, or nullptr.
    const RetailPreset* preset(const QString& id) const;

    friend bool operator==(const CommercialData&, const CommercialData&) = default;
};

} // namespace selvo
