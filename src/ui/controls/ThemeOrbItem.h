#pragma once
// The animated theme orb for QML: the appearance of a theme number, redrawn at most 20 times a
// second and only while music plays (never with reduced motion).
#include "model/MusicAppearance.h"
#include "ui/controls/ThemeMotionClock.h"

#include <QElapsedTimer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class ThemeOrbItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ThemeOrb)
    Q_PROPERTY(
        int appearanceKey READ appearanceKey WRITE setAppearanceKey NOTIFY appearanceKeyChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)

  public:
    static constexpr int frameIntervalMs = 50;

    explicit ThemeOrbItem(QQuickItem* parent = nullptr);

    int appearanceKey() const { return appearanceKey_; }
    void setAppearanceKey(int key);
    bool playing() const { return playing_; }
    void setPlaying(bool playing);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);
    // Whether frames are being redrawn on the timer.
    bool animating() const { return frames_.isActive(); }

    double phase() const;
    void paint(QPainter* painter) override;

  signals:
    void appearanceKeyChanged();
    void playingChanged();
    void reduceMotionChanged();
    void animatingChanged();

  protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    void updateAnimation();

    QElapsedTimer steady_;
    ThemeMotionClock clock_;
    QTimer frames_;
    MusicAppearance appearance_;
    int appearanceKey_ = 0;
    bool playing_ = false;
    bool reduceMotion_ = false;
    bool complete_ = false;
};

} // namespace selvo
