#include "app/SelvoApplication.h"

#include "adaptation/MprisNowPlaying.h"
#include "adaptation/X11GlobalHotKey.h"
#include "app/TrayController.h"
#include "session/AdaptationServices.h"
#include "session/AudioEngine.h"
#include "session/NativeMusicExport.h"
#include "session/PortAudioBackend.h"
#include "session/Session.h"
#include "sleep/FileSleepStore.h"
#include "station/SpeechDispatcherSpeaker.h"
#include "station/StationAnnouncer.h"
#include "ui/shell/ShellViews.h"

#include <QCoreApplication>
#include <QDBusConnection>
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
    const auto timers = [this] {
        return serviceTimers(scheduler_, [this] { return heartClock_.seconds(); });
    };
    env.heart = makeHeartRate(QDBusConnection::systemBus(), timers());
    env.weather = makeWeather(store_, timers());
    env.sleepLog = std::make_unique<FileSleepStore>();
    env.stationVoice =
        std::make_unique<StationAnnouncer>(std::make_unique<SpeechDispatcherSpeaker>());
    // The desktop's media controls: the window comes forward or the program ends from there too.
    env.makeNowPlaying = [this](NowPlayingCommands commands) {
        MprisDesktop desktop;
        desktop.raise = [this] { showMainWindow(); };
        desktop.quit = [] { QCoreApplication::quit(); };
        return std::make_unique<MprisNowPlaying>(QDBusConnection::sessionBus(), std::move(commands),
                                                 std::move(desktop));
    };
    env.makeGlobalHotKey = &X11GlobalHotKey::make;
    // The session shows what start-up could not read and every save that fails.
    session_ = std::make_unique<Session>(std::move(env));

    const auto makeExport = [this] {
        return std::make_unique<NativeMusicExport>([this] { return renders_.folder(); },
                                                   NativeMusicExportWriter::Core::real());
    };
    views_ = std::make_unique<ShellViews>(*session_, dialogs_, SleepWindowServices{}, makeExport,
                                          &motion_);
    connect(&views_->miniPlayer(), &MiniPlayerModel::openMainWindowRequested, this,
            &SelvoApplication::showMainWindow);
    connect(&views_->miniPlayer(), &MiniPlayerModel::quitRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(&views_->commands(), &AppCommands::quitRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
}

SelvoApplication::~SelvoApplication() {
    // Views go before the models they show, the models before the session; the renders' folder
    // goes last, once no export can write into it any more.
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
    dialogs_.setParentWindow(mainWindow_);
    views_->fitMainWindow(mainWindow_);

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

QList<QQuickWindow*> SelvoApplication::windows() const {
    QList<QQuickWindow*> out;
    for (QQuickWindow* window : {mainWindow_.data(), miniWindow_.data()})
        if (window != nullptr) out.append(window);
    return out;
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
