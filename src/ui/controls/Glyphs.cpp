/*
 * Draws small symbols from vector code kept in a table of name and function pairs. Glyphs::draw
 * looks the name up, moves and scales the painter so that a 24 × 24 grid fills the target square,
 * and hands the drawing an Ink that pairs that painter with the colour. The drawings build paths
 * with the helpers below and only stroke or fill them through Ink, so none of them knows the real
 * size or position. Glyphs::icon runs the same route into pixmaps of several sizes.
 */
#include "ui/controls/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace selvo {
namespace {

// Every drawing works on a 24 × 24 grid; `Pen` is its usual line width there.
constexpr double Pen = 1.8;

// Holds the painter by reference, so it must not outlive the draw call that made it. Both line and
// fill set pen and brush themselves, which lets a drawing mix them in any order without leftovers
// from the previous shape.
struct Ink {
    QPainter& p;
    QColor colour;

    void line(const QPainterPath& path, double width = Pen) const {
        // The width is in grid units and scales with the painter: in a 16-pixel square the usual
        // 1.8 becomes 1.8 × 16 / 24 = 1.2 pixels. Round caps reach half a width past each end
        // point, so drawings keep that much room from the grid's edge.
        QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    void fill(const QPainterPath& path) const {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(path);
    }
    // The width counts only for an outline; a filled circle ignores it and ends exactly at r.
    void circle(QPointF c, double r, bool filled, double width = Pen) const {
        QPainterPath path;
        path.addEllipse(c, r, r);
        filled ? fill(path) : line(path, width);
    }
};

// The first point moves and the rest draw lines. Closing adds the last side and gives the starting
// corner a round join, where an open path that merely returns there would have two caps.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        first ? path.moveTo(pt) : path.lineTo(pt);
        first = false;
    }
    if (closed) path.closeSubpath();
    return path;
}

// Angles follow QPainterPath: degrees from three o'clock, counterclockwise when positive, although
// y grows downwards. So 0 with a sweep of 180 is the upper half, and a negative sweep runs
// clockwise. Moving to the arc's start first avoids a stray line from the path's origin.
QPainterPath arc(QPointF c, double r, double startDeg, double sweepDeg) {
    QPainterPath path;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    path.arcMoveTo(box, startDeg);
    path.arcTo(box, startDeg, sweepDeg);
    return path;
}

