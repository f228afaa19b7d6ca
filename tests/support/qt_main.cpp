// GoogleTest entry with a QCoreApplication, so that timers, queued signals and QObject
// parents behave as they do in the application.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
