/*
 * Keeps a glyph name and a colour, and paints them through Glyphs::draw. A setter given a new
 * value stores it, schedules a repaint and then signals; an equal value does nothing.
 */
#include "ui/controls/GlyphItem.h"

#include "ui/controls/Glyphs.h"

#include <QPainter>

namespace selvo {

GlyphItem::GlyphItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(16, 16);
}

void GlyphItem::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    update();
    emit nameChanged();
}

void GlyphItem::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
    emit colorChanged();
}

void GlyphItem::paint(QPainter* painter) {
    // An empty name paints nothing; passed on, it would get the ring for unknown names.
    if (!name_.isEmpty()) Glyphs::draw(*painter, name_, QRectF(0, 0, width(), height()), color_);
}

} // namespace selvo
