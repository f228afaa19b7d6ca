// The main window and the mini player load offscreen without a single QML warning, and their
// controls reach the session.
#include "ui/shell/ShellViews.h"
#include "ui_session.h"

#include "programmes/RitualDefinition.h"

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
    ShellViews views{*s.session};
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

    // A control of a scroll area, brought into view the way the keyboard brings it, then
    // clicked.
    static void clickShown(QQuickWindow* window, QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        target->forceActiveFocus(Qt::TabFocusReason);
        click(window, target);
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

TEST_F(WindowTest, TheStudioOpensShowsEveryTabAndGoesBackToTheModes) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    QQuickItem* studio = item(window, "studio");
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->isVisible());

    const char* contents[] = {"musicTabContent", "mixerTabContent", "rhythmTabContent",
                              "adaptationTabContent", "favoritesTabContent"};
    for (int tab = 0; tab < 5; ++tab) {
        click(window, item(window, ("tab" + std::to_string(tab)).c_str()));
        EXPECT_EQ(views.studio().selectedTab(), tab);
        QQuickItem* shown = item(window, contents[tab]);
        ASSERT_NE(shown, nullptr) << contents[tab];
        EXPECT_TRUE(shown->isVisible()) << contents[tab];
    }

    click(window, item(window, "sceneRow2"));
    EXPECT_EQ(s.session->scene(), SoundScene::sleep);
    click(window, item(window, "backToModes"));
    EXPECT_FALSE(views.content().studioOpen());
}

TEST_F(WindowTest, TheMusicTabChoosesThemesAndOpensOneLayerCardAtATime) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    ASSERT_NE(item(window, "musicTabContent"), nullptr);

    QQuickItem* card2 = item(window, "themeCard2");
    ASSERT_NE(card2, nullptr);
    EXPECT_FALSE(card2->isVisible()) << "the theme list starts closed";
    click(window, item(window, "themeDisclosureHeader"));
    ASSERT_TRUE(card2->isVisible());
    clickShown(window, card2);
    EXPECT_EQ(s.session->mix().theme, 2.0);
    EXPECT_EQ(views.content().appearance()->key(), 2);

    // Opening the bass card closes the pad card.
    QQuickItem* padPad = item(window, "layerPad3");
    QQuickItem* bassPad = item(window, "layerPad5");
    ASSERT_NE(padPad, nullptr);
    ASSERT_NE(bassPad, nullptr);
    EXPECT_FALSE(padPad->isVisible());
    clickShown(window, item(window, "layerHeader3"));
    EXPECT_TRUE(padPad->isVisible());
    clickShown(window, item(window, "layerHeader5"));
    EXPECT_FALSE(padPad->isVisible());
    EXPECT_TRUE(bassPad->isVisible());

    // The tab is built afresh each time it shows: every card starts closed.
    click(window, item(window, "tab1"));
    click(window, item(window, "tab0"));
    QQuickItem* again = item(window, "layerPad5");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isVisible());
}

TEST_F(WindowTest, DraggingALayerPadShapesTheLayerWithoutScrollingAndSavesAtTheEnd) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    clickShown(window, item(window, "layerHeader4"));
    QQuickItem* pad = item(window, "layerPad4");
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->isVisible());
    pad->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem* scroll = pad->parentItem();
    while (scroll != nullptr && !scroll->inherits("QQuickFlickable"))
        scroll = scroll->parentItem();
    ASSERT_NE(scroll, nullptr);
    const double scrolled = scroll->property("contentY").toDouble();
    const int writes = s.store.writeCount();

    const auto at = [&](double x, double y) { return pad->mapToScene({x, y}).toPoint(); };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(22, 22));
    EXPECT_EQ(s.session->mix().melodyShape, (LayerShape{0, 1}));
    for (double y = 30; y < pad->height() - 22; y += 10)
        QTest::mouseMove(window, at(pad->width() - 22, y));
    QTest::mouseMove(window, at(pad->width() - 22, pad->height() - 22));
    EXPECT_EQ(s.session->mix().melodyShape, (LayerShape{1, 0}));
    EXPECT_EQ(scroll->property("contentY").toDouble(), scrolled);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(pad->width() - 22, 152));
    EXPECT_GT(s.store.writeCount(), writes) << "the end of the touch saves the mix";
    auto* summary = item(window, "layerSummary4");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->property("text").toString(), "Сложно · Холодно");
}

