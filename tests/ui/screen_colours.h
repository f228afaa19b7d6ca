#pragma once
// What a control looks like on the screen, read from a picture of its window: the colour at a
// point of an item, the ink of an area (its pixel that stands out most from a given colour),
// and the contrast checks the window tests share.
#include "ui/shell/Contrast.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace selvo::test {

inline QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

inline QColor colourAt(const QImage& image, QPointF scenePoint) {
    const QPoint p = scenePoint.toPoint();
    if (!image.rect().contains(p)) return {};
    return image.pixelColor(p);
}

// The pixel of `area` (scene coordinates) that stands out most from `against`.
inline QColor inkOf(const QImage& image, const QRectF& area, const QColor& against) {
    QColor ink = against;
    double strongest = 1.0;
    const QRect pixels = area.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double ratio = contrastRatio(c, against);
            if (ratio > strongest) {
                strongest = ratio;
                ink = c;
            }
        }
    return ink;
}

// The first visible child of `item` that is narrower than it: a switch's knob, say.
inline QQuickItem* innerPart(QQuickItem* item) {
    for (QQuickItem* child : item->childItems())
        if (child->isVisible() && child->width() > 0 && child->width() < item->width())
            return child;
    return nullptr;
}

// Brings `item` into view in every scroll area around it, without the keyboard's focus (and
// its ring).
inline QQuickItem* revealed(QQuickItem* item) {
    if (item == nullptr) return nullptr;
    for (QQuickItem* area = item->parentItem(); area != nullptr; area = area->parentItem()) {
        if (!area->inherits("QQuickFlickable")) continue;
        auto* content = area->property("contentItem").value<QQuickItem*>();
        const QRectF box =
            item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const double shown = area->height();
        const double top = area->property("contentY").toDouble();
        if (box.top() >= top && box.bottom() <= top + shown) continue;
        const double room = std::max(0.0, area->property("contentHeight").toDouble() - shown);
        area->setProperty("contentY", std::clamp(box.center().y() - shown / 2, 0.0, room));
    }
    QCoreApplication::processEvents();
    return item;
}

// A switch tells its state 3:1 in both states: the knob on its track, and the track's outline
// or fill on what lies around it. It is drawn on and off by setting `checked` directly.
inline void expectReadableSwitch(QQuickWindow* window, QQuickItem* control,
                                 const std::string& where) {
    ASSERT_NE(control, nullptr) << where;
    auto* track = control->property("indicator").value<QQuickItem*>();
    ASSERT_NE(track, nullptr) << where;
    for (const bool on : {false, true}) {
        control->setProperty("checked", on);
        const QImage image = window->grabWindow();
        QQuickItem* knob = innerPart(track);
        ASSERT_NE(knob, nullptr) << where;
        const QRectF t = sceneRect(track);
        const QRectF k = sceneRect(knob);
        const std::string state = where + (on ? " on" : " off");
        const QColor surface = colourAt(image, {t.center().x(), t.top() - 4});
        const bool knobLeft = k.center().x() < t.center().x();
        const QPointF far = knobLeft ? QPointF(t.right() - t.height() / 2, t.center().y())
                                     : QPointF(t.left() + t.height() / 2, t.center().y());
        EXPECT_GE(contrastRatio(colourAt(image, k.center()), colourAt(image, far)), 3.0)
            << state << ": the knob on its track";
        const QRectF beside =
            knobLeft ? QRectF(k.right() + 1, t.center().y(), t.right() - k.right() - 1, 1)
                     : QRectF(t.left(), t.center().y(), k.left() - t.left() - 1, 1);
        EXPECT_GE(contrastRatio(inkOf(image, beside, surface), surface), 3.0)
            << state << ": the track on its surface";
    }
}

// A slider's handle stands out 3:1 from what lies around it and from both parts of its
// track. It is drawn half way by setting `value` directly.
inline void expectReadableSlider(QQuickWindow* window, QQuickItem* slider,
                                 const std::string& where) {
    ASSERT_NE(slider, nullptr) << where;
    const double from = slider->property("from").toDouble();
    const double to = slider->property("to").toDouble();
    slider->setProperty("value", (from + to) / 2);
    const QImage image = window->grabWindow();
    auto* handle = slider->property("handle").value<QQuickItem*>();
    ASSERT_NE(handle, nullptr) << where;
    const QRectF h = sceneRect(handle);
    const QColor core = colourAt(image, h.center());
    const QColor surface = colourAt(image, {h.center().x(), h.top() - 4});
    EXPECT_GE(contrastRatio(core, surface), 3.0) << where << ": the handle on its surface";
    const QRectF line(h.left(), h.center().y(), h.width(), 1);
    for (const double x : {h.left() - 3, h.right() + 3}) {
        const QColor track = colourAt(image, {x, h.center().y()});
        EXPECT_GE(contrastRatio(inkOf(image, line, track), track), 3.0)
            << where << ": the handle on its track at " << (x < h.left() ? "left" : "right");
    }
}

