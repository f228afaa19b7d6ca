// Objects made on first use: nothing before it is wanted, once when it is, kept afterwards, in
// the context it was written in; a preloaded one waits for the window's first frame.
#include "ui/shell/LazyObject.h"
#include "window_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace selvo {
namespace {

// Bound components, as in the main window: the made objects reach the ids around them.
constexpr const char* scene = R"(
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

Window {
    id: root
    width: 300; height: 300
    property bool pageWanted: false
    property bool sheetWanted: false
    property int pagesMade: 0
    Item {
        id: pages
        objectName: "pages"
        Item { objectName: "home" }
        LazyObject {
            objectName: "pageMaker"
            wanted: root.pageWanted
            Item {
                objectName: "page"
                readonly property Item neighbour: pages
                Component.onCompleted: root.pagesMade++
            }
        }
    }
    LazyObject {
        objectName: "sheetMaker"
        wanted: root.sheetWanted
        Popup { objectName: "sheet"; visible: root.sheetWanted; width: 50; height: 50 }
    }
    LazyObject {
        objectName: "preloader"
        preload: true
        Item { objectName: "early" }
    }
}
)";

// The engine is declared before the window, so it is destroyed after it. SetUp builds the scene
// afresh for each test and leaves the window hidden; a test that needs a frame shows it itself.
class LazyObjectTest : public ::testing::Test {
  protected:
    test::QmlWarnings warnings;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    void SetUp() override {
        warnings.start();
        QQmlComponent component(&engine);
        component.setData(scene, QUrl("qrc:/lazy_object_test.qml"));
        // The cast gives null both when the component fails to create and when its root is not a
        // window, so the check below covers both and prints the component's own errors.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    }

    void TearDown() override {
        // The window goes first, while warnings are still collected, so a binding that complains
        // during destruction fails the test too.
        window.reset();
        const QStringList messages = warnings.stop();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }

    LazyObject* maker(const char* name) const {
        return window->findChild<LazyObject*>(QString::fromLatin1(name));
    }
};

TEST_F(LazyObjectTest, NothingIsMadeUntilWantedThenOnceAndKeptInItsPlace) {
    LazyObject* pageMaker = maker("pageMaker");
    ASSERT_NE(pageMaker, nullptr);
    EXPECT_EQ(pageMaker->object(), nullptr);
    EXPECT_EQ(window->findChild<QObject*>("page"), nullptr);

    QSignalSpy made(pageMaker, &LazyObject::objectChanged);
    window->setProperty("pageWanted", true);
    // Read straight after the property write, with no event loop in between, so the object has to
    // be made synchronously.
    auto* page = qobject_cast<QQuickItem*>(pageMaker->object());
    ASSERT_NE(page, nullptr) << "made at once";
    EXPECT_EQ(made.count(), 1);
    auto* pages = window->findChild<QQuickItem*>("pages");
    EXPECT_EQ(page->parentItem(), pages);
    // The item "home" has index 0 and the page index 1, so the maker itself takes no place among
    // the child items.
    EXPECT_EQ(pages->childItems().indexOf(page), 1) << "after the items written before it";
    EXPECT_EQ(page->property("neighbour").value<QQuickItem*>(), pages);

    // Wanted falls and rises again, and the same object must still be there. `pagesMade` grows in
    // Component.onCompleted, so a second copy would bring it to 2.
    window->setProperty("pageWanted", false);
    window->setProperty("pageWanted", true);
    EXPECT_EQ(pageMaker->object(), page);
    EXPECT_EQ(window->property("pagesMade").toInt(), 1);
    EXPECT_EQ(made.count(), 1);

    // A popup finds its parent item as if it had been written there.
    window->setProperty("sheetWanted", true);
    QObject* sheet = maker("sheetMaker")->object();
    ASSERT_NE(sheet, nullptr);
    // The popup's `visible` is bound to the same property that wants it, so it is visible as soon
    // as it is made.
    EXPECT_TRUE(sheet->property("visible").toBool());
    EXPECT_EQ(sheet->property("parent").value<QQuickItem*>(), window->contentItem());
}

TEST_F(LazyObjectTest, APreloadedObjectWaitsForTheFirstFrameUnlessWantedSooner) {
    LazyObject* preloader = maker("preloader");
    ASSERT_NE(preloader, nullptr);
    // Nothing has shown the window so far, so running the pending events must not be enough to
    // make the object.
    QCoreApplication::processEvents();
    EXPECT_EQ(preloader->object(), nullptr) << "no frame yet";

    // Wanted before the window shows: made at once.
    maker("pageMaker")->setWanted(true);
    EXPECT_NE(maker("pageMaker")->object(), nullptr);

    QSignalSpy made(preloader, &LazyObject::objectChanged);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The object may already have been made while the window was being exposed. Waiting would then
    // be for a second signal, so the count is looked at first.
    ASSERT_TRUE(made.count() == 1 || made.wait(60'000));
    EXPECT_EQ(preloader->object()->objectName(), "early");
}

} // namespace
} // namespace selvo
