// The main window's first and minimum sizes follow the screen's available area at the scale in
// force: the designed sizes where they fit, less where they would not.
#include "ui/shell/ContentModel.h"
#include "ui/shell/WindowSizes.h"
#include "ui_session.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

struct SizeCase {
    const char* screen;
    QSizeF available; // logical pixels, panels taken off
    double scale;
    QSize first;
    QSize minimum;
    int drawerMinimumWidth;
};

TEST(WindowSizesTest, TheDesignedSizesHoldWhereTheyFitAndShrinkToTheScreenElsewhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SizeCase cases[] = {
        // Room enough: the designed sizes.
        {"1920x1080, a top panel", {1920, 1053}, 1, {1180, 820}, {760, 740}, 1060},
        {"3840x2160 at 2", {1920, 1053}, 2, {1180, 820}, {760, 740}, 1060},
        {"2560x1440 at 1.25", {2048, 1130}, 1.25, {1180, 820}, {760, 740}, 1060},
        // The commonest laptop: the height gives way, by the panel and a title bar.
        {"1366x768, a top panel", {1366, 741}, 1, {1180, 661}, {760, 661}, 1060},
        {"1366x768, a bottom panel", {1366, 728}, 1, {1180, 648}, {760, 648}, 1060},
        // 1920x1080 at 1.5 is 1280x720 points: the minimum no longer taller than the screen.
        {"1920x1080 at 1.5", {1280, 720}, 1.5, {1180, 666}, {760, 666}, 1060},
        // 1366x768 at 2: both sizes give way, and so does the drawer's width.
        {"1366x768 at 2", {683, 384}, 2, {675, 344}, {675, 344}, 675},
        {"1366x768 at 1.5", {910.67, 512}, 1.5, {900, 458}, {760, 458}, 900},
        // No usable screen: the designed sizes; a tiny one: never below the floor.
        {"no screen", {0, 0}, 1, {1180, 820}, {760, 740}, 1060},
        {"an area that is not a number", {nan, 700}, 1, {1180, 820}, {760, 740}, 1060},
        {"a scale that is not a number", {1366, 741}, nan, {1180, 661}, {760, 661}, 1060},
        {"a tiny screen", {300, 200}, 1, {320, 240}, {320, 240}, 320},
    };
    for (const SizeCase& c : cases) {
        const WindowSizes sizes = WindowSizes::forScreen(c.available, c.scale);
        EXPECT_EQ(sizes.first, c.first) << c.screen;
        EXPECT_EQ(sizes.minimum, c.minimum) << c.screen;
        EXPECT_EQ(sizes.drawerMinimumWidth, c.drawerMinimumWidth) << c.screen;
        // Whatever the screen, the first size is one the window may take.
        EXPECT_GE(sizes.first.width(), sizes.minimum.width()) << c.screen;
        EXPECT_GE(sizes.first.height(), sizes.minimum.height()) << c.screen;
    }
}

TEST(WindowSizesTest, TheRootFollowsTheScreenAndTheDrawerWidthStaysOnIt) {
    test::UiSession s;
    ContentModel root(*s.session);
    QSignalSpy minimum(&root, &ContentModel::minimumSizeChanged);
    root.setWindowSizes(WindowSizes::forScreen({683, 384}, 2));
    EXPECT_EQ(root.minimumWidth(), 675);
    EXPECT_EQ(root.minimumHeight(), 344);
    EXPECT_EQ(minimum.count(), 1);
    root.setWindowSizes(WindowSizes::forScreen({683, 384}, 2));
    EXPECT_EQ(minimum.count(), 1) << "the same sizes again change nothing";

    root.openTuning();
    EXPECT_EQ(root.minimumWidth(), 675) << "the drawer never widens the window past the screen";
    EXPECT_EQ(minimum.count(), 2);
    root.setWindowSizes(WindowSizes::forScreen({1920, 1053}, 1));
    EXPECT_EQ(root.minimumWidth(), 1060);
    EXPECT_EQ(root.minimumHeight(), 740);
}

} // namespace
} // namespace selvo
