#pragma once
// The geometry the two-dimensional pads share: the puck travels inside the pad inset by a fixed
// margin, x grows to the right and y upwards, and a point maps to the values whose puck would
// sit under it. The travel is the size minus both margins, but at least 1 point.
#include <QPointF>
#include <QSizeF>
#include <optional>

namespace selvo {

struct PadValues {
    double x = 0.5;
    double y = 0.5;

    friend bool operator==(const PadValues&, const PadValues&) = default;
};

class PadGeometry {
  public:
    PadGeometry(double inset, QSizeF size) : inset_(inset), size_(size) {}

    double inset() const { return inset_; }
    double travelWidth() const;
    double travelHeight() const;

    // The values under `point` (origin top left, y downwards): the exact inverse of the puck's
    // place, each cleaned (not finite gives 0.5, else held to 0 to 1), so a point in the margin
    // or beyond the pad gives the nearest edge value.
    PadValues valuesAt(QPointF point) const;
    // Where the puck's centre sits for `values`, cleaned the same way first.
    QPointF puckCentre(PadValues values) const;

  private:
    double inset_;
    QSizeF size_;
};

// How far an arrow key moves a pad's values: `step` along x (right) or y (up). Nothing for any
// other key.
std::optional<QPointF> padArrowStep(int key, double step);

} // namespace selvo
