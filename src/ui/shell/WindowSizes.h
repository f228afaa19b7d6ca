#pragma once
// The main window's first and minimum sizes on one screen. The designed sizes hold wherever they
// fit; on a smaller screen, or at a larger scale, they shrink to the screen's available area less
// room for the window's frame, so that the window and its bottom bar always fit on the screen.
#include <QSize>
#include <QSizeF>

namespace selvo {

struct WindowSizes {
    // The designed sizes, in points (logical pixels).
    static constexpr QSize designedFirst{1180, 820};
    static constexpr QSize designedMinimum{760, 740};
    static constexpr int designedDrawerMinimumWidth = 1060;
    // Room for the frame a desktop draws around the window (its title bar above all), in device
    // pixels; at least `leastFrame` points.
    static constexpr QSize deviceFrame{16, 80};
    static constexpr QSize leastFrame{8, 40};
    // Below this no window is usable, whatever the screen.
    static constexpr QSize floor{320, 240};

    QSize first = designedFirst;
    QSize minimum = designedMinimum;
    // The minimum width while the tuning drawer is open.
    int drawerMinimumWidth = designedDrawerMinimumWidth;

    // `available` is the screen's available area in logical pixels, `scale` the device pixels
    // per logical pixel in force (the desktop's scale times Qt's own). An empty area gives the
    // designed sizes.
    static WindowSizes forScreen(QSizeF available, double scale);

    friend bool operator==(const WindowSizes&, const WindowSizes&) = default;
};

} // namespace selvo
