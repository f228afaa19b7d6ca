/*
 * Adds colours and corner captions to the pad and leaves the drawing to the renderer, using the
 * same inset for the touch area and the picture's height as its implicit height.
 */
#include "ui/controls/DrumMapItem.h"

#include <QPainter>

namespace selvo {

DrumMapItem::DrumMapItem(QQuickItem* parent) : PadItem(DrumMapRenderer::inset, parent) {
    setImplicitHeight(DrumMapRenderer::height);
}

void DrumMapItem::setAccent(const QColor& colour) {
    if (colour == accent_) return;
    accent_ = colour;
    // Requests the repaint; without it the old colour would stay on screen.
    update();
    emit coloursChanged();
}

void DrumMapItem::setCaptions(const QColor& colour) {
    if (colour == captions_) return;
    captions_ = colour;
    update();
    emit coloursChanged();
}

void DrumMapItem::setCorners(const QStringList& corners) {
    if (corners == corners_) return;
    corners_ = corners;
    update();
    emit cornersChanged();
}

void DrumMapItem::paint(QPainter* painter) {
    DrumMapRenderer::draw(*painter, size(), {valueX(), valueY()}, accent_, captions_, corners_);
}

} // namespace selvo
