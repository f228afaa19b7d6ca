/*
 * Paints both icons in code at a list of fixed sizes and packs the pictures into a `QIcon`. Each
 * size is drawn afresh instead of being scaled from a larger picture, which lets the tray symbol
 * be thickened at small sizes only.
 */
#include "ui/controls/AppIcon.h"

#include "ui/controls/Glyphs.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace selvo {

namespace {

constexpr int iconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A new `QImage` holds uninitialised pixels, so it is cleared before anything is painted on it.
QImage blank(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage AppIcon::window(int side) {
    QImage image = blank(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // From here on coordinates are those of a 256-unit square, whatever the size: at side 64 the
    // 3-unit ring pen is 0.75 pixel wide.
    p.scale(side / 256.0, side / 256.0);
    const QColor gold(0xF2, 0xC4, 0x87);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x17, 0x13, 0x0F));
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 56, 56);

    QRadialGradient halo(QPointF(128, 128), 110);
    QColor inner = gold;
    inner.setAlphaF(0.35F);
    QColor outer = gold;
    outer.setAlphaF(0.0F);
    halo.setColorAt(0, inner);
    halo.setColorAt(1, outer);
    p.setBrush(halo);
    p.drawEllipse(QPointF(128, 128), 110, 110);

    // Without this the halo's brush would also fill each ring.
    p.setBrush(Qt::NoBrush);
    const struct {
        double rx, ry, opacity;
    } rings[] = {{30, 28, 0.55}, {50, 47, 0.65}, {70, 66, 0.8}, {88, 83, 0.95}};
    for (const auto& r : rings) {
        QColor c = gold;
        c.setAlphaF(static_cast<float>(r.opacity));
        p.setPen(QPen(c, 3));
        p.drawEllipse(QPointF(128, 128), r.rx, r.ry);
    }
    // Drops the last ring's pen, which would otherwise outline the centre dot.
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(QPointF(128, 128), 7, 7);
    return image;
}

QIcon AppIcon::windowIcon() {
    QIcon icon;
    for (const int side : iconSides)
        icon.addPixmap(QPixmap::fromImage(window(side)));
    return icon;
}

QColor AppIcon::trayDisc() {
    // A warm amber of relative luminance 0.18: 4.6:1 against black, 4.6:1 against white.
    return QColor(0xA0, 0x6A, 0x34);
}

QColor AppIcon::traySymbol() {
    return QColor(0xFF, 0xFF, 0xFF);
}

QImage AppIcon::tray(const QString& symbol, int side) {
    QImage image = blank(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(trayDisc());
    p.drawEllipse(QRectF(0, 0, side, side));
    // The symbol keeps 64% of the side: at 32 the margin is 5.76 and the box 20.48 wide.
    const double inset = side * 0.18;
    const QRectF box(inset, inset, side - 2 * inset, side - 2 * inset);
    // Small sizes draw the symbol's lines about a pixel wider, so that they read at a glance.
    const double widen = side <= 32 ? 0.6 : 0.0;
    // Up to 32 pixels the copies moved 0.6 right and 0.6 down thicken the strokes; above that the
    // shift is 0 and all three coincide.
    for (const QPointF shift : {QPointF(0, 0), QPointF(widen, 0), QPointF(0, widen)})
        Glyphs::draw(p, symbol, box.translated(shift), traySymbol());
    return image;
}

QIcon AppIcon::trayIcon(const QString& symbol) {
    QIcon icon;
    for (const int side : iconSides)
        icon.addPixmap(QPixmap::fromImage(tray(symbol, side)));
    return icon;
}

} // namespace selvo
