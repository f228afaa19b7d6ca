// The orb: every theme's figure draws, also on a canvas of no size, and its motion clock keeps
// the phase across pauses.
#include "ui/controls/ThemeMotionClock.h"
#include "ui/controls/ThemeOrbRenderer.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

// The renderer tests paint onto a transparent image and then judge its pixels, either by counting
// those with ink or by comparing whole images. The figure's size and the canvas are separate
// arguments, so a figure of no size still leaves 160 by 160 pixels to inspect. The clock tests
// paint nothing: they set a time by hand and check the phase that follows from it.
QImage render(const MusicAppearance& a, QSizeF size, double phase, QSize canvas = {160, 160}) {
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    ThemeOrbRenderer::draw(p, size, a, phase);
    p.end();
    return image;
}

// Relies on the transparent start in render: a pixel with any alpha above zero counts as one,
// however faint.
int inkedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

TEST(ThemeOrbRendererTest, EveryThemeDrawsItsOwnFigureThatMovesWithThePhase) {
    for (const MusicTheme theme : allMusicThemes) {
        const MusicAppearance a = appearance(theme);
        ASSERT_EQ(static_cast<int>(a.orbStyle), rawValue(theme));
        ASSERT_GE(a.lineCount, 2);
        const QImage still = render(a, {160, 160}, 0.0);
        EXPECT_GT(inkedPixels(still), 2000) << rawValue(theme);
        EXPECT_NE(still, render(a, {160, 160}, 2.5)) << rawValue(theme);
        EXPECT_EQ(still, render(a, {160, 160}, 0.0)) << "same phase, same picture";
    }
}

TEST(ThemeOrbRendererTest, ACanvasOfNoSizeCollapsesToTheCentreWithoutFailing) {
    for (const MusicTheme theme : allMusicThemes) {
        const MusicAppearance a = appearance(theme);
        const QImage image = render(a, {0, 0}, 1.0);
        // Only the fixed-size dots at the corner remain; nothing reaches the far side.
        EXPECT_EQ(qAlpha(image.pixel(80, 80)), 0) << rawValue(theme);
        // The picture is thrown away; a negative width only has to get through the drawing.
        render(a, {-20, 40}, 1.0);
    }
}

TEST(ThemeOrbRendererTest, ANonFinitePhaseOrAHugeLineCountStillDraws) {
    MusicAppearance a = appearance(MusicTheme::dawn);
    // The largest 64-bit count: drawing that many lines one by one would never finish.
    a.lineCount = std::numeric_limits<std::int64_t>::max();
    EXPECT_GT(inkedPixels(render(a, {160, 160}, std::numeric_limits<double>::quiet_NaN())), 0);
    // One line is fewer than the two that the first test demands of each theme.
    a.lineCount = 1;
    EXPECT_GT(inkedPixels(render(a, {160, 160}, std::numeric_limits<double>::infinity())), 0);
}

struct ManualSeconds {
    double now = 100.0;
};

TEST(ThemeMotionClockTest, PauseAndResumeContinueFromThePhaseReached) {
    ManualSeconds t;
    // The lambda holds t by reference, so assigning t.now moves the clock's time, and t has to
    // outlive the clock.
    ThemeMotionClock clock([&t] { return t.now; });
    EXPECT_EQ(clock.animationStarted(), 100.0);
    EXPECT_EQ(clock.pausedElapsed(), 0.0);

    // Shown while music already plays: the first stretch counts from creation.
    t.now = 104.0;
    // 4 seconds at speed 0.5 give phase 2.
    EXPECT_DOUBLE_EQ(clock.phase(true, false, 0.5), 2.0);

    clock.setPlaying(false);
    EXPECT_DOUBLE_EQ(clock.pausedElapsed(), 4.0);
    t.now = 200.0;
    EXPECT_DOUBLE_EQ(clock.phase(false, false, 0.5), 2.0) << "stands still while paused";

    clock.setPlaying(true);
    EXPECT_DOUBLE_EQ(clock.phase(true, false, 0.5), 2.0) << "no jump by the paused time";
    t.now = 202.0;
    // 4 seconds before the pause and 2 after it, times 0.5, give 3; the 96 paused seconds add
    // nothing.
    EXPECT_DOUBLE_EQ(clock.phase(true, false, 0.5), 3.0);
}

TEST(ThemeMotionClockTest, ReducedMotionPinsThePhaseWithoutTouchingTheClock) {
    ManualSeconds t;
    ThemeMotionClock clock([&t] { return t.now; });
    t.now = 500.0;
    EXPECT_EQ(clock.phase(true, true, 0.19), 0.0);
    EXPECT_EQ(clock.pausedElapsed(), 0.0);
    // All 400 seconds since creation count, at 0.1 each, although a reduced-motion reading came in
    // between.
    EXPECT_DOUBLE_EQ(clock.phase(true, false, 0.1), 40.0);
}

} // namespace
} // namespace selvo
