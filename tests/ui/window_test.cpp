// The main window and the mini player load offscreen without a single QML warning, and their
// controls reach the session.
#include "support/FakeFileDialogs.h"
#include "ui/shell/Contrast.h"
#include "ui/shell/ShellViews.h"
#include "ui_session.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace selvo {
namespace {

QStringList* capturedMessages = nullptr;

// Every warning counts, except the offscreen platform's notes on window features it lacks.
void captureMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || capturedMessages == nullptr) return;
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    capturedMessages->append(message);
}

class WindowTest : public ::testing::Test {
  protected:
    test::UiSession s;
    test::FakeFileDialogs dialogs;
    ShellViews views{*s.session, dialogs};
    QStringList messages;
    QtMessageHandler previous = nullptr;
    std::unique_ptr<QQmlApplicationEngine> engine;

    void SetUp() override {
        capturedMessages = &messages;
        previous = qInstallMessageHandler(captureMessage);
        engine = std::make_unique<QQmlApplicationEngine>();
    }

    void TearDown() override {
        engine.reset();
        qInstallMessageHandler(previous);
        capturedMessages = nullptr;
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }

    QQuickWindow* load(const QUrl& url, const QVariantMap& properties) {
        engine->setInitialProperties(properties);
        const auto before = engine->rootObjects().size();
        engine->load(url);
        if (engine->rootObjects().size() != before + 1) return nullptr;
        return qobject_cast<QQuickWindow*>(engine->rootObjects().constLast());
    }

    // Searched along the visual tree: items made by a repeater or a popup have no QObject
    // parent to be found by.
    static QQuickItem* find(QQuickItem* root, const QString& name) {
        if (root->objectName() == name) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* hit = find(child, name)) return hit;
        return nullptr;
    }

    static QQuickItem* item(QQuickWindow* window, const char* name) {
        return find(window->contentItem(), QString::fromLatin1(name));
    }

    static void click(QQuickWindow* window, QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    QQuickWindow* showMainWindow() {
        QQuickWindow* window = load(ShellViews::mainWindowUrl(), views.mainWindowProperties());
        if (window == nullptr) return nullptr;
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
};

TEST_F(WindowTest, TheMainWindowOpensAtItsSizeAndACardAndPlayReachTheSession) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "Selvo");
    EXPECT_EQ(window->width(), 1180);
    EXPECT_EQ(window->height(), 820);
    EXPECT_EQ(window->minimumWidth(), 760);

    click(window, item(window, "modeCard1"));
    EXPECT_EQ(s.session->selectedMode(), SoundMode::flow);
    EXPECT_TRUE(s.session->modeConfigured());

    QQuickItem* orb = item(window, "homeOrb");
    ASSERT_NE(orb, nullptr);
    EXPECT_FALSE(orb->property("animating").toBool()) << "still while nothing plays";

    click(window, item(window, "playButton"));
    EXPECT_TRUE(s.session->playing());
    EXPECT_EQ(s.backend->startCount, 1);
    EXPECT_TRUE(orb->property("animating").toBool());
    click(window, item(window, "playButton"));
    EXPECT_FALSE(s.session->playing());
    EXPECT_FALSE(orb->property("animating").toBool());
}

TEST_F(WindowTest, SpacePlaysAndTheTuningButtonOpensTheDrawerThatTheBackdropCloses) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(s.session->playing());

    click(window, item(window, "tuningButton"));
    EXPECT_TRUE(views.content().tuningOpen());
    EXPECT_EQ(window->minimumWidth(), 1060);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_FALSE(views.content().tuningOpen());
}

TEST_F(WindowTest, SpaceInATextFieldTypesASpaceAndLeavesPlaybackAlone) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QQmlComponent component(engine.get());
    component.setData("import QtQuick.Controls.Basic\nTextField { width: 200 }", QUrl());
    auto* field = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(field, nullptr) << component.errorString().toStdString();
    field->setParentItem(window->contentItem());
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());

    QTest::keyClick(window, Qt::Key_Space, Qt::NoModifier);
    EXPECT_FALSE(s.session->playing());
    EXPECT_EQ(field->property("text").toString(), " ");
    delete field;
}

TEST_F(WindowTest, ShortcutsOpenTheRitualsSheetAndTheAlertShowsAndClearsAnError) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(s.session->ritualsRequested());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(s.session->ritualsRequested());

    s.session->setErrorText(QStringLiteral("Нет доступного аудиовыхода"));
    QCoreApplication::processEvents();
    auto* alert = window->findChild<QObject*>(QStringLiteral("errorAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->property("visible").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(s.session->error().has_value());
}

TEST_F(WindowTest, TheMiniPlayerLoadsAndPlays) {
    QQuickWindow* mini = load(ShellViews::miniPlayerUrl(), views.miniPlayerProperties());
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->width(), 270);
    mini->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mini));
    auto* name = item(mini, "miniThemeName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), views.miniPlayer().themeName());

    click(mini, item(mini, "miniPlayButton"));
    EXPECT_TRUE(s.session->playing());
}

TEST_F(WindowTest, TheStandardControlsKeepTheirTextReadableInEveryTheme) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // Text on the fill the standard controls put under it: the menu bar's open title, menus,
    // the file dialog's header and fields, selections.
    const struct {
        const char* text;
        const char* fill;
    } pairs[] = {
        {"buttonText", "mid"},
        {"buttonText", "button"},
        {"text", "light"},
        {"text", "midlight"},
        {"text", "base"},
        {"windowText", "window"},
        {"highlightedText", "highlight"},
    };
    for (int theme = 0; theme < 7; ++theme) {
        s.session->setAppearanceSelection(theme);
        QCoreApplication::processEvents();
        auto* palette = window->property("palette").value<QObject*>();
        ASSERT_NE(palette, nullptr);
        for (const auto& p : pairs) {
            const QColor text = palette->property(p.text).value<QColor>();
            const QColor fill = palette->property(p.fill).value<QColor>();
            EXPECT_GE(contrastRatio(text, fill), 4.5) << theme << ' ' << p.text << " on " << p.fill;
        }
    }
}

TEST_F(WindowTest, TheCardsOfOneRowShareTheHeightOfTheTallest) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    // One row per category: gather, flow, energize; unwind, sleep; depth, space, threshold.
    const std::vector<std::vector<int>> rows{{0, 1, 2}, {3, 4}, {5, 6, 7}};
    for (const std::vector<int>& row : rows) {
        QQuickItem* first = item(window, ("modeCard" + std::to_string(row.front())).c_str());
        ASSERT_NE(first, nullptr);
        EXPECT_GE(first->height(), 112.0);
        for (const int index : row) {
            QQuickItem* card = item(window, ("modeCard" + std::to_string(index)).c_str());
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->height(), first->height()) << index;
            EXPECT_EQ(card->y(), first->y()) << index;
            EXPECT_EQ(card->width(), first->width()) << index;
        }
    }
}

TEST_F(WindowTest, CtrlOOpensTheMixDialog) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(dialogs.last().saving);
    EXPECT_EQ(dialogs.last().request.title, "Импорт микса «Selvo»");
    EXPECT_FALSE(s.session->error().has_value());
}

} // namespace
} // namespace selvo
