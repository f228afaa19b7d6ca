#include "ui/shell/ShellViews.h"

#include "session/Session.h"

namespace selvo {

QUrl ShellViews::mainWindowUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Selvo/Main.qml"));
}

QUrl ShellViews::miniPlayerUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Selvo/MiniPlayerWindow.qml"));
}

ShellViews::ShellViews(Session& session, FileDialogs& dialogs, QObject* parent)
    : QObject(parent), content_(session), home_(session), player_(session), miniPlayer_(session),
      commands_(session, dialogs), station_(session, dialogs), session_(session) {
    // The station sheet's state lives while the sheet is shown.
    connect(&content_, &ContentModel::flagsChanged, this,
            [this] { station_.present(content_.stationOpen(), content_.stationTab()); });
}

QVariantMap ShellViews::mainWindowProperties() {
    return {{QStringLiteral("content"), QVariant::fromValue(&content_)},
            {QStringLiteral("home"), QVariant::fromValue(&home_)},
            {QStringLiteral("player"), QVariant::fromValue(&player_)},
            {QStringLiteral("commands"), QVariant::fromValue(&commands_)},
            {QStringLiteral("station"), QVariant::fromValue(&station_)},
            {QStringLiteral("communityUrl"), session_.communityURL()}};
}

QVariantMap ShellViews::miniPlayerProperties() {
    return {{QStringLiteral("mini"), QVariant::fromValue(&miniPlayer_)}};
}

} // namespace selvo
