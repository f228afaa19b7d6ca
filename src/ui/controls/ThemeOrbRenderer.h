#pragma once
// The animated theme orb as plain QPainter drawing: a soft halo and the theme's own figure,
// rebuilt from its formulas for every frame (nothing is cached). Coordinates are in points with
// y growing downwards; the orb fills whatever size it is given.
#include "model/MusicAppearance.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace selvo {

class ThemeOrbRenderer {
  public:
    // Halo, then the figure of `appearance.orbStyle`, centred in `size`, at phase `phase`.
    static void draw(QPainter& p, QSizeF size, const MusicAppearance& appearance, double phase);

    // The figures; `r` is the orb radius (0.36 of the shorter side), `phase` in radians.
    static void drawPetals(QPainter& p, QPointF c, double r, double phase,
                           const MusicAppearance& a);
    static void drawVinyl(QPainter& p, QPointF c, double r, double phase, const MusicAppearance& a);
    static void drawOrbit(QPainter& p, QPointF c, double r, double phase, const MusicAppearance& a);
    static void drawGeometry(QPainter& p, QPointF c, double r, double phase,
                             const MusicAppearance& a);
    static void drawTides(QPainter& p, QPointF c, double r, double phase, const MusicAppearance& a);
    static void drawDunes(QPainter& p, QPointF c, double r, double phase, const MusicAppearance& a);
    static void drawChimes(QPainter& p, QPointF c, double r, double phase,
                           const MusicAppearance& a);
};

} // namespace selvo
