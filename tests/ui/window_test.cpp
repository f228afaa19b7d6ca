// The main window and the mini player load offscreen without a single QML warning, and their
// controls reach the session.
#include "model/RhythmPreset.h"
#include "programmes/RitualDefinition.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "support/FakeFileDialogs.h"
#include "ui/shell/Contrast.h"
#include "ui/shell/ShellViews.h"
#include "ui_session.h"
#include "window_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace selvo {
namespace {

// Fixture for a test that runs the real QML over a fresh session, with fake dialogs and a
// collector of Qt's messages. The order of the members matters: `views` refers to the session and
// `dialogs` declared above it, and members die in reverse order, so the views outlive whatever the
// engine built on them. A test drives the window with real key and mouse events, then reads the
// session, the view models or a QML property to see what arrived.
class WindowTest : public ::testing::Test {
  protected:
    test::UiSession s;
    test::FakeFileDialogs dialogs;
    ShellViews views{*s.session, dialogs};
    test::QmlWarnings warnings;
    // Held by pointer, so that it can be made after the collector starts and destroyed before the
    // collector stops; as a plain member it would live outside both moments.
    std::unique_ptr<QQmlApplicationEngine> engine;

    // The collector starts first, so a message raised while the engine itself is being made counts
    // too.
    void SetUp() override {
        warnings.start();
        engine = std::make_unique<QQmlApplicationEngine>();
    }

    // The engine goes first and takes the windows it loaded with it, while the collector still
    // listens: a binding that complains as its objects are torn down fails the test as well.
    // Swapping these two steps would lose those messages. The views are still alive here, since
    // the fixture's members die after TearDown.
    void TearDown() override {
        engine.reset();
        const QStringList messages = warnings.stop();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }

    // Loads without showing. A window that needs input or exposure has to be shown by the test, as
    // the mini player's test does; reading the properties of its items works without that.
    QQuickWindow* load(const QUrl& url, const QVariantMap& properties) {
        return test::loadWindow(*engine, url, properties);
    }

    // Null when nothing has that name. Hidden items are found too, so finding an item doesn't
    // prove that it shows: tests ask isVisible() for that.
    static QQuickItem* item(QQuickWindow* window, const char* name) {
        return test::findItem(window->contentItem(), QString::fromLatin1(name));
    }

    // Clicks the point of the window where the target's centre lies now, so whatever is on top
    // there gets the press. It neither scrolls nor waits for a layout: a target outside the
    // viewport needs clickShown(), and one that has just moved needs settle() first. A null target
    // fails the test but returns from this helper alone; the caller's next lines still run.
    static void click(QQuickWindow* window, QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Presses Tab until the named item holds the focus; false when it never comes.
    static bool tabTo(QQuickWindow* window, const QString& name, int limit = 120) {
        // Looks before it presses, so an item that already has the focus costs no Tab. With a
        // limit of 120 it looks at 120 focus positions, the starting one included; the last Tab is
        // sent but its landing place is not looked at. On failure the focus stays wherever that
        // Tab left it.
        for (int i = 0; i < limit; ++i) {
            if (window->activeFocusItem() && window->activeFocusItem()->objectName() == name)
                return true;
            QTest::keyClick(window, Qt::Key_Tab);
        }
        return false;
    }

    // Types text as the keyboard does, through the window's shortcuts: the space bar included.
    static void type(QQuickWindow* window, const QString& text) {
        // Characters go out one at a time as text with no key code, which lets Cyrillic through
        // without a keyboard layout. The space alone carries its real key, because the window's
        // play shortcut listens for that key and has to get its chance to take it from the field.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window, c == u' ' ? Qt::Key_Space : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }

    // Climbs the visual parents. An item counts as inside itself, and a null item, such as a
    // window with no focus, gives false.
    static bool inside(QQuickItem* item, QQuickItem* ancestor) {
        for (; item != nullptr; item = item->parentItem())
            if (item == ancestor) return true;
        return false;
    }

    // A control of a scroll area, brought into view the way the keyboard brings it, then
    // clicked.
    static void clickShown(QQuickWindow* window, QQuickItem* target) {
        // The focus has to come before the click: it may scroll the area, and click() works out
        // the target's position when it is called. The other way round the press would land where
        // the control used to be.
        ASSERT_NE(target, nullptr);
        target->forceActiveFocus(Qt::TabFocusReason);
        click(window, target);
    }

    QQuickWindow* showMainWindow() { return test::showMainWindow(*engine, views); }

    // Lets layouts place what changed.
    static void settle(QQuickWindow* window) {
        // Pending events run first, because they are what marks items for a new layout; the wait
        // then covers the layout itself. As in click(), a failed wait ends this helper and not the
        // test that called it.
        QCoreApplication::processEvents();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
    }

    // Whether all of `target` shows inside the scroll area `area`.
    static bool inView(QQuickItem* target, QQuickItem* area) {
        // The box is taken in the area's own coordinates, so the present scroll offset is already
        // in it. Only the vertical edges are compared, with half a pixel allowed for rounding: a
        // top at -0.4 passes, one at -0.6 counts as cut.
        const QRectF box =
            target->mapRectToItem(area, QRectF(0, 0, target->width(), target->height()));
        return box.top() >= -0.5 && box.bottom() <= area->height() + 0.5;
    }

    // The furthest offset is the content's height less the viewport's: 900 in a viewport of 600
    // gives 300. Content of 400 in the same viewport would give -200, which the lower bound turns
    // into 0. Tests that rely on having scrolled therefore assert a positive contentY afterwards.
    static void scrollToEnd(QQuickItem* area) {
        area->setProperty(
            "contentY", std::max(0.0, area->property("contentHeight").toDouble() - area->height()));
    }
};

TEST_F(WindowTest, TheMainWindowOpensAtItsSizeAndACardAndPlayReachTheSession) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "Selvo");
    // These exact numbers need a screen with room for the designed size; on a smaller one the
    // first window is made smaller, and this test would fail for that reason alone.
    EXPECT_EQ(window->width(), 1180);
    EXPECT_EQ(window->height(), 820);
    EXPECT_EQ(window->minimumWidth(), 760);

    click(window, item(window, "modeCard1"));
    EXPECT_EQ(s.session->modes().selectedMode(), SoundMode::flow);
    EXPECT_TRUE(s.session->modes().modeConfigured());

    QQuickItem* orb = item(window, "homeOrb");
    ASSERT_NE(orb, nullptr);
    // Read before, during and after playback through the same pointer, so the three checks
    // together show that the animation follows the session and is not just on or off from the
    // start.
    EXPECT_FALSE(orb->property("animating").toBool()) << "still while nothing plays";

    click(window, item(window, "playButton"));
    EXPECT_TRUE(s.session->playing());
    // One press must start the backend once; a second start from the same click would show here
    // though `playing` would look right.
    EXPECT_EQ(s.backend->startCount, 1);
    EXPECT_TRUE(orb->property("animating").toBool());
    click(window, item(window, "playButton"));
    EXPECT_FALSE(s.session->playing());
    EXPECT_FALSE(orb->property("animating").toBool());
}

TEST_F(WindowTest, SpacePlaysAndTheTuningButtonOpensTheDrawerThatTheBackdropCloses) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // Nothing was clicked or focused beforehand, so this goes through the window's shortcut and
    // not through a focused button.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(s.session->playing());

    click(window, item(window, "tuningButton"));
    EXPECT_TRUE(views.content().tuningOpen());
    // The open drawer raises the minimum from 760 to 1060, so that the window can't be narrowed
    // below what the drawer needs.
    EXPECT_EQ(window->minimumWidth(), 1060);
    // A point near the top left corner, which has to lie on the backdrop and clear of the drawer's
    // panel. A change of layout that puts something else there breaks this line.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_FALSE(views.content().tuningOpen());
}

TEST_F(WindowTest, SpaceInATextFieldTypesASpaceAndLeavesPlaybackAlone) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QQmlComponent component(engine.get());
    // A bare text field made on the spot keeps the test independent of which surfaces happen to
    // have one. The component compiles from a string, so errorString() is what explains a null
    // result below.
    component.setData("import QtQuick.Controls.Basic\nTextField { width: 200 }", QUrl());
    auto* field = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(field, nullptr) << component.errorString().toStdString();
    // Gives the field a place in the window's scene, without which it could not take the focus.
    // This sets the visual parent alone and hands over no ownership, which is why the test deletes
    // the field itself at the end.
    field->setParentItem(window->contentItem());
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());

    QTest::keyClick(window, Qt::Key_Space, Qt::NoModifier);
    // Both halves matter: the field must win the key over the play shortcut, and it must also use
    // it, so the text is checked as well as the playback.
    EXPECT_FALSE(s.session->playing());
    EXPECT_EQ(field->property("text").toString(), " ");
    delete field;
}