// Approximates a sine with 40 straight segments whatever the number of waves, so more waves mean
// fewer segments for each. With 2.5 waves from x 2 to 22, the points lie 0.5 apart and one wave
// gets 16 segments. A positive amplitude makes the first swing go down, as y grows downwards.
QPainterPath wave(double y, double x0, double x1, double amp, double waves) {
    QPainterPath path;
    for (int k = 0; k <= 40; ++k) {
        const double u = k / 40.0;
        const QPointF pt(x0 + (x1 - x0) * u, y + amp * std::sin(u * waves * 2 * std::numbers::pi));
        k == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    return path;
}

QPainterPath star(QPointF c, double r) {
    // A four-pointed sparkle.
    const double k = 0.28 * r;
    QPainterPath path(QPointF(c.x(), c.y() - r));
    path.quadTo(QPointF(c.x() + k, c.y() - k), QPointF(c.x() + r, c.y()));
    path.quadTo(QPointF(c.x() + k, c.y() + k), QPointF(c.x(), c.y() + r));
    path.quadTo(QPointF(c.x() - k, c.y() + k), QPointF(c.x() - r, c.y()));
    path.quadTo(QPointF(c.x() - k, c.y() - k), QPointF(c.x(), c.y() - r));
    return path;
}

// Cuts a disc of the same radius, shifted by the bite, out of the first one. What remains lies on
// the side away from the bite: with (-3, -2) the moon's body is at the lower right. A longer shift
// leaves a thicker moon.
QPainterPath crescent(QPointF c, double r, QPointF bite) {
    QPainterPath moon;
    moon.addEllipse(c, r, r);
    QPainterPath cut;
    cut.addEllipse(c + bite, r, r);
    return moon.subtracted(cut);
}

// Spreads the bars evenly from x 3 to x 21, each centred on y 12. There is one gap fewer than
// there are bars, so seven heights give a step of 18 / 6 = 3. The list needs at least two heights
// for the step to be finite.
void bars(const Ink& ink, std::initializer_list<double> heights) {
    double x = 3.0;
    const double step = 18.0 / (static_cast<double>(heights.size()) - 1.0);
    for (const double h : heights) {
        ink.line(polyline({{x, 12 - h / 2}, {x, 12 + h / 2}}));
        x += step;
    }
}

using Drawing = void (*)(const Ink&);

// The drawing is a plain function pointer, so a table lambda must capture nothing and get all it
// needs from its Ink.
struct Entry {
    const char* name;
    Drawing draw;
};

// The table is built on the first call and then lives until the program ends, which keeps the
// pointers returned by find valid. The array takes its length from the list, so a new symbol needs
// only a new entry.
const auto& table() {
    static const auto entries = std::to_array<Entry>({
        {"play.fill",
         [](const Ink& i) {
             i.fill(polyline({{7, 4}, {20, 12}, {7, 20}}, true));
         }},
        {"pause.fill",
         [](const Ink& i) {
             QPainterPath path;
             path.addRoundedRect(QRectF(6, 4, 4.2, 16), 1, 1);
             path.addRoundedRect(QRectF(13.8, 4, 4.2, 16), 1, 1);
             i.fill(path);
         }},
        {"waveform",
         [](const Ink& i) {
             bars(i, {4, 10, 16, 8, 13, 6, 3});
         }},
        {"waveform.path", [](const Ink& i) { i.line(wave(12, 2, 22, 6, 2.5)); }},
        {"timer",
         [](const Ink& i) {
             i.circle({12, 13.5}, 8, false);
             i.line(polyline({{12, 13.5}, {12, 9}}));
             i.line(polyline({{10, 2.5}, {14, 2.5}}));
         }},
        {"chevron.up",
         [](const Ink& i) {
             i.line(polyline({{5, 15}, {12, 8}, {19, 15}}), 2.2);
         }},
        {"chevron.down",
         [](const Ink& i) {
             i.line(polyline({{5, 9}, {12, 16}, {19, 9}}), 2.2);
         }},
        {"arrow.triangle.2.circlepath",
         [](const Ink& i) {
             // Two arcs of 150 degrees, from 30 to 180 and from 210 to 360, leave two gaps of 30.
             // Both run counterclockwise, so the heads sit at the far left pointing down and at
             // the far right pointing up.
             i.line(arc({12, 12}, 7.5, 30, 150));
             i.line(arc({12, 12}, 7.5, 210, 150));
             i.fill(polyline({{1.5, 9.5}, {8, 9.5}, {4.5, 14}}, true));
             i.fill(polyline({{22.5, 14.5}, {16, 14.5}, {19.5, 10}}, true));
         }},
        {"arrow.counterclockwise",
         [](const Ink& i) {
             // Sweeps clockwise from 120 degrees to -180, the leftmost point, leaving a 60-degree
             // gap at the upper left. The head sits at the start of the sweep, not its end, and so
             // the arrow reads counterclockwise.
             i.line(arc({12, 12.5}, 8, 120, -300));
             i.fill(polyline({{2.5, 4.5}, {9.5, 6}, {4, 11}}, true));
         }},
        {"speaker.wave.2.fill",
         [](const Ink& i) {
             i.fill(polyline({{2, 9}, {6, 9}, {11, 4.5}, {11, 19.5}, {6, 15}, {2, 15}}, true));
             // Both waves share a centre on the speaker's front edge at x 11 and cover 45 degrees
             // above and below the horizontal.
             i.line(arc({11, 12}, 4.5, -45, 90));
             i.line(arc({11, 12}, 8.5, -45, 90));
         }},
        {"checkmark",
         [](const Ink& i) {
             i.line(polyline({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}}), 2.4);
         }},
        {"checkmark.circle.fill",
         [](const Ink& i) {
             QPainterPath disc;
             disc.addEllipse(QPointF(12, 12), 10, 10);
             // The stroker turns the tick into an area that can be subtracted from the disc. The
             // tick is then a real hole showing whatever lies behind, so the symbol needs no
             // second colour.
             QPainterPathStroker stroker;
             stroker.setWidth(2.4);
             stroker.setCapStyle(Qt::RoundCap);
             stroker.setJoinStyle(Qt::RoundJoin);
             i.fill(disc.subtracted(
                 stroker.createStroke(polyline({{7, 12.5}, {10.5, 16}, {17, 8.5}}))));
         }},
        {"storefront",
         [](const Ink& i) {
             i.line(polyline({{3, 9}, {5, 4}, {19, 4}, {21, 9}, {3, 9}}));
             i.line(polyline({{4.5, 9}, {4.5, 20}, {19.5, 20}, {19.5, 9}}));
             i.line(polyline({{10, 20}, {10, 14}, {14, 14}, {14, 20}}));
         }},
        {"radio",
         [](const Ink& i) {
             QPainterPath body;
             body.addRoundedRect(QRectF(2.5, 8, 19, 12), 2.5, 2.5);
             i.line(body);
             i.line(polyline({{6, 8}, {17, 3}}));
             i.circle({15.5, 14}, 3, false);
             i.line(polyline({{6, 12}, {10, 12}}));
             i.line(polyline({{6, 16}, {10, 16}}));
         }},
        {"person.2",
         [](const Ink& i) {
             i.circle({9, 8}, 3.5, false);
             i.line(arc({9, 20}, 6, 0, 180));
             // The rear figure's head starts at the bottom and runs counterclockwise through the
             // right side to 110 degrees. It stays open on the left, towards the front figure.
             i.line(arc({16.5, 7.5}, 3, -90, 200));
             i.line(arc({17, 19}, 5, 0, 110));
         }},
        {"square.and.arrow.up",
         [](const Ink& i) {
             i.line(polyline({{8.5, 9}, {5, 9}, {5, 21}, {19, 21}, {19, 9}, {15.5, 9}}));
             i.line(polyline({{12, 14.5}, {12, 2.5}}));
             i.line(polyline({{8, 6.5}, {12, 2.5}, {16, 6.5}}));
         }},
        {"circle.dotted",
         [](const Ink& i) {
             for (int k = 0; k < 12; ++k) {
                 // Twelve dots, 30 degrees apart. With the dot radius of 1.1 the ring reaches 9 +
                 // 1.1 = 10.1 from the centre, inside the grid's 12.
                 const double a = k * std::numbers::pi / 6;
                 i.circle({12 + 9 * std::cos(a), 12 + 9 * std::sin(a)}, 1.1, true);
             }
         }},
        {"bolt.fill",
         [](const Ink& i) {
             i.fill(
                 polyline({{13.5, 2}, {5, 13.5}, {11, 13.5}, {9.5, 22}, {19, 10}, {13, 10}}, true));
         }},
        {"cloud.moon",
         [](const Ink& i) {
             i.line(crescent({15, 8}, 5, {-3, -2}));
             // Three clockwise arcs form the left, top and right bumps. arcTo joins the current
             // point to the arc's start with a line, which bridges the small steps between bumps.
             // The last arc ends at (16, 20), level with the start at (6, 20), so closing the path
             // draws the flat base.
             QPainterPath cloud(QPointF(6, 20));
             cloud.arcTo(QRectF(2, 13, 7, 7), 270, -180);
             cloud.arcTo(QRectF(6, 10, 9, 9), 180, -160);
             cloud.arcTo(QRectF(13, 14, 6, 6), 90, -180);
             cloud.closeSubpath();
             i.line(cloud);
         }},
        {"moon.stars",
         [](const Ink& i) {
             i.line(crescent({10, 13}, 8, {4.5, -4}));
             i.fill(star({18.5, 5}, 3));
             i.fill(star({20, 12}, 1.8));
         }},
        {"pianokeys",
         [](const Ink& i) {
             QPainterPath frame;
             frame.addRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
             i.line(frame);
             // The thin dividers begin at y 13, exactly where the filled keys end (4 + 9), and
             // share their x positions; move both loops together.
             for (const double x : {7.5, 12.0, 16.5})
                 i.line(polyline({{x, 13}, {x, 20}}), 1.2);
             for (const double x : {7.5, 12.0, 16.5}) {
                 QPainterPath key;
                 key.addRect(QRectF(x - 1.6, 4, 3.2, 9));
                 i.fill(key);
             }
         }},
        {"opticaldisc",
         [](const Ink& i) {
             i.circle({12, 12}, 9.5, false);
             i.circle({12, 12}, 2.5, false);
             // The two highlights are the same 70-degree arc half a turn apart, 100 and 280,
             // midway between the hub and the rim.
             i.line(arc({12, 12}, 6, 100, 70), 1.2);
             i.line(arc({12, 12}, 6, 280, 70), 1.2);
         }},
        {"circle.grid.2x2",
         [](const Ink& i) {
             for (const double x : {7.5, 16.5})
                 for (const double y : {7.5, 16.5})
                     i.circle({x, y}, 3.6, false);
         }},
        {"sun.haze",
         [](const Ink& i) {
             i.circle({12, 10}, 4, false);
             for (int k = 0; k < 8; ++k) {
                 const double a = k * std::numbers::pi / 4;
                 const QPointF d(std::cos(a), std::sin(a));
                 // Positive y points down here, so k = 1, 2 and 3, with sines of about 0.71, 1 and
                 // 0.71, are skipped. Five rays remain: the two level ones and the three above.
                 if (d.y() > 0.5) continue; // the haze covers the lower rays
                 i.line(polyline({QPointF(12, 10) + 6.5 * d, QPointF(12, 10) + 8.5 * d}));
             }
             i.line(polyline({{3, 17}, {21, 17}}));
             i.line(polyline({{6, 21}, {18, 21}}));
         }},
        {"sunrise",
         [](const Ink& i) {
             i.line(arc({12, 17}, 5, 0, 180));
             i.line(polyline({{2, 17}, {22, 17}}));
             i.line(polyline({{12, 2}, {12, 7}}));
             i.line(polyline({{9.5, 4.5}, {12, 2}, {14.5, 4.5}}));
             // Only two side rays, since the arrow above the sun takes the middle. The minus on
             // the sine turns an upward angle into a smaller y.
             for (const double deg : {20.0, 160.0}) {
                 const double a = deg * std::numbers::pi / 180;
                 const QPointF d(std::cos(a), -std::sin(a));
                 i.line(polyline({QPointF(12, 17) + 7.5 * d, QPointF(12, 17) + 10 * d}));
             }
             i.line(polyline({{6, 21}, {18, 21}}));
         }},
        {"scope",
         [](const Ink& i) {
             i.circle({12, 12}, 8.5, false);
             i.circle({12, 12}, 1.6, true);
             i.line(polyline({{12, 1.5}, {12, 6}}));
             i.line(polyline({{12, 18}, {12, 22.5}}));
             i.line(polyline({{1.5, 12}, {6, 12}}));
             i.line(polyline({{18, 12}, {22.5, 12}}));
         }},
        {"sparkles",
         [](const Ink& i) {
             i.fill(star({10, 13}, 7.5));
             i.fill(star({18.5, 5}, 3.5));
             i.fill(star({19, 18}, 2.5));
         }},
        {"water.waves",
         [](const Ink& i) {
             i.line(wave(6.5, 2, 22, 1.8, 2));
             i.line(wave(12, 2, 22, 1.8, 2));
             i.line(wave(17.5, 2, 22, 1.8, 2));
         }},
        {"wind",
         [](const Ink& i) {
             QPainterPath upper(QPointF(2, 9));
             upper.lineTo(15, 9);
             // The loop's box puts its 270-degree point at (15, 9), where the line ends, so the
             // curve continues without a joint. It turns counterclockwise over the top and ends at
             // the left, at (12, 6); the lower gust starts at 90 and turns clockwise instead.
             upper.arcTo(QRectF(12, 3, 6, 6), 270, 270);
             i.line(upper);
             QPainterPath lower(QPointF(2, 15));
             lower.lineTo(18, 15);
             lower.arcTo(QRectF(15, 15, 6, 6), 90, -270);
             i.line(lower);
             i.line(polyline({{2, 12}, {9, 12}}));
         }},
        {"xmark",
         [](const Ink& i) {
             i.line(polyline({{6, 6}, {18, 18}}), 2.2);
             i.line(polyline({{18, 6}, {6, 18}}), 2.2);
         }},
        {"heart.fill",
         [](const Ink& i) {
             // Four curves run from the bottom tip up the left side to the notch at (12, 7) and
             // down the right. The right half mirrors the left with x replaced by 24 - x, for
             // example 2.5 and 21.5, so an edit to one side needs its twin.
             QPainterPath heart(QPointF(12, 21));
             heart.cubicTo(QPointF(4, 15), QPointF(1.5, 11), QPointF(2.5, 7.5));
             heart.cubicTo(QPointF(3.5, 3.5), QPointF(9.5, 2.5), QPointF(12, 7));
             heart.cubicTo(QPointF(14.5, 2.5), QPointF(20.5, 3.5), QPointF(21.5, 7.5));
             heart.cubicTo(QPointF(22.5, 11), QPointF(20, 15), QPointF(12, 21));
             i.fill(heart);
         }},
        {"sensor.tag.radiowaves.forward",
         [](const Ink& i) {
             QPainterPath tag;
             tag.addRoundedRect(QRectF(3, 8, 9, 9), 2.5, 2.5);
             i.line(tag);
             i.line(arc({12.5, 12.5}, 4.5, -50, 100));
             i.line(arc({12.5, 12.5}, 8.5, -50, 100));
         }},
        {"arrow.clockwise",
         [](const Ink& i) {
             // Open at the top, the head at the end of a clockwise stroke.
             i.line(arc({12, 12.5}, 7.5, 50, -300));
             // The stroke ends at 50 - 300 = -250 degrees, the same as 110, near (9.4, 5.5). The
             // head has its back edge at x 9 and points right, the way a clockwise stroke travels
             // there.
             i.fill(polyline({{9, 2}, {14.5, 5.5}, {9, 9}}, true));
         }},
        {"chevron.left",
         [](const Ink& i) {
             i.line(polyline({{15, 5}, {8, 12}, {15, 19}}), 2.2);
         }},
        {"chevron.right",
         [](const Ink& i) {
             i.line(polyline({{9, 5}, {16, 12}, {9, 19}}), 2.2);
         }},
        {"square.stack.3d.up",
         [](const Ink& i) {
             // Only the top sheet is a full diamond. The two below show just their front edges,
             // each 4.5 lower than the one before, as if the rest were covered.
             i.line(polyline({{12, 3}, {21, 7.5}, {12, 12}, {3, 7.5}}, true));
             i.line(polyline({{3, 12}, {12, 16.5}, {21, 12}}));
             i.line(polyline({{3, 16.5}, {12, 21}, {21, 16.5}}));
         }},
        {"calendar",
         [](const Ink& i) {
             QPainterPath page;
             page.addRoundedRect(QRectF(3, 4.5, 18, 16.5), 2.5, 2.5);
             i.line(page);
             i.line(polyline({{3, 9.5}, {21, 9.5}}));
             i.line(polyline({{8, 2.5}, {8, 6}}));
             i.line(polyline({{16, 2.5}, {16, 6}}));
             for (const double x : {7.5, 12.0, 16.5})
                 for (const double y : {13.5, 17.5})
                     i.circle({x, y}, 1.0, true);
         }},
        {"sun.max",
         [](const Ink& i) {
             i.circle({12, 12}, 4.5, false);
             for (int k = 0; k < 8; ++k) {
                 const double a = k * std::numbers::pi / 4;
                 const QPointF d(std::cos(a), std::sin(a));
                 // Rays start at 7.5, clear of the disc, whose outline ends at 4.5 + 0.9 = 5.4.
                 i.line(polyline({QPointF(12, 12) + 7.5 * d, QPointF(12, 12) + 10.5 * d}));
             }
         }},
        {"sun.horizon",
         [](const Ink& i) {
             i.line(arc({12, 16}, 5, 0, 180));
             i.line(polyline({{2, 16}, {22, 16}}));
             i.line(polyline({{6, 20}, {18, 20}}));
             for (const double deg : {30.0, 90.0, 150.0}) {
                 const double a = deg * std::numbers::pi / 180;
                 const QPointF d(std::cos(a), -std::sin(a));
                 i.line(polyline({QPointF(12, 16) + 7.5 * d, QPointF(12, 16) + 10 * d}));
             }
         }},
        {"bookmark",
         [](const Ink& i) {
             i.line(polyline({{6, 3}, {18, 3}, {18, 21}, {12, 16.5}, {6, 21}}, true));
         }},
        {"speaker.fill",
         [](const Ink& i) {
             i.fill(polyline({{4, 9}, {9, 9}, {15, 4}, {15, 20}, {9, 15}, {4, 15}}, true));
         }},
        {"speaker.slash",
         [](const Ink& i) {
             i.fill(polyline({{4, 9}, {9, 9}, {15, 4}, {15, 20}, {9, 15}, {4, 15}}, true));
             i.line(polyline({{3, 3}, {21, 21}}), 2.2);
         }},
        {"lock",
         [](const Ink& i) {
             QPainterPath body;
             body.addRoundedRect(QRectF(5, 10.5, 14, 10.5), 2, 2);
             i.line(body);
             // The shackle's centre lies on the body's top edge, y 10.5, so both ends of the half
             // circle land on it.
             i.line(arc({12, 10.5}, 4.5, 0, 180));
             i.circle({12, 15.5}, 1.2, true);
         }},
        {"square.grid.3x3",
         [](const Ink& i) {
             QPainterPath grid;
             grid.addRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
             i.line(grid);
             i.line(polyline({{9, 3}, {9, 21}}));
             i.line(polyline({{15, 3}, {15, 21}}));
             i.line(polyline({{3, 9}, {21, 9}}));
             i.line(polyline({{3, 15}, {21, 15}}));
         }},
        {"slider.horizontal.3",
         [](const Ink& i) {
             i.line(polyline({{3, 6}, {21, 6}}));
             i.line(polyline({{3, 12}, {21, 12}}));
             i.line(polyline({{3, 18}, {21, 18}}));
             i.circle({8, 6}, 2.2, true);
             i.circle({16, 12}, 2.2, true);
             i.circle({10, 18}, 2.2, true);
         }},
        {"chart.xyaxis.line",
         [](const Ink& i) {
             i.line(polyline({{3, 3}, {3, 21}, {21, 21}}));
             i.line(polyline({{6, 16}, {10, 10}, {14, 13}, {20, 5}}));
         }},
        {"pencil.line",
         [](const Ink& i) {
             i.line(polyline({{5, 16}, {15, 6}, {18, 9}, {8, 19}, {4, 20}}, true));
             i.line(polyline({{13, 8}, {16, 11}}));
             i.line(polyline({{12, 21}, {21, 21}}));
         }},
        {"headphones",
         [](const Ink& i) {
             // The band ends at y 13, at x 3.5 and 20.5, which is inside the top edge of each cup.
             i.line(arc({12, 13}, 8.5, 0, 180));
             QPainterPath cups;
             cups.addRoundedRect(QRectF(2.5, 13, 4.5, 7.5), 1.8, 1.8);
             cups.addRoundedRect(QRectF(17, 13, 4.5, 7.5), 1.8, 1.8);
             i.fill(cups);
         }},
        {"circle", [](const Ink& i) { i.circle({12, 12}, 9, false); }},
        {"moon", [](const Ink& i) { i.line(crescent({11, 12}, 8.5, {5, -4})); }},
        {"plus",
         [](const Ink& i) {
             i.line(polyline({{12, 4}, {12, 20}}), 2.2);
             i.line(polyline({{4, 12}, {20, 12}}), 2.2);
         }},
        {"plus.circle",
         [](const Ink& i) {
             i.circle({12, 12}, 9, false);
             i.line(polyline({{12, 7.5}, {12, 16.5}}));
             i.line(polyline({{7.5, 12}, {16.5, 12}}));
         }},
        {"minus.circle",
         [](const Ink& i) {
             i.circle({12, 12}, 9, false);
             i.line(polyline({{7.5, 12}, {16.5, 12}}));
         }},
        {"arrow.up",
         [](const Ink& i) {
             i.line(polyline({{12, 20}, {12, 4.5}}), 2.0);
             // The head's middle point equals the shaft's end, so the two strokes meet in one tip;
             // move them together.
             i.line(polyline({{6, 10.5}, {12, 4.5}, {18, 10.5}}), 2.0);
         }},
        {"arrow.down",
         [](const Ink& i) {
             i.line(polyline({{12, 4}, {12, 19.5}}), 2.0);
             i.line(polyline({{6, 13.5}, {12, 19.5}, {18, 13.5}}), 2.0);
         }},
    });
    return entries;
}

