/*
 * Fits the designed window sizes to one screen. The frame's share is taken off the available area
 * first, then the minimum is clamped to what remains, and the first size and drawer width are
 * clamped with that minimum as their lower bound.
 */
#include "ui/shell/WindowSizes.h"

#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

// The lower bound is applied last, so it wins when the room is smaller still: a room of 200 with a
// least of 320 gives 320.
int clampTo(int designed, double room, int least) {
    // The room is rounded down: a window a fraction of a point too large still overflows.
    return std::max(least, std::min(designed, static_cast<int>(std::floor(room))));
}

} // namespace

WindowSizes WindowSizes::forScreen(QSizeF available, double scale) {
    WindowSizes sizes;
    if (!std::isfinite(available.width()) || !std::isfinite(available.height()) ||
        available.width() <= 0 || available.height() <= 0)
        return sizes;
    if (!std::isfinite(scale) || scale <= 0) scale = 1;

    // Dividing by the scale turns device pixels into points. Scale 1 gives a frame of 16 by 80;
    // scale 4 would give 4 by 20, so leastFrame raises it to 8 by 40.
    const double frameWidth = std::max<double>(leastFrame.width(), deviceFrame.width() / scale);
    const double frameHeight = std::max<double>(leastFrame.height(), deviceFrame.height() / scale);
    const double roomWidth = available.width() - frameWidth;
    const double roomHeight = available.height() - frameHeight;

    sizes.minimum = {clampTo(designedMinimum.width(), roomWidth, floor.width()),
                     clampTo(designedMinimum.height(), roomHeight, floor.height())};
    // The minimum has to be computed before this, as it keeps the first size from falling below
    // it. With 1366 by 768 available at scale 1 the room is 1350 by 688, so the minimum is 760 by
    // 688 and the first size 1180 by 688.
    sizes.first = {clampTo(designedFirst.width(), roomWidth, sizes.minimum.width()),
                   clampTo(designedFirst.height(), roomHeight, sizes.minimum.height())};
    sizes.drawerMinimumWidth =
        clampTo(designedDrawerMinimumWidth, roomWidth, sizes.minimum.width());
    return sizes;
}

} // namespace selvo