TEST_F(WindowTest, ShortcutsOpenTheRitualsSheetAndTheAlertShowsAndClearsAnError) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(s.session->programmes().ritualsRequested());
    QTest::keyClick(window, Qt::Key_Escape);
    // Checked on the session and not on the sheet: closing with Escape has to clear the request,
    // or the sheet and the session would disagree about whether it is open.
    EXPECT_FALSE(s.session->programmes().ritualsRequested());

    s.session->setErrorText(QStringLiteral("Нет доступного аудиовыхода"));
    QCoreApplication::processEvents();
    // A popup is an object but not an item, so it is looked up along the object tree and its state
    // is read through properties; item() can find what it contains but not the popup.
    auto* alert = window->findChild<QObject*>(QStringLiteral("errorAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->property("visible").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    // Dismissing the alert has to clear the error in the session, not merely hide the popup.
    EXPECT_FALSE(s.session->error().has_value());
}

TEST_F(WindowTest, TheStudioOpensShowsEveryTabAndGoesBackToTheModes) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    QQuickItem* studio = item(window, "studio");
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->isVisible());

    // Indexed by tab number, so the order here must be that of the tab bar and the length must
    // match the loop's 5.
    const char* contents[] = {"musicTabContent", "mixerTabContent", "rhythmTabContent",
                              "adaptationTabContent", "favoritesTabContent"};
    for (int tab = 0; tab < 5; ++tab) {
        // The name is a temporary string; it lives until the end of this whole statement, long
        // enough for the lookup to copy it. Keeping the c_str() in a variable would leave a
        // dangling pointer.
        click(window, item(window, ("tab" + std::to_string(tab)).c_str()));
        EXPECT_EQ(views.studio().selectedTab(), tab);
        // Looked up after the click, since a tab's content is not assumed to exist before that tab
        // is chosen.
        QQuickItem* shown = item(window, contents[tab]);
        ASSERT_NE(shown, nullptr) << contents[tab];
        EXPECT_TRUE(shown->isVisible()) << contents[tab];
    }

    click(window, item(window, "sceneRow2"));
    EXPECT_EQ(s.session->scene(), SoundScene::sleep);
    click(window, item(window, "backToModes"));
    EXPECT_FALSE(views.content().studioOpen());
}

TEST_F(WindowTest, TheDrawerTakesTheKeyboardItsSlidersMoveAndEscapeClosesTheTopSurfaceOnly) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    click(window, item(window, "modeCard0"));
    click(window, item(window, "tuningButton"));
    ASSERT_TRUE(views.content().tuningOpen());
    QQuickItem* drawer = item(window, "tuningDrawerPanel");
    ASSERT_NE(drawer, nullptr);
    // Opening has to move the keyboard into the panel. Without that the next Tab would walk the
    // controls behind the backdrop.
    EXPECT_TRUE(inside(window->activeFocusItem(), drawer));

    // Tab stays inside the drawer, and the arrows move the focused slider.
    ASSERT_TRUE(tabTo(window, "tuningSlider0Control"));
    // Taken from the session before the key is pressed, so the check below is about the step of
    // 0.1 and does not depend on the tuning the chosen card starts with.
    const double melody = s.session->modes().modeTuning().melody;
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(s.session->modes().modeTuning().melody, melody + 0.1);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_TRUE(inside(window->activeFocusItem(), drawer));

    // The slider keeps following the session after the keyboard moved it.
    s.session->modes().resetModeTuning();
    // The reset goes through the session and not through the control, so an equal value here shows
    // that changes still flow back to a slider the user has moved by hand.
    QQuickItem* slider = item(window, "tuningSlider0Control");
    ASSERT_NE(slider, nullptr);
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), s.session->modes().modeTuning().melody);

    // The style picker: Space still plays, Enter opens its list, Escape closes only the list.
    ASSERT_TRUE(tabTo(window, "stylePicker"));
    // tabTo() has just asserted that the focus is on the picker, so the focused item can be used
    // without another search.
    QQuickItem* picker = window->activeFocusItem();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
    auto* list = picker->property("popup").value<QObject*>();
    ASSERT_NE(list, nullptr);
    // Space would normally open a combo box. Here it must reach the play shortcut instead, so the
    // list is checked to be still closed before Enter is tried.
    EXPECT_FALSE(list->property("visible").toBool());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(list->property("visible").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(list->property("visible").toBool());
    // Escape is handled by the topmost open surface and must stop there: if it also reached the
    // drawer, closing the list would throw the user out of the tuning.
    EXPECT_TRUE(views.content().tuningOpen());
    // With the list closed an arrow changes the choice at once, with no Enter to confirm it.
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(s.session->modes().musicalIntent().style, 1);

    // The headphone switch flips with Enter.
    ASSERT_TRUE(tabTo(window, "headphonesSwitch"));
    // Remembered before Space, so that the two checks tell the keys apart: after Space the value
    // must be the same, after Enter the opposite. A switch that took both keys would fail the
    // first one.
    const bool headphones = s.session->modes().modeHeadphones();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(s.session->modes().modeHeadphones(), headphones);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(s.session->modes().modeHeadphones(), !headphones);

    // The drum editor opens over the drawer; Escape closes it first, then the drawer.
    ASSERT_TRUE(tabTo(window, "drumsLink"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(views.content().drumsOpen());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(views.content().drumsOpen());
    EXPECT_TRUE(views.content().tuningOpen());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(views.content().tuningOpen());
    // The animated close is part of the contract: the key must take the same path as the button,
    // not drop the drawer at once.
    EXPECT_TRUE(views.content().tuningAnimated()) << "Escape closes it as its button does";
    // Closing gives back the narrower minimum; were it to stay at 1060, the window could no longer
    // be made as small as before the drawer was opened.
    EXPECT_EQ(window->minimumWidth(), 760);
}

TEST_F(WindowTest, AllSettingsInTheDrawerOpensTheStudio) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    click(window, item(window, "tuningButton"));
    ASSERT_TRUE(tabTo(window, "allSettings"));
    // The keypad's Enter, a different key code from the Return that the other presses in this test
    // class mostly send. Controls have to accept both.
    QTest::keyClick(window, Qt::Key_Enter);
    EXPECT_FALSE(views.content().tuningOpen());
    EXPECT_TRUE(views.content().studioOpen());
}

TEST_F(WindowTest, TabReachesEveryStudioControlWithItsRingAndEnterPressesIt) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();

    // Walks the whole focus ring once. `first` is the item the first Tab reaches, null until then,
    // and meeting it again ends the walk; the bound of 200 stops a ring that never comes back to
    // it. What held the focus before the first Tab plays no part.
    QStringList reached;
    QQuickItem* first = nullptr;
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* focus = window->activeFocusItem();
        ASSERT_NE(focus, nullptr);
        if (focus == first) break;
        if (first == nullptr) first = focus;
        reached << focus->objectName();
        // Items without this property, which gives an invalid value, are passed over; they are
        // still recorded as reached. Those that have it must show their ring, because the focus
        // came by keyboard.
        const QVariant ring = focus->property("visualFocus");
        if (ring.isValid()) {
            EXPECT_TRUE(ring.toBool()) << focus->objectName().toStdString();
        }
    }
    // Membership is checked here, whatever the order; the order of the main groups is checked
    // separately below. A new studio control that should be reachable by keyboard belongs in this
    // list.
    for (const char* name : {"sceneRow0",
                             "sceneRow1",
                             "sceneRow2",
                             "sceneRow3",
                             "ritualsLink",
                             "sleepCalendarLink",
                             "biorhythmBlock",
                             "backToModes",
                             "soundField",
                             "movementSliderControl",
                             "balanceSliderControl",
                             "favoriteButton",
                             "studioPlayButton",
                             "studioTimerButton",
                             "studioVolume",
                             "tab0",
                             "tab1",
                             "tab2",
                             "tab3",
                             "tab4",
                             "tuningButton",
                             "newCompositionButton",
                             "timerButton",
                             "playButton"})
        EXPECT_TRUE(reached.contains(name)) << name << " in " << reached.join(' ').toStdString();
    // indexOf() gives -1 for a missing name, which would satisfy the left side of a comparison by
    // accident. The membership checks above are what make these three meaningful.
    EXPECT_LT(reached.indexOf("sceneRow0"), reached.indexOf("backToModes"));
    EXPECT_LT(reached.indexOf("backToModes"), reached.indexOf("soundField"));
    EXPECT_LT(reached.indexOf("studioVolume"), reached.indexOf("tab0"));

    // Space keeps playing and pausing whatever holds the focus; Enter presses the control.
    ASSERT_TRUE(tabTo(window, "sceneRow1"));
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
    // The scene is unchanged although its row holds the focus: Space went to playback. Only the
    // Return that follows chooses the row.
    EXPECT_EQ(s.session->scene(), SoundScene::focus);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(s.session->scene(), SoundScene::relax);

    // Arrows move the sound field and the focused slider.
    ASSERT_TRUE(tabTo(window, "soundField"));
    // One value is moved by two controls with different steps. The field's Left takes off 0.05,
    // then the slider's Right adds 0.1: a balance of 0.5 goes to 0.45 and then to 0.55, which is
    // the start plus 0.05.
    const double balance = s.session->balance();
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(s.session->balance(), balance - 0.05);
    ASSERT_TRUE(tabTo(window, "balanceSliderControl"));
    QTest::keyClick(window, Qt::Key_Right);
    // Compared with a tolerance, because two steps added one after the other need not give the
    // same last bits as a single sum.
    EXPECT_NEAR(s.session->balance(), balance + 0.05, 1e-9);
}

