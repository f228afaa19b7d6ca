#pragma once
// The day curve's value at one hour: how a venue preset's tempo, levels and warmth are reshaped.
namespace selvo {

struct StationDayOverlay {
    double tempo = 1.0;     // factor on the preset tempo
    double intensity = 1.0; // factor on every layer level
    double warmth = 0.0;    // added to every layer's shape warmth

    // The overlay that changes nothing.
    static constexpr StationDayOverlay neutral() { return {}; }

    friend bool operator==(const StationDayOverlay&, const StationDayOverlay&) = default;
};

} // namespace selvo
