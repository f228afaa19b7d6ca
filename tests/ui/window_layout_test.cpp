// The main window at the sizes a user gives it, on the screen and at the scale this process runs
// with (each screen and scale is an instance of its own, as the scale is fixed at start): the
// first window fits the screen's available area, and on every surface (home, studio with each
// tab and rhythm page, the tuning drawer, every sheet and popover) every control and text lies in
// the window or in a scroll area's reach, with nothing drawn over anything else.
#include "layout_check.h"
#include "main_window_fixture.h"
#include "programmes/RitualDefinition.h"
#include "session/ProgrammesController.h"
#include "support/FakeFileDialogs.h"
#include "ui/shell/ShellViews.h"
#include "ui_session.h"
#include "window_support.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace selvo {
namespace {

class WindowLayoutTest : public test::MainWindowFixture {
  protected:
    // Lets bindings, layouts and the drawer's slide settle.
    void settle() {
        QCoreApplication::processEvents();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        QQuickItem* drawer = test::findItem(window->contentItem(), QStringLiteral("tuningDrawer"));
        ASSERT_NE(drawer, nullptr);
        const double shown = views.content().tuningOpen() ? 1.0 : 0.0;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return drawer->property("progress").toDouble() == shown; }));
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
    }

    QQuickItem* item(const char* name) const {
        return test::findItem(window->contentItem(), QString::fromLatin1(name));
    }

    // The frame of a popup (a sheet, a popover, the alert) named `name`.
    QQuickItem* popupFrame(const char* name) const {
        auto* popup = window->findChild<QObject*>(QString::fromLatin1(name));
        if (popup == nullptr) return nullptr;
        auto* content = popup->property("contentItem").value<QQuickItem*>();
        return content != nullptr ? content->parentItem() : nullptr;
    }

    void check(const QString& surface, QQuickItem* root) {
        ASSERT_NE(root, nullptr) << surface.toStdString();
        settle();
        // SELVO_LAYOUT_SHOTS=<folder> keeps a picture of every surface checked, to look at.
        const QString shots = qEnvironmentVariable("SELVO_LAYOUT_SHOTS");
        if (!shots.isEmpty())
            window->grabWindow().save(QStringLiteral("%1/%2x%3@%4 %5.png")
                                          .arg(shots)
                                          .arg(window->width())
                                          .arg(window->height())
                                          .arg(window->devicePixelRatio())
                                          .arg(surface));
        const QStringList faults = test::LayoutCheck::faults(window, root, surface);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }

    void checkPopup(const QString& surface, const char* name) {
        settle();
        check(surface, popupFrame(name));
    }

    // Everything a window can show, with as much as possible on screen at once: a running
    // ritual of sleep steps (its status, its card, its run panel, the sleep pill) and the
    // adaptation on (the biorhythm pill).
    void showEverySurface() {
        RitualDefinition ritual = RitualDefinition::library().front();
        for (RitualStep& step : ritual.steps)
            step.intent = RitualIntent::sleep;
        s.session->programmes().startRitual(ritual);
        s.session->setAdaptive(true);
        ASSERT_TRUE(s.session->programmes().ritualRunning());

        views.content().closeStudio();
        check(QStringLiteral("home"), window->contentItem());

        views.content().openTuning();
        check(QStringLiteral("tuning drawer"), item("tuningDrawerPanel"));
        views.content().dismissTuning();

        views.content().viewState()->toggleTimerFrom(ViewState::ModePlayerTimer);
        checkPopup(QStringLiteral("timer popover"), "timerPopover");
        views.content().viewState()->setTimerOpen(false);

        views.content().openAllSettings();
        for (const QString& tab : StudioModel::tabTitles()) {
            views.studio().chooseTab(tab);
            check(QStringLiteral("studio, tab ") + tab, window->contentItem());
        }
        views.studio().chooseTab(QStringLiteral("Ритмы"));
        for (const int page : {1, 2}) {
            views.content().viewState()->showRhythmPage(page);
            check(QStringLiteral("studio, rhythm page %1").arg(page), window->contentItem());
        }
        views.content().viewState()->toggleTimerFrom(ViewState::StudioPlayerTimer);
        checkPopup(QStringLiteral("studio timer popover"), "studioTimerPopover");
        views.content().viewState()->setTimerOpen(false);

        for (const int tab : {0, 1}) {
            views.content().openStation(tab);
            checkPopup(QStringLiteral("station sheet, tab %1").arg(tab), "stationSheet");
            views.content().closeStation();
        }
        views.content().openDrums();
        for (const int mode : {0, 1, 2}) {
            views.drums().chooseMode(mode);
            checkPopup(QStringLiteral("drum sheet, mode %1").arg(mode), "drumSheet");
        }
        views.content().closeDrums();

        s.session->programmes().setRitualsRequested(true);
        checkPopup(QStringLiteral("rituals sheet"), "ritualsSheet");
        s.session->programmes().setRitualsRequested(false);

        views.content().viewState()->setSleepOpen(true);
        settle();
        ASSERT_NE(views.sleep().window(), nullptr);
        checkPopup(QStringLiteral("sleep window"), "sleepSheet");
        views.sleep().window()->openManual();
        checkPopup(QStringLiteral("manual night sheet"), "manualSheet");
        views.sleep().window()->closeManual();
        views.sleep().close();

        s.session->setErrorText(QStringLiteral("Не удалось сохранить настройки: на диске нет "
                                               "места. Освободи место и попробуй снова."));
        checkPopup(QStringLiteral("error alert"), "errorAlert");
        s.session->setError(std::nullopt);
    }
};

TEST_F(WindowLayoutTest, TheFirstWindowFitsTheScreensAvailableArea) {
    settle();
    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QSize available = screen->availableGeometry().size();
    EXPECT_EQ(window->size(), views.content().windowSizes().first);
    EXPECT_LE(window->frameGeometry().width(), available.width());
    EXPECT_LE(window->frameGeometry().height(), available.height());
    EXPECT_LE(window->minimumWidth(), available.width());
    EXPECT_LE(window->minimumHeight(), available.height());
    views.content().openTuning();
    settle();
    EXPECT_LE(window->minimumWidth(), available.width()) << "with the tuning drawer open";
}

// The window at one size: its minimum, the designed minimum height at the designed first width,
// and its first size.
struct WindowSize {
    const char* name;
    std::function<QSize(QQuickWindow*, const ShellViews&)> size;
};

void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.name;
}

class WindowLayoutAtSize : public WindowLayoutTest,
                           public ::testing::WithParamInterface<WindowSize> {};

TEST_P(WindowLayoutAtSize, EverySurfaceKeepsItsControlsReachableAndApart) {
    window->resize(GetParam().size(window, views));
    showEverySurface();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowLayoutAtSize,
    ::testing::Values(
        WindowSize{"Minimum", [](QQuickWindow* w, const ShellViews&) { return w->minimumSize(); }},
        WindowSize{"Designed1180x740",
                   [](QQuickWindow*, const ShellViews&) { return QSize(1180, 740); }},
        WindowSize{"First",
                   [](QQuickWindow*, const ShellViews& v) {
                       return const_cast<ShellViews&>(v).content().windowSizes().first;
                   }}),
    [](const ::testing::TestParamInfo<WindowSize>& info) { return std::string(info.param.name); });

} // namespace
} // namespace selvo
