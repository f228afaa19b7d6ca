#pragma once
// The built-in drum patterns of the drum editor.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace selvo {

struct TrackDrumPreset {
    QString id;
    QString name;
    // Per row (kick, snare, hat) and step the strength of the hit, 0 = rest; kept with the
    // preset for display, never applied.
    std::vector<std::vector<int>> steps;
    // Per row the mask of the steps with a hit (bit i = step i).
    std::vector<std::int64_t> masks;

    friend bool operator==(const TrackDrumPreset&, const TrackDrumPreset&) = default;
};

struct TrackLibrary {
    // The six presets, built once.
    static const std::vector<TrackDrumPreset>& presets();
    // Indexes into presets() whose names label the corners of the drum map.
    static constexpr std::array<int, 4> cornerIDs{0, 1, 2, 3};
};

} // namespace selvo
