#include "ui/controls/ThemeOrbPacing.h"

#include <algorithm>
#include <cmath>

namespace selvo {

double ThemeOrbPacing::motionPerPhase(const MusicAppearance& a) {
    const double amp = std::abs(a.motionAmplitude);
    switch (a.orbStyle) {
    case MusicOrbStyle::petals:
        // ρ/r moves by A·sin(… + φ) and 0.022·cos(… − 0.6φ).
        return amp + 0.022 * 0.6;
    case MusicOrbStyle::vinyl:
        // Rings slide by A·r·sin(φ + …); the dots turn at 0.35 rad per unit on a 0.73r ellipse.
        return std::max(amp, 0.35 * 0.73);
    case MusicOrbStyle::orbit:
        // Planets run at up to 0.65 rad per unit on ellipses of up to 1.05r; the tilt A·sin(0.3φ)
        // turns the whole figure.
        return 0.65 * 1.05 + 0.3 * amp * 1.05;
    case MusicOrbStyle::geometry:
        // The squares turn by A·sin(0.5φ + t); the farthest corner lies 0.79·√2·r out.
        return 0.5 * amp * 0.79 * std::sqrt(2.0);
    case MusicOrbStyle::tides:
        // Waves rise and fall by A·r·sin(… + φ).
        return amp;
    case MusicOrbStyle::dunes:
        // Dunes shift by 0.18r·sin(0.35φ + …).
        return 0.18 * 0.35;
    case MusicOrbStyle::chimes:
        // The bells sway by A·r·sin(φ + 0.7i); threads and crystals follow them.
        return amp;
    }
    return 1.0;
}

int ThemeOrbPacing::frameIntervalMs(const MusicAppearance& a, QSizeF size,
                                    double devicePixelRatio) {
    const double r = 0.36 * std::max(0.0, std::min(size.width(), size.height()));
    const double pixelsPerSecond =
        motionPerPhase(a) * std::abs(a.animationSpeed) * r * std::max(1.0, devicePixelRatio);
    if (!std::isfinite(pixelsPerSecond)) return minimumIntervalMs;
    if (pixelsPerSecond <= 0.0) return maximumIntervalMs;
    const double ms = 1000.0 * stepPixels / pixelsPerSecond;
    return static_cast<int>(
        std::clamp(std::floor(ms), double(minimumIntervalMs), double(maximumIntervalMs)));
}

} // namespace selvo
