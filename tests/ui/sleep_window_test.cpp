// The sleep window in the main window, offscreen: opened from the studio's sidebar, an export
// imported through the file dialog, a night picked, the manual sheet and the keys; not a
// single QML warning.
#include "screen_colours.h"
#include "sleep_fixture.h"
#include "support/FakeFileDialogs.h"
#include "ui/shell/ShellViews.h"
#include "ui/sleep/SleepPhaseChartItem.h"
#include "ui_session.h"
#include "window_support.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace selvo::test {
namespace {

// Drives the real QML main window with synthetic clicks and keys, then reads the outcome from item
// properties, the view state and the sleep store. SetUp builds a chain in which the session
// receives the store, the views use the session, and the engine loads the window over the views;
// TearDown takes it apart from the other end. The clock stands still at 21:15 on 18 March 2026 in
// Berlin, which makes the expected titles constant. Opening or closing a sheet is followed by
// settle() before popup() is asked whether the sheet exists.
class SleepWindowTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Borrowed: SetUp moves the owning pointer into the session's environment, so this must not be
    // used once `s` has been reset.
    FileSleepStore* store = nullptr;
    test::FakeFileDialogs dialogs;
    std::unique_ptr<UiSession> s;
    std::unique_ptr<ShellViews> views;
    QmlWarnings warnings;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;

    void SetUp() override {
        // Collecting starts before any QML is loaded, so warnings raised while the window is being
        // built count too.
        warnings.start();
        auto log = std::make_unique<FileSleepStore>(dir.filePath(QStringLiteral("log.json")));
        // Taken before the callback below moves `log` away and leaves it empty.
        store = log.get();
        // The callback captures the local `log` by reference, so it has to run before SetUp
        // returns.
        s = std::make_unique<UiSession>(
            GlobalHotKeyFactory{},
            [&log](UiSession&, SessionEnvironment& env) { env.sleepLog = std::move(log); });
        SleepWindowServices services{berlin(), [] { return berlinTime(2026, 3, 18, 21, 15); }};
        views = std::make_unique<ShellViews>(*s->session, dialogs, std::move(services));
        engine = std::make_unique<QQmlApplicationEngine>();
        window = showMainWindow(*engine, *views);
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override {
        // QML bindings still read the views, and the views were built on the session, so the
        // engine goes first and the session last. Warnings are stopped only after that, which also
        // catches bindings that break during destruction.
        engine.reset();
        views.reset();
        s.reset();
        const QStringList messages = warnings.stop();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }

    // Popups show their content in the window's overlay, a child of the content item.
    QQuickItem* item(const char* name) const {
        QQuickItem* hit = findItem(window->contentItem(), QString::fromLatin1(name));
        // A miss is reported by name but null is still returned, because a helper with a return
        // value cannot use ASSERT.
        EXPECT_NE(hit, nullptr) << name;
        return hit;
    }

    // Returns QObject because a Qt Quick popup is not itself an item. Null is a normal answer
    // here, since tests use it to show that a closed sheet no longer exists, so nothing is
    // expected as item() does.
    QObject* popup(const char* name) const {
        return window->contentItem()->findChild<QObject*>(QString::fromLatin1(name));
    }

    // The click goes to the window at the target's centre, so normal hit testing decides who
    // receives it and an item covering the target would take it. The asserts leave only this
    // helper; the calling test carries on.
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible());
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // The first pass runs the handlers that close a sheet and may call deleteLater. Without a
    // running event loop processEvents alone does not carry out those deletions, so they are sent
    // explicitly; the last pass handles whatever the deletions posted.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    ViewState& viewState() { return *views->content().viewState(); }
};

TEST_F(SleepWindowTest, OpensFromTheSidebarImportsAnExportAndShowsAPickedNight) {
    views->content().openAllSettings();
    settle();
    // Null now and found after the click: the sheet is created on opening, not merely made
    // visible.
    EXPECT_EQ(popup("sleepSheet"), nullptr);
    click(item("sleepCalendarLink"));
    settle();
    EXPECT_TRUE(viewState().sleepOpen());
    QObject* sheet = popup("sleepSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->property("visible").toBool());
    EXPECT_EQ(sheet->property("width").toInt(), 880);
    EXPECT_EQ(sheet->property("height").toInt(), 730);
    ASSERT_NE(item("nightTitle"), nullptr);
    EXPECT_EQ(item("nightTitle")->property("text").toString(), "Ночь к 18 марта");
    EXPECT_EQ(item("monthTitle")->property("text").toString(), "март 2026 г.");
    EXPECT_TRUE(item("phasesEmpty")->isVisible());

    click(item("importButton"));
    // The fake dialog only records the request; the import starts when choose() answers it.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    dialogs.choose(
        writeExport(
            dir, {{"AsleepCore", "2026-03-16 23:30:00 +0100", "2026-03-17 02:00:00 +0100", "Watch"},
                  {"AsleepDeep", "2026-03-17 02:00:00 +0100", "2026-03-17 03:00:00 +0100", "Watch"},
                  {"InBed", "2026-03-16 23:00:00 +0100", "2026-03-17 07:00:00 +0100", "Phone"}})
            .toLocalFile());
    // Checked before events run again, while the import's result is still to be delivered by
    // finishImport().
    EXPECT_FALSE(item("importButton")->isEnabled());
    finishImport(*store);
    settle();
    EXPECT_TRUE(item("importButton")->isEnabled());
    EXPECT_TRUE(item("sleepMessage")
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Добавлено записей сна: 3.")));

    click(item("day17"));
    EXPECT_EQ(item("nightTitle")->property("text").toString(), "Ночь к 17 марта");
    EXPECT_FALSE(item("phasesEmpty")->isVisible());
    QQuickItem* chart = item("phaseChart");
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->height(), 190);
    // Awake, REM, core and deep keep their rows even though this night has only core and deep.
    EXPECT_EQ(chart->property("rowCount").toInt(), 4);
    auto* painted = qobject_cast<SleepPhaseChartItem*>(chart);
    ASSERT_NE(painted, nullptr);
    // Three records were imported, but the Phone's InBed belongs to the other source and is not
    // drawn.
    EXPECT_EQ(painted->model().layout(chart->size()).bars.size(), 2); // core, deep of Watch
    EXPECT_EQ(item("sourcePicker")->property("currentText").toString(), "Watch");
    // 23:30 to 02:00 is 2 h 30 min of core, and the hour of deep sleep makes 3 h 30 min.
    EXPECT_EQ(item("sleepTotal")->property("text").toString(), "3 ч 30 мин");
    EXPECT_FALSE(chart->grabToImage().isNull());

    click(item("clearMessage"));
    // The text comes from the store, so the button has to clear it there and not just hide it.
    EXPECT_EQ(store->message(), std::nullopt);
}

