// Draws every screen of the main window and the mini player with the scene graph the
// environment chooses (QT_QUICK_BACKEND, QSG_RHI_BACKEND) and writes each as a PNG into the
// directory named on the command line, with the graphics interface used in graphics-api.txt.
// The backend screens test runs it once per backend on an X server of its own and compares.
#include "session/ProgrammesController.h"
#include "sleep_fixture.h"
#include "support/FakeFileDialogs.h"
#include "support/WaitUntil.h"
#include "ui/shell/ShellViews.h"
#include "ui/shell/ViewState.h"
#include "ui_session.h"
#include "window_support.h"

#include <QApplication>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// Refers to the QML module's plugin so that a static link keeps it; otherwise the engine wouldn't
// find the module's types. It stands outside the namespaces because the symbol it names is a
// global one.
Q_IMPORT_QML_PLUGIN(SelvoPlugin)

namespace selvo::test {
namespace {

// One picture to take. The name is both the PNG's file name and what is printed when the screen
// fails.
struct Screen {
    const char* name;
    std::function<void()> show; // from the home screen with nothing open
    // Must lead back to the home screen, as the next screen starts from whatever this leaves.
    std::function<void()> close;
};

// Builds a session and its views with fixed surroundings, then walks through the screens in one
// window. Each is opened, left to come to rest, saved and closed again, and the first failure ends
// the run.
class Screens {
  public:
    explicit Screens(const QString& out) : out_(out) {
        // The sleep log lives in a temporary directory, so no earlier nights get into the
        // pictures.
        auto log = std::make_unique<FileSleepStore>(dir_.filePath(QStringLiteral("log.json")));
        // The callback moves the local log out through a reference, so it has to run before this
        // constructor returns.
        s_ = std::make_unique<UiSession>(
            GlobalHotKeyFactory{},
            [&log](UiSession&, SessionEnvironment& env) { env.sleepLog = std::move(log); });
        // A fixed zone and moment: the sleep window would otherwise differ between two runs that
        // are to be compared.
        SleepWindowServices sleep{berlin(), [] { return berlinTime(2026, 3, 18, 21, 15); }};
        views_ = std::make_unique<ShellViews>(*s_->session, dialogs_, std::move(sleep));
    }

    bool run() {
        QQuickWindow* window =
            loadWindow(engine_, ShellViews::mainWindowUrl(), views_->mainWindowProperties());
        if (window == nullptr) return fail("the main window did not load");
        // One size for each run, so the pictures can be compared pixel by pixel.
        window->resize(1180, 820);
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) return fail("the main window never showed");
        // Only after the window is exposed: before the scene graph is set up, the renderer can't
        // tell which graphics interface it uses.
        writeApi(window);

        ContentModel& content = views_->content();
        ViewState& viewState = *content.viewState();
        // Makes the opening step for a studio tab. The tab is kept as a bare pointer, which is
        // fine for the string literals passed below but not for a temporary string.
        const auto studioTab = [this, &content](const char* tab, int page = 0) {
            return [this, &content, tab, page] {
                content.openAllSettings();
                views_->studio().chooseTab(QString::fromUtf8(tab));
                content.viewState()->setRhythmPage(page);
            };
        };
        const auto closeStudio = [&content] { content.closeStudio(); };
        const auto nothing = [] {};
        const std::vector<Screen> screens{
            {"home", nothing, nothing},
            {"tuning", [&] { content.openTuning(); }, [&] { content.dismissTuning(); }},
            {"studio-music", studioTab("Музыка"), closeStudio},
            {"studio-layers", studioTab("Слои"), closeStudio},
            {"studio-rhythm-presets", studioTab("Ритмы", 0), closeStudio},
            {"studio-rhythm-biorhythms", studioTab("Ритмы", 1), closeStudio},
            {"studio-rhythm-journeys", studioTab("Ритмы", 2), closeStudio},
            {"studio-data", studioTab("Данные"), closeStudio},
            {"studio-mine", studioTab("Моё"), closeStudio},
            {"station-space", [&] { content.openStation(0); }, [&] { content.closeStation(); }},
            {"station-brand", [&] { content.openStation(1); }, [&] { content.closeStation(); }},
            {"drums", [&] { content.openDrums(); }, [&] { content.closeDrums(); }},
            {"rituals", [&] { s_->session->programmes().setRitualsRequested(true); },
             [&] { content.closeRituals(); }},
            {"sleep", [&] { viewState.setSleepOpen(true); }, [&] { views_->sleep().close(); }},
            {"alert",
             [&] { s_->session->setErrorText(QStringLiteral("Нет доступного аудиовыхода")); },
             [&] { content.dismissError(); }},
        };
        for (const Screen& screen : screens) {
            screen.show();
            // Waits twice per screen: here so that no animation is caught halfway, and after
            // closing so that no remains of this screen show in the next picture.
            if (!settle(window)) return fail(screen.name);
            if (!save(window, screen.name)) return fail(screen.name);
            screen.close();
            if (!settle(window)) return fail(screen.name);
        }

