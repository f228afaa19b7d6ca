// The station studio sheet in the main window, offscreen: it opens on its link's tab, loads
// without a QML warning, takes typed spaces, reaches every control with Tab and closes with
// Escape after its alert.
#include "session/StationController.h"
#include "station_session.h"
#include "support/FakeFileDialogs.h"
#include "ui/shell/ShellViews.h"
#include "window_support.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <functional>
#include <gtest/gtest.h>

namespace selvo::test {
namespace {

// Drives the real main window with synthetic clicks and key events, and checks each result both in
// the QML items and in the Session behind them. SetUp builds the views over the session and loads
// the window; a test then calls open() with a tab index and finds its items by object name. Since
// layout follows a change only at the next polish, helpers that scroll or open something wait for
// it before coordinates are read. TearDown fails the test for a QML warning gathered anywhere
// between loading and the destruction of the engine.
class StationWindowTest : public ::testing::Test {
  protected:
    StationSession s;
    // Both pointers borrow from `s`, so it has to stay declared above them: members are
    // initialised in declaration order.
    ScriptedSpeaker* speaker = s.speaker;
    Session* session = &s.session();
    FakeFileDialogs dialogs;
    std::unique_ptr<ShellViews> views;
    QmlWarnings warnings;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;

    void SetUp() override {
        views = std::make_unique<ShellViews>(*session, dialogs);

        // Capture starts before the engine exists, so warnings raised while the window loads are
        // counted too.
        warnings.start();
        engine = std::make_unique<QQmlApplicationEngine>();
        window = showMainWindow(*engine, *views);
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // `window` without checking it.
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override {
        // The engine goes first, while the views its QML is bound to are still alive and warnings
        // are still being captured.
        engine.reset();
        const QStringList messages = warnings.stop();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }

    QQuickItem* item(const char* name) const {
        // Starts one level above the content item when it has a parent, so that its siblings are
        // searched as well.
        return findItem(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                            : window->contentItem(),
                        QString::fromLatin1(name));
    }
    // Searches the QObject tree, which can also hold objects that are not QQuickItems. open()
    // needs only its `opened` property.
    QObject* sheet() const { return window->findChild<QObject*>("stationSheet"); }
    bool shown(const char* name) const {
        QQuickItem* it = item(name);
        // isVisible() is also false when an ancestor is hidden, so the contents of an unselected
        // tab count as not shown. So does a name that is not found.
        return it != nullptr && it->isVisible();
    }
    // Whether the item lies within the sheet's scrolled view.
    bool onScreen(QQuickItem* it) const {
        QQuickItem* view = item("stationScroll");
        const QRectF box = it->mapRectToItem(view, QRectF(0, 0, it->width(), it->height()));
        // Only the vertical extent is compared, and without tolerance: an item cut by a fraction
        // of a point is off screen, and one taller than the view can never pass.
        return box.top() >= 0 && box.bottom() <= view->height();
    }
    // A click where the item is, once the keyboard focus has scrolled it into view.
    void click(const char* name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name;
        // An item that Tab does not reach is clicked where it already lies, without scrolling.
        if (target->activeFocusOnTab()) {
            target->forceActiveFocus(Qt::TabFocusReason);
            // The scroll has to finish before the centre is computed, or the click would land
            // where the item used to be.
            settle();
        }
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Types `text` as key presses carrying each character, as a keyboard layout would.
    void type(const QString& text) {
        // Sends one press and release per UTF-16 unit. That is enough for the Cyrillic letters,
        // digits and signs typed here, which take one unit each.
        for (const QChar c : text) {
            // The field inserts the event's text, so letters need no key code. Space keeps its
            // real one, so that whatever handles the Space key in the window sees it as it would a
            // real press.
            QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_unknown,
                            Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, c == u' ' ? Qt::Key_Space : Qt::Key_unknown,
                              Qt::NoModifier, QString(c));
            // sendEvent delivers at once and takes no ownership, so events on the stack are fine
            // and the stored text can be checked right after type().
            QGuiApplication::sendEvent(window, &press);
            QGuiApplication::sendEvent(window, &release);
        }
    }
    // Layouts place what just became visible when the window is next polished.
    void settle() { ASSERT_TRUE(QQuickTest::qWaitForPolish(window)); }
    void open(int tab) {
        views->content().openStation(tab);
        // `opened` turns true only after the popup's opening transition, so the polish wait that
        // follows sees the sheet in its final place. Tab 0 is the retail tab, 1 the brand tab.
        QTRY_VERIFY(sheet()->property("opened").toBool());
        settle();
    }
};

TEST_F(StationWindowTest, TheSheetOpensOnTheTabOfItsLinkAndItsSegmentsSwitch) {
    open(1);
    EXPECT_TRUE(shown("brandTab"));
    EXPECT_FALSE(shown("retailTab"));
    EXPECT_TRUE(shown("intervalLine"));
    // The untouched settings read 1.7 minutes. At the rate of the next test, 6.8 minutes for 128
    // bars, that fits 32 bars.
    EXPECT_EQ(item("intervalLine")->property("text").toString(),
              "Интервал · примерно 1.7 мин при умеренном темпе");
    // Nothing has spoken yet, so there is no status to show; the preview test sees this line
    // appear.
    EXPECT_FALSE(shown("stationStatus"));
    EXPECT_FALSE(shown("saveWav"));
    click("stationTabs_0");
    settle();
    EXPECT_TRUE(shown("retailTab"));

    QTest::keyClick(window, Qt::Key_Escape);
    // The sheet must be closed before open(0), or the second call would act on a sheet that is
    // still open.
    QTRY_VERIFY(!views->content().stationOpen());
    open(0);
    EXPECT_TRUE(shown("retailTab"));
    EXPECT_FALSE(shown("brandTab"));
}

TEST_F(StationWindowTest, AnImportedIntervalShowsUntilTheSliderMovesItToAStop) {
    // The settings are copied, changed in one field and written back whole, so the others keep
    // their values. 30 bars is not a stop of the slider.
    StationSettings imported = session->station().stationSettings();
    imported.intervalBars = 30;
    session->station().setStationSettings(imported);
    open(1);
    // 30 bars at 6.8 / 128 minutes each come to about 1.59, shown as 1.6.
    EXPECT_EQ(item("intervalLine")->property("text").toString(),
              "Интервал · примерно 1.6 мин при умеренном темпе");
    item("intervalSlider")->forceActiveFocus(Qt::TabFocusReason);
    // From 30 the slider goes to the next stop, 32, instead of adding a step to the imported
    // value. Two presses back from there reach 24.
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(session->station().stationSettings().intervalBars, 32);
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(session->station().stationSettings().intervalBars, 24);
    // At four bars a press, the whole range from 8 to 128 takes 30 presses, so 40 run past the end
    // and show that the value stops there. The loop after this one does the same upwards, with Up
    // in place of Right.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(session->station().stationSettings().intervalBars, 8);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(session->station().stationSettings().intervalBars, 128);
    EXPECT_EQ(item("intervalLine")->property("text").toString(),
              "Интервал · примерно 6.8 мин при умеренном темпе");
}

TEST_F(StationWindowTest, ApplyingAPresetMarksItsCardAndEnablesTheWayBack) {
    open(0);
    EXPECT_FALSE(item("restoreRetail")->isEnabled());
    click("retailApply_cafe");
    EXPECT_EQ(session->station().retailProfileID(), "cafe");
    QQuickItem* card = item("retailCard_cafe");
    ASSERT_NE(card, nullptr);
    // The check mark's name carries no profile, unlike the card's and the button's, so it is
    // looked up inside this card.
    EXPECT_TRUE(findItem(card, "retailCheck")->isVisible());
    EXPECT_EQ(item("retailApply_cafe")->property("text").toString(), "Применить снова");
    EXPECT_TRUE(item("restoreRetail")->isEnabled());
    // Applying a preset must not start playback by itself.
    EXPECT_FALSE(session->playing());
}

TEST_F(StationWindowTest, TypedSpacesStayOnScreenWhileTheStoredTextIsCleaned) {
    open(1);
    click("brandField");
    QQuickItem* field = item("brandField");
    // type() sends its events to the window, which passes them to the focused item, so the rest of
    // the test depends on this focus.
    ASSERT_TRUE(field->hasActiveFocus());
    type(QStringLiteral("Кофе"));
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(field->property("text").toString(), "Кофе ");
    // The trailing space is on screen but not stored. Were the field rewritten from the stored
    // text after each key, the space would vanish and the next letters would give "Кофебар".
    EXPECT_EQ(session->station().stationSettings().brand, "Кофе");
    EXPECT_FALSE(session->playing()) << "Space types in a text field";
    type(QStringLiteral("бар"));
    EXPECT_EQ(session->station().stationSettings().brand, "Кофе бар");

    // In the offer, a line break and spaces are kept on screen and stored as one space.
    click("offerField");
    type(QStringLiteral("Скидка"));
    QTest::keyClick(window, Qt::Key_Return);
    type(QStringLiteral("  10 %"));
    // The line break and the two spaces before "10" form one run and are stored as a single space.
    EXPECT_EQ(session->station().stationSettings().offer, "Скидка 10 %");
    EXPECT_FALSE(session->playing());

    // Leaving the field shows what was stored.
    click("brandField");
    // The extra space makes the screen differ from the stored text again, so that moving to the
    // offer has something to clean up.
    QTest::keyClick(window, Qt::Key_Space);
    click("offerField");
    EXPECT_EQ(field->property("text").toString(), "Кофе бар");
}

TEST_F(StationWindowTest, TheScriptFieldGrowsFromTwoToFiveWholeLinesAndThenScrolls) {
    open(1);
    QQuickItem* field = item("scriptField");
    ASSERT_NE(field, nullptr);
    // The text area inside the field's scroll view.
    const std::function<QQuickItem*(QQuickItem*)> edit = [&](QQuickItem* at) -> QQuickItem* {
        // inherits() compares class names through the meta-object and accepts derived classes, so
        // a TextArea matches without a private Qt header.
        if (at->inherits("QQuickTextEdit")) return at;
        for (QQuickItem* child : at->childItems())
            if (QQuickItem* hit = edit(child)) return hit;
        return nullptr;
    };
    QQuickItem* area = edit(field);
    ASSERT_NE(area, nullptr);
    // While the field holds the keyboard it shows what was typed, line breaks included.
    area->forceActiveFocus();
    // contentHeight covers the text alone, so the padding is added before it is compared with the
    // field's height.
    const double margins =
        area->property("topPadding").toDouble() + area->property("bottomPadding").toDouble();
    // Fills the area with the numbers 1 to `lines`, one to a line and too short to wrap, and
    // returns the height of the outer field once the layout has settled.
    const auto linesShown = [&](int lines) {
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QString::number(i);
        area->setProperty("text", text.join('\n'));
        settle();
        EXPECT_EQ(area->property("lineCount").toInt(), lines);
        return field->height();
    };
    const double two = linesShown(2);
    // contentHeight belongs to the text set last, so it has to be read before the next
    // linesShown() call.
    const double twoLines = area->property("contentHeight").toDouble();
    const double five = linesShown(5);
    const double fiveLines = area->property("contentHeight").toDouble();
    EXPECT_DOUBLE_EQ(linesShown(1), two) << "never lower than two lines";
    EXPECT_NEAR(two, twoLines + margins, 0.5);
    EXPECT_NEAR(five, fiveLines + margins, 0.5) << "five whole lines, no part of a sixth";
    EXPECT_DOUBLE_EQ(linesShown(8), five) << "taller texts scroll";
}

TEST_F(StationWindowTest, TabReachesEveryControlOfTheBrandTab) {
    open(1);
    QQuickItem* done = item("stationDone");
    ASSERT_NE(done, nullptr);
    done->forceActiveFocus(Qt::TabFocusReason);
    QStringList reached;
    // 40 presses leave room beyond the 15 names listed below for stops that are not listed. Only
    // membership is checked, not the order.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        // Focus may sit on an unnamed inner part, such as the text area within the script field,
        // so the nearest named ancestor is recorded.
        for (QQuickItem* it = window->activeFocusItem(); it != nullptr; it = it->parentItem())
            if (!it->objectName().isEmpty()) {
                reached << it->objectName();
                break;
            }
    }
    for (const char* name :
         {"stationTabs", "brandField", "offerField", "scriptField", "stationSwitch", "voiceSwitch",
          "voicePicker", "voiceVolumeSlider", "intervalSlider", "previewButton", "stopVoiceButton",
          "wavLength", "startWav", "exportPackage", "importPackage"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name;

    // Each control the focus reaches scrolls into view.
    for (const char* name : {"importPackage", "brandField", "previewButton"}) {
        QQuickItem* target = item(name);
        target->forceActiveFocus(Qt::TabFocusReason);
        settle();
        EXPECT_TRUE(onScreen(target)) << name;
    }
}

TEST_F(StationWindowTest, PreviewSpeaksAndTheStatusLineShowsIt) {
    open(1);
    click("previewButton");
    ASSERT_EQ(speaker->spoken.size(), 1u);
    EXPECT_TRUE(shown("stationStatus"));
    EXPECT_EQ(item("stationStatus")->property("text").toString(), "Предпрослушивание голоса");
    click("stopVoiceButton");
    EXPECT_FALSE(session->station().stationVoice().speaking());
    // Stopping the voice does not hide the status line.
    EXPECT_TRUE(shown("stationStatus"));
}

TEST_F(StationWindowTest, SpaceOnTheAlertPlaysAndEscapeClosesTheAlertBeforeTheSheet) {
    open(1);
    // The path cannot be read, so the import fails and raises the alert without going through a
    // file dialog.
    views->station().importFile(QStringLiteral("/nonexistent/файл.selvo"));
    QObject* alert = window->findChild<QObject*>("stationAlert");
    ASSERT_NE(alert, nullptr);
    QTRY_VERIFY(alert->property("opened").toBool());
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(session->playing());
    EXPECT_TRUE(views->station().errorShown()) << "Space is not a press of its button";
    // The first Space started playback and this one pauses it; the alert stays up through both.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(session->playing());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!views->station().errorShown());
    // One Escape closes only the topmost popup, so the sheet needs a second one.
    EXPECT_TRUE(views->content().stationOpen());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!views->content().stationOpen());
}

TEST_F(StationWindowTest, SpaceKeepsPlayAndPauseOnEveryControlAndEnterPressesIt) {
    open(1);
    for (const char* name :
         {"previewButton", "stationSwitch", "intervalSlider", "stationTabs", "voicePicker"}) {
        item(name)->forceActiveFocus(Qt::TabFocusReason);
        const bool before = session->playing();
        QTest::keyClick(window, Qt::Key_Space);
        // Compared with the state just before the press, because each Space flips it and the loop
        // never resets it.
        EXPECT_NE(session->playing(), before) << name;
    }
    // None of the Space presses may have reached the control in focus: no preview was spoken and
    // the station was not switched on.
    EXPECT_TRUE(speaker->spoken.empty());
    EXPECT_FALSE(session->station().stationSettings().enabled);
    // Five flips from a paused start leave the session playing. The last loop expects its first
    // Space to start playback.
    session->pause();

    item("previewButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(speaker->spoken.size(), 1u);
    item("stationSwitch")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(session->station().stationSettings().enabled);

    // Once the sheet is closed, the window's own Space plays and pauses alone.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!views->content().stationOpen());
    // If two handlers took the same Space, they would cancel out and the first pass would find the
    // session still paused.
    for (const bool playing : {true, false}) {
        QTest::keyClick(window, Qt::Key_Space);
        EXPECT_EQ(session->playing(), playing);
    }
}

} // namespace
} // namespace selvo::test
