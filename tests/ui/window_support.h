#pragma once
// What the offscreen window tests share: every warning Qt reports while a view is shown, a
// window loaded from its QML file, and items found by name along the visual tree.
#include "ui/shell/ShellViews.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

namespace selvo::test {

// Collects Qt's warnings between start() and stop(); the window tests fail on any of them.
// One collects at a time.
class QmlWarnings {
  public:
    QmlWarnings() = default;
    QmlWarnings(const QmlWarnings&) = delete;
    QmlWarnings& operator=(const QmlWarnings&) = delete;
    ~QmlWarnings() { stop(); }

    void start() {
        messages_.clear();
        current_ = this;
        previous_ = qInstallMessageHandler(&capture);
    }

    // What came since start(); nothing is collected afterwards.
    QStringList stop() {
        if (current_ == this) {
            qInstallMessageHandler(previous_);
            current_ = nullptr;
        }
        return messages_;
    }

  private:
    static void capture(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtDebugMsg || type == QtInfoMsg || current_ == nullptr) return;
        // The offscreen platform's notes on window features it lacks.
        if (message.startsWith(QLatin1String("This plugin does not support"))) return;
        current_->messages_.append(message);
    }

    static inline QmlWarnings* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};

// The window that `url` makes with `properties`, loaded into `engine` beside the ones already
// there; null when it did not load.
inline QQuickWindow* loadWindow(QQmlApplicationEngine& engine, const QUrl& url,
                                const QVariantMap& properties) {
    engine.setInitialProperties(properties);
    const auto before = engine.rootObjects().size();
    engine.load(url);
    if (engine.rootObjects().size() != before + 1) return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().constLast());
}

// The main window over `views`, loaded into `engine` and shown on the screen; null when it did
// not load or show.
inline QQuickWindow* showMainWindow(QQmlApplicationEngine& engine, ShellViews& views) {
    QQuickWindow* window =
        loadWindow(engine, ShellViews::mainWindowUrl(), views.mainWindowProperties());
    if (window == nullptr) return nullptr;
    views.fitMainWindow(window);
    window->show();
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// The first item named `name` at or below `root`, searched along the visual tree: items made by
// a repeater or a popup have no QObject parent to be found by.
inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (root == nullptr) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* hit = findItem(child, name)) return hit;
    return nullptr;
}

} // namespace selvo::test
