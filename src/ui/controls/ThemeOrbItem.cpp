#include "ui/controls/ThemeOrbItem.h"

#include "ui/controls/ThemeOrbRenderer.h"
#include "ui/shell/AppearanceModel.h"

#include <QPainter>

namespace selvo {

ThemeOrbItem::ThemeOrbItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), clock_([this] {
          if (!steady_.isValid()) steady_.start();
          return static_cast<double>(steady_.nsecsElapsed()) / 1e9;
      }),
      appearance_(appearanceForKey(0)) {
    setAntialiasing(true);
    frames_.setInterval(frameIntervalMs);
    connect(&frames_, &QTimer::timeout, this, [this] { update(); });
}

void ThemeOrbItem::setAppearanceKey(int key) {
    if (key == appearanceKey_) return;
    appearanceKey_ = key;
    appearance_ = appearanceForKey(key);
    update();
    emit appearanceKeyChanged();
}

void ThemeOrbItem::setPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    // The first value, set while the item is being built, starts no stretch.
    if (complete_) clock_.setPlaying(playing);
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
    return clock_.phase(playing_, reduceMotion_, appearance_.animationSpeed);
}

void ThemeOrbItem::paint(QPainter* painter) {
    ThemeOrbRenderer::draw(*painter, size(), appearance_, phase());
}

void ThemeOrbItem::componentComplete() {
    QQuickPaintedItem::componentComplete();
    complete_ = true;
    updateAnimation();
}

void ThemeOrbItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) updateAnimation();
}

void ThemeOrbItem::updateAnimation() {
    const bool run = complete_ && playing_ && !reduceMotion_ && isVisible() && window() != nullptr;
    if (run == frames_.isActive()) return;
    if (run)
        frames_.start();
    else
        frames_.stop();
    emit animatingChanged();
}

} // namespace selvo
