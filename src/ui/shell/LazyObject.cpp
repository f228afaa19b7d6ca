/*
 * Creates a QML object late, by one of two routes: at once when it is wanted, or after a frame of
 * the host window when it is only to be preloaded. Both end in make(), which does nothing once the
 * object exists, so they may overlap freely. Nothing is made before componentComplete(), because
 * until then the element's other properties may not be set.
 */
#include "ui/shell/LazyObject.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlinfo.h>

namespace selvo {

LazyObject::LazyObject(QObject* parent) : QObject(parent) {}

void LazyObject::setComponent(QQmlComponent* component) {
    if (component == component_) return;
    component_ = component;
    emit componentChanged();
}

// Going back to false destroys nothing; the object stays for the next time.
void LazyObject::setWanted(bool wanted) {
    if (wanted == wanted_) return;
    wanted_ = wanted;
    emit wantedChanged();
    if (wanted_ && complete_) make();
}

void LazyObject::setPreload(bool preload) {
    if (preload == preload_) return;
    preload_ = preload;
    emit preloadChanged();
    if (preload_ && complete_) startPreload();
}

void LazyObject::componentComplete() {
    complete_ = true;
    if (wanted_)
        make();
    else if (preload_)
        startPreload();
}

QQuickItem* LazyObject::hostItem() const {
    if (auto* item = qobject_cast<QQuickItem*>(parent())) return item;
    if (auto* window = qobject_cast<QQuickWindow*>(parent())) return window->contentItem();
    return nullptr;
}

QQuickWindow* LazyObject::hostWindow() const {
    if (auto* window = qobject_cast<QQuickWindow*>(parent())) return window;
    const QQuickItem* item = hostItem();
    return item != nullptr ? item->window() : nullptr;
}

void LazyObject::make() {
    if (object_ || component_ == nullptr) return;
    // Creation is split in two so that place() can set the parents before completeCreate()
    // finishes the bindings, which may refer to them.
    QObject* made = component_->beginCreate(component_->creationContext());
    if (made == nullptr) {
        for (const QQmlError& error : component_->errors())
            qmlWarning(this, error);
        return;
    }
    place(made);
    component_->completeCreate();
    object_ = made;
    emit objectChanged();
}

void LazyObject::startPreload() {
    // Without a window there is no frame to wait for, and the object is left to setWanted().
    QQuickWindow* window = hostWindow();
    if (object_ || component_ == nullptr || window == nullptr) return;
    // Once the first frame is out (the signal may come from the render thread).
    connect(window, &QQuickWindow::frameSwapped, this, &LazyObject::make,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void LazyObject::place(QObject* made) {
    // The QObject parent settles ownership; an item also needs a parent item to be drawn.
    made->setParent(parent());
    if (auto* item = qobject_cast<QQuickItem*>(made)) item->setParentItem(hostItem());
}

} // namespace selvo