// The keyboard's ring stands out 3:1 from what lies around it. `control` takes the focus as
// Tab gives it.
inline void expectReadableRing(QQuickWindow* window, QQuickItem* control,
                               const std::string& where) {
    ASSERT_NE(control, nullptr) << where;
    control->forceActiveFocus(Qt::TabFocusReason);
    const QImage image = window->grabWindow();
    QQuickItem* ring = nullptr;
    const std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        if (ring) return;
        if (QString::fromLatin1(item->metaObject()->className()).startsWith("FocusRing") &&
            item->isVisible()) {
            ring = item;
            return;
        }
        for (QQuickItem* child : item->childItems())
            find(child);
    };
    find(control);
    ASSERT_NE(ring, nullptr) << where << ": no ring shows";
    const QRectF r = sceneRect(ring);
    const QColor surface = colourAt(image, {r.left() - 3, r.center().y()});
    EXPECT_GE(contrastRatio(colourAt(image, {r.left() + 1, r.center().y()}), surface), 3.0)
        << where << ": the focus ring";
}

// A disabled control is told from its enabled look: its ink differs 3:1. It is drawn both
// ways by setting `enabled` directly.
inline void expectDisabledApart(QQuickWindow* window, QQuickItem* control,
                                const std::string& where) {
    ASSERT_NE(control, nullptr) << where;
    const QRectF area = sceneRect(control);
    QColor ink[2];
    for (const bool enabled : {true, false}) {
        control->setProperty("enabled", enabled);
        const QImage image = window->grabWindow();
        const QColor surface = colourAt(image, {area.center().x(), area.top() - 4});
        ink[enabled ? 0 : 1] = inkOf(image, area, surface);
    }
    EXPECT_GE(contrastRatio(ink[0], ink[1]), 3.0) << where << ": disabled against enabled";
}

// The marked one of two items of a list (the chosen chip, the entry being edited) is told from
// the other: the inks of their left edges differ 3:1.
inline void expectMarkedApart(QQuickWindow* window, QQuickItem* marked, QQuickItem* plain,
                              const std::string& where) {
    ASSERT_NE(marked, nullptr) << where;
    ASSERT_NE(plain, nullptr) << where;
    const QImage image = window->grabWindow();
    QColor ink[2];
    for (QQuickItem* item : {marked, plain}) {
        const QRectF r = sceneRect(item);
        const QColor surface = colourAt(image, {r.left() - 4, r.center().y()});
        ink[item == marked ? 0 : 1] =
            inkOf(image, QRectF(r.left() - 1, r.center().y() - 2, 4, 4), surface);
    }
    EXPECT_GE(contrastRatio(ink[0], ink[1]), 3.0) << where << ": the marked one among the others";
}

// The highlighted entry of an open pop-up list: its text reads 4.5:1 on its fill, and the fill
// stands out 3:1 from the entries around it.
inline void expectReadableHighlight(QQuickWindow* window, QQuickItem* box,
                                    const std::string& where) {
    ASSERT_NE(box, nullptr) << where;
    auto* popup = box->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr) << where;
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->property("opened").toBool(); })) << where;
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(list, nullptr) << where;
    const int lit = box->property("highlightedIndex").toInt();
    const int count = box->property("count").toInt();
    const auto entry = [list](int index) {
        QQuickItem* e = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, e),
                                  Q_ARG(int, index));
        return e;
    };
    QQuickItem* shown = entry(lit);
    ASSERT_NE(shown, nullptr) << where << ": no highlighted entry";
    const QImage image = window->grabWindow();
    const QRectF e = sceneRect(shown);
    const QColor fill = colourAt(image, {e.right() - 3, e.center().y()});
    auto* text = shown->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(text, nullptr) << where;
    EXPECT_GE(contrastRatio(inkOf(image, sceneRect(text), fill), fill), 4.5)
        << where << ": the highlighted entry's text";
    if (count > 1) {
        const QRectF other = sceneRect(entry(lit == 0 ? 1 : lit - 1));
        EXPECT_GE(contrastRatio(fill, colourAt(image, {other.right() - 3, other.center().y()})),
                  3.0)
            << where << ": the highlighted entry among the others";
    }
    QMetaObject::invokeMethod(popup, "close");
    ASSERT_TRUE(QTest::qWaitFor([popup] { return !popup->property("visible").toBool(); })) << where;
}

} // namespace selvo::test
