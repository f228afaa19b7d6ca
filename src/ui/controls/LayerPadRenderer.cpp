/*
 * Paints the pad back to front: background, dashed cross, axis words, then the puck over them all.
 * The puck's place comes from PadGeometry, the class that also turns points back into values.
 */
#include "ui/controls/LayerPadRenderer.h"

#include "ui/controls/AppearanceColor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace selvo {

const QColor LayerPadRenderer::orange = QColor(255, 149, 0);
const QColor LayerPadRenderer::cyan = QColor(50, 173, 230);

void LayerPadRenderer::draw(QPainter& p, QSizeF size, PadValues values, bool touching,
                            const LayerPadColours& colours) {
    const double w = size.width();
    const double h = size.height();
    // Clip, font, pen and brush all change below; the matching restore hands the painter back as
    // it came.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    p.setClipPath(frame);

    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0.0, withAlpha(orange, 0.13));
    fill.setColorAt(0.5, colours.panel);
    fill.setColorAt(1.0, withAlpha(cyan, 0.12));
    p.fillPath(frame, fill);

    QPen cross(withAlpha(colours.muted, 0.2), 0.7, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dividing by 0.7 gives 3-point dashes and 5-point gaps; a new pen width must change these
    // divisors too.
    cross.setDashPattern({3.0 / 0.7, 5.0 / 0.7}); // in units of the pen's width
    p.setPen(cross);
    p.drawLine(QPointF(w / 2, 18), QPointF(w / 2, h - 18));
    p.drawLine(QPointF(18, h / 2), QPointF(w - 18, h / 2));

    QFont font = p.font();
    font.setPixelSize(8);
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    p.setFont(font);
    p.setPen(colours.muted);
    const QRectF labels(10, 10, w - 20, h - 20);
    p.drawText(labels, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("ТЕПЛЕЕ"));
    p.drawText(labels, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("ХОЛОДНЕЕ"));
    p.drawText(labels, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ПРОЩЕ"));
    p.drawText(labels, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("СЛОЖНЕЕ"));

    // An inset of 22 against a puck radius of 20 keeps the puck off the edges. On a 144 by 144 pad
    // the travel is 100, so values 0.5 and 1 put it at (72, 22).
    const QPointF c = PadGeometry(inset, size).puckCentre(values);
    p.setPen(QPen(withAlpha(colours.accent, 0.5), 1));
    p.setBrush(withAlpha(colours.accent, puckFillOpacity(touching)));
    p.drawEllipse(c, puckDiameter / 2, puckDiameter / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(colours.accent);
    p.drawEllipse(c, dotDiameter / 2, dotDiameter / 2);
    p.restore();
}

} // namespace selvo
