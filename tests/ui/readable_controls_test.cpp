// Every control tells what it is and what state it is in at 3:1 or better, in every theme, as
// the window draws it: switches, slider handles, highlighted entries, checkmarks, focus rings,
// disabled controls against enabled ones, and scroll bars that follow the theme in force.
#include "main_window_fixture.h"
#include "screen_colours.h"
#include "support/FakeFileDialogs.h"
#include "ui/shell/ShellViews.h"
#include "ui_session.h"
#include "window_support.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace selvo::test {
namespace {

// Drives the main window through theme numbers 0 to 6 and measures contrast on what it draws. A
// pass sets the theme, opens a surface such as the studio, the tuning drawer or the station sheet,
// finds controls by object name and hands them to an expect helper together with a label naming
// the theme. One window serves the whole body of a test, so a surface left open in one pass is
// still open in the next. That is why surfaces are closed before others are measured.
constexpr int themeCount = 7;

// Opens surfaces and finds items for the tests. An ASSERT that fails inside one of the void
// helpers ends only that helper: the failure is recorded, but the calling test carries on with its
// next line.
class ReadableControlsTest : public MainWindowFixture {
  protected:
    // The item named `name`, inside the one named `within` when given, scrolled into view.
    QQuickItem* item(const char* name, const char* within = nullptr) const {
        QQuickItem* root = window->contentItem();
        if (within != nullptr) root = findItem(root, QString::fromLatin1(within));
        // A container that is not found leaves root null, so the search is skipped and the failure
        // is reported once, below, under the name of the wanted item.
        QQuickItem* hit = root ? findItem(root, QString::fromLatin1(name)) : nullptr;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a pointer. Callers that use the item directly check it for null
        // themselves.
        EXPECT_NE(hit, nullptr) << name;
        return revealed(hit);
    }

    // The tuning drawer, in its place.
    void drawer() {
        views.content().openTuning();
        QQuickItem* panel = findItem(window->contentItem(), QStringLiteral("tuningDrawerPanel"));
        ASSERT_NE(panel, nullptr);
        // Waits for full opacity: a panel still fading in would be blended with what lies behind
        // it, and its measured colours would be wrong.
        ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->opacity() == 1.0; }));
    }

    // The theme, once the window's background has faded to it.
    void useTheme(int theme) {
        s.session->setAppearanceSelection(theme);
        // Read after the selection is set, so it is the new theme's background that the window's
        // colour is compared with.
        const QColor background = views.content().appearance()->background();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->color() == background; }));
    }

    void studioTab(const char* title) {
        views.content().openAllSettings();
        // The titles are Cyrillic literals in UTF-8; fromLatin1, which serves for the object
        // names, would garble them.
        views.studio().chooseTab(QString::fromUtf8(title));
        QCoreApplication::processEvents();
    }

    void station(int tab) {
        views.content().closeStation();
        views.content().openStation(tab);
        // The sheet is looked up as a plain QObject and read through its "opened" property, so the
        // test needs no knowledge of its C++ type.
        auto* sheet = window->contentItem()->findChild<QObject*>(QStringLiteral("stationSheet"));
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->property("opened").toBool(); }));
    }

    static std::string in(int theme, const char* what) {
        return "theme " + std::to_string(theme) + ", " + what;
    }
};

TEST_F(ReadableControlsTest, SwitchesShowTheirStateInEveryTheme) {
    for (int theme = 0; theme < themeCount; ++theme) {
        useTheme(theme);
        studioTab("Данные");
        for (const char* name : {"adaptiveSwitch", "heartSwitch", "weatherSwitch"})
            expectReadableSwitch(window, item(name, "adaptationTabContent"), in(theme, name));
        // The studio is closed before the drawer opens, and the drawer before the station, so that
        // one surface does not cover the controls of the next.
        views.content().closeStudio();
        drawer();
        expectReadableSwitch(window, item("headphonesSwitch"), in(theme, "headphonesSwitch"));
        views.content().closeTuning();
        station(0);
        expectReadableSwitch(window, item("daytimeSwitch"), in(theme, "daytimeSwitch"));
        views.content().closeStation();
    }
}

TEST_F(ReadableControlsTest, SliderHandlesStandOutFromTheirTrackInEveryTheme) {
    for (int theme = 0; theme < themeCount; ++theme) {
        useTheme(theme);
        studioTab("Музыка");
        expectReadableSlider(window, item("movementSliderControl"), in(theme, "movement"));
        expectReadableSlider(window, item("studioVolume"), in(theme, "volume"));
        views.content().closeStudio();
        station(1);
        expectReadableSlider(window, item("voiceVolumeSlider"), in(theme, "voice volume"));
        views.content().closeStation();
    }
}

