#pragma once
// The drum map for QML: syncopation across, density up, the four corner presets named in the
// corners. Every change of a touch reports the point; nothing happens when the touch ends.
#include "ui/controls/DrumMapRenderer.h"
#include "ui/controls/PadItem.h"

#include <QColor>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class DrumMapItem : public PadItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(DrumMap)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY coloursChanged)
    // The corner captions' colour.
    Q_PROPERTY(QColor captions READ captions WRITE setCaptions NOTIFY coloursChanged)
    // Presets 0 to 3: bottom left, bottom right, top left, top right.
    Q_PROPERTY(QStringList corners READ corners WRITE setCorners NOTIFY cornersChanged)

  public:
    explicit DrumMapItem(QQuickItem* parent = nullptr);

    QColor accent() const { return accent_; }
    void setAccent(const QColor& colour);
    QColor captions() const { return captions_; }
    void setCaptions(const QColor& colour);
    QStringList corners() const { return corners_; }
    void setCorners(const QStringList& corners);

    void paint(QPainter* painter) override;

  signals:
    void coloursChanged();
    void cornersChanged();

  private:
    QColor accent_ = Qt::white;
    QColor captions_ = Qt::gray;
    QStringList corners_;
};

} // namespace selvo
