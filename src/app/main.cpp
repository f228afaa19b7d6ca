// Selvo: one instance per user session; a later launch hands its files to the running one.
#include "app/FileArguments.h"
#include "app/LostDisplay.h"
#include "app/QtTranslations.h"
#include "app/QuickBackend.h"
#include "app/QuitSignals.h"
#include "app/SelvoApplication.h"
#include "app/SingleInstance.h"
#include "session/Session.h"
#include "ui/controls/AppIcon.h"

#include <QApplication>
#include <QDir>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <csignal>

Q_IMPORT_QML_PLUGIN(SelvoPlugin)

int main(int argc, char** argv) {
    // Past a file size limit (ulimit -f) a write fails with EFBIG, and the save that made it
    // tells the user, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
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
    // Losing the display saves what a quit would.
    selvo::LostDisplay lostDisplay([&application] { application.session().terminate(); });
    if (!application.start()) return 1;
    for (QQuickWindow* window : application.windows())
        lostDisplay.watch(window);
    QObject::connect(&instance, &selvo::SingleInstance::activationRequested, &application,
                     &selvo::SelvoApplication::showMainWindow);
    QObject::connect(&instance, &selvo::SingleInstance::filesOpened, &application,
                     &selvo::SelvoApplication::openFiles);
    application.openFiles(files);
    return QApplication::exec();
}
