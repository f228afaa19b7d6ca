#include "app/SelvoApplication.h"

#include "adaptation/QuietGlobalHotKey.h"
#include "app/TrayController.h"
#include "session/AudioEngine.h"
#include "session/PortAudioBackend.h"
#include "session/Session.h"
#include "ui/shell/ShellViews.h"

#include <QCoreApplication>
#include <QQuickWindow>

namespace selvo {

// A deliberate change reaches the disk within a second; the ticks and sliders are gathered for
// a few seconds (the store's delays). A pause and the quit save at once.
SelvoApplication::SelvoApplication() : store_(FileSettingsStore::defaultPath(), &scheduler_) {
    SessionEnvironment env;
    env.defaults = &store_;
    env.heartClock = [this] { return heartClock_.seconds(); };
    env.wallClock = &wallClock_;
    env.scheduler = &scheduler_;
    env.startTicker = true;
    env.listenForSystemSleep = true;
    env.audio = std::make_unique<AudioEngine>(std::make_unique<PortAudioBackend>());
    // The X11 hot key comes with the adaptation services; until then it is inert and its hint
    // stays hidden.
    env.makeGlobalHotKey = &QuietGlobalHotKey::make;
    // The session shows what start-up could not read and every save that fails.
    session_ = std::make_unique<Session>(std::move(env));

    views_ = std::make_unique<ShellViews>(*session_);
    connect(&views_->miniPlayer(), &MiniPlayerModel::openMainWindowRequested, this,
            &SelvoApplication::showMainWindow);
    connect(&views_->miniPlayer(), &MiniPlayerModel::quitRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
}

SelvoApplication::~SelvoApplication() {
    // Views go before the models they show, the models before the session.
    tray_.reset();
    engine_.reset();
    views_.reset();
}

bool SelvoApplication::start() {
    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->setInitialProperties(views_->mainWindowProperties());
    engine_->load(ShellViews::mainWindowUrl());
    if (engine_->rootObjects().isEmpty()) return false;
    mainWindow_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
    if (mainWindow_ == nullptr) return false;

    engine_->setInitialProperties(views_->miniPlayerProperties());
    engine_->load(ShellViews::miniPlayerUrl());
    if (engine_->rootObjects().size() > 1)
        miniWindow_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().at(1));

    // The hot key is made when the window is first shown, and only once.
    connect(mainWindow_, &QWindow::visibleChanged, session_.get(), [this](bool visible) {
        if (visible) session_->registerGlobalHotKey();
    });
    tray_ = std::make_unique<TrayController>(views_->miniPlayer(), miniWindow_);
    showMainWindow();
    return true;
}

void SelvoApplication::openFiles(const QList<QUrl>& files) {
    for (const QUrl& url : files)
        views_->commands().openUrl(url);
}

void SelvoApplication::showMainWindow() {
    if (!mainWindow_) return;
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->requestActivate();
}

} // namespace selvo
