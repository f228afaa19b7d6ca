// GoogleTest entry with a QApplication, as the program has: the view tests paint, load QML and
// open the desktop's file dialogs.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(SelvoPlugin)

namespace {

// SELVO_TEST_SCREEN=<width>x<height>[@<scale>] runs the tests offscreen on one screen of that
// many pixels, at that scale (Qt's own scale factor, as a user sets it). The offscreen platform
// takes its screens from a file written into `dir`.
void useTestScreen(const QTemporaryDir& dir) {
    const QString screen = qEnvironmentVariable("SELVO_TEST_SCREEN");
    static const QRegularExpression format(QStringLiteral(R"(^(\d+)x(\d+)(?:@([\d.]+))?$)"));
    const QRegularExpressionMatch match = format.match(screen);
    if (!match.hasMatch()) return;
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, )"
                              R"("width": %1, "height": %2}]})")
                   .arg(match.captured(1), match.captured(2))
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    if (!match.captured(3).isEmpty()) qputenv("QT_SCALE_FACTOR", match.captured(3).toLatin1());
}

} // namespace

int main(int argc, char** argv) {
    // Qt warns without a runtime directory, and every warning fails the window tests.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    useTestScreen(runtime);
    // Listing the tests happens without CTest's environment; no display is needed for either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
