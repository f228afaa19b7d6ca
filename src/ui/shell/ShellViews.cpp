/*
 * Builds the view-models of the main window and the mini player over one Session, and hands them
 * to QML as maps of initial properties. It also keeps the window sizes in content_ suited to the
 * screen the main window is on. The models are members and the maps carry only pointers to them,
 * so this object must outlive the windows that use them.
 */
#include "ui/shell/ShellViews.h"

#include "session/Session.h"

#include <QScreen>
#include <QWindow>

namespace selvo {

QUrl ShellViews::mainWindowUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Selvo/Main.qml"));
}

QUrl ShellViews::miniPlayerUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Selvo/MiniPlayerWindow.qml"));
}

// Several models take content_.viewState(), so content_ has to stay declared ahead of them in the
// class: members are built in declaration order, whatever the order of this list. A null motion is
// replaced by stillDesktop_, so motion_ always points to something; a setting passed in stays the
// caller's and must live as long as the views.
ShellViews::ShellViews(Session& session, FileDialogs& dialogs, SleepWindowServices sleep,
                       StationStudioModel::MakeExport makeExport, ReducedMotionSetting* motion,
                       QObject* parent)
    : QObject(parent), content_(session), home_(session.modes()), player_(session),
      tuning_(session), programme_(session.programmes()), studio_(session, *content_.viewState()),
      studioPlayer_(session, *content_.viewState()), soundField_(session),
      adaptation_(session, session.weatherAttributionURL()), music_(session), drums_(session),
      miniPlayer_(session), rhythm_(session, *content_.viewState()),
      rituals_(session.programmes(), session), commands_(session, dialogs),
      station_(session, dialogs, std::move(makeExport)),
      sleep_(session.sleepLog(), *content_.viewState(), dialogs, std::move(sleep)), mixer_(session),
      favorites_(session, dialogs), timer_(session, *content_.viewState()), footer_(session),
      motion_(motion != nullptr ? motion : &stillDesktop_), session_(session) {
    // The station sheet's state lives while the sheet is shown.
    connect(&content_, &ContentModel::flagsChanged, this,
            [this] { station_.present(content_.stationOpen(), content_.stationTab()); });
}

// Each key has to match a property name in the main window's QML. The models are live pointers,
// while communityUrl is a value read once, at the time of this call.
QVariantMap ShellViews::mainWindowProperties() {
    return {{QStringLiteral("content"), QVariant::fromValue(&content_)},
            {QStringLiteral("home"), QVariant::fromValue(&home_)},
            {QStringLiteral("player"), QVariant::fromValue(&player_)},
            {QStringLiteral("tuning"), QVariant::fromValue(&tuning_)},
            {QStringLiteral("programme"), QVariant::fromValue(&programme_)},
            {QStringLiteral("studio"), QVariant::fromValue(&studio_)},
            {QStringLiteral("studioPlayer"), QVariant::fromValue(&studioPlayer_)},
            {QStringLiteral("soundField"), QVariant::fromValue(&soundField_)},
            {QStringLiteral("adaptation"), QVariant::fromValue(&adaptation_)},
            {QStringLiteral("music"), QVariant::fromValue(&music_)},
            {QStringLiteral("drums"), QVariant::fromValue(&drums_)},
            {QStringLiteral("rhythm"), QVariant::fromValue(&rhythm_)},
            {QStringLiteral("rituals"), QVariant::fromValue(&rituals_)},
            {QStringLiteral("commands"), QVariant::fromValue(&commands_)},
            {QStringLiteral("sleep"), QVariant::fromValue(&sleep_)},
            {QStringLiteral("station"), QVariant::fromValue(&station_)},
            {QStringLiteral("mixer"), QVariant::fromValue(&mixer_)},
            {QStringLiteral("favorites"), QVariant::fromValue(&favorites_)},
            {QStringLiteral("timer"), QVariant::fromValue(&timer_)},
            {QStringLiteral("studioFooter"), QVariant::fromValue(&footer_)},
            {QStringLiteral("motion"), QVariant::fromValue(motion_)},
            {QStringLiteral("communityUrl"), session_.communityURL()}};
}

void ShellViews::fitMainWindow(QWindow* window) {
    if (window == nullptr) return;
    // Comes before the resize, because it is what fills windowSizes() for this window's screen.
    followScreen(window->screen());
    window->resize(content_.windowSizes().first);
    // The unique connection lets this be called again for the same window without following each
    // move twice. A later move updates the sizes in content_ but does not resize the window here.
    connect(window, &QWindow::screenChanged, this, &ShellViews::followScreen, Qt::UniqueConnection);
}

void ShellViews::followScreen(QScreen* screen) {
    // At most one screen is followed: without this, a panel change on the screen just left would
    // set sizes for the wrong one. On the first call there is no connection yet, and this does
    // nothing.
    disconnect(screenArea_);
    // With no screen the last sizes stay in force.
    if (screen == nullptr) return;
    // Qt gives the geometry in device-independent pixels, so a 3840 by 2160 screen at ratio 2
    // comes in as about 1920 by 1080, less any panels, with the ratio passed beside it.
    const auto fit = [this, screen] {
        content_.setWindowSizes(
            WindowSizes::forScreen(screen->availableGeometry().size(), screen->devicePixelRatio()));
    };
    // Run once by hand, since the signal reports only changes from now on.
    fit();
    // A panel that comes or goes, or another scale on the same screen.
    screenArea_ = connect(screen, &QScreen::availableGeometryChanged, this, fit);
}

// The mini player's window gets its own small map and sees none of the main window's models.
QVariantMap ShellViews::miniPlayerProperties() {
    return {{QStringLiteral("mini"), QVariant::fromValue(&miniPlayer_)}};
}

} // namespace selvo