TEST_F(WindowTest, TheRhythmTabShowsEachPageAndItsControlsReachTheSession) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    // The sidebar's chart draws the session's schedule.
    QQuickItem* sidebarChart = item(window, "rhythmChartSlot");
    ASSERT_NE(sidebarChart, nullptr);
    // Compared with the session's own value and not with a fixed hour, so the test holds whatever
    // the default schedule is.
    EXPECT_EQ(sidebarChart->property("sleepHour").toDouble(), s.session->sleepHour());

    click(window, item(window, "tab2"));
    QQuickItem* presets = item(window, "rhythmPresetsPage");
    ASSERT_NE(presets, nullptr);
    EXPECT_TRUE(presets->isVisible());

    // A preset row marks itself, and the keyboard reaches the tone controls.
    ASSERT_TRUE(tabTo(window, "rhythmPreset3"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(s.session->modes().activeRhythmPreset(), RhythmPreset::alpha);
    // The mark is an icon, so its state is read from the icon's name: the filled check while the
    // mix matches the preset, the empty circle once it does not.
    EXPECT_EQ(item(window, "rhythmPreset3Mark")->property("name").toString(),
              "checkmark.circle.fill");
    ASSERT_TRUE(tabTo(window, "beatSlider"));
    QTest::keyClick(window, Qt::Key_Right);
    // The alpha preset set the beat to 10, so anything above that shows that the slider moved. The
    // moved beat no longer matches the preset, and the next line expects the mark to be gone for
    // that reason.
    EXPECT_GT(s.session->mix().beat, 10.0);
    EXPECT_EQ(item(window, "rhythmPreset3Mark")->property("name").toString(), "circle");
    ASSERT_TRUE(tabTo(window, "toneTypePicker"));
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(s.session->mix().rhythmMode, 1.0);

    // The journeys page starts a journey and shows its panel; the beat slider is held then.
    click(window, item(window, "rhythmPagePickerSegment1"));
    // Segments and page numbers don't run in the same order: segment 1 is page 2, the journeys,
    // and segment 2 is page 1, the biorhythm. Code that passes a segment's index on as a page
    // number would swap the two.
    EXPECT_EQ(views.content().viewState()->rhythmPage(), 2);
    QQuickItem* journeys = item(window, "rhythmJourneysPage");
    ASSERT_NE(journeys, nullptr);
    EXPECT_TRUE(journeys->isVisible());
    EXPECT_FALSE(presets->isVisible());
    ASSERT_TRUE(tabTo(window, "startJourney2"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(s.session->programmes().journeyRunning());
    // Safe to dereference because the assertion just above stopped the test if no journey was
    // running.
    EXPECT_EQ(s.session->programmes().journey()->program, SoundJourney::timeless);
    EXPECT_TRUE(item(window, "journeyPanel")->isVisible());
    EXPECT_TRUE(tabTo(window, "journeyEnd"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(s.session->programmes().journeyRunning());

    // The biorhythm page: its chart, and the schedule sliders move by quarter hours.
    click(window, item(window, "rhythmPagePickerSegment2"));
    EXPECT_EQ(views.content().viewState()->rhythmPage(), 1);
    QQuickItem* chart = item(window, "biorhythmChart");
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_GT(chart->width(), 100.0);
    // The height is fixed by design, while the width depends on the window and is only required to
    // be usable.
    EXPECT_EQ(chart->height(), 90.0);
    const double wake = s.session->wakeHour();
    ASSERT_TRUE(tabTo(window, "wakeSliderControl"));
    QTest::keyClick(window, Qt::Key_Right);
    // The schedule is kept in hours, so one arrow step of 0.25 is 15 minutes: 7.0 becomes 7.25,
    // which is 7:15.
    EXPECT_DOUBLE_EQ(s.session->wakeHour(), wake + 0.25);
    ASSERT_TRUE(tabTo(window, "cycleLengthSlider"));
    const double cycle = s.session->cycleMinutes();
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(s.session->cycleMinutes(), cycle - 5);
    ASSERT_TRUE(tabTo(window, "adaptiveSwitch"));
    const bool adaptive = s.session->adaptive();
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(s.session->adaptive(), !adaptive);

    // The sidebar's biorhythm block leads here too, from another page.
    click(window, item(window, "tab2"));
    // The rhythm tab was already chosen when it was clicked again, and that click led back from
    // the biorhythm page to the presets. It also sets up the next step, which needs another page
    // to come from.
    EXPECT_TRUE(item(window, "rhythmPresetsPage")->isVisible());
    click(window, item(window, "biorhythmBlock"));
    EXPECT_TRUE(item(window, "rhythmBiorhythmPage")->isVisible());
}

TEST_F(WindowTest, TheRitualsSheetEditsSavesStartsAndClosesWithoutEndingTheRitual) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(s.session->programmes().ritualsRequested());
    auto* sheet = window->findChild<QObject*>(QStringLiteral("ritualsSheet"));
    ASSERT_NE(sheet, nullptr);
    // Either property will do: a popup counts as visible as soon as it starts to open, but as
    // opened only once its entry transition is over, and the test doesn't wait for that.
    EXPECT_TRUE(sheet->property("opened").toBool() || sheet->property("visible").toBool());
    QQuickItem* first = item(window, "builtInRitual0");
    ASSERT_NE(first, nullptr);
    // The sheet starts with the first built-in ritual in the editor, and the list marks the one
    // being edited. The mark goes away below as soon as a new ritual takes its place.
    EXPECT_TRUE(first->property("edited").toBool());
    EXPECT_TRUE(item(window, "customRitualsHint")->isVisible());

    // Space plays and pauses on a button of the sheet, and types a space in a name.
    ASSERT_TRUE(tabTo(window, "newRitual"));
    // Two presses, so that playback ends as it began: the check after typing the name relies on it
    // being paused.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(s.session->playing());
    QTest::keyClick(window, Qt::Key_Return);
    // The focus is still on the button, so the Return before this line pressed it. The two Space
    // presses must have created nothing.
    EXPECT_EQ(views.rituals().editor()->name(), "Мой ритуал");
    EXPECT_FALSE(first->property("edited").toBool());
    EXPECT_EQ(item(window, "ritualSummary")->property("text").toString(),
              "1 этапа · 20 мин · переходы по 12 секунд");
    ASSERT_TRUE(tabTo(window, "ritualName"));
    // Puts the cursor after the existing text, so that what is typed next is appended.
    QTest::keyClick(window, Qt::Key_End);
    type(window, QStringLiteral(" вечер"));
    EXPECT_EQ(views.rituals().editor()->name(), "Мой ритуал вечер");
    // The typed text begins with a space, so this is the other half of the rule: on a button Space
    // plays, in a name it is a character.
    EXPECT_FALSE(s.session->playing());

    // The step's controls are reached; removing the only step is refused.
    ASSERT_TRUE(tabTo(window, "stepName0"));
    type(window, QStringLiteral(" 2"));
    EXPECT_EQ(views.rituals().editor()->steps().front().name, "Мой этап 2");
    // A ritual keeps at least one step, and the sheet enforces it by disabling the button while
    // there is a single card. The check after the second step is added shows that it becomes
    // available again.
    EXPECT_FALSE(item(window, "stepRemove0")->isEnabled());
    ASSERT_TRUE(tabTo(window, "stepMinutes0"));
    QTest::keyClick(window, Qt::Key_Up);
    // A new step lasts 20 minutes, as the summary above says, and one key press adds a single
    // minute.
    EXPECT_EQ(views.rituals().editor()->steps().front().minutes, 21);
    ASSERT_TRUE(tabTo(window, "addCurrentMix"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(views.rituals().editor()->count(), 2);
    EXPECT_TRUE(item(window, "stepRemove0")->isEnabled());
    // A moved step takes its card along, and the card keeps the keyboard.
    ASSERT_TRUE(tabTo(window, "stepDown0"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(views.rituals().editor()->steps().back().name, "Мой этап 2");
    // An item's name carries its index, so after the move the same button answers to a new name:
    // the card that was 0 is now 1. Had the cards been rebuilt instead of moved, the focus would
    // have been lost.
    EXPECT_EQ(window->activeFocusItem()->objectName(), "stepDown1");
    QTest::keyClick(window, Qt::Key_Tab);
    // One Tab forward and one back must end on the same button, which shows that the focus order
    // around the moved card is still consistent and not just that the focus survived.
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(window->activeFocusItem()->objectName(), "stepDown1");
    // Puts the renamed step back in first place. The run panel's text further down, step 1 of 2
    // with that name, depends on this.
    click(window, item(window, "stepUp1"));

    // Saving adds the ritual to "МОИ" and lights it; starting shows the run panel.
    ASSERT_TRUE(tabTo(window, "saveRitual"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_EQ(s.session->programmes().customRituals().size(), 1u);
    QQuickItem* saved = item(window, "customRitual0");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->property("edited").toBool());
    EXPECT_FALSE(item(window, "customRitualsHint")->isVisible());
    click(window, item(window, "startRitual"));
    ASSERT_TRUE(s.session->programmes().ritualRunning());
    EXPECT_TRUE(item(window, "ritualRunPanel")->isVisible());
    EXPECT_EQ(item(window, "ritualRunStep")->property("text").toString(),
              "Этап 1 из 2 · Мой этап 2");

    // Escape closes the sheet; the ritual goes on; the next opening starts afresh.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(s.session->programmes().ritualsRequested());
    EXPECT_TRUE(s.session->programmes().ritualRunning());
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // The editor is back on the first built-in ritual, not on the one saved and started before:
    // closing the sheet ends the editing, while the running ritual belongs to the session and goes
    // on.
    EXPECT_EQ(views.rituals().editor()->id(), RitualDefinition::library().front().id);
    ASSERT_TRUE(tabTo(window, "ritualEnd"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(s.session->programmes().ritualRunning());
    EXPECT_FALSE(item(window, "ritualRunPanel")->isVisible());
    click(window, item(window, "closeRituals"));
    EXPECT_FALSE(s.session->programmes().ritualsRequested());
}

TEST_F(WindowTest, TheFirstTabOnHomeReachesTheFirstCardAlsoAfterTheStudioAndTheDrawer) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // Presses Tab exactly once and names where it landed, or gives an empty text when nothing has
    // the focus. Unlike tabTo() it allows no detours, so it catches a focus order that starts in
    // the middle.
    const auto firstTab = [window] {
        QTest::keyClick(window, Qt::Key_Tab);
        return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
    };
    EXPECT_EQ(firstTab(), "modeCard0") << "at start";

    // Into the studio through the drawer, around its controls, and back with its own button.
    ASSERT_TRUE(tabTo(window, "tuningButton"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(tabTo(window, "allSettings"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(views.content().studioOpen());
    EXPECT_EQ(firstTab(), "sceneRow0") << "the studio starts at its first control too";
    // Moves the focus well into the studio and then to its back button, so that there is an old
    // position which could wrongly carry over to the home page.
    ASSERT_TRUE(tabTo(window, "sceneRow1"));
    ASSERT_TRUE(tabTo(window, "backToModes"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_FALSE(views.content().studioOpen());
    EXPECT_EQ(firstTab(), "modeCard0") << "after the studio";

    // The drawer closed with Escape.
    ASSERT_TRUE(tabTo(window, "tuningButton"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(views.content().tuningOpen());
    // Moves off the control that had the focus when the drawer opened, so the close is tested from
    // somewhere inside it.
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_FALSE(views.content().tuningOpen());
    EXPECT_EQ(firstTab(), "modeCard0") << "after the drawer";
}

TEST_F(WindowTest, TheTuningDrawerOpensAtItsTopEachTime) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    click(window, item(window, "tuningButton"));
    QQuickItem* scroll = item(window, "tuningScroll");
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(tabTo(window, "allSettings"));
    // Guards the check at the end: if the drawer had never scrolled, finding it at 0 after the
    // second opening would prove nothing.
    ASSERT_GT(scroll->property("contentY").toDouble(), 0.0) << "the keyboard scrolled it down";

    QTest::keyClick(window, Qt::Key_Escape);
    QQuickItem* layer = item(window, "tuningDrawer");
    // Waits until the closing drawer has really gone. Opening it again while it is still on its
    // way out would test an interrupted close and not a new opening.
    QTRY_VERIFY(!layer->isVisible());
    click(window, item(window, "tuningButton"));
    settle(window);
    // An exact comparison is fine here, as the offset is expected to be set back to 0 and not to
    // be computed.
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0.0);
    EXPECT_TRUE(inView(item(window, "paletteChip0"), scroll));
}

TEST_F(WindowTest, EveryStudioTabOpensAtItsTopWithTheRhythmPagePickerInView) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    settle(window);
    QQuickItem* scroll = item(window, "tabScroll");
    ASSERT_NE(scroll, nullptr);
    scrollToEnd(scroll);
    // Without a real offset on the first tab the reset below would pass with nothing to reset.
    ASSERT_GT(scroll->property("contentY").toDouble(), 0.0) << "the music tab scrolls";

    click(window, item(window, "tab2"));
    settle(window);
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0.0);
    QQuickItem* picker = item(window, "rhythmPagePicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(inView(picker, scroll));

    // Reached from the sidebar, another page opens under the picker too.
    scrollToEnd(scroll);
    click(window, item(window, "biorhythmBlock"));
    settle(window);
    EXPECT_TRUE(item(window, "rhythmBiorhythmPage")->isVisible());
    // This time the tab stays the same and just its page changes, so the offset itself is not
    // prescribed; what counts is that the picker is in view.
    EXPECT_TRUE(inView(picker, scroll));
}

TEST_F(WindowTest, AResizedHomeShowsItsCentredColumnFromTheTop) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // Low enough for the home page to scroll. The offset it gets here is what must not be left
    // over when the window grows.
    window->resize(1180, 740);
    settle(window);
    QQuickItem* scroll = item(window, "homeScroll");
    ASSERT_NE(scroll, nullptr);
    scrollToEnd(scroll);
    ASSERT_GT(scroll->property("contentY").toDouble(), 0.0);

    window->resize(1600, 981);
    settle(window);
    QQuickItem* orb = item(window, "homeOrb");
    EXPECT_TRUE(inView(orb, scroll)) << "the orb is not cut at the top";
    const QRectF box = orb->mapRectToScene(QRectF(0, 0, orb->width(), orb->height()));
    // The orb's centre is compared in window coordinates: at a width of 1600 it has to lie at 800,
    // give or take one pixel. A column that kept its old left edge after the resize would miss
    // that by far.
    EXPECT_NEAR(box.center().x(), window->width() / 2.0, 1.0);
    EXPECT_NEAR(box.width(), 760 - 0.0, 1.0) << "the column keeps its designed width";
}

TEST_F(WindowTest, TheStudioStacksInANarrowWindowAndStandsSideBySideAgainWhenWidened) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    settle(window);
    QQuickItem* page = item(window, "studioPage");
    QQuickItem* player = item(window, "studioPlayer");
    QQuickItem* controls = item(window, "studioControls");
    QQuickItem* footer = item(window, "studioFooter");
    ASSERT_TRUE(page && player && controls && footer);
    // Measures the three parts in window coordinates, since they have different parents and their
    // own positions can't be compared. Run before and after the narrow layout, it shows that
    // widening restores the same arrangement: the player left of a 320 wide column, and the footer
    // at least 80 above the window's bottom, so no lower than 740 in a window 820 high.
    const auto sideBySide = [&] {
        const QRectF p = player->mapRectToScene(QRectF(0, 0, player->width(), player->height()));
        const QRectF c =
            controls->mapRectToScene(QRectF(0, 0, controls->width(), controls->height()));
        const QRectF f = footer->mapRectToScene(QRectF(0, 0, footer->width(), footer->height()));
        EXPECT_LE(p.right(), c.left());
        EXPECT_EQ(c.width(), 320);
        EXPECT_LE(f.bottom(), window->height() - 80) << "the footer above the player bar";
        EXPECT_FALSE(page->property("interactive").toBool()) << "the columns scroll, not the page";
    };
    sideBySide();

    // The designed minimum size, the narrowest the window gets on a screen with room.
    window->resize(760, 740);
    settle(window);
    const QRectF p = player->mapRectToScene(QRectF(0, 0, player->width(), player->height()));
    const QRectF c = controls->mapRectToScene(QRectF(0, 0, controls->width(), controls->height()));
    EXPECT_LE(p.bottom(), c.top()) << "the controls below the player";
    EXPECT_EQ(c.width(), p.width());
    // Stacked, the parts are too tall for the window, so now the page as a whole has to scroll;
    // side by side the same property must be false.
    EXPECT_TRUE(page->property("interactive").toBool());

    // Scrolled past the tab bar, a tab opens at its top.
    scrollToEnd(page);
    views.studio().chooseTab(QStringLiteral("Ритмы"));
    settle(window);
    EXPECT_TRUE(inView(item(window, "tab2"), page));
    EXPECT_TRUE(inView(item(window, "rhythmPagePicker"), page));

    window->resize(1180, 820);
    settle(window);
    sideBySide();
}

TEST_F(WindowTest, ARitualOfOneStepKeepsItsRowsTogether) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    s.session->programmes().setRitualsRequested(true);
    views.rituals().newRitual();
    settle(window);
    QQuickItem* card = item(window, "stepCard0");
    QQuickItem* add = item(window, "addCurrentMix");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(item(window, "stepCard1"), nullptr);
    // Equal heights mean that the card is as tall as its content asks and was not stretched to
    // fill the free space that a single step leaves in the sheet.
    EXPECT_DOUBLE_EQ(card->height(), card->implicitHeight());
    // The top of the button in the card's coordinates, less the card's height, is the gap between
    // the two: with a card 200 high and the button at 220 it is 20.
    const double below = add->mapToItem(card, QPointF(0, 0)).y() - card->height();
    EXPECT_NEAR(below, 20, 0.5) << "the add button follows the card at the column's spacing";
}

TEST_F(WindowTest, TheHomeCardsAreReachedWithTabAndStepWithTheArrows) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(tabTo(window, "modeCard0"));
    QTest::keyClick(window, Qt::Key_Right);
    // Arrows move the focus and choose nothing; it takes the Enter that follows to select the
    // mode.
    EXPECT_EQ(window->activeFocusItem()->objectName(), "modeCard1");
    QTest::keyClick(window, Qt::Key_Enter);
    EXPECT_EQ(s.session->modes().selectedMode(), SoundMode::flow);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(window->activeFocusItem()->objectName(), "modeCard0");
}

TEST_F(WindowTest, TheSoundFieldTakesADragAndSavesWhenItEnds) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    QQuickItem* field = item(window, "soundField");
    ASSERT_NE(field, nullptr);
    // A point 16 in from both edges of the corner already counts as the full 1.0 on each axis.
    // Balance grows to the right and character grows upwards, against the direction of the
    // screen's y, so the top is 1 and the bottom 0.
    const QPointF topRight = field->mapToScene(QPointF(field->width() - 16, 16));
    const double stored = s.store.realValue("character");
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, topRight.toPoint());
    EXPECT_DOUBLE_EQ(s.session->balance(), 1.0);
    EXPECT_DOUBLE_EQ(s.session->character(), 1.0);
    // The session follows the pointer at once, but the store keeps its old value until the button
    // is released. That spares a write for each movement of a drag.
    EXPECT_EQ(s.store.realValue("character"), stored);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, topRight.toPoint());
    EXPECT_DOUBLE_EQ(s.store.realValue("character"), 1.0);
    EXPECT_FALSE(field->property("dragging").toBool());

    // Leaving the studio in the middle of a drag keeps what the drag did.
    const QPointF bottomLeft = field->mapToScene(QPointF(16, field->height() - 16));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, bottomLeft.toPoint());
    EXPECT_DOUBLE_EQ(s.session->character(), 0.0);
    // The field is hidden with the button still down, so the release will not end this drag in the
    // usual way. The drag has to finish, and save, when the field goes away.
    views.content().closeStudio();
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->property("dragging").toBool());
    EXPECT_DOUBLE_EQ(s.store.realValue("character"), 0.0);
    // Completes the press so that no button stays down. It arrives after the drag has ended, and
    // the balance reached by the press must still stand.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, bottomLeft.toPoint());
    EXPECT_DOUBLE_EQ(s.session->balance(), 0.0);
}

TEST_F(WindowTest, TheTimerPopoverShowsOnlyAtTheButtonThatOpenedIt) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    // Two popovers share one open flag in the view state, so the flag alone can't tell which of
    // them shows. Each check therefore looks at both: the one at the pressed button must be
    // visible and the other hidden.
    auto* studioPopover = window->findChild<QObject*>(QStringLiteral("studioTimerPopover"));
    auto* barPopover = window->findChild<QObject*>(QStringLiteral("timerPopover"));
    ASSERT_NE(studioPopover, nullptr);
    ASSERT_NE(barPopover, nullptr);

    click(window, item(window, "studioTimerButton"));
    EXPECT_TRUE(views.content().viewState()->timerOpen());
    EXPECT_TRUE(studioPopover->property("visible").toBool());
    EXPECT_FALSE(barPopover->property("visible").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(views.content().viewState()->timerOpen());

    click(window, item(window, "timerButton"));
    EXPECT_TRUE(barPopover->property("visible").toBool());
    EXPECT_FALSE(studioPopover->property("visible").toBool());
}

// A name field that does not hold the keyboard shows the start of its name, ended by "…".
void expectStartShown(QQuickItem* field, const QString& name) {
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->hasActiveFocus());
    // The field hides its own text by giving it a fully transparent colour, and a separate text
    // item, reached through `shown`, draws the name in its place with the end elided.
    EXPECT_EQ(field->property("color").value<QColor>().alpha(), 0) << "the input stays hidden";
    auto* shown = field->property("shown").value<QQuickItem*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->property("text").toString(), name);
    EXPECT_EQ(shown->property("elide").toInt(), int(Qt::ElideRight));
    // True only when the name really doesn't fit, so callers must pass one that is longer than the
    // field is wide.
    EXPECT_TRUE(shown->property("truncated").toBool());
}

TEST_F(WindowTest, PastedBreaksBecomeSpacesAndLongNamesShowTheirStart) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // 64 characters, far more than a name field shows, with a recognisable start so that it is
    // clear which end was kept.
    const QString longName = QStringLiteral("Начало: ") + QString(30, u'ш') +
                             QStringLiteral(" шум моря и ветра в соснах");
    // Selects everything first, so each paste replaces the name. The focus must already be in the
    // field meant, because the keys go to whatever holds it.
    const auto paste = [window](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    };

    // A favourite's name.
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    click(window, item(window, "tab4"));
    click(window, item(window, "saveFavorite"));
    QQuickItem* favourite = item(window, "favoriteName0");
    clickShown(window, favourite);
    paste(QStringLiteral("Вечер\r\nу\tморя\n"));
    // Each break becomes one space: the pair \r\n counts as a single break, the tab as another,
    // and the final \n leaves the space at the end, since the name is not trimmed.
    EXPECT_EQ(s.session->favorites()[0].name, "Вечер у моря ");
    EXPECT_EQ(favourite->property("text").toString(), "Вечер у моря ");
    paste(longName);
    // The elided text is for fields without the keyboard, so the focus has to leave the name
    // before it can be checked.
    ASSERT_TRUE(tabTo(window, "favoritePlay0"));
    expectStartShown(favourite, longName);

    // A ritual's name and a step's name.
    views.content().closeStudio();
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(tabTo(window, "stepName0"));
    paste(QStringLiteral("Тихо\tи\u2028медленно"));
    // The pasted text held a tab and U+2028, the Unicode line separator, which is a line break
    // although it is neither \n nor \r.
    EXPECT_EQ(views.rituals().editor()->steps().front().name, "Тихо и медленно");
    paste(longName);
    ASSERT_TRUE(tabTo(window, "ritualName"));
    paste(QStringLiteral("Утро\nв лесу"));
    EXPECT_EQ(views.rituals().editor()->name(), "Утро в лесу");
    expectStartShown(item(window, "stepName0"), longName);
}

TEST_F(WindowTest, TheMixerOpensOneCardAtATimeAndItStaysOpenAcrossTabs) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    click(window, item(window, "tab1"));
    ASSERT_NE(item(window, "mixerTabContent"), nullptr);

    QQuickItem* noisePad = item(window, "layerPad0");
    QQuickItem* rainPad = item(window, "layerPad1");
    ASSERT_NE(noisePad, nullptr);
    ASSERT_NE(rainPad, nullptr);
    EXPECT_FALSE(noisePad->isVisible());
    clickShown(window, item(window, "layerHeader0"));
    EXPECT_TRUE(noisePad->isVisible());
    clickShown(window, item(window, "layerHeader1"));
    EXPECT_FALSE(noisePad->isVisible()) << "opening the rain card closes the noise card";
    EXPECT_TRUE(rainPad->isVisible());
    EXPECT_EQ(views.content().viewState()->expandedLayer(), SoundLayer::rain);

    click(window, item(window, "tab0"));
    click(window, item(window, "tab1"));
    // Searched for again, because going to another tab and back may have replaced the items; the
    // earlier pointers must not be used from here on.
    QQuickItem* again = item(window, "layerPad1");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible()) << "the open card lives in the window's view state";

    // The pulse card sits in its own section and shares the one open card.
    clickShown(window, item(window, "pulseDisclosureHeader"));
    // The section has just opened, and the header inside it has no final position yet. Clicking
    // before the layout is done would press the wrong spot.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(window)) << "the section laid out";
    clickShown(window, item(window, "layerHeader7"));
    EXPECT_EQ(views.content().viewState()->expandedLayer(), SoundLayer::pulse);
    EXPECT_FALSE(item(window, "layerPad1")->isVisible());
}

TEST_F(WindowTest, TheBinauralSectionWritesTheMixAndARitualDisablesIt) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // Known starting values make the checks below exact: from a level of 0 the preset's 0.35 is
    // clearly its own doing, and from a carrier of 180 one arrow step must give 190.
    Mix silent = s.session->mix();
    silent.binaural = 0.0;
    silent.carrier = 180.0;
    s.session->setMix(silent);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    click(window, item(window, "tab1"));
    QQuickItem* section = item(window, "binauralSection");
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->isVisible()) << "closed at first";
    click(window, item(window, "binauralDisclosureHeader"));
    ASSERT_TRUE(section->isVisible());

    clickShown(window, item(window, "beatPreset1"));
    EXPECT_EQ(s.session->mix().beat, 6.0);
    EXPECT_EQ(s.session->mix().binaural, 0.35);
    EXPECT_EQ(item(window, "binauralBeatText")->property("text").toString(), "6.0 Гц");
    EXPECT_EQ(item(window, "binauralLevelText")->property("text").toString(), "35");

    // Enter presses a preset; the arrows move the focused slider by its step.
    ASSERT_TRUE(tabTo(window, "beatPreset2"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(s.session->mix().beat, 10.0);
    ASSERT_TRUE(tabTo(window, "binauralCarrierControl"));
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(s.session->mix().carrier, 190.0);
    EXPECT_EQ(item(window, "binauralCarrierText")->property("text").toString(), "190.0 Гц");
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing()) << "Space still plays";

    s.session->programmes().startRitual(RitualDefinition::library().front());
    QCoreApplication::processEvents();
    EXPECT_FALSE(section->isEnabled());
    EXPECT_FALSE(item(window, "resetMix")->isEnabled());
    EXPECT_FALSE(item(window, "layerLevel0")->isEnabled());
    // While a ritual runs, the level shown is the one in effect and not the one stored in the
    // user's mix. It is cut to a whole number, not rounded: 0.358 shows as 35.
    EXPECT_EQ(item(window, "binauralLevelText")->property("text").toString(),
              QString::number(std::trunc(s.session->effectiveMix().binaural * 100)));
}

