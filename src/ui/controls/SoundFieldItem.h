#pragma once
// The sound field for QML: a painted pad over SoundFieldModel. A press sets both values at
// once, a drag follows the pointer; the end of a drag, its cancellation and the pad going away
// save the edit. Arrow keys move the puck in steps of 5 %.
#include "ui/controls/SoundFieldModel.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class SoundFieldItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SoundField)
    Q_PROPERTY(selvo::SoundFieldModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY coloursChanged)
    Q_PROPERTY(QColor muted READ muted WRITE setMuted NOTIFY coloursChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

  public:
    static constexpr double keyStep = 0.05;

    explicit SoundFieldItem(QQuickItem* parent = nullptr);
    ~SoundFieldItem() override;

    SoundFieldModel* model() const { return model_; }
    void setModel(SoundFieldModel* model);
    QColor accent() const { return accent_; }
    void setAccent(const QColor& colour);
    QColor muted() const { return muted_; }
    void setMuted(const QColor& colour);
    bool dragging() const { return dragging_; }

    void paint(QPainter* painter) override;

  signals:
    void modelChanged();
    void coloursChanged();
    void draggingChanged();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    void touch(QPointF point);
    void setDragging(bool dragging);

    QPointer<SoundFieldModel> model_;
    QMetaObject::Connection modelConnection_;
    QColor accent_ = Qt::white;
    QColor muted_ = Qt::gray;
    bool dragging_ = false;
};

} // namespace selvo
