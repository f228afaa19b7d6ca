#pragma once
// A venue preset of the commercial catalogue: a sound mode's recipe, reshaped by the preset's
// tempo and intensity and, when an hour is given, by the day curve.
#include "model/Mix.h"
#include "model/ModeTuning.h"
#include "model/SoundMode.h"
#include "station/StationDayOverlay.h"
#include "station/StationVenue.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace selvo {

struct RetailPreset {
    QString id; // equal to the venue's raw text in the built-in data
    QString name;
    QString detail;
    StationVenue venue = StationVenue::cafe; // set in the station settings when applied
    SoundMode mode = SoundMode::flow;        // the recipe that gives the base mix
    double tempo = 0.0;                      // beats per minute before the day curve
    double intensity = 1.0;                  // factor on every layer level
    // Kept from the catalogue but unused: the tuning's warmth is what shapes the sound.
    double warmth = 0.0;
    ModeTuning tuning;

    // The built-in day curve at an hour (any real; non-finite counts as 12).
    static StationDayOverlay dayOverlay(double hour);

    // The venue mix for a seed; with an hour the day curve reshapes it, without one it is
    // neutral. Always a complete mix within the ranges a mix may hold.
    Mix mix(std::int64_t seed, std::optional<int> hour) const;
    // The same for a given overlay.
    Mix mix(std::int64_t seed, const StationDayOverlay& overlay) const;

    friend bool operator==(const RetailPreset&, const RetailPreset&) = default;
};

} // namespace selvo