TEST_F(WindowTest, TheFavouritesTabSavesTypesANameWithSpacesExportsAndDeletes) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    click(window, item(window, "tab4"));
    QQuickItem* hint = item(window, "favoritesEmpty");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("text").toString(),
              "Сохрани сочетание, к которому захочется вернуться.");
    // No card exists at all while there are no favourites, as opposed to a hidden one.
    EXPECT_EQ(item(window, "favoriteCard0"), nullptr);

    click(window, item(window, "saveFavorite"));
    ASSERT_EQ(s.session->favorites().size(), 1);
    QQuickItem* name = item(window, "favoriteName0");
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(hint->isVisible());

    // Every keystroke is stored; Space types a space and leaves playback alone.
    clickShown(window, name);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    // An empty name is stored as it is. The field then shows its placeholder, but that text must
    // not find its way into the favourite.
    EXPECT_EQ(s.session->favorites()[0].name, "");
    EXPECT_EQ(name->property("placeholderText").toString(), "Название микса");
    type(window, QStringLiteral("Ночь у моря"));
    EXPECT_EQ(s.session->favorites()[0].name, "Ночь у моря");
    EXPECT_EQ(name->property("text").toString(), "Ночь у моря");
    // Each letter goes to the session and comes back as a changed list. If that rebuilt the card,
    // the field would lose the focus after the first letter and the rest of the name would be
    // lost.
    EXPECT_TRUE(name->hasActiveFocus()) << "the card keeps its field while it is renamed";
    EXPECT_FALSE(s.session->playing());

    // Tab reaches the card's buttons; Enter on export asks where to save.
    ASSERT_TRUE(tabTo(window, "favoriteExport0"));
    EXPECT_TRUE(window->activeFocusItem()->property("visualFocus").toBool());
    QTest::keyClick(window, Qt::Key_Return);
    // The fake records each request in place of opening a dialog, so the count shows that one was
    // asked for and last() what it was asked with.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.last().saving);
    EXPECT_EQ(dialogs.last().request.title, "Экспорт микса «Selvo»");
    // The suggested file name is the favourite's name with the extension added, so it follows the
    // renaming above.
    EXPECT_EQ(dialogs.last().request.suggestedName, "Ночь у моря.selvo");

    click(window, item(window, "importFavorite"));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.last().request.title, "Импорт микса «Selvo»");

    clickShown(window, item(window, "favoriteDelete0"));
    EXPECT_TRUE(s.session->favorites().isEmpty());
    EXPECT_TRUE(hint->isVisible());
}

