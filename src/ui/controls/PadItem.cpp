/*
 * Pointer events pass through `touch_`, which decides whether the pad takes them and whether an
 * edit ends. Only then do signals go out, so a handler that reads `touching` sees the new state.
 * `values_` changes in the two setters alone; input just emits `moved`.
 */
#include "ui/controls/PadItem.h"

#include "model/Numbers.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace selvo {

PadItem::PadItem(double inset, QQuickItem* parent) : QQuickPaintedItem(parent), inset_(inset) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
}

void PadItem::setValueX(double x) {
    // The owner's answer to `moved` stops here when it changes nothing. NaN never equals itself,
    // so it is stored and signalled on each write.
    if (x == values_.x) return;
    values_.x = x;
    update();
    emit valuesChanged();
}

void PadItem::setValueY(double y) {
    if (y == values_.y) return;
    values_.y = y;
    update();
    emit valuesChanged();
}

void PadItem::touchAt(QPointF point) {
    const bool was = touch_.touching();
    if (!touch_.change(isEnabled())) return;
    if (!was) {
        update();
        emit touchingChanged();
    }
    const PadValues v = geometry().valuesAt(point);
    emit moved(v.x, v.y);
}

void PadItem::interrupt() {
    if (!touch_.interrupt()) return;
    update();
    emit touchingChanged();
    emit editEnded();
}

void PadItem::mousePressEvent(QMouseEvent* event) {
    // The pad keeps the pointer: a scroll area around it does not take the drag over.
    setKeepMouseGrab(true);
    touchAt(event->position());
    event->accept();
}

void PadItem::mouseMoveEvent(QMouseEvent* event) {
    touchAt(event->position());
    event->accept();
}

void PadItem::mouseReleaseEvent(QMouseEvent* event) {
    setKeepMouseGrab(false);
    // Read before end() clears the flag. After a pad was disabled mid-touch, interrupt() has
    // already cleared it, so nothing is signalled twice.
    const bool was = touch_.touching();
    const bool ended = touch_.end(isEnabled());
    if (was) {
        update();
        emit touchingChanged();
    }
    if (ended) emit editEnded();
    event->accept();
}

void PadItem::mouseUngrabEvent() {
    setKeepMouseGrab(false);
    // An ungrab after a normal release finds no finger down and emits nothing.
    interrupt();
}

void PadItem::keyPressEvent(QKeyEvent* event) {
    const std::optional<QPointF> step = padArrowStep(event->key(), keyStep);
    if (!step) {
        event->ignore();
        return;
    }
    // The stored value is cleaned before the step and the sum held after it: 0.98 + 0.05 gives 1,
    // and NaN steps from 0.5 to 0.55.
    emit moved(clamp01Or(clamp01Or(values_.x, 0.5) + step->x(), 0.5),
               clamp01Or(clamp01Or(values_.y, 0.5) + step->y(), 0.5));
    emit editEnded();
    event->accept();
}

void PadItem::itemChange(ItemChange change, const ItemChangeData& value) {
    if ((change == ItemEnabledHasChanged && !value.boolValue) ||
        (change == ItemVisibleHasChanged && !value.boolValue) ||
        (change == ItemSceneChange && value.window == nullptr))
        interrupt();
    QQuickPaintedItem::itemChange(change, value);
}

} // namespace selvo