TEST_F(SleepWindowTest, TheSourcePickerHighlightsReadablyAndEndsALongSourceWithAnEllipsis) {
    const char* longSource = "Часы Александры Константиновны Преображенской-Вишневецкой, вторые";
    const QString watch = QString::fromUtf8(longSource);
    store->importHealth(writeExport(
        dir, {{"AsleepCore", "2026-03-16 23:30:00 +0100", "2026-03-17 02:00:00 +0100", longSource},
              {"InBed", "2026-03-16 23:00:00 +0100", "2026-03-17 07:00:00 +0100", "Phone"}}));
    finishImport(*store);
    viewState().setSleepOpen(true);
    settle();
    click(item("day17"));
    QQuickItem* picker = item("sourcePicker");
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->property("count").toInt(), 2);
    // The picker's value stays whole; only the text item that displays it is cut short.
    EXPECT_EQ(picker->property("currentText").toString(), watch);
    auto* shown = picker->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->property("text").toString(), watch);
    EXPECT_TRUE(shown->property("truncated").toBool()) << "the box ends the name with «…»";

    expectReadableHighlight(window, picker, "the sleep window's source picker");
}

TEST_F(SleepWindowTest, EscapeClosesOnlyTheTopSheetAndSpaceStillPlays) {
    viewState().setSleepOpen(true);
    settle();
    click(item("addNightButton"));
    settle();
    QObject* manual = popup("manualSheet");
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->property("visible").toBool());
    // The sheet opens with a valid night already filled in, so it can be saved without typing.
    EXPECT_TRUE(item("manualSave")->isEnabled());
    EXPECT_FALSE(item("manualWarning")->isVisible());

    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s->session->playing());
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    // One Escape removes the manual sheet alone: the sleep window stays open and the unsaved night
    // is dropped.
    EXPECT_EQ(popup("manualSheet"), nullptr);
    EXPECT_TRUE(viewState().sleepOpen());
    EXPECT_TRUE(store->archive().diary.isEmpty());

    // Pausing again here lets the last Space of the test prove that it started playback.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(s->session->playing());

    // The manual sheet saves a night for the selected morning.
    click(item("addNightButton"));
    settle();
    click(item("manualSave"));
    settle();
    EXPECT_EQ(popup("manualSheet"), nullptr);
    ASSERT_EQ(store->archive().diary.size(), 1);
    // The night belongs to the morning it ends on, so the selected 18 March gives the end, 07:30.
    EXPECT_EQ(store->archive().diary[0].end, berlinTime(2026, 3, 18, 7, 30));

    // Tab reaches the month buttons; Enter presses them, Space still plays.
    QQuickItem* next = item("nextMonth");
    // The limit of 60 presses ends the loop if focus never arrives, and the assert below then
    // stops the test.
    for (int i = 0; i < 60 && !next->hasActiveFocus(); ++i)
        QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(next->hasActiveFocus());
    // Qt Quick Controls set this only for focus gained by keyboard, which is when a focus mark is
    // needed.
    EXPECT_TRUE(next->property("visualFocus").toBool());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(item("monthTitle")->property("text").toString(), "апрель 2026 г.");
    // A focused button normally takes Space as a press; the month staying at April shows that it
    // did not.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(item("monthTitle")->property("text").toString(), "апрель 2026 г.");
    EXPECT_TRUE(s->session->playing());

    // Escape ends the sleep window once it is the top surface.
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(viewState().sleepOpen());
    EXPECT_EQ(popup("sleepSheet"), nullptr);

    // A new opening starts afresh; the close button ends it too.
    viewState().setSleepOpen(true);
    settle();
    EXPECT_EQ(item("nightTitle")->property("text").toString(), "Ночь к 18 марта");
    click(item("closeSleep"));
    settle();
    EXPECT_FALSE(viewState().sleepOpen());
}

} // namespace
} // namespace selvo::test