TEST_F(WindowTest, TheTimerPanelOfEitherPopoverMakesItsChoiceAndCloses) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    ViewState& viewState = *views.content().viewState();

    click(window, item(window, "studioTimerButton"));
    // Both popovers have a panel with controls of the same names. From here on they are searched
    // for below a particular panel, because a search from the window would return whichever comes
    // first.
    QQuickItem* studioPanel = item(window, "studioTimerPopoverPanel");
    ASSERT_NE(studioPanel, nullptr);
    // The keyboard: Space still plays, Enter chooses.
    test::findItem(studioPanel, "timerPreset0")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
    // Space must leave the popover open: it neither pressed the focused preset nor dismissed
    // anything.
    EXPECT_TRUE(viewState.timerOpen());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(s.session->timerMinutes(), 15);
    EXPECT_FALSE(viewState.timerOpen());

    click(window, item(window, "studioTimerButton"));
    click(window, test::findItem(studioPanel, "timerPreset1"));
    EXPECT_EQ(s.session->timerMinutes(), 30);
    EXPECT_FALSE(viewState.timerOpen());

    click(window, item(window, "timerButton"));
    QQuickItem* barPanel = item(window, "timerPopoverPanel");
    ASSERT_NE(barPanel, nullptr);
    EXPECT_FALSE(test::findItem(barPanel, "pomodoroEnd")->isVisible()) << "no cycle runs";
    click(window, test::findItem(barPanel, "pomodoroStart"));
    EXPECT_TRUE(s.session->pomodoro());
    EXPECT_FALSE(viewState.timerOpen());

    click(window, item(window, "timerButton"));
    // The same button was hidden while no cycle ran. It is asserted and not just expected, since
    // clicking a hidden button would make the next failures misleading.
    ASSERT_TRUE(test::findItem(barPanel, "pomodoroEnd")->isVisible());
    click(window, test::findItem(barPanel, "pomodoroEnd"));
    EXPECT_FALSE(s.session->pomodoro());
    EXPECT_FALSE(viewState.timerOpen());

    click(window, item(window, "studioTimerButton"));
    click(window, test::findItem(studioPanel, "timerOff"));
    EXPECT_FALSE(s.session->remaining().has_value());
    EXPECT_FALSE(viewState.timerOpen());
}