        QQuickWindow* mini =
            loadWindow(engine_, ShellViews::miniPlayerUrl(), views_->miniPlayerProperties());
        if (mini == nullptr) return fail("the mini player did not load");
        mini->show();
        if (!QTest::qWaitForWindowExposed(mini) || !settle(mini)) return fail("mini player");
        return save(mini, "mini-player");
    }

  private:
    // Whether no scroll bar's thumb is fading: one caught halfway would differ between two
    // drawings.
    static bool scrollBarsResting(const QQuickItem* item) {
        // An item without a `fading` property gives an invalid value, which reads as false, so
        // only scroll bars can hold the wait up. Children are searched even below a hidden item.
        if (item->isVisible() && item->property("fading").toBool()) return false;
        const QList<QQuickItem*> children = item->childItems();
        return std::all_of(children.begin(), children.end(), scrollBarsResting);
    }

    // Closed views gone, the drawer's slide over, scroll bars faded, layouts placed.
    static bool settle(QQuickWindow* window) {
        // processEvents() leaves deferred deletions alone, so views closed with deleteLater() need
        // this call to go. It comes before the drawer is looked up, so the pointer kept for the
        // wait isn't one that is about to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QQuickItem* drawer = findItem(window->contentItem(), QStringLiteral("tuningDrawer"));
        // A layout placed by the polish may show a scroll bar again: all at once, or wait on.
        return waitUntil([drawer, window] {
            // At rest means exactly 1 when shown and exactly 0 when hidden. A window with no
            // drawer, such as the mini player, counts as at rest.
            const bool slid =
                drawer == nullptr || drawer->property("progress").toDouble() ==
                                         (drawer->property("shown").toBool() ? 1.0 : 0.0);
            return slid && !QQuickTest::qIsPolishScheduled(window) &&
                   scrollBarsResting(window->contentItem());
        });
    }

    bool save(QQuickWindow* window, const char* name) {
        const QImage image = window->grabWindow();
        // A failed grab gives a null image. Saving also fails if the directory doesn't exist, as
        // it isn't created here.
        return !image.isNull() &&
               image.save(QDir(out_).filePath(QString::fromLatin1(name) + ".png"));
    }

    void writeApi(QQuickWindow* window) {
        QFile file(QDir(out_).filePath(QStringLiteral("graphics-api.txt")));
        if (!file.open(QIODevice::WriteOnly)) return;
        const auto api = window->rendererInterface()->graphicsApi();
        file.write(api == QSGRendererInterface::Software ? "software"
                   : api == QSGRendererInterface::OpenGL ? "opengl"
                                                         : "other");
    }

    // Returns false so that a caller can report and leave in one statement.
    static bool fail(const char* what) {
        std::fprintf(stderr, "screens: %s\n", what);
        return false;
    }

    // The order matters at the end, when members go from last to first: the engine before the
    // views its QML is bound to, the views before the session and dialogs they refer to, and the
    // temporary directory after the session that logs into it.
    QString out_;
    QTemporaryDir dir_;
    FakeFileDialogs dialogs_;
    std::unique_ptr<UiSession> s_;
    std::unique_ptr<ShellViews> views_;
    QQmlApplicationEngine engine_;
};

} // namespace
} // namespace selvo::test

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Has to come before any QML with controls is loaded, as the style can't be changed
    // afterwards.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Checked after QApplication has taken its own options out of argv, so what is left is the
    // program's. Exit code 2 means wrong usage, 1 a screen that failed.
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_screens OUTPUT_DIRECTORY\n");
        return 2;
    }
    selvo::test::Screens screens(QString::fromLocal8Bit(argv[1]));
    return screens.run() ? 0 : 1;
}
