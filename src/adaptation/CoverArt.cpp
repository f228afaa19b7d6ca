/*
 * Paints a square cover with QPainter and keeps finished covers in a cache limited by bytes.
 * artwork() looks a pair of themes up by key and on a miss has image() draw it: background layers
 * first, then the orb motif chosen by the appearance, then the texts on top. The music theme
 * supplies just the title and number; colours, motif and mood line come from the appearance theme.
 * All drawing shares one painter, so a motif that moves the origin or sets a clip must restore it
 * before returning.
 */
#include "adaptation/CoverArt.h"

#include "model/MusicAppearance.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace selvo::CoverArt {

namespace {

using std::numbers::pi;

// The orb: centre and radius in cover pixels.
constexpr double cx = 512.0;
constexpr double cy = 447.0;
constexpr double radius = 302.0;

constexpr qsizetype cacheCost = 33554432; // eight covers
constexpr qsizetype coverCost = 4194304;  // 1024 × 1024 × 4 bytes

QColor colour(Rgba c) {
    return QColor(red(c), green(c), blue(c), alpha(c));
}

// The colour with its alpha replaced.
QColor colour(Rgba c, double a) {
    QColor q = colour(c);
    q.setAlphaF(float(a));
    return q;
}

QRectF circle(double centreX, double centreY, double r) {
    return QRectF(centreX - r, centreY - r, 2 * r, 2 * r);
}

QPainterPath ellipsePath(const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

// The pen goes straight to strokePath(), so the painter's own pen and brush neither affect the
// line nor change.
void stroke(QPainter& p, const QPainterPath& path, const QColor& c, double width) {
    p.strokePath(path, QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void fillEllipse(QPainter& p, const QRectF& r, const QColor& c) {
    p.fillPath(ellipsePath(r), c);
}

// A path through `count` + 1 points of `point(k)`, k = 0 … count.
template <typename Point> QPainterPath openPath(int count, Point point) {
    QPainterPath path(point(0));
    for (int k = 1; k <= count; ++k)
        path.lineTo(point(k));
    return path;
}

// With a periodic `point` the last point falls on the first. Closing the subpath then gives the
// seam a round join instead of two overlapping caps, which would show as a darker spot in a
// translucent stroke.
template <typename Point> QPainterPath closedPath(int count, Point point) {
    QPainterPath path = openPath(count, point);
    path.closeSubpath();
    return path;
}

// Draws 42 nested contours whose mean radius grows from 0.3 to 0.96 of the orb's. The factors 5
// and 3 before phi must stay whole numbers, or a contour would not meet its own start after a full
// turn; t inside the sines turns the lobes a little from one contour to the next.
void petals(QPainter& p, const MusicAppearance& a) {
    for (int j = 0; j <= 41; ++j) {
        const double t = j / 41.0;
        const QPainterPath path = closedPath(240, [t](int k) {
            const double phi = 2 * pi * k / 240;
            const double r = radius * (0.024 * std::cos(t + 5 * phi) + 0.66 * t + 0.3 +
                                       0.055 * std::sin(2 * t + 3 * phi));
            return QPointF(cx + r * std::cos(phi), cy + 0.96 * r * std::sin(phi));
        });
        const bool major = j % 6 == 0;
        stroke(p, path, colour(major ? a.secondary : a.accent, 0.22 + 0.46 * t), major ? 2.3 : 1.4);
    }
    // The box is given by its corner: 508 + 4 and 443 + 4 put the dot on the orb's centre (512,
    // 447).
    fillEllipse(p, QRectF(508, 443, 8, 8), colour(a.accent, 0.85));
}

void vinyl(QPainter& p, const MusicAppearance& a) {
    p.save();
    p.translate(cx, cy);
    // rotate() takes degrees, so the angle in radians is converted: about -18 degrees. From here
    // until restore() coordinates are relative to the orb's centre and tilted.
    p.rotate(-0.3141592653589793 * 180 / pi);
    for (int j = 0; j <= 41; ++j) {
        const double t = j / 41.0;
        const double r = radius * (0.82 * t + 0.18);
        // Each ring is 0.8 as high as it is wide, and its centre drifts sideways by up to 5
        // pixels, so the gaps between rings vary.
        const QPainterPath ring =
            ellipsePath(QRectF(5 * std::sin(5 * t) - r, -0.8 * r, 2 * r, 1.6 * r));
        if (j % 5 == 0)
            stroke(p, ring, colour(a.accent, 0.8), 2);
        else
            stroke(p, ring, colour(a.secondary, 0.4), 1.4);
    }
    fillEllipse(p, QRectF(-45, -36, 90, 72), colour(a.accent, 0.18));
    fillEllipse(p, QRectF(-5, -5, 10, 10), colour(a.accent, 1));
    // These points are the top-left corners of the 9-pixel dots, in the tilted coordinates.
    for (const QPointF& dot : {QPointF(206.90191934354218, 67.23864702009959),
                               QPointF(-188.3784826403322, 105.75053838683085),
                               QPointF(-30.241247982133594, -187.55775668935684)})
        fillEllipse(p, QRectF(dot, QSizeF(9, 9)), colour(a.accent, 1));
    p.restore();
}

void orbit(QPainter& p, double centreX, double centreY, double r, Rgba accent, Rgba secondary) {
    for (int i = 0; i <= 16; ++i) {
        const double progress = i / 16.0;
        const double theta = 1.15 * progress - 0.45;
        const double a = r * (0.56 * progress + 0.48);
        const double b = a * (0.2 * progress + 0.35);
        const auto point = [&](double tau) {
            return QPointF(centreX + a * std::cos(tau) * std::cos(theta) -
                               b * std::sin(tau) * std::sin(theta),
                           centreY + a * std::cos(tau) * std::sin(theta) +
                               b * std::sin(tau) * std::cos(theta));
        };
        const Rgba c = i % 3 == 0 ? secondary : accent;
        stroke(p, closedPath(180, [&](int k) { return point(2 * pi * k / 180); }),
               colour(c, 0.38 + 0.28 * progress), i % 4 == 0 ? 2.1 : 1.3);
        if (i % 4 == 0) {
            // The bead uses the same `point` as the outline, so it sits exactly on its ellipse.
            // The index serves as an angle in radians, which scatters the beads: i = 4 gives 4.35.
            const QPointF dot = point(i + 0.35);
            fillEllipse(p, circle(dot.x(), dot.y(), 5), colour(c, 1));
        }
    }
    for (int i = 0; i <= 36; ++i) {
        const double angle = 2.399963 * i;
        // The remainder jumps between 0 and 18 instead of growing with i, so distances run from
        // 0.45 r to about 1.27 r in no visible order, some beyond the orb. For i = 3, 21 % 19 = 2
        // gives about 0.54 r.
        const double distance = r * ((7 * i % 19) / 22.0 + 0.45);
        fillEllipse(p,
                    circle(centreX + distance * std::cos(angle),
                           centreY + distance * std::sin(angle), i % 7 == 0 ? 2.2 : 1),
                    colour(accent, 0.45));
    }
}

void geometry(QPainter& p, const MusicAppearance& a) {
    p.save();
    p.translate(cx, cy);
    p.rotate(0.8153981633974483 * 180 / pi);
    for (int j = 0; j <= 22; ++j) {
        const double t = j / 22.0;
        const double s = radius * (0.6 * t + 0.14);
        QPainterPath square;
        square.addRoundedRect(QRectF(-s, -s, 2 * s, 2 * s), 0.12 * s, 0.12 * s);
        const bool major = j % 3 == 0;
        stroke(p, square, colour(major ? a.accent : a.secondary, 0.25 + 0.48 * t),
               major ? 2.3 : 1.4);
    }
    // The dots below are in plain cover coordinates, so the rotation has to end first. With half
    // their size added, the four lie 314.08 pixels (1.04 radii) right of, below, left of and above
    // the orb's centre.
    p.restore();
    for (const QPointF& dot :
         {QPointF(822.08, 443), QPointF(508, 757.08), QPointF(193.92, 443), QPointF(508, 128.92)})
        fillEllipse(p, QRectF(dot, QSizeF(8, 8)), colour(a.accent, 0.85));
    fillEllipse(p, QRectF(508.5, 443.5, 7, 7), colour(a.accent, 1));
}

// The bounding box of the orb, written out: 512 - 302 = 210, 447 - 302 = 145, and 604 is twice the
// radius. It must change together with cx, cy and radius.
const QRectF orbCircle(210, 145, 604, 604);

void tides(QPainter& p, const MusicAppearance& a) {
    p.save();
    // The waves span the full width of the orb's box, and the lowest has its base 1.16 radii below
    // the centre, so the clip is what gives them a round edge.
    p.setClipPath(ellipsePath(orbCircle));
    for (int j = 0; j <= 36; ++j) {
        const double t = j / 36.0;
        const double base = cy + radius * (1.4 * t - 0.24);
        const QPainterPath line = openPath(180, [&](int k) {
            const double u = k / 180.0;
            return QPointF(cx + radius * (2 * u - 1),
                           base + 0.053 * radius * std::sin(3 * t + 2.2 * pi * u));
        });
        stroke(p, line, colour(j % 4 == 0 ? a.secondary : a.accent, 0.64 - 0.34 * t), 1.6);
    }
    // The clip ends before the outline is drawn; otherwise the outer half of that stroke would be
    // cut off.
    p.restore();
    stroke(p, ellipsePath(orbCircle), colour(a.secondary, 0.4), 1.4);
    // The moon: its disc less a slightly larger disc beside it.
    const QPainterPath moon = ellipsePath(QRectF(518.04, 247.68, 120.8, 120.8))
                                  .subtracted(ellipsePath(QRectF(551.26, 238.62, 114.76, 114.76)));
    p.fillPath(moon, colour(a.accent, 0.85));
}

void dunes(QPainter& p, const MusicAppearance& a) {
    p.save();
    p.setClipPath(ellipsePath(orbCircle));
    fillEllipse(p, QRectF(367.04, 247.68, 108.72, 108.72), colour(a.accent, 0.5));
    for (int j = 0; j <= 37; ++j) {
        const double t = j / 37.0;
        // The bases step from 0.25 radii above the centre to 1.1 below it. Two sines of different
        // length and phase are added to each, so the ridges change shape as they descend.
        const double base = cy + radius * (1.35 * t - 0.25);
        const QPainterPath line = openPath(180, [&](int k) {
            const double u = k / 180.0;
            return QPointF(cx + radius * (2 * u - 1),
                           base + radius * (0.025 * std::cos(3.2 * pi * u - 1.5 * t) +
                                            0.18 * std::sin(2.2 * t + 1.6 * pi * u)));
        });
        if (j % 4 == 0)
            stroke(p, line, colour(a.secondary, 0.28 + 0.4 * t), 2.4);
        else
            stroke(p, line, colour(a.accent, 0.28 + 0.4 * t), 1.4);
    }
    p.restore();
    stroke(p, ellipsePath(orbCircle), colour(a.secondary, 0.36), 1.4);
}

void chimes(QPainter& p, double centreX, double centreY, double r, Rgba accent, Rgba secondary) {
    QRadialGradient glow(QPointF(centreX, centreY + 0.49 * r), 0.36 * r);
    glow.setColorAt(0, colour(secondary, 0.24));
    glow.setColorAt(1, colour(secondary, 0));
    // Past its last stop a gradient goes on with the final colour, here fully transparent. Filling
    // the whole cover therefore tints just the glow; any alpha left in that stop would veil
    // everything.
    p.fillRect(QRectF(0, 0, side, side), glow);
    for (int e = 0; e <= 6; ++e) {
        const Rgba c = e % 2 == 0 ? accent : secondary;
        const double x = centreX + 0.24 * r * (e - 3);
        // The outer strings start lower, following the circle: 0.78 r above the centre for the
        // middle one (e = 3), 0.675 r for the first and last.
        const double y0 = centreY - r * (0.78 - 0.035 * std::abs(e - 3));
        const double sway = 0.025 * r * std::sin(0.7 * e);
        const double xe = x + sway;
        const double ye = centreY + r * (0.34 * std::cos(1.14 * e) + 0.12);
        QPainterPath string(QPointF(x, y0));
        // The control point takes only 0.3 of the sway, so the string leaves its top almost
        // straight and bends towards its end, where the diamond is centred.
        string.quadTo(QPointF(x + 0.3 * sway, (y0 + ye) / 2), QPointF(xe, ye));
        stroke(p, string, colour(c, 0.62), 1.5);

        const double s = r * (0.002 * e + 0.045);
        QPainterPath diamond(QPointF(xe, ye - 1.3 * s));
        diamond.lineTo(xe + 0.6 * s, ye);
        diamond.lineTo(xe, ye + 1.3 * s);
        diamond.lineTo(xe - 0.6 * s, ye);
        diamond.closeSubpath();
        p.fillPath(diamond, colour(c, 0.18));
        stroke(p, diamond, colour(c, 0.82), 1.8);

        fillEllipse(p, QRectF(x - 2.3, y0 - 2.3, 4.6, 4.6), colour(accent, 0.65));
    }
}

// There is no default branch: a style without a case leaves the cover without a motif, and the
// rest is still drawn.
void orb(QPainter& p, const MusicAppearance& a) {
    switch (a.orbStyle) {
    case MusicOrbStyle::petals:
        return petals(p, a);
    case MusicOrbStyle::vinyl:
        return vinyl(p, a);
    case MusicOrbStyle::orbit:
        return orbit(p, cx, cy, radius, a.accent, a.secondary);
    case MusicOrbStyle::geometry:
        return geometry(p, a);
    case MusicOrbStyle::tides:
        return tides(p, a);
    case MusicOrbStyle::dunes:
        return dunes(p, a);
    case MusicOrbStyle::chimes:
        return chimes(p, cx, cy, radius, a.accent, a.secondary);
    }
}

// Sizes are in pixels, not points, so the layout does not depend on the screen's resolution.
// Negative spacing tightens the letters.
QFont font(int pixels, QFont::Weight weight, double spacing = 0) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(pixels);
    f.setWeight(weight);
    if (spacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// A line of text whose box has its top-left corner at (x, y).
void text(QPainter& p, double x, double y, const QString& line, const QFont& f, const QColor& c) {
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRectF(x, y, side - x, side - y), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               line);
}

// The number shown is the raw value plus one, unlike in key(): raw value 2 appears as "03".
void texts(QPainter& p, MusicTheme theme, const MusicAppearance& a) {
    text(p, 72, 56, QStringLiteral("selvo"), font(48, QFont::DemiBold, -2), colour(a.text));
    text(p, 74, 118, QStringLiteral("Ж И В А Я   М У З Ы К А"), font(13, QFont::Medium),
         colour(a.accent, 0.75));
    QPainterPath rule(QPointF(72, 815));
    rule.lineTo(952, 815);
    stroke(p, rule, colour(a.accent, 0.26), 1);
    text(p, 72, 847, title(theme), font(52, QFont::Medium, -1.3), colour(a.text));
    text(p, 74, 920, a.atmosphere, font(25, QFont::Normal), colour(a.muted));
    // Qt 6.4 cannot ask for tabular digits; the usual system fonts draw them by default.
    text(p, 887, 61, QString::asprintf("%02d", rawValue(theme) + 1), font(26, QFont::Light),
         colour(a.accent, 0.8));
}

void draw(QPainter& p, MusicTheme theme, const MusicAppearance& a) {
    const QRectF all(0, 0, side, side);
    // A new QImage holds uninitialised pixels, so this fill must come first and cover the whole
    // square.
    p.fillRect(all, colour(a.background));

    QLinearGradient wash(QPointF(140, 950), QPointF(900, 0));
    wash.setColorAt(0, colour(a.background));
    wash.setColorAt(1, colour(a.panel));
    p.fillRect(all, wash);

    QRadialGradient halo(QPointF(516, 445), 450);
    halo.setColorAt(0, colour(a.accent, 0.18));
    halo.setColorAt(1, colour(a.accent, 0));
    p.fillRect(all, halo);

    // A faint field of 3600 stars, spread by two co-prime steps.
    p.setPen(Qt::NoPen);
    p.setBrush(colour(a.text, 0.025));
    // Both coordinates wrap at the cover's side: i = 1 gives (750, 414), i = 2 gives (339, 862).
    // The largest sum, about 222 million, fits an int; a much higher count could overflow it.
    for (int i = 0; i < 3600; ++i)
        p.drawEllipse(QRectF((137 + 613 * i) % side, (17 * i * i + 397 * i) % side, 1, 1));
    p.setBrush(Qt::NoBrush);

    orb(p, a);
    texts(p, theme, a);
}

using Cache = QCache<QString, std::shared_ptr<const CoverArtwork>>;

// Even a look-up reorders the entries by use, so reading from a second thread would be a race.
Cache& cache() {
    static Cache covers(cacheCost);
    return covers;
}

} // namespace

// The separator keeps pairs such as 1 and 12 apart from 11 and 2. CoverArtFolder builds its file
// names from this key.
QString key(MusicTheme theme, MusicTheme appearanceTheme) {
    return QString::number(rawValue(theme)) + QLatin1Char('-') +
           QString::number(rawValue(appearanceTheme));
}

QImage image(MusicTheme theme, MusicTheme appearanceTheme) {
    QImage cover(side, side, QImage::Format_ARGB32_Premultiplied);
    if (cover.isNull()) return cover; // out of memory: the display goes without a cover
    QPainter p(&cover);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    draw(p, theme, appearance(appearanceTheme));
    return cover;
}

std::shared_ptr<const CoverArtwork> artwork(MusicTheme theme, MusicTheme appearanceTheme) {
    const QString k = key(theme, appearanceTheme);
    // The shared pointer is copied out, so a caller's cover outlives its removal from the cache.
    if (const auto* cached = cache().object(k)) return *cached;
    auto made =
        std::make_shared<const CoverArtwork>(CoverArtwork{k, image(theme, appearanceTheme)});
    // The cache owns this heap-allocated pointer and deletes it on eviction, hence the return of
    // `made` and not of the cached entry.
    cache().insert(k, new std::shared_ptr<const CoverArtwork>(made), coverCost);
    return made;
}

} // namespace selvo::CoverArt