TEST_F(WindowTest, TheFooterSaysWhetherSoundIsMadeAndHowLongItPlayed) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    QQuickItem* status = item(window, "footerStatus");
    QQuickItem* time = item(window, "footerTime");
    ASSERT_NE(status, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(status->property("text").toString(), "Готово, когда будешь готов");
    EXPECT_EQ(time->property("text").toString(), "00:00 В ПРОСТРАНСТВЕ");
    s.session->play();
    // The first advance fixes the moment from which time is counted; the fake clock then moves by
    // 1.5 seconds and the second one takes it in. No real time passes, so the result doesn't
    // depend on the machine.
    s.session->advance();
    s.clock.advance(1.5);
    s.session->advance();
    EXPECT_EQ(status->property("text").toString(), "Синтез в реальном времени");
    // 1.5 seconds read as 00:02, so the time is not simply cut to whole seconds.
    EXPECT_EQ(time->property("text").toString(), "00:02 В ПРОСТРАНСТВЕ");
}

TEST_F(WindowTest, TheProgrammeCardEndsTheRitualAndPauses) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QQuickItem* card = item(window, "programmeCard");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isVisible());
    s.session->programmes().startRitual(RitualDefinition::library().front());
    QCoreApplication::processEvents();
    EXPECT_TRUE(card->isVisible());
    QQuickItem* end = item(window, "endProgramme");
    ASSERT_NE(end, nullptr);
    // The card sits at the end of the scrolling column: the keyboard brings it into view.
    ASSERT_TRUE(tabTo(window, "endProgramme"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(s.session->programmes().ritual().has_value());
    // Ending the programme from its card also stops the sound, which ending a ritual in the
    // session's sheet is not tested for.
    EXPECT_FALSE(s.session->playing());
    EXPECT_FALSE(card->isVisible());
}

// Every text item under `root` that shows `fragment`, with how it reads its text.
QList<int> textFormatsShowing(QQuickItem* root, const QString& fragment) {
    // Collects from the whole visual tree, hidden items included. An item that has a text but no
    // textFormat, as a button or an input may, adds nothing itself, but its children are still
    // searched. An empty list means that the fragment was not found in any item with a format.
    QList<int> formats;
    const QVariant text = root->property("text");
    const QVariant format = root->property("textFormat");
    if (format.isValid() && text.toString().contains(fragment)) formats << format.toInt();
    for (QQuickItem* child : root->childItems())
        formats << textFormatsShowing(child, fragment);
    return formats;
}

TEST_F(WindowTest, ARitualsOwnNamesShowAsTypedEverywhereNeverAsMarkup) {
    // A copy of a built-in ritual, given names that look like markup. It is started before the
    // windows load, so they meet these names from their very first bindings.
    RitualDefinition ritual = RitualDefinition::library().front();
    ritual.name = QStringLiteral("<b>Утро</b>");
    for (RitualStep& step : ritual.steps)
        step.name = QStringLiteral("<i>Шаг</i> <img src=\"file:///x\">");
    s.session->programmes().startRitual(ritual);
    ASSERT_TRUE(s.session->programmes().ritual().has_value());

    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // Loaded but never shown: its texts are read from the item tree, which needs no visible
    // window.
    QQuickWindow* mini = load(ShellViews::miniPlayerUrl(), views.miniPlayerProperties());
    ASSERT_NE(mini, nullptr);
    const auto check = [](QQuickWindow* w, const char* where) {
        QCoreApplication::processEvents();
        for (const char* name : {"<b>Утро</b>", "<i>Шаг</i>"}) {
            const QList<int> formats =
                textFormatsShowing(w->contentItem(), QString::fromUtf8(name));
            // Without this check a surface that had stopped showing the name would pass, as the
            // loop below would have nothing to look at.
            EXPECT_FALSE(formats.isEmpty()) << where << ": " << name << " is shown nowhere";
            for (const int format : formats)
                EXPECT_EQ(format, int(Qt::PlainText)) << where << ": " << name;
        }
    };
    check(window, "home"); // the programme card and the mode player
    views.content().openAllSettings();
    check(window, "studio"); // the top bar and the studio player
    const QList<int> stepInMini =
        textFormatsShowing(mini->contentItem(), QStringLiteral("<i>Шаг</i>"));
    // The mini player is checked for the step's name alone, so it doesn't go through `check`,
    // which demands both names.
    ASSERT_FALSE(stepInMini.isEmpty());
    for (const int format : stepInMini)
        EXPECT_EQ(format, int(Qt::PlainText)) << "mini player";
}

TEST_F(WindowTest, SpaceOnTheAlertPlaysAndPausesEnterClosesItAndCtrlQAsksToQuit) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    s.session->play();
    const QString refused =
        QStringLiteral("Заверши текущую программу, чтобы применить профиль пространства.");
    s.session->setErrorText(refused);
    QCoreApplication::processEvents();
    auto* alert = window->findChild<QObject*>(QStringLiteral("errorAlert"));
    ASSERT_NE(alert, nullptr);
    // Waits for the alert to finish opening, so that the key below meets it in its final state and
    // with the keyboard.
    QTRY_VERIFY(alert->property("opened").toBool());
    QTest::keyClick(window, Qt::Key_Space);
    // Playback was running, so the first Space pauses it. That order matters: a start would have
    // cleared the error and hidden whether Space pressed the button.
    EXPECT_FALSE(s.session->playing());
    EXPECT_EQ(s.session->error(), refused) << "Space is not a press of «Понятно»";
    EXPECT_TRUE(alert->property("visible").toBool());
    // Playing again clears the error, as every start of playback does.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
    EXPECT_FALSE(s.session->error().has_value());

    s.session->setErrorText(QStringLiteral("Нет доступного аудиовыхода"));
    QCoreApplication::processEvents();
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(s.session->error().has_value());

    // The spy has to exist before the key is sent, since it records just what is emitted while it
    // is connected. The test sees the request to quit; nothing in it ends the process.
    QSignalSpy quit(&views.commands(), &AppCommands::quitRequested);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(WindowTest, TheFileMenuTitleGoesDarkWhenItsMenuClosesWithEscape) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QQuickItem* title = item(window, "menuTitle");
    ASSERT_NE(title, nullptr);
    click(window, title);
    EXPECT_TRUE(title->property("lit").toBool());
    // The click left the pointer resting on the title. It is moved away so that hovering can't be
    // what keeps the title lit after the menu closes.
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() / 2));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(title->property("lit").toBool());
    // The window has the keyboard back: Space plays.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
}

