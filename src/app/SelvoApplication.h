#pragma once
// The composition root: the settings file, the system clocks and scheduler, the live audio
// output and the stand-ins of services still to come, the one session, the desktop's
// reduced-motion setting, the main window and the tray's mini player, the commands and the
// documents handed to the program, and the folder of this run's temporary WAV renders.
#include "session/FileSettingsStore.h"
#include "session/QtScheduler.h"
#include "session/SystemMonotonicClock.h"
#include "session/SystemWallClock.h"
#include "session/TemporaryRenders.h"
#include "ui/shell/DesktopFileDialogs.h"
#include "ui/shell/ReducedMotionSetting.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <memory>

class QQuickWindow;

namespace selvo {

class Session;
class ShellViews;
class TrayController;

class SelvoApplication : public QObject {
    Q_OBJECT

  public:
    SelvoApplication();
    ~SelvoApplication() override;

    // Loads the main window and the mini player; false when the main window failed to load.
    bool start();
    // Documents handed to the program (command line, a later launch): mix files are imported,
    // anything else is left alone.
    void openFiles(const QList<QUrl>& files);
    // Brings the main window back (or to the front).
    void showMainWindow();

    Session& session() { return *session_; }
    // The main window and the mini player, once started.
    QList<QQuickWindow*> windows() const;

  private:
    QtScheduler scheduler_;
    SystemWallClock wallClock_;
    SystemMonotonicClock heartClock_;
    FileSettingsStore store_;
    DesktopFileDialogs dialogs_;
    ReducedMotionSetting motion_{ReducedMotionSetting::desktop()};
    // Outlives the views, whose exports render into it; goes with its files as the program ends.
    TemporaryRenders renders_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<ShellViews> views_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QPointer<QQuickWindow> mainWindow_;
    QPointer<QQuickWindow> miniWindow_;
    std::unique_ptr<TrayController> tray_;
};

} // namespace selvo
