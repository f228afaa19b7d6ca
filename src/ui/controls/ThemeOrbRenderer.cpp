/*
 * Draws one frame of the orb from an appearance and a phase, keeping no state between frames.
 * `draw` works out the centre, radius and a finite phase, paints the halo and hands over to one
 * figure method by style. The figures spread their strokes by a position t from 0 to 1, which sets
 * size, place and ink, and scale their shapes by the radius, while pen widths and small dots stay
 * in points. `ThemeOrbPacing::motionPerPhase` repeats the coefficients of the moving terms, so a
 * change to one here needs the same change there.
 */
#include "ui/controls/ThemeOrbRenderer.h"

#include "ui/controls/AppearanceColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace selvo {
namespace {

constexpr double pi = std::numbers::pi;
// The table holds at most a few dozen strokes; a bound keeps a bad value from stalling a frame.
constexpr std::int64_t maxStrokes = 256;

int strokeCount(const MusicAppearance& a) {
    // Clamping happens in 64 bits before the cast, so a huge count can't wrap around. A negative
    // count draws no strokes.
    return static_cast<int>(std::clamp<std::int64_t>(a.lineCount, 0, maxStrokes));
}

// Position of stroke i among n, 0 to 1.
double strokePosition(int i, int n) {
    // Five strokes give 0, 0.25, 0.5, 0.75 and 1. A single stroke gets 0, which avoids dividing by
    // zero.
    return n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
}

void strokePath(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width));
    p.drawPath(path);
}

void fillPath(QPainter& p, const QPainterPath& path, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// `d` is the radius: 1.8 makes a disc 3.6 points across.
void dot(QPainter& p, double x, double y, double d, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(x - d, y - d, 2 * d, 2 * d));
}

// Narrows any clip already set instead of replacing it. The clip stays on the painter, so callers
// wrap this in save and restore.
void clipToCircle(QPainter& p, QPointF c, double r) {
    QPainterPath circle;
    circle.addEllipse(c, r, r);
    p.setClipPath(circle, Qt::IntersectClip);
}

} // namespace

