#pragma once
// How often the orb needs a new frame. Its figures drift slowly (a few pixels a second at
// most), so 20 frames a second is a cap, not a demand: a frame is due when the fastest point of
// the figure has moved a quarter of a device pixel, which antialiased lines show as smooth
// motion.
#include "model/MusicAppearance.h"

#include <QSizeF>

namespace selvo {

class ThemeOrbPacing {
  public:
    static constexpr int minimumIntervalMs = 50; // at most 20 redraws a second
    static constexpr int maximumIntervalMs = 1000;
    static constexpr double stepPixels = 0.25;

    // The farthest any point of the figure moves per unit of phase, in orb radii: an upper
    // bound over every phase, taken from the figure's formulas.
    static double motionPerPhase(const MusicAppearance& a);

    // Milliseconds between frames for an orb of `size` points drawn at `devicePixelRatio`.
    static int frameIntervalMs(const MusicAppearance& a, QSizeF size, double devicePixelRatio);
};

} // namespace selvo