TEST_F(WindowTest, TheMiniPlayerLoadsAndPlays) {
    QQuickWindow* mini = load(ShellViews::miniPlayerUrl(), views.miniPlayerProperties());
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->width(), 270);
    // load() doesn't show the window, and keys and clicks need one that is exposed, so it is shown
    // and waited for here.
    mini->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mini));
    auto* name = item(mini, "miniThemeName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), views.miniPlayer().themeName());

    click(mini, item(mini, "miniPlayButton"));
    EXPECT_TRUE(s.session->playing());
    // It opens ready for the keyboard.
    QTest::keyClick(mini, Qt::Key_Return);
    EXPECT_FALSE(s.session->playing());
}

TEST_F(WindowTest, TheStandardControlsKeepTheirTextReadableInEveryTheme) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // Text on the fill the standard controls put under it: the menu bar's open title, menus,
    // the file dialog's header and fields, selections.
    const struct {
        const char* text;
        const char* fill;
    } pairs[] = {
        {"buttonText", "mid"},
        {"buttonText", "button"},
        {"text", "light"},
        {"text", "midlight"},
        {"text", "base"},
        {"windowText", "window"},
        {"highlightedText", "highlight"},
    };
    // Goes through theme numbers 0 to 6; a theme added later needs a higher bound to be covered.
    for (int theme = 0; theme < 7; ++theme) {
        s.session->setAppearanceSelection(theme);
        QCoreApplication::processEvents();
        // Read again for each theme and only after pending events have run, so the colours are
        // those of the theme just chosen. Both come by role name: a misspelt one would give an
        // invalid colour and compare the wrong thing.
        auto* palette = window->property("palette").value<QObject*>();
        ASSERT_NE(palette, nullptr);
        for (const auto& p : pairs) {
            const QColor text = palette->property(p.text).value<QColor>();
            const QColor fill = palette->property(p.fill).value<QColor>();
            EXPECT_GE(contrastRatio(text, fill), 4.5) << theme << ' ' << p.text << " on " << p.fill;
        }
    }
}

TEST_F(WindowTest, TheCardsOfOneRowShareTheHeightOfTheTallest) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // One row per category: gather, flow, energize; unwind, sleep; depth, space, threshold.
    const std::vector<std::vector<int>> rows{{0, 1, 2}, {3, 4}, {5, 6, 7}};
    for (const std::vector<int>& row : rows) {
        // The row's first card is the measure for the others. Heights and positions are compared
        // within a row and not between rows, which may differ in height and hold a different
        // number of cards.
        QQuickItem* first = item(window, ("modeCard" + std::to_string(row.front())).c_str());
        ASSERT_NE(first, nullptr);
        EXPECT_GE(first->height(), 112.0);
        for (const int index : row) {
            QQuickItem* card = item(window, ("modeCard" + std::to_string(index)).c_str());
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->height(), first->height()) << index;
            EXPECT_EQ(card->y(), first->y()) << index;
            EXPECT_EQ(card->width(), first->width()) << index;
        }
    }
}

