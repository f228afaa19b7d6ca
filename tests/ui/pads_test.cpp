// The pads' geometry and touch rules, and the painted pads on a real window: a press sets the
// values, the pad keeps its drag from a scroll area, and every touch ends its edit once.
#include "ui/controls/DrumMapRenderer.h"
#include "ui/controls/LayerPadItem.h"
#include "ui/controls/LayerPadRenderer.h"
#include "ui/controls/PadGeometry.h"
#include "ui/controls/PadTouch.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace selvo {
namespace {

// The tests climb from plain arithmetic to a live window. First come the mapping between points
// and values and the touch state fed with event sequences, then the renderers, checked by reading
// pixels where the mapping predicts the puck, and last a pad item in a QML window driven by
// simulated mouse and keys. They share one convention: x grows from 0 at the left to 1 at the
// right, y from 0 at the bottom to 1 at the top, inside an inset on each side.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The travel is the size less the inset on both sides: 400 x 174 with inset 22 leaves 356 x 130,
// so (378, 152) is the far right and the bottom, giving {1, 0}. Points beyond the travel are held
// at its edge. In the 30 x 44 case the travel would be -14 and 0, so both become 1: x is (23 - 22)
// / 1 = 1, and y would be 2 but is held at 1.
TEST(PadGeometryTest, APointMapsToTheValuesWhosePuckSitsUnderIt) {
    const struct {
        double inset;
        QSizeF size;
        QPointF point;
        PadValues values;
    } cases[] = {
        // The layer shape pad.
        {22, {400, 174}, {22, 22}, {0, 1}},
        {22, {400, 174}, {378, 152}, {1, 0}},
        {22, {400, 174}, {200, 87}, {0.5, 0.5}},
        {22, {400, 174}, {5, 200}, {0, 0}},
        // The drum map.
        {26, {600, 260}, {26, 26}, {0, 1}},
        {26, {600, 260}, {574, 234}, {1, 0}},
        {26, {600, 260}, {300, 130}, {0.5, 0.5}},
        {26, {600, 260}, {-40, 300}, {0, 0}},
        // A point that is no point lands in the middle.
        {22, {400, 174}, {nan, nan}, {0.5, 0.5}},
        // A pad smaller than its margins travels 1 point.
        {22, {30, 44}, {23, 21}, {1, 1}},
    };
    for (const auto& c : cases) {
        const PadGeometry g(c.inset, c.size);
        EXPECT_EQ(g.valuesAt(c.point), c.values) << c.point.x() << ',' << c.point.y();
        // The way back is checked just for points inside the travel. A point held at the edge
        // cannot return to where it was, comparisons with NaN are false, and the pad smaller than
        // its margins fails the width test, so those cases skip it.
        if (c.point.x() >= c.inset && c.point.x() <= c.size.width() - c.inset &&
            c.point.y() >= c.inset && c.point.y() <= c.size.height() - c.inset) {
            EXPECT_EQ(g.puckCentre(c.values), c.point);
        }
    }
    // Values that cannot be shown are drawn cleaned: not a number at the centre of the travel.
    EXPECT_EQ(PadGeometry(22, {400, 174}).puckCentre({nan, 2}), QPointF(200, 22));
}

// Each case plays a list of events on a fresh touch and adds up how many calls report that they
// ended an edit. In the locked case, disable ends it, and the later release and cancel must both
// report nothing.
TEST(PadTouchTest, EveryWayATouchEndsEndsItsEditOnce) {
    enum Event { press, releaseEnabled, releaseDisabled, cancel, disable, disappear };
    const struct {
        const char* name;
        std::vector<Event> events;
        int editsEnded;
    } cases[] = {
        {"tap", {press, releaseEnabled}, 1},
        {"drag, then the platform drops the grab", {press, press, releaseEnabled, cancel}, 1},
        {"locked mid-drag, then let go", {press, press, disable, releaseDisabled, cancel}, 1},
        {"cancelled", {press, cancel, disappear}, 1},
        {"removed mid-drag", {press, disappear, cancel}, 1},
        {"never touched", {disable, disappear, cancel}, 0},
    };
    for (const auto& c : cases) {
        PadTouch touch;
        int ended = 0;
        for (const Event e : c.events) {
            switch (e) {
            case press:
                // A press event also stands for a move: repeating it must keep the same touch
                // going rather than start a second edit.
                EXPECT_TRUE(touch.change(true));
                EXPECT_TRUE(touch.touching());
                break;
            case releaseEnabled:
                // The result adds 1 when this call ended the edit and 0 when no touch was left to
                // end.
                ended += touch.end(true);
                break;
            case releaseDisabled:
                ended += touch.end(false);
                break;
            // Cancelling, locking and removal share one call, so whichever comes first ends the
            // edit and the others find nothing.
            case cancel:
            case disable:
            case disappear:
                ended += touch.interrupt();
                break;
            }
        }
        EXPECT_EQ(ended, c.editsEnded) << c.name;
        EXPECT_FALSE(touch.touching()) << c.name;
    }
    PadTouch disabled;
    // A pad that is disabled from the start refuses the touch, so there is no edit to end later.
    EXPECT_FALSE(disabled.change(false));
    EXPECT_FALSE(disabled.touching());
}

// The point is rounded to the nearest whole pixel before it is read.
QColor pixel(const QImage& image, QPointF at) {
    return image.pixelColor(at.toPoint());
}

TEST(PadRendererTest, ThePuckIsDrawnWhereTheGeometryPutsIt) {
    const QColor accent(240, 200, 120);
    {
        QImage image(400, 174, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        // The values are unusable on purpose: NaN lands in the middle of the width, and 2 is held
        // at 1, the top of the travel.
        LayerPadRenderer::draw(p, image.size(), {nan, 2}, false,
                               {QColor(40, 30, 20), accent, QColor(180, 170, 150)});
        p.end();
        EXPECT_EQ(pixel(image, {200, 22}), accent) << "the dot, centred and at the top";
        // Between the dot and the ring: the translucent fill over the background.
        EXPECT_NE(pixel(image, {200 + 12, 22}), accent);
    }
    {
        QImage image(600, 260, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        DrumMapRenderer::draw(p, image.size(), {0.25, 0.75}, accent, Qt::gray,
                              {"a", "b", "c", "d"});
        p.end();
        // The drum map's travel is 548 x 208 inside an inset of 26. The value y = 0.75 lies a
        // quarter of the way down from the top, so the puck's centre is at (163, 78).
        EXPECT_EQ(pixel(image, {26 + 548 * 0.25, 26 + 208 * 0.25}), accent);
    }
}

TEST(PadRendererTest, TheLayerPuckIsStrongerOnlyWhileTouched) {
    EXPECT_EQ(LayerPadRenderer::puckFillOpacity(true), 0.25);
    EXPECT_EQ(LayerPadRenderer::puckFillOpacity(false), 0.12);
    const auto drawn = [](bool touching) {
        QImage image(200, 174, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        // Apart from the touching flag both pictures get the same input, so any difference between
        // them comes from the touch.
        LayerPadRenderer::draw(p, image.size(), {0.5, 0.5}, touching,
                               {QColor(40, 30, 20), QColor(240, 200, 120), Qt::gray});
        return image;
    };
    EXPECT_NE(drawn(true), drawn(false));
}

// A layer pad in a real window, inside a scroll area taller than the window.
class LayerPadWindowTest : public ::testing::Test {
  protected:
    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the QML objects need their engine while they live.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    // This pointer and the pad's are borrowed from the window's object tree and are valid only as
    // long as the window is.
    QQuickItem* flickable = nullptr;
    LayerPadItem* pad = nullptr;

    void SetUp() override {
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Selvo
            Window {
                width: 400; height: 300
                Flickable {
                    objectName: "scroll"
                    anchors.fill: parent
                    contentHeight: 1000
                    LayerPad { objectName: "pad"; y: 40; width: 400; height: 174 }
                }
            })",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        // The cast also gives null when the QML failed to load, so the component's own error text
        // is printed here.
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->show();
        // The simulated events below need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        flickable = window->findChild<QQuickItem*>("scroll");
        pad = window->findChild<LayerPadItem*>("pad");
        ASSERT_NE(flickable, nullptr);
        ASSERT_NE(pad, nullptr);
    }

    // A point of the pad in window coordinates.
    QPoint at(double x, double y) const { return pad->mapToScene(QPointF(x, y)).toPoint(); }
};

TEST_F(LayerPadWindowTest, APressSetsTheShapeADragKeepsThePadAndTheReleaseEndsTheEditOnce) {
    QSignalSpy moved(pad, &PadItem::moved);
    QSignalSpy ended(pad, &PadItem::editEnded);

    // (22, 22) is the top left corner of the travel, so the press alone must report x = 0 and y =
    // 1.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, at(22, 22));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.last().at(0).toDouble(), 0.0);
    EXPECT_EQ(moved.last().at(1).toDouble(), 1.0);
    EXPECT_TRUE(pad->touching());

    // A long vertical drag: the scroll area would take it over, the pad keeps it.
    for (int y = 30; y <= 160; y += 10)
        QTest::mouseMove(window.get(), at(200, y));
    EXPECT_EQ(flickable->property("contentY").toDouble(), 0.0);
    // The last move was to (200, 160): x is (200 - 22) / 356 = 0.5, and y = 160 lies below the
    // travel's end at 152, so it is held at 0.
    EXPECT_EQ(moved.last().at(0).toDouble(), 0.5);
    EXPECT_EQ(moved.last().at(1).toDouble(), 0.0);
    EXPECT_EQ(ended.count(), 0);

    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, at(200, 160));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(pad->touching());
}

TEST_F(LayerPadWindowTest, LockingThePadMidDragEndsTheEditAtOnceAndOnlyOnce) {
    QSignalSpy moved(pad, &PadItem::moved);
    QSignalSpy ended(pad, &PadItem::editEnded);
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, at(100, 100));
    QTest::mouseMove(window.get(), at(120, 100));
    pad->setEnabled(false);
    // Checked straight after the call, with no waiting: the edit has to end inside setEnabled
    // itself.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(pad->touching());

    // Counted after the lock, so that the moves of the drag before it do not matter.
    const int moves = moved.count();
    QTest::mouseMove(window.get(), at(300, 50));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, at(300, 50));
    EXPECT_EQ(moved.count(), moves) << "a locked pad ignores the finger";
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(LayerPadWindowTest, HidingThePadMidDragEndsTheEdit) {
    QSignalSpy ended(pad, &PadItem::editEnded);
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, at(100, 100));
    pad->setVisible(false);
    EXPECT_EQ(ended.count(), 1);
    // The button is still down when the pad disappears; the late release must not end the edit a
    // second time.
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, at(100, 100));
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(LayerPadWindowTest, ArrowKeysStepTheValuesAndEachStepIsAnEdit) {
    pad->setValueX(0.5);
    pad->setValueY(0.98);
    // Key events go to the item with active focus, so without this the clicks below would not
    // reach the pad.
    pad->forceActiveFocus();
    ASSERT_TRUE(pad->hasActiveFocus());
    // The spies start after the values are set up, so they count what the keys cause and nothing
    // earlier.
    QSignalSpy moved(pad, &PadItem::moved);
    QSignalSpy ended(pad, &PadItem::editEnded);

    QTest::keyClick(window.get(), Qt::Key_Right);
    ASSERT_EQ(moved.count(), 1);
    // One key press moves a value by 0.05 and reports both values, the other one unchanged.
    EXPECT_DOUBLE_EQ(moved.last().at(0).toDouble(), 0.55);
    EXPECT_DOUBLE_EQ(moved.last().at(1).toDouble(), 0.98);
    QTest::keyClick(window.get(), Qt::Key_Up);
    // 0.98 + 0.05 would be 1.03, so the step is cut short at 1.
    EXPECT_EQ(moved.last().at(1).toDouble(), 1.0) << "held at the top";
    // One finished edit for each of the two key clicks, with no touch involved.
    EXPECT_EQ(ended.count(), 2);
}

} // namespace
} // namespace selvo
