/*
 * Paints the pad from back to front in one pass: gradient panel, quarter grid, corner captions,
 * then the puck. PadGeometry turns the two values into a point and gives the travel area the grid
 * spans. The painter state is saved at the start and restored at the end, so the caller's pen,
 * brush and font survive.
 */
#include "ui/controls/DrumMapRenderer.h"

#include "ui/controls/AppearanceColor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace selvo {

void DrumMapRenderer::draw(QPainter& p, QSizeF size, PadValues values, const QColor& accent,
                           const QColor& captions, const QStringList& corners) {
    const double w = size.width();
    const double h = size.height();
    const PadGeometry geometry(inset, size);
    const double tw = geometry.travelWidth();
    const double th = geometry.travelHeight();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    // With y growing downwards, (0, h) is the bottom left corner and (w, 0) the top right.
    QLinearGradient fill(0, h, w, 0);
    fill.setColorAt(0.0, withAlpha(accent, 0.05));
    fill.setColorAt(1.0, withAlpha(accent, 0.3));
    p.fillPath(frame, fill);

    p.setPen(QPen(withAlpha(accent, 0.12), 1));
    for (const double f : {0.25, 0.5, 0.75}) {
        p.drawLine(QPointF(inset + tw * f, inset), QPointF(inset + tw * f, inset + th));
        p.drawLine(QPointF(inset, inset + th * f), QPointF(inset + tw, inset + th * f));
    }

    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(captions);
    const QRectF inner(12, 12, w - 24, h - 24);
    // A list shorter than four yields an empty caption instead of an index out of range.
    const auto corner = [&corners](int i) { return i < corners.size() ? corners[i] : QString(); };
    p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, corner(2));
    p.drawText(inner, Qt::AlignRight | Qt::AlignTop, corner(3));
    p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, corner(0));
    p.drawText(inner, Qt::AlignRight | Qt::AlignBottom, corner(1));

    const QPointF c = geometry.puckCentre(values);
    // Halo, ring, dot: later shapes cover earlier ones. The 3-point ring straddles its outline, so
    // the puck spans 48 + 3 = 51 points.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(accent, 0.15));
    p.drawEllipse(c, puckDiameter / 2, puckDiameter / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(accent, 3));
    p.drawEllipse(c, puckDiameter / 2, puckDiameter / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(c, dotDiameter / 2, dotDiameter / 2);
    p.restore();
}

} // namespace selvo
