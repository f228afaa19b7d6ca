/*
 * Paints the pad and turns pointer and arrow-key input into calls on the model. The item keeps no
 * puck position of its own: input goes to the model, the model's `changed` signal asks for a
 * repaint, and `paint` reads the balance and character back. A press, a release, a lost grab,
 * hiding and disabling all pass through `setDragging`, whose change to false saves the edit. The
 * model is held by a `QPointer`, so each use checks that it still exists.
 */
#include "ui/controls/SoundFieldItem.h"

#include "ui/controls/AppearanceColor.h"
#include "ui/controls/PadGeometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace selvo {

SoundFieldItem::SoundFieldItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
    setImplicitHeight(SoundFieldMapping::height);
}

SoundFieldItem::~SoundFieldItem() {
    // Gone, perhaps mid-drag: the edit so far is kept.
    if (model_) model_->editEnded();
}

void SoundFieldItem::setModel(SoundFieldModel* model) {
    if (model == model_) return;
    // The old model's updates must stop before the new one is connected. On the first call the
    // connection is still empty, and disconnecting it does nothing.
    disconnect(modelConnection_);
    model_ = model;
    if (model_)
        modelConnection_ = connect(model_, &SoundFieldModel::changed, this, [this] { update(); });
    update();
    emit modelChanged();
}

void SoundFieldItem::setAccent(const QColor& colour) {
    if (colour == accent_) return;
    accent_ = colour;
    update();
    emit coloursChanged();
}

void SoundFieldItem::setMuted(const QColor& colour) {
    if (colour == muted_) return;
    muted_ = colour;
    update();
    emit coloursChanged();
}

void SoundFieldItem::setDragging(bool dragging) {
    if (dragging == dragging_) return;
    dragging_ = dragging;
    emit draggingChanged();
    // Only a real change from true to false gets this far, so repeated ends of one drag save once
    // here.
    if (!dragging_ && model_) model_->editEnded();
}

void SoundFieldItem::touch(QPointF point) {
    // The model gets the same size that `paint` uses for the puck, so the puck lands under the
    // pointer.
    if (model_) model_->touch(point, size());
}

void SoundFieldItem::mousePressEvent(QMouseEvent* event) {
    // The pad keeps the pointer: a scroll area around it does not take the drag over.
    setKeepMouseGrab(true);
    // Listeners hear that dragging began before the first value changes.
    setDragging(true);
    touch(event->position());
    event->accept();
}

void SoundFieldItem::mouseMoveEvent(QMouseEvent* event) {
    touch(event->position());
    event->accept();
}

void SoundFieldItem::mouseReleaseEvent(QMouseEvent* event) {
    // The end of the gesture saves, and so does the end of dragging: twice, as a drag ends.
    if (model_) model_->editEnded();
    setKeepMouseGrab(false);
    setDragging(false);
    event->accept();
}

void SoundFieldItem::mouseUngrabEvent() {
    // The grab can be lost without a release, so this path ends the drag and saves by itself.
    setKeepMouseGrab(false);
    setDragging(false);
}

void SoundFieldItem::keyPressEvent(QKeyEvent* event) {
    const std::optional<QPointF> step = padArrowStep(event->key(), keyStep);
    if (!model_ || !step) {
        // An ignored event goes on to the parent item, so keys that give no step still work around
        // the pad.
        event->ignore();
        return;
    }
    model_->nudge(step->x(), step->y());
    // Each key press is a whole gesture, with no release to wait for, so it saves at once.
    model_->editEnded();
    event->accept();
}

void SoundFieldItem::itemChange(ItemChange change, const ItemChangeData& value) {
    // `ItemSceneChange` carries the new window, which is null when the item leaves its scene.
    // Disabling is kept apart: it ends a drag, but the pad is still there and needs no further
    // save.
    const bool gone = (change == ItemVisibleHasChanged && !value.boolValue) ||
                      (change == ItemSceneChange && value.window == nullptr);
    if (gone || (change == ItemEnabledHasChanged && !value.boolValue)) setDragging(false);
    // The pad going away saves the edit, dragged or not.
    if (gone && model_) model_->editEnded();
    if (change == ItemActiveFocusHasChanged) update();
    QQuickPaintedItem::itemChange(change, value);
}

void SoundFieldItem::paint(QPainter* painter) {
    const QSizeF area = size();
    const double w = area.width();
    const double h = area.height();
    painter->setRenderHint(QPainter::Antialiasing, true);

    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, w, h), 14, 14);
    painter->fillPath(frame, withAlpha(accent_, 0.035));

    QPen cross(withAlpha(accent_, 0.13), 0.6);
    // Dividing by the width gives dashes 3 points long with gaps of 5, whatever the scale of the
    // pen.
    cross.setDashPattern({3.0 / 0.6, 5.0 / 0.6}); // in units of the pen's width
    painter->setPen(cross);
    painter->drawLine(QPointF(w / 2, 12), QPointF(w / 2, h - 12));
    painter->drawLine(QPointF(12, h / 2), QPointF(w - 12, h / 2));

    QFont font = painter->font();
    font.setPixelSize(7);
    const QRectF labels(10, 10, w - 20, h - 20);
    painter->setPen(muted_);
    QFont spaced = font;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    painter->setFont(spaced);
    painter->drawText(labels, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("ЖИВЕЕ"));
    painter->drawText(labels, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("СПОКОЙНЕЕ"));
    painter->setFont(font);
    painter->drawText(labels, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ШУМ"));
    painter->drawText(labels, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("МУЗЫКА"));

    if (model_) {
        const QPointF c =
            SoundFieldMapping::puckCentre(model_->balance(), model_->character(), area);
        painter->setPen(QPen(withAlpha(accent_, 0.25), 1));
        painter->setBrush(withAlpha(accent_, 0.12));
        painter->drawEllipse(c, 22, 22);
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent_);
        painter->drawEllipse(c, 4.5, 4.5);
    }

    if (hasActiveFocus()) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QColor(255, 255, 255, 204), 2));
        // The 2-point stroke is centred on its path, so an inset of 1 keeps it inside the item.
        painter->drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 13, 13);
    }
}

} // namespace selvo