TEST_F(WindowTest, ARunningRitualDisablesWhatItOwnsInTheMusicTab) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    s.session->startRitual(RitualDefinition::library().front());
    QCoreApplication::processEvents();
    for (const char* locked :
         {"loFiBlock", "scaleBlock", "tempoSlider", "themeCard0", "layerLevel3", "layerLevel6"}) {
        QQuickItem* control = item(window, locked);
        ASSERT_NE(control, nullptr) << locked;
        EXPECT_FALSE(control->isEnabled()) << locked;
    }
    for (const char* free :
         {"appearancePickerBox", "themeDisclosureHeader", "drumButton", "layerHeader3"}) {
        QQuickItem* control = item(window, free);
        ASSERT_NE(control, nullptr) << free;
        EXPECT_TRUE(control->isEnabled()) << free;
    }
    clickShown(window, item(window, "layerHeader6"));
    EXPECT_TRUE(item(window, "layerLock6")->isVisible());
    EXPECT_FALSE(item(window, "layerEnable6")->isVisible());
}

TEST_F(WindowTest, TheDrumSheetOpensFromTheMusicTabEditsTheBarAndEscapeClosesItFirst) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();
    clickShown(window, item(window, "drumButton"));
    ASSERT_TRUE(views.content().drumsOpen());
    QCoreApplication::processEvents();

    clickShown(window, item(window, "drumMode2"));
    EXPECT_EQ(s.session->drumDesign().mode, 2);
    QQuickItem* grid = item(window, "drumGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    const std::uint32_t kick = s.session->drumDesign().kick;
    clickShown(window, item(window, "drumCell0_5"));
    EXPECT_EQ(s.session->drumDesign().kick, kick ^ (1u << 5));

    // The keyboard: arrows move between cells, Enter switches the focused one.
    item(window, "drumCell0_5")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Down);
    QQuickItem* snare6 = item(window, "drumCell1_6");
    ASSERT_TRUE(snare6->hasActiveFocus());
    const std::uint32_t snare = s.session->drumDesign().snare;
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(s.session->drumDesign().snare, snare ^ (1u << 6));

    clickShown(window, item(window, "drumMode1"));
    QQuickItem* map = item(window, "drumMap");
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isVisible());
    clickShown(window, map);
    EXPECT_EQ(s.session->drumDesign().x, 0.5);
    EXPECT_EQ(s.session->drumDesign().y, 0.5);

    // Escape closes the sheet and nothing under it.
    views.content().openTuning();
    QCoreApplication::processEvents();
    item(window, "drumSheetDone")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(views.content().drumsOpen());
    EXPECT_TRUE(views.content().tuningOpen());
}

TEST_F(WindowTest, EnterOnAFocusedControlActsAndSpaceStillPlays) {
    QQuickWindow* window = showMainWindow();
    ASSERT_NE(window, nullptr);
    views.content().openAllSettings();
    QCoreApplication::processEvents();

    QQuickItem* picker = item(window, "scalePickerBox");
    ASSERT_NE(picker, nullptr);
    picker->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(s.session->playing());
    auto* list = picker->property("popup").value<QObject*>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->property("visible").toBool()) << "Space plays and opens nothing";
    const int scale = s.session->mix().scale;
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(s.session->mix().scale, scale + 1) << "arrows step through the scales";
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(list->property("visible").toBool()) << "Enter opens the list";
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(list->property("visible").toBool());
    EXPECT_EQ(s.session->mix().scale, scale + 2) << "and Enter takes the highlighted entry";

    item(window, "drumButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(views.content().drumsOpen());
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

// WCAG contrast ratio of two opaque colours.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
            EXPECT_GE(contrast(text, fill), 4.5) << theme << ' ' << p.text << " on " << p.fill;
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
    auto* dialog = window->findChild<QObject*>(QStringLiteral("mixDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->property("visible").toBool());
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(dialog->property("visible").toBool());
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_FALSE(s.session->error().has_value());
}

} // namespace
} // namespace selvo
