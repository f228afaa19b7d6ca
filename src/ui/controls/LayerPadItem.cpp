/*
 * Hands the pad's values, touch state and colours to LayerPadRenderer on each paint, and gives
 * PadItem the same inset the renderer draws with.
 */
#include "ui/controls/LayerPadItem.h"

#include <QPainter>

namespace selvo {

LayerPadItem::LayerPadItem(QQuickItem* parent) : PadItem(LayerPadRenderer::inset, parent) {}

void LayerPadItem::setColour(QColor& field, const QColor& colour) {
    // An equal colour neither repaints nor signals; coloursChanged serves all three properties.
    if (colour == field) return;
    field = colour;
    update();
    emit coloursChanged();
}

void LayerPadItem::setPanel(const QColor& colour) {
    setColour(colours_.panel, colour);
}

void LayerPadItem::setAccent(const QColor& colour) {
    setColour(colours_.accent, colour);
}

void LayerPadItem::setMuted(const QColor& colour) {
    setColour(colours_.muted, colour);
}

void LayerPadItem::paint(QPainter* painter) {
    LayerPadRenderer::draw(*painter, size(), {valueX(), valueY()}, touching(), colours_);
}

} // namespace selvo
