/*
 * Runs the orb's redraw timer and playing clock from its properties and its window's state.
 * Property setters, item changes and window events lead to `updateAnimation`, which starts or
 * stops both, while `updatePacing` sets the timer's interval from the appearance, size and pixel
 * ratio. Each tick only requests a repaint; `paint` then takes the phase from the clock, so late
 * or skipped frames don't slow the motion.
 */
#include "ui/controls/ThemeOrbItem.h"

#include "ui/controls/ThemeOrbPacing.h"
#include "ui/controls/ThemeOrbRenderer.h"
#include "ui/shell/AppearanceModel.h"

#include <QEvent>
#include <QPainter>
#include <QQuickWindow>

namespace selvo {

ThemeOrbItem::ThemeOrbItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), clock_([this] {
          // The clock calls this while it is being constructed, so `seconds_` and `steady_` must
          // stay declared before `clock_`. The first call starts the steady timer.
          if (seconds_) return seconds_();
          if (!steady_.isValid()) steady_.start();
          return static_cast<double>(steady_.nsecsElapsed()) / 1e9;
      }),
      appearance_(appearanceForKey(0)) {
    setAntialiasing(true);
    frames_.setInterval(ThemeOrbPacing::minimumIntervalMs);
    // A frame out of sight (scrolled away, clipped) is skipped, not drawn.
    connect(&frames_, &QTimer::timeout, this, [this] {
        if (inView()) update();
    });
}

void ThemeOrbItem::setAppearanceKey(int key) {
    if (key == appearanceKey_) return;
    appearanceKey_ = key;
    appearance_ = appearanceForKey(key);
    // Style, amplitude and speed all come from the appearance, and each affects how often a frame
    // is due.
    updatePacing();
    update();
    emit appearanceKeyChanged();
}

void ThemeOrbItem::setPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    updateAnimation();
    update();
    emit playingChanged();
}

void ThemeOrbItem::setReduceMotion(bool reduce) {
    if (reduce == reduceMotion_) return;
    reduceMotion_ = reduce;
    updateAnimation();
    update();
    emit reduceMotionChanged();
}

double ThemeOrbItem::phase() const {
    return clock_.phase(clockRunning_, reduceMotion_, appearance_.animationSpeed);
}

void ThemeOrbItem::paint(QPainter* painter) {
    ThemeOrbRenderer::draw(*painter, size(), appearance_, phase());
}

void ThemeOrbItem::componentComplete() {
    QQuickPaintedItem::componentComplete();
    // `onScreen` is false until this is set, so properties assigned while QML builds the item
    // can't start the timer early.
    complete_ = true;
    updatePacing();
    updateAnimation();
}

void ThemeOrbItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // The new window must be watched before `updateAnimation` runs below, or its later expose and
    // visibility changes would go unnoticed.
    if (change == ItemSceneChange) watchWindow(value.window);
    if (change == ItemDevicePixelRatioHasChanged) updatePacing();
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) updateAnimation();
}

void ThemeOrbItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) updatePacing();
}

bool ThemeOrbItem::eventFilter(QObject* watched, QEvent* event) {
    // The window's exposed state is already updated when its expose event arrives.
    if (watched == watched_ && event->type() == QEvent::Expose) updateAnimation();
    return QQuickPaintedItem::eventFilter(watched, event);
}

void ThemeOrbItem::watchWindow(QQuickWindow* window) {
    if (watched_ == window) return;
    // `watched_` becomes null if the window is destroyed, in which case there is nothing left to
    // detach from.
    if (watched_) {
        watched_->removeEventFilter(this);
        disconnect(watched_, nullptr, this, nullptr);
    }
    watched_ = window;
    if (window == nullptr) return;
    window->installEventFilter(this);
    connect(window, &QWindow::visibleChanged, this, &ThemeOrbItem::updateAnimation);
    connect(window, &QWindow::visibilityChanged, this, &ThemeOrbItem::updateAnimation);
}

bool ThemeOrbItem::onScreen() const {
    const QQuickWindow* w = window();
    return complete_ && isVisible() && w != nullptr && w->isVisible() && w->isExposed() &&
           w->visibility() != QWindow::Minimized;
}

bool ThemeOrbItem::inView() const {
    const QQuickWindow* w = window();
    if (w == nullptr) return false;
    // Starts with the part of the orb inside the window and cuts it by each clipping ancestor, all
    // in scene coordinates. The walk ends early once nothing is left.
    QRectF seen = mapRectToScene(boundingRect()).intersected(QRectF(QPointF(), w->size()));
    for (const QQuickItem* up = parentItem(); up != nullptr && !seen.isEmpty();
         up = up->parentItem())
        if (up->clip()) seen = seen.intersected(up->mapRectToScene(up->boundingRect()));
    return !seen.isEmpty();
}

void ThemeOrbItem::updateAnimation() {
    const bool counting = playing_ && onScreen();
    // The clock must hear of real changes only, since a repeated pause would count a stretch
    // twice. `phase` reads `clockRunning_` along with the clock, so the two change together.
    if (counting != clockRunning_) {
        // Playing time stops while the orb is out of sight and resumes where it stopped.
        clock_.setPlaying(counting);
        clockRunning_ = counting;
    }
    // Reduced motion stops the frames but not the clock: when it is switched off again, the phase
    // includes the time played meanwhile.
    const bool run = counting && !reduceMotion_;
    if (run == frames_.isActive()) return;
    if (run) {
        frames_.start();
        update(); // the phase reached, at once
    } else {
        frames_.stop();
    }
    emit animatingChanged();
}

void ThemeOrbItem::updatePacing() {
    const QQuickWindow* w = window();
    // Without a window the ratio is taken as 1; a window arriving with another ratio is handled by
    // the pixel-ratio change.
    frames_.setInterval(ThemeOrbPacing::frameIntervalMs(
        appearance_, size(), w != nullptr ? w->effectiveDevicePixelRatio() : 1.0));
}

} // namespace selvo