TEST_F(WindowTest, CtrlOOpensTheMixDialog) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(dialogs.last().saving);
    EXPECT_EQ(dialogs.last().request.title, "Импорт микса «Selvo»");
    // The request is merely recorded and no file is chosen, so opening the dialog by itself must
    // not leave an error.
    EXPECT_FALSE(s.session->error().has_value());
}

TEST_F(WindowTest, TheMusicTabChoosesThemesAndOpensOneLayerCardAtATime) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    ASSERT_NE(item(window, "musicTabContent"), nullptr);

    QQuickItem* card2 = item(window, "themeCard2");
    ASSERT_NE(card2, nullptr);
    EXPECT_FALSE(card2->isVisible()) << "the theme list starts closed";
    click(window, item(window, "themeDisclosureHeader"));
    ASSERT_TRUE(card2->isVisible());
    clickShown(window, card2);
    EXPECT_EQ(s.session->mix().theme, 2.0);
    // The window's appearance follows the theme of the mix here, so choosing a card changes both.
    EXPECT_EQ(views.content().appearance()->key(), 2);

    // Opening the bass card closes the pad card.
    QQuickItem* padPad = item(window, "layerPad3");
    QQuickItem* bassPad = item(window, "layerPad5");
    ASSERT_NE(padPad, nullptr);
    ASSERT_NE(bassPad, nullptr);
    EXPECT_FALSE(padPad->isVisible());
    clickShown(window, item(window, "layerHeader3"));
    EXPECT_TRUE(padPad->isVisible());
    clickShown(window, item(window, "layerHeader5"));
    EXPECT_FALSE(padPad->isVisible());
    EXPECT_TRUE(bassPad->isVisible());

    // The tab is built afresh each time it shows: every card starts closed.
    click(window, item(window, "tab1"));
    click(window, item(window, "tab0"));
    QQuickItem* again = item(window, "layerPad5");
    ASSERT_NE(again, nullptr);
    // Unlike the mixer, whose open card is kept in the view state, the music tab forgets which one
    // was open.
    EXPECT_FALSE(again->isVisible());
}

TEST_F(WindowTest, DraggingALayerPadShapesTheLayerWithoutScrollingAndSavesAtTheEnd) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    clickShown(window, item(window, "layerHeader4"));
    QQuickItem* pad = item(window, "layerPad4");
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->isVisible());
    // Brings the pad into view before anything is measured. Any scrolling this causes is over by
    // the time `scrolled` is read below.
    pad->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem* scroll = pad->parentItem();
    // Climbs to the nearest scroll area around the pad, the one that could take the drag for a
    // scroll. It is recognised by class name, as that class is not part of Qt's public headers.
    while (scroll != nullptr && !scroll->inherits("QQuickFlickable"))
        scroll = scroll->parentItem();
    ASSERT_NE(scroll, nullptr);
    const double scrolled = scroll->property("contentY").toDouble();
    const int writes = s.store.writeCount();

    // Maps at each call, so the points stay right even if the pad has moved since the last one.
    const auto at = [&](double x, double y) { return pad->mapToScene({x, y}).toPoint(); };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(22, 22));
    // The first value runs from left to right and the second from bottom to top: the top left
    // corner is {0, 1}, and the far end of the drag, at the bottom right, is {1, 0}.
    EXPECT_EQ(s.session->mix().melodyShape, (LayerShape{0, 1}));
    // Goes down in steps of 10 rather than in one jump, because a vertical drag of many small
    // moves is just what a scroll area would take over. The unchanged contentY below shows that
    // the pad kept it.
    for (double y = 30; y < pad->height() - 22; y += 10)
        QTest::mouseMove(window, at(pad->width() - 22, y));
    QTest::mouseMove(window, at(pad->width() - 22, pad->height() - 22));
    EXPECT_EQ(s.session->mix().melodyShape, (LayerShape{1, 0}));
    EXPECT_EQ(scroll->property("contentY").toDouble(), scrolled);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(pad->width() - 22, 152));
    // The count was taken before the press, so a higher one now means that the touch was stored.
    EXPECT_GT(s.store.writeCount(), writes) << "the end of the touch saves the mix";
    auto* summary = item(window, "layerSummary4");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->property("text").toString(), "Сложно · Холодно");
}

TEST_F(WindowTest, ARunningRitualDisablesWhatItOwnsInTheMusicTab) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    s.session->programmes().startRitual(RitualDefinition::library().front());
    QCoreApplication::processEvents();
    for (const char* locked :
         {"loFiBlock", "scaleBlock", "tempoSlider", "themeCard0", "layerLevel3", "layerLevel6"}) {
        QQuickItem* control = item(window, locked);
        ASSERT_NE(control, nullptr) << locked;
        // An item also counts as disabled when a parent is, so this holds whether the ritual locks
        // a control itself or the block around it.
        EXPECT_FALSE(control->isEnabled()) << locked;
    }
    for (const char* free :
         {"appearancePickerBox", "themeDisclosureHeader", "drumButton", "layerHeader3"}) {
        QQuickItem* control = item(window, free);
        ASSERT_NE(control, nullptr) << free;
        EXPECT_TRUE(control->isEnabled()) << free;
    }
    clickShown(window, item(window, "layerHeader6"));
    // A locked layer's card can still be opened to look at; inside, a lock takes the place of the
    // switch that would turn the layer on or off.
    EXPECT_TRUE(item(window, "layerLock6")->isVisible());
    EXPECT_FALSE(item(window, "layerEnable6")->isVisible());
}

TEST_F(WindowTest, TheDrumSheetOpensFromTheMusicTabEditsTheBarAndEscapeClosesItFirst) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    clickShown(window, item(window, "drumButton"));
    ASSERT_TRUE(views.content().drumsOpen());
    QCoreApplication::processEvents();

    clickShown(window, item(window, "drumMode2"));
    EXPECT_EQ(s.session->drumDesign().mode, 2);
    QQuickItem* grid = item(window, "drumGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    const std::uint32_t kick = s.session->drumDesign().kick;
    clickShown(window, item(window, "drumCell0_5"));
    // The bar is a bit mask with one bit per step, so cell 5 is bit 5, worth 32. A click flips
    // that bit and leaves the others: a mask of 33 becomes 1, and a second click would make it 33
    // again.
    EXPECT_EQ(s.session->drumDesign().kick, kick ^ (1u << 5));

    // The keyboard: arrows move between cells, Enter switches the focused one.
    item(window, "drumCell0_5")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Down);
    // From row 0, step 5, Right leads to step 6 and Down to row 1, the snare. In a cell's name the
    // row comes first, then the step.
    QQuickItem* snare6 = item(window, "drumCell1_6");
    ASSERT_TRUE(snare6->hasActiveFocus());
    const std::uint32_t snare = s.session->drumDesign().snare;
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(s.session->drumDesign().snare, snare ^ (1u << 6));

    clickShown(window, item(window, "drumMode1"));
    QQuickItem* map = item(window, "drumMap");
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isVisible());
    clickShown(window, map);
    // clickShown() presses the centre, so both coordinates come out as exactly one half, whatever
    // the size of the map.
    EXPECT_EQ(s.session->drumDesign().x, 0.5);
    EXPECT_EQ(s.session->drumDesign().y, 0.5);

    // Escape closes the sheet and nothing under it.
    views.content().openTuning();
    QCoreApplication::processEvents();
    // The drawer takes the keyboard when it opens, even with the sheet already there. The focus is
    // put back into the sheet so that Escape starts from the top surface.
    item(window, "drumSheetDone")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(views.content().drumsOpen());
    EXPECT_TRUE(views.content().tuningOpen());
}

TEST_F(WindowTest, EnterOnAFocusedControlActsAndSpaceStillPlays) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();

    QQuickItem* picker = item(window, "scalePickerBox");
    ASSERT_NE(picker, nullptr);
    picker->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
    auto* list = picker->property("popup").value<QObject*>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->property("visible").toBool()) << "Space plays and opens nothing";
    // Read first, so that the checks count steps from wherever the mix starts: one arrow with the
    // list closed gives +1, and one more inside the open list, confirmed with Enter, gives +2.
    const int scale = s.session->mix().scale;
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(s.session->mix().scale, scale + 1) << "arrows step through the scales";
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(list->property("visible").toBool()) << "Enter opens the list";
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(list->property("visible").toBool());
    EXPECT_EQ(s.session->mix().scale, scale + 2) << "and Enter takes the highlighted entry";

    item(window, "drumButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(views.content().drumsOpen());
}

} // namespace
} // namespace selvo
