#pragma once
// The fixed look of each music theme: a mood title, six colours, the orb's drawing and its
// motion numbers. Every screen, the mini player and the cover art colour themselves from it.
#include "model/MusicTheme.h"

#include <QString>
#include <cstdint>

namespace selvo {

// An sRGB colour as 0xRRGGBBAA.
using Rgba = std::uint32_t;

constexpr int red(Rgba c) {
    return static_cast<int>((c >> 24) & 0xFFu);
}
constexpr int green(Rgba c) {
    return static_cast<int>((c >> 16) & 0xFFu);
}
constexpr int blue(Rgba c) {
    return static_cast<int>((c >> 8) & 0xFFu);
}
constexpr int alpha(Rgba c) {
    return static_cast<int>(c & 0xFFu);
}

// Theme n draws style n.
enum class MusicOrbStyle { petals, vinyl, orbit, geometry, tides, dunes, chimes };

struct MusicAppearance {
    QString atmosphere; // short mood title, also the now-playing album line
    Rgba background = 0;
    Rgba panel = 0;
    Rgba accent = 0;
    Rgba secondary = 0;
    Rgba muted = 0;
    Rgba text = 0;
    MusicOrbStyle orbStyle = MusicOrbStyle::petals;
    double animationSpeed = 0;  // orb phase per second of playing time
    std::int64_t lineCount = 0; // strokes the orb draws; at least 2
    double motionAmplitude = 0; // relative size of the orb's sway

    friend bool operator==(const MusicAppearance&, const MusicAppearance&) = default;
};

// The theme's row of the appearance table.
MusicAppearance appearance(MusicTheme theme);

} // namespace selvo
