// Selvo: one instance per user session; a later launch hands its files to the running one.
#include "app/FileArguments.h"
#include "app/QtTranslations.h"
#include "app/QuickBackend.h"
#include "app/QuitSignals.h"
#include "app/SelvoApplication.h"
#include "app/SingleInstance.h"
#include "ui/controls/AppIcon.h"

#include <QApplication>
#include <QDir>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(SelvoPlugin)

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvo"));
    QApplication::setOrganizationName(QStringLiteral("Selvo"));
    QApplication::setDesktopFileName(QStringLiteral("selvo"));
    // The installed icon where the desktop has it, else our own drawing (the build tree).
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("selvo"), selvo::AppIcon::windowIcon()));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    selvo::installQtTranslations(app);

    const QList<QUrl> files =
        selvo::fileArguments(QApplication::arguments().mid(1), QDir::currentPath());
    selvo::SingleInstance instance;
    if (selvo::SingleInstance::claim(instance, QDBusConnection::sessionBus(), files) ==
        selvo::SingleInstance::Role::forwarded)
        return 0;

    // Before the first window: the windows' scene graph, chosen for this desktop.
    selvo::QuickBackend::apply();

    selvo::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &selvo::QuitSignals::quitRequested, &app,
                     &QCoreApplication::quit);

    selvo::SelvoApplication application;
    if (!application.start()) return 1;
    QObject::connect(&instance, &selvo::SingleInstance::activationRequested, &application,
                     &selvo::SelvoApplication::showMainWindow);
    QObject::connect(&instance, &selvo::SingleInstance::filesOpened, &application,
                     &selvo::SelvoApplication::openFiles);
    application.openFiles(files);
    return QApplication::exec();
}