// Scans from the front for an exact, case-sensitive match, so the first of two equal names would
// win. Returns null when nothing matches, which contains reports as false and draw turns into the
// ring.
const Entry* find(const QString& name) {
    for (const Entry& e : table())
        if (name == QLatin1String(e.name)) return &e;
    return nullptr;
}

} // namespace

QStringList Glyphs::names() {
    QStringList out;
    for (const Entry& e : table())
        out << QString::fromLatin1(e.name);
    return out;
}

bool Glyphs::contains(const QString& name) {
    return find(name) != nullptr;
}

void Glyphs::draw(QPainter& p, const QString& name, const QRectF& box, const QColor& colour) {
    const double side = std::min(box.width(), box.height());
    // Written as a negated comparison so that a side that is not a number returns here too, along
    // with empty and negative boxes.
    if (!(side > 0.0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The offset is in the caller's units, so it has to come before the scale. A 48 × 32 box at
    // the origin gives a side of 32, an offset of (8, 0) and a scale of 1.33.
    p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    p.scale(side / 24.0, side / 24.0);
    const Ink ink{p, colour};
    if (const Entry* e = find(name))
        e->draw(ink);
    else
        ink.circle({12, 12}, 8, false);
    p.restore();
}

QIcon Glyphs::icon(const QString& name, const QColor& colour) {
    QIcon icon;
    // Draws each size afresh from the paths, which keeps strokes crisper than scaling a single
    // bitmap.
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        // A new pixmap has undefined contents, so it is cleared before the symbol is drawn over
        // it.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        draw(p, name, QRectF(0, 0, side, side), colour);
        // Ends painting before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace selvo
