#pragma once
// The main window shown offscreen over a session of its own; the test fails on any warning Qt
// reports while it is shown.
#include "support/FakeFileDialogs.h"
#include "ui/shell/ShellViews.h"
#include "ui_session.h"
#include "window_support.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace selvo::test {

class MainWindowFixture : public ::testing::Test {
  protected:
    UiSession s;
    FakeFileDialogs dialogs;
    ShellViews views{*s.session, dialogs};
    QmlWarnings warnings;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;

    void SetUp() override {
        warnings.start();
        engine = std::make_unique<QQmlApplicationEngine>();
        window = showMainWindow(*engine, views);
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override {
        engine.reset();
        const QStringList messages = warnings.stop();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
};

} // namespace selvo::test
