#include "ui/shell/ShellViews.h"

#include "session/Session.h"

namespace selvo {

QUrl ShellViews::mainWindowUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Selvo/Main.qml"));
}

QUrl ShellViews::miniPlayerUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Selvo/MiniPlayerWindow.qml"));
}

ShellViews::ShellViews(Session& session, QObject* parent)
    : QObject(parent), content_(session), home_(session), player_(session), tuning_(session),
      programme_(session), studio_(session, *content_.viewState()),
      studioPlayer_(session, *content_.viewState()), soundField_(session), miniPlayer_(session),
      rhythm_(session, *content_.viewState()), rituals_(session), commands_(session),
      session_(session) {}

QVariantMap ShellViews::mainWindowProperties() {
    return {{QStringLiteral("content"), QVariant::fromValue(&content_)},
            {QStringLiteral("home"), QVariant::fromValue(&home_)},
            {QStringLiteral("player"), QVariant::fromValue(&player_)},
            {QStringLiteral("tuning"), QVariant::fromValue(&tuning_)},
            {QStringLiteral("programme"), QVariant::fromValue(&programme_)},
            {QStringLiteral("studio"), QVariant::fromValue(&studio_)},
            {QStringLiteral("studioPlayer"), QVariant::fromValue(&studioPlayer_)},
            {QStringLiteral("soundField"), QVariant::fromValue(&soundField_)},
            {QStringLiteral("rhythm"), QVariant::fromValue(&rhythm_)},
            {QStringLiteral("rituals"), QVariant::fromValue(&rituals_)},
            {QStringLiteral("commands"), QVariant::fromValue(&commands_)},
            {QStringLiteral("communityUrl"), session_.communityURL()}};
}

QVariantMap ShellViews::miniPlayerProperties() {
    return {{QStringLiteral("mini"), QVariant::fromValue(&miniPlayer_)}};
}

} // namespace selvo