TEST_F(ReadableControlsTest, HighlightedEntriesAndCheckmarksReadInEveryTheme) {
    for (int theme = 0; theme < themeCount; ++theme) {
        useTheme(theme);
        studioTab("Музыка");
        expectReadableHighlight(window, item("scalePickerBox"), in(theme, "scale picker"));
        views.content().closeStudio();
        drawer();
        expectReadableHighlight(window, item("stylePicker"), in(theme, "style picker"));
        const int chosen = views.tuning().selectedPalette();
        const std::string chip = "paletteChip" + std::to_string(chosen);
        // A neighbouring chip serves as the unchosen one: chosen 3 is compared with 2, and chosen
        // 0 with 1, so the index never drops below zero.
        const std::string other = "paletteChip" + std::to_string(chosen == 0 ? 1 : chosen - 1);
        expectMarkedApart(window, item(chip.c_str()), item(other.c_str()),
                          in(theme, "the chosen palette chip"));
        views.content().closeTuning();
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
        expectMarkedApart(window, item("builtInRitual0"), item("builtInRitual1"),
                          in(theme, "the ritual being edited"));
        views.content().closeRituals();

        station(0);
        // Applying entry 0 comes before the lookup of the checkmark, and the events are processed
        // in between so the view can catch up.
        views.station().retail()->apply(0);
        QCoreApplication::processEvents();
        QQuickItem* check = item("retailCheck");
        // The checkmark's geometry is used directly below, so a missing item has to end the test
        // here.
        ASSERT_NE(check, nullptr);
        const QImage image = window->grabWindow();
        const QRectF glyph = sceneRect(check);
        // Sampled 4 to the left of the glyph at half its height, beside the ink and not in it.
        // This colour is also what inkOf gets to tell the ink from its card.
        const QColor card = colourAt(image, {glyph.left() - 4, glyph.center().y()});
        EXPECT_GE(contrastRatio(inkOf(image, glyph, card), card), 3.0)
            << in(theme, "the checkmark on its card");
        views.content().closeStation();
    }
}

TEST_F(ReadableControlsTest, FocusRingsStandOutInEveryTheme) {
    for (int theme = 0; theme < themeCount; ++theme) {
        useTheme(theme);
        // The previous pass ends with the studio open for its switch and button; it must be gone
        // before the mode card and the play button are measured.
        views.content().closeStudio();
        QCoreApplication::processEvents();
        expectReadableRing(window, item("modeCard0"), in(theme, "a mode card"));
        expectReadableRing(window, item("playButton"), in(theme, "the play button"));
        studioTab("Данные");
        expectReadableRing(window, item("weatherSwitch", "adaptationTabContent"),
                           in(theme, "a switch"));
        expectReadableRing(window, item("refreshButton"), in(theme, "a button"));
    }
}

TEST_F(ReadableControlsTest, DisabledControlsLookApartFromEnabledOnesInEveryTheme) {
    for (int theme = 0; theme < themeCount; ++theme) {
        useTheme(theme);
        studioTab("Данные");
        expectDisabledApart(window, item("refreshButton"), in(theme, "refresh"));
        views.content().closeStudio();
        drawer();
        expectDisabledApart(window, item("resetTuning"), in(theme, "reset tuning"));
        views.content().closeTuning();
        station(0);
        expectDisabledApart(window, item("restoreRetail"), in(theme, "restore my mix"));
        views.content().closeStation();
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
        expectDisabledApart(window, item("saveRitual"), in(theme, "save ritual"));
        expectDisabledApart(window, item("startRitual"), in(theme, "start ritual"));
        views.content().closeRituals();
    }
}

TEST_F(ReadableControlsTest, ScrollBarsFollowTheThemeInForceAlsoInAnOpenSheet) {
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    for (int i = 0; i < 4; ++i)
        views.rituals().addCurrent();
    QCoreApplication::processEvents();
    QQuickItem* editor = item("ritualEditor");
    ASSERT_NE(editor, nullptr);
    QQuickItem* bar = nullptr;
    // Matched by class name, which needs no private Qt header and also accepts types derived from
    // the scroll bar.
    for (QQuickItem* child : editor->childItems())
        if (child->inherits("QQuickScrollBar")) bar = child;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible()) << "the steps overflow the editor";

    // The sheet stays open while the theme changes, as when a ritual's step changes it.
    for (int theme = 0; theme < themeCount; ++theme) {
        useTheme(theme);
        // Fetched again in each pass, so no pointer to a thumb is kept across a theme change.
        auto* thumb = bar->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(thumb, nullptr);
        // The property shows that the thumb takes the theme's text colour; the pixels below show
        // that the colour also reaches the screen with enough contrast.
        EXPECT_EQ(thumb->property("color").value<QColor>(), views.content().appearance()->text())
            << in(theme, "the thumb's colour");
        const QImage image = window->grabWindow();
        const QRectF t = sceneRect(thumb);
        // Taken 3 to the left of the thumb at half its height, while the thumb itself is read at
        // its centre, away from its edges.
        const QColor surface = colourAt(image, {t.left() - 3, t.center().y()});
        EXPECT_GE(contrastRatio(colourAt(image, t.center()), surface), 3.0)
            << in(theme, "the thumb on its surface");
    }
}

} // namespace
} // namespace selvo::test