void ThemeOrbRenderer::draw(QPainter& p, QSizeF size, const MusicAppearance& a, double phase) {
    const double w = std::max(0.0, size.width());
    const double h = std::max(0.0, size.height());
    const QPointF c(w / 2, h / 2);
    // The shorter side decides, so the orb stays round: a 200 by 100 item gives r = 36. A negative
    // size counts as 0.
    const double r = 0.36 * std::min(w, h);
    const double phi = std::isfinite(phase) ? phase : 0.0;

    // Pens, brushes and clips changed from here on are undone by the restore at the end, so the
    // caller's painter comes back as it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    QRadialGradient halo(c, 1.5 * r);
    halo.setColorAt(0.0, appearanceColor(a.accent, 0.075));
    halo.setColorAt(1.0, appearanceColor(a.accent, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, 1.5 * r, 1.5 * r);

    // There is no default branch: a style value outside the list leaves just the halo.
    switch (a.orbStyle) {
    case MusicOrbStyle::petals:
        drawPetals(p, c, r, phi, a);
        break;
    case MusicOrbStyle::vinyl:
        drawVinyl(p, c, r, phi, a);
        break;
    case MusicOrbStyle::orbit:
        drawOrbit(p, c, r, phi, a);
        break;
    case MusicOrbStyle::geometry:
        drawGeometry(p, c, r, phi, a);
        break;
    case MusicOrbStyle::tides:
        drawTides(p, c, r, phi, a);
        break;
    case MusicOrbStyle::dunes:
        drawDunes(p, c, r, phi, a);
        break;
    case MusicOrbStyle::chimes:
        drawChimes(p, c, r, phi, a);
        break;
    }
    p.restore();
}

void ThemeOrbRenderer::drawPetals(QPainter& p, QPointF c, double r, double phi,
                                  const MusicAppearance& a) {
    const int n = strokeCount(a);
    const double amp = a.motionAmplitude;
    for (int i = 0; i < n; ++i) {
        const double t = strokePosition(i, n);
        QPainterPath path;
        for (int k = 0; k <= 144; ++k) {
            const double theta = 2 * pi * k / 144;
            // The base radius grows from 0.39r for the first stroke to 0.99r for the last. The
            // factors 3 and 5 on theta must be whole numbers, or the outline would not meet itself
            // after a full turn. The two ripples run in opposite senses of the phase, so the shape
            // changes as it turns.
            const double rho = r * (0.6 * t + 0.39 + amp * std::sin(2 * t + phi + 3 * theta) +
                                    0.022 * std::cos(t + 5 * theta - 0.6 * phi));
            const QPointF pt(c.x() + rho * std::cos(theta), c.y() + 0.95 * rho * std::sin(theta));
            if (k == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        path.closeSubpath();
        strokePath(p, path, appearanceColor(a.accent, 0.12 + 0.4 * t), 0.7);
    }
    dot(p, c.x(), c.y(), 1.8, appearanceColor(a.accent, 0.7));
}

void ThemeOrbRenderer::drawVinyl(QPainter& p, QPointF c, double r, double phi,
                                 const MusicAppearance& a) {
    const int n = strokeCount(a);
    const double amp = a.motionAmplitude;
    for (int i = 0; i < n; ++i) {
        const double t = strokePosition(i, n);
        // Rings run from 0.23r to 1.01r and are flattened to 0.79 of their width, as if seen at a
        // slant.
        const double q = r * (0.78 * t + 0.23);
        const bool major = i % 5 == 0;
        QPainterPath ring;
        // Only x depends on the phase. The 5t term makes neighbouring rings slide at different
        // moments.
        ring.addEllipse(
            QRectF(c.x() - q + amp * r * std::sin(phi + 5 * t), c.y() - 0.79 * q, 2 * q, 1.58 * q));
        strokePath(p, ring, appearanceColor(major ? a.accent : a.secondary, 0.22 + 0.26 * t),
                   major ? 0.9 : 0.55);
    }
    QPainterPath label;
    label.addEllipse(QRectF(c.x() - 0.17 * r, c.y() - 0.135 * r, 0.34 * r, 0.27 * r));
    fillPath(p, label, appearanceColor(a.accent, 0.1));
    // The offsets are about a third of a turn apart. The dots' path, 0.58r by 0.73r, has nearly
    // the same flattening as the rings.
    for (const double offset : {0.0, 2.1, 4.2}) {
        const double beta = 0.35 * phi + offset;
        dot(p, c.x() + 0.73 * r * std::cos(beta), c.y() + 0.58 * r * std::sin(beta), 1.5,
            appearanceColor(a.accent, 0.65));
    }
    dot(p, c.x(), c.y(), 1.8, appearanceColor(a.accent, 1.0));
}

void ThemeOrbRenderer::drawOrbit(QPainter& p, QPointF c, double r, double phi,
                                 const MusicAppearance& a) {
    const int n = strokeCount(a);
    const double amp = a.motionAmplitude;
    for (int i = 0; i < n; ++i) {
        const double t = strokePosition(i, n);
        // The strokes fan out from −0.45 to 0.70 radians, and the sine rocks the whole fan by up
        // to the amplitude.
        const double alpha = amp * std::sin(0.3 * phi) + 1.15 * t - 0.45;
        // The long half-axis grows from 0.48r to 1.05r, while the short one goes from 0.35 to 0.55
        // of it, so outer orbits are rounder.
        const double semiA = r * (0.57 * t + 0.48);
        const double semiB = semiA * (0.2 * t + 0.35);
        // A point of the ellipse turned by alpha about the centre. The outline and the planet
        // share it, which keeps each planet on its own line.
        const auto at = [&](double theta) {
            return QPointF(c.x() + semiA * std::cos(theta) * std::cos(alpha) -
                               semiB * std::sin(theta) * std::sin(alpha),
                           c.y() + semiA * std::cos(theta) * std::sin(alpha) +
                               semiB * std::sin(theta) * std::cos(alpha));
        };
        QPainterPath path;
        for (int k = 0; k <= 120; ++k) {
            const QPointF pt = at(2 * pi * k / 120);
            if (k == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        path.closeSubpath();
        const Rgba ink = i % 3 == 0 ? a.secondary : a.accent;
        strokePath(p, path, appearanceColor(ink, 0.22 + 0.22 * t), 0.7);
        if (i % 4 == 0) {
            // Every fourth orbit carries a planet. Its speed rises from 0.4 to 0.65 radians per
            // unit of phase, and adding i gives each a different start.
            const QPointF planet = at(phi * (0.25 * t + 0.4) + i);
            dot(p, planet.x(), planet.y(), 2.1, appearanceColor(ink, 0.8));
        }
    }
    for (int k = 0; k <= 16; ++k) {
        const double angle = 2.399963 * k;
        // The remainder scatters the dots between 0.55r and 1.175r: k = 1 gives 0.9875r and k = 2
        // gives 0.7375r. The phase is not used, so they stand still behind the motion.
        const double distance = r * (0.55 + 0.0625 * ((7 * k) % 11));
        dot(p, c.x() + distance * std::cos(angle), c.y() + distance * std::sin(angle),
            k % 5 == 0 ? 1.1 : 0.65, appearanceColor(a.muted, 0.5));
    }
}

void ThemeOrbRenderer::drawGeometry(QPainter& p, QPointF c, double r, double phi,
                                    const MusicAppearance& a) {
    const int n = strokeCount(a);
    const double amp = a.motionAmplitude;
    for (int i = 0; i < n; ++i) {
        const double t = strokePosition(i, n);
        const double s = r * (0.6 * t + 0.19);
        // Each square starts from the unrotated painter; without this pair the translations and
        // turns would pile up.
        p.save();
        p.translate(c);
        // `rotate` takes degrees, so the angle in radians is converted. The squares rest at 45
        // degrees, corner up, and swing about that.
        p.rotate((amp * std::sin(0.5 * phi + t) + pi / 4) * 180.0 / pi);
        QPainterPath square;
        square.addRoundedRect(QRectF(-s, -s, 2 * s, 2 * s), 0.1 * s, 0.1 * s);
        const bool major = i % 3 == 0;
        strokePath(p, square, appearanceColor(major ? a.accent : a.secondary, 0.14 + 0.4 * t),
                   major ? 0.9 : 0.6);
        p.restore();
    }
    for (int k = 0; k < 4; ++k) {
        const double angle = k * pi / 2;
        dot(p, c.x() + 0.8 * r * std::cos(angle), c.y() + 0.8 * r * std::sin(angle), 1.6,
            appearanceColor(a.accent, 0.75));
    }
    dot(p, c.x(), c.y(), 1.4, appearanceColor(a.accent, 0.7));
}

void ThemeOrbRenderer::drawTides(QPainter& p, QPointF c, double r, double phi,
                                 const MusicAppearance& a) {
    const int n = strokeCount(a);
    const double amp = a.motionAmplitude;
    p.save();
    clipToCircle(p, c, r);
    for (int i = 0; i < n; ++i) {
        const double t = strokePosition(i, n);
        // Wave baselines run from 0.25r above the centre down to the circle's bottom edge.
        const double y0 = c.y() + r * (1.25 * t - 0.25);
        QPainterPath wave;
        for (int k = 0; k <= 100; ++k) {
            const double u = k / 100.0;
            // x spans the full width of the circle, from −r to r, and the clip trims what lies
            // outside. The 2.4π factor puts 1.2 wavelengths across it.
            const QPointF pt(c.x() + r * (2 * u - 1),
                             y0 + amp * r * std::sin(2.8 * t + phi + 2.4 * pi * u));
            if (k == 0)
                wave.moveTo(pt);
            else
                wave.lineTo(pt);
        }
        strokePath(p, wave, appearanceColor(a.accent, 0.12 + 0.32 * (1 - t)), 0.7);
    }
    const double m = 0.22 * r;
    const QRectF moon(c.x() + 0.18 * r - m, c.y() - 0.51 * r - m, 2 * m, 2 * m);
    QPainterPath lit;
    lit.addEllipse(moon);
    fillPath(p, lit, appearanceColor(a.accent, 0.52));
    QPainterPath shade;
    // This disc, shifted right and slightly up, covers part of the lit one in the background
    // colour and leaves a crescent. It must be painted second.
    shade.addEllipse(moon.translated(0.55 * m, -0.18 * m));
    fillPath(p, shade, appearanceColor(a.background, 1.0));
    QPainterPath rim;
    rim.addEllipse(c, r, r);
    // The clip is still on, so only the inner half of the rim's stroke shows.
    strokePath(p, rim, appearanceColor(a.secondary, 0.18), 0.6);
    p.restore();
}

void ThemeOrbRenderer::drawDunes(QPainter& p, QPointF c, double r, double phi,
                                 const MusicAppearance& a) {
    const int n = strokeCount(a);
    p.save();
    clipToCircle(p, c, r);
    // Painted before the dunes, so their lines pass over the disc.
    dot(p, c.x() - 0.3 * r, c.y() - 0.48 * r, 0.18 * r, appearanceColor(a.accent, 0.33));
    for (int i = 0; i < n; ++i) {
        const double t = strokePosition(i, n);
        const double y0 = c.y() + r * (1.35 * t - 0.25);
        QPainterPath dune;
        for (int k = 0; k <= 100; ++k) {
            const double u = k / 100.0;
            // Only the first wave depends on the phase; the small cosine is fixed relief. The
            // swing is a constant 0.18r, so `motionAmplitude` has no effect on this style.
            const QPointF pt(c.x() + r * (2 * u - 1),
                             y0 + 0.18 * r * std::sin(0.35 * phi + 2.2 * t + 1.6 * pi * u) +
                                 0.025 * r * std::cos(3.2 * pi * u - 1.5 * t));
            if (k == 0)
                dune.moveTo(pt);
            else
                dune.lineTo(pt);
        }
        const bool ridge = i % 4 == 0;
        strokePath(p, dune, appearanceColor(ridge ? a.secondary : a.accent, 0.18 + 0.28 * t),
                   ridge ? 0.95 : 0.6);
    }
    QPainterPath rim;
    rim.addEllipse(c, r, r);
    strokePath(p, rim, appearanceColor(a.secondary, 0.25), 0.6);
    p.restore();
}

void ThemeOrbRenderer::drawChimes(QPainter& p, QPointF c, double r, double phi,
                                  const MusicAppearance& a) {
    const int n = strokeCount(a);
    const double amp = a.motionAmplitude;
    const QPointF glowCentre(c.x(), c.y() + 0.49 * r);
    // The gradient reaches slightly past the ellipse filled with it.
    QRadialGradient glow(glowCentre, 0.3 * r);
    glow.setColorAt(0.0, appearanceColor(a.secondary, 0.2));
    glow.setColorAt(1.0, appearanceColor(a.secondary, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(glowCentre, 0.28 * r, 0.28 * r);

    for (int i = 0; i < n; ++i) {
        // Stroke 3 hangs on the centre line and the others at steps of 0.24r: seven strokes span
        // −0.72r to 0.72r.
        const double xi = c.x() + 0.24 * r * (i - 3);
        // The hanging points form a shallow arch, 0.78r above the centre at stroke 3 and 0.675r at
        // stroke 0.
        const double yi = c.y() - r * (0.78 - 0.035 * std::abs(i - 3));
        const double sway = amp * r * std::sin(phi + 0.7 * i);
        const double xb = xi + sway;
        // The cosine depends on the index alone, so each crystal keeps its height, between −0.22r
        // and 0.46r from the centre, and only swings sideways.
        const double yb = c.y() + r * (0.12 + 0.34 * std::cos(1.14 * i));
        const Rgba ink = i % 2 == 0 ? a.accent : a.secondary;

        QPainterPath thread(QPointF(xi, yi));
        // The top end stays fixed and the control point takes 0.3 of the sway, so the thread bends
        // instead of tilting stiffly.
        thread.quadTo(QPointF(xi + 0.3 * sway, (yi + yb) / 2), QPointF(xb, yb));
        strokePath(p, thread, appearanceColor(ink, 0.45), 0.7);

        const double s = r * (0.045 + 0.002 * i);
        // A diamond around the thread's lower end, 1.3s up and down and 0.6s to each side, so it
        // moves with the thread.
        QPainterPath crystal(QPointF(xb, yb - 1.3 * s));
        crystal.lineTo(xb + 0.6 * s, yb);
        crystal.lineTo(xb, yb + 1.3 * s);
        crystal.lineTo(xb - 0.6 * s, yb);
        crystal.closeSubpath();
        fillPath(p, crystal, appearanceColor(ink, 0.16));
        strokePath(p, crystal, appearanceColor(ink, 0.7), 0.7);

        dot(p, xi, yi, 1.0, appearanceColor(a.accent, 0.5));
    }
}

} // namespace selvo
