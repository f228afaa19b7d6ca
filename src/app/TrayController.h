#pragma once
// The mini player in the system tray: an icon that follows playback ("waveform" while playing,
// on a disc readable on light and dark panels), a click that opens the small player panel
// beside it, and a context menu with the same commands for trays that only show menus. Where the
// desktop has no tray, closing the last window ends the program, since nothing would be left to
// bring it back.
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

class QAction;
class QQuickWindow;

namespace selvo {

class MiniPlayerModel;

class TrayController : public QObject {
    Q_OBJECT

  public:
    static QString iconName(bool playing);

    // `popup` is the mini player's window; not owned.
    TrayController(MiniPlayerModel& mini, QQuickWindow* popup, QObject* parent = nullptr);
    ~TrayController() override;

    bool isAvailable() const { return icon_ != nullptr; }
    // Shows the panel beside the tray icon, or hides it when it is shown.
    void togglePopup();

  private:
    void refresh();

    MiniPlayerModel& mini_;
    QPointer<QQuickWindow> popup_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
    QAction* playAction_ = nullptr;
    bool shownPlaying_ = false;
};

} // namespace selvo
