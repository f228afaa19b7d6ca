/*
 * Puts the mini player in the system tray when the desktop offers one, and decides whether the
 * program outlives its last window. Menu entries call the model directly; the model's change
 * signals come back through refresh, which updates the menu text and the icon. A plain click on
 * the icon goes to togglePopup, which places and shows the panel window.
 */
#include "app/TrayController.h"

#include "ui/controls/AppIcon.h"
#include "ui/shell/MiniPlayerModel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace selvo {

QString TrayController::iconName(bool playing) {
    return playing ? QStringLiteral("waveform") : QStringLiteral("waveform.path");
}

TrayController::TrayController(MiniPlayerModel& mini, QQuickWindow* popup, QObject* parent)
    : QObject(parent), mini_(mini), popup_(popup) {
    // Without a tray icon_ stays null, so isAvailable is false and refresh returns at once.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        QGuiApplication::setQuitOnLastWindowClosed(true);
        return;
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);

    menu_ = std::make_unique<QMenu>();
    playAction_ = menu_->addAction(mini_.playTitle(), &mini_, &MiniPlayerModel::togglePlay);
    menu_->addAction(QStringLiteral("Открыть Selvo"), &mini_, &MiniPlayerModel::openMainWindow);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Завершить"), &mini_, &MiniPlayerModel::quit);

    icon_ = std::make_unique<QSystemTrayIcon>();
    icon_->setContextMenu(menu_.get());
    icon_->setToolTip(QStringLiteral("Selvo"));
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) togglePopup();
            });
    for (const auto signal : {&MiniPlayerModel::playTitleChanged, &MiniPlayerModel::playingChanged})
        connect(&mini_, signal, this, &TrayController::refresh);
    // Starts from the opposite state so that the first refresh cannot return early: when paused,
    // true differs from false and the icon is set before it is shown.
    shownPlaying_ = !mini_.playing();
    refresh();
    icon_->show();
}

TrayController::~TrayController() = default;

void TrayController::togglePopup() {
    if (!popup_) return;
    if (popup_->isVisible()) {
        popup_->hide();
        return;
    }
    // Beside the icon when the tray tells where it is, else at the pointer; inside the screen.
    QPoint anchor = QCursor::pos();
    if (icon_ && icon_->geometry().isValid()) anchor = icon_->geometry().center();
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    QRect area = screen != nullptr ? screen->availableGeometry() : QRect(anchor, QSize(1, 1));
    const QSize size = popup_->size();
    // Centred on the anchor, then kept on screen: with area 0..1919, width 300 and anchor 1900,
    // 1750 becomes 1619. The max keeps the clamp's upper bound from falling below its lower one
    // when the panel is wider than the screen.
    const int x = std::clamp(anchor.x() - size.width() / 2, area.left(),
                             std::max(area.left(), area.right() - size.width()));
    const int below = anchor.y() + 12;
    // Above the anchor when there is no room below, as with a panel at the bottom edge.
    const int y = below + size.height() <= area.bottom() ? below : anchor.y() - 12 - size.height();
    popup_->setPosition(x, std::max(area.top(), y));
    popup_->show();
    popup_->raise();
    popup_->requestActivate();
}

void TrayController::refresh() {
    if (!icon_) return;
    playAction_->setText(mini_.playTitle());
    const bool playing = mini_.playing();
    if (playing == shownPlaying_) return;
    shownPlaying_ = playing;
    icon_->setIcon(AppIcon::trayIcon(iconName(playing)));
}

} // namespace selvo
