#pragma once
// The animated theme orb for QML: the appearance of a theme number, redrawn only while music
// plays and the orb is on screen (never with reduced motion), as often as its motion needs and
// at most 20 times a second. While the window is hidden, minimised or covered its playing time
// stands still, so the picture goes on from where it stopped.
#include "model/MusicAppearance.h"
#include "ui/controls/ThemeMotionClock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQuickWindow;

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
    explicit ThemeOrbItem(QQuickItem* parent = nullptr);

    int appearanceKey() const { return appearanceKey_; }
    void setAppearanceKey(int key);
    bool playing() const { return playing_; }
    void setPlaying(bool playing);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);
    // Whether frames are being redrawn on the timer.
    bool animating() const { return frames_.isActive(); }
    // Milliseconds between two frames while animating.
    int frameInterval() const { return frames_.interval(); }

    // Seconds on a steady scale for the motion clock; the system's steady clock unless a test
    // drives time. Set before the orb first plays.
    void setSeconds(std::function<double()> seconds) { seconds_ = std::move(seconds); }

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
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool onScreen() const;
    bool inView() const;
    void watchWindow(QQuickWindow* window);
    void updateAnimation();
    void updatePacing();

    QElapsedTimer steady_;
    std::function<double()> seconds_;
    ThemeMotionClock clock_;
    QTimer frames_;
    QPointer<QQuickWindow> watched_;
    MusicAppearance appearance_;
    int appearanceKey_ = 0;
    bool playing_ = false;
    bool reduceMotion_ = false;
    bool complete_ = false;
    // The clock counts playing time: music plays and the orb is on screen.
    bool clockRunning_ = false;
};

} // namespace selvo
