// The layout check of the window tests finds what a user would see as broken: controls drawn
// over each other (also below the fold of a scroll area), a text wider than its room running into
// its neighbour, and a control no scroll brings into view; and it passes a sound layout.
#include "layout_check.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <gtest/gtest.h>
#include <memory>

namespace selvo {
namespace {

// The faults the check finds in a 400x300 window showing `body`.
QStringList faultsOf(const char* body) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\nimport QtQuick.Controls.Basic\n"
                                 "Window { width: 400; height: 300; visible: true\n") +
                          body + "\n}",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (window == nullptr) return {component.errorString()};
    if (!QTest::qWaitForWindowExposed(window) || !QQuickTest::qWaitForPolish(window))
        return {QStringLiteral("not shown")};
    return test::LayoutCheck::faults(window, window->contentItem(), QStringLiteral("test"));
}

TEST(LayoutCheckTest, FindsWhatOverlapsOrCannotBeReachedAndPassesASoundLayout) {
    const struct {
        const char* what;
        const char* body;
        int faults;
    } cases[] = {
        {"a column of buttons", R"(Column { Button { text: "Один" } Button { text: "Два" } })", 0},
        {"two buttons on one place", R"(Button { text: "Один" } Button { x: 10; text: "Два" })", 1},
        {"a label wider than its room over a button",
         R"(Label { width: 20; text: "Очень длинная подпись" } Button { x: 40; text: "Да" })", 1},
        {"the same label eliding", R"(Label { width: 20; elide: Text.ElideRight
            text: "Очень длинная подпись" } Button { x: 40; text: "Да" })",
         0},
        {"a button outside the window", R"(Button { x: 380; text: "Далеко" })", 2},
        {"buttons on one place below the fold of a scroll area",
         R"(Flickable { width: 400; height: 100; contentHeight: 600; clip: true
              Button { y: 500; text: "Один" } Button { y: 500; x: 10; text: "Два" } })",
         1},
        {"a button past the end of a scroll area's content",
         R"(Flickable { width: 400; height: 100; contentHeight: 200; clip: true
              Button { y: 300; text: "Один" } })",
         2},
        {"a scroll area's content passing under a neighbour",
         R"(Flickable { width: 200; height: 100; contentWidth: 400; clip: true
              Button { x: 250; text: "Один" } } Button { x: 210; text: "Два" })",
         0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faultsOf(c.body).size(), c.faults) << c.what << ":\n"
                                                     << faultsOf(c.body).join('\n').toStdString();
}

} // namespace
} // namespace selvo
