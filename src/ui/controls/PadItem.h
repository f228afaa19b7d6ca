#pragma once
// The touch and keyboard handling the painted pads share. A press sets the values under the
// pointer at once, a drag follows it, and the pad keeps the pointer from a scroll area around
// it. The values shown are the owner's: the pad reports where it was touched (`moved`) and
// draws whatever the owner then hands back, so a refused write leaves the puck in place. The
// end of a touch follows PadTouch. Arrow keys move the values in steps of 5 %, each step a
// whole edit.
#include "ui/controls/PadGeometry.h"
#include "ui/controls/PadTouch.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class PadItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double valueX READ valueX WRITE setValueX NOTIFY valuesChanged)
    Q_PROPERTY(double valueY READ valueY WRITE setValueY NOTIFY valuesChanged)
    // A finger moves the puck on an enabled pad.
    Q_PROPERTY(bool touching READ touching NOTIFY touchingChanged)

  public:
    static constexpr double keyStep = 0.05;

    PadItem(double inset, QQuickItem* parent);

    double valueX() const { return values_.x; }
    void setValueX(double x);
    double valueY() const { return values_.y; }
    void setValueY(double y);
    bool touching() const { return touch_.touching(); }
    PadGeometry geometry() const { return PadGeometry(inset_, size()); }

  signals:
    void valuesChanged();
    void touchingChanged();
    // The values under the pointer (or one key step away), cleaned to 0 to 1.
    void moved(double x, double y);
    // One touch, or one key step, is complete.
    void editEnded();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    void touchAt(QPointF point);
    void interrupt();

    double inset_;
    PadValues values_;
    PadTouch touch_;
};

} // namespace selvo
