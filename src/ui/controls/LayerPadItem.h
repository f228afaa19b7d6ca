#pragma once
// The layer shape pad for QML: complexity across (simple at the left), warmth up (warm at the
// top). Hidden from the screen reader: the card's sliders and corner buttons say the same.
#include "ui/controls/LayerPadRenderer.h"
#include "ui/controls/PadItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class LayerPadItem : public PadItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(LayerPad)
    Q_PROPERTY(QColor panel READ panel WRITE setPanel NOTIFY coloursChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY coloursChanged)
    Q_PROPERTY(QColor muted READ muted WRITE setMuted NOTIFY coloursChanged)

  public:
    explicit LayerPadItem(QQuickItem* parent = nullptr);

    QColor panel() const { return colours_.panel; }
    void setPanel(const QColor& colour);
    QColor accent() const { return colours_.accent; }
    void setAccent(const QColor& colour);
    QColor muted() const { return colours_.muted; }
    void setMuted(const QColor& colour);

    void paint(QPainter* painter) override;

  signals:
    void coloursChanged();

  private:
    void setColour(QColor& field, const QColor& colour);

    LayerPadColours colours_{Qt::black, Qt::white, Qt::gray};
};

} // namespace selvo
