#pragma once
// Makes the object of its component the first time it is wanted and keeps it from then on, so
// that start-up builds only what the first frame shows. With `preload` the object is made as
// soon as the window has shown its first frame, before anyone is likely to ask for it. The object
// belongs to this element's parent (an item takes it as its parent item; a popup finds its own).
// Unlike this Qt's Loader, it makes bound components: their objects live in the context the
// component was written in.
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

namespace selvo {

class LazyObject : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_CLASSINFO("DefaultProperty", "component")
    Q_PROPERTY(QQmlComponent* component READ component WRITE setComponent NOTIFY componentChanged)
    Q_PROPERTY(bool wanted READ wanted WRITE setWanted NOTIFY wantedChanged)
    Q_PROPERTY(bool preload READ preload WRITE setPreload NOTIFY preloadChanged)
    Q_PROPERTY(QObject* object READ object NOTIFY objectChanged)

  public:
    explicit LazyObject(QObject* parent = nullptr);

    QQmlComponent* component() const { return component_; }
    void setComponent(QQmlComponent* component);
    bool wanted() const { return wanted_; }
    void setWanted(bool wanted);
    bool preload() const { return preload_; }
    void setPreload(bool preload);
    // The object made, null until then.
    QObject* object() const { return object_; }

    void classBegin() override {}
    void componentComplete() override;

  signals:
    void componentChanged();
    void wantedChanged();
    void preloadChanged();
    void objectChanged();

  private:
    QQuickItem* hostItem() const;
    QQuickWindow* hostWindow() const;
    void make();
    void startPreload();
    void place(QObject* made);

    QPointer<QQmlComponent> component_;
    QPointer<QObject> object_;
    bool wanted_ = false;
    bool preload_ = false;
    bool complete_ = false;
};

} // namespace selvo
