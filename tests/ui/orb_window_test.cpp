// The orb in the main window: its frames run only while music plays and the orb is on screen,
// and its picture goes on from the phase it reached while the window was away.
#include "main_window_fixture.h"
#include "support/FakeFileDialogs.h"
#include "support/WaitUntil.h"
#include "ui/controls/ThemeOrbItem.h"
#include "ui/shell/ShellViews.h"
#include "ui_session.h"
#include "window_support.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace selvo {
namespace {

class OrbWindowTest : public test::MainWindowFixture {
  protected:
    double now = 50.0;

    // The named orb, on the test's own clock.
    ThemeOrbItem* orb(const char* name) {
        auto* found = qobject_cast<ThemeOrbItem*>(
            test::findItem(window->contentItem(), QString::fromLatin1(name)));
        if (found != nullptr) found->setSeconds([this] { return now; });
        return found;
    }
};

TEST_F(OrbWindowTest, FramesStopWhileTheWindowIsAwayOrPausedAndThePhaseGoesOnFromWhereItStood) {
    ThemeOrbItem* home = orb("homeOrb");
    ASSERT_NE(home, nullptr);
    const double speed = appearance(MusicTheme::keys).animationSpeed;
    EXPECT_FALSE(home->animating()) << "still while nothing plays";

    s.session->play();
    ASSERT_TRUE(home->animating());
    now = 60.0;
    EXPECT_DOUBLE_EQ(home->phase(), 10 * speed);

    // Hidden to the tray: no frames, and the hidden time does not count.
    window->hide();
    EXPECT_FALSE(home->animating());
    now = 500.0;
    EXPECT_DOUBLE_EQ(home->phase(), 10 * speed);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(home->animating());
    EXPECT_DOUBLE_EQ(home->phase(), 10 * speed);
    now = 502.0;
    EXPECT_DOUBLE_EQ(home->phase(), 12 * speed);

    // Minimised, the same.
    window->showMinimized();
    ASSERT_TRUE(test::waitUntil([&] { return !home->animating(); }));
    now = 900.0;
    EXPECT_DOUBLE_EQ(home->phase(), 12 * speed);
    window->showNormal();
    ASSERT_TRUE(test::waitUntil([&] { return home->animating(); }));
    EXPECT_DOUBLE_EQ(home->phase(), 12 * speed);

    // Paused, the picture stands; a pause while hidden does not wake it on showing.
    s.session->pause();
    EXPECT_FALSE(home->animating());
    window->hide();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(home->animating());
    now = 1000.0;
    EXPECT_DOUBLE_EQ(home->phase(), 12 * speed);
}

TEST_F(OrbWindowTest, OnlyTheOrbOfTheLayoutShownRunsAndReducedMotionStopsIt) {
    s.session->play();
    ThemeOrbItem* home = orb("homeOrb");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->animating());

    views.content().openAllSettings();
    ThemeOrbItem* studio = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (studio = orb("studioOrb")) != nullptr; }));
    ASSERT_TRUE(test::waitUntil([&] { return studio->animating(); }));
    EXPECT_FALSE(home->animating());

    studio->setReduceMotion(true);
    EXPECT_FALSE(studio->animating());
    EXPECT_EQ(studio->phase(), 0.0);
    studio->setReduceMotion(false);
    EXPECT_TRUE(studio->animating());

    views.content().closeStudio();
    ASSERT_TRUE(test::waitUntil([&] { return home->animating(); }));
    EXPECT_FALSE(studio->animating());
}

} // namespace
} // namespace selvo
