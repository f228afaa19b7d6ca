#include "app/FileArguments.h"
#include "app/QtTranslations.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "support/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

namespace selvo {
namespace {

// Waits on signals end at an event; this only keeps a broken test from hanging the suite.
constexpr int hangMilliseconds = 60'000;

TEST(FileArgumentsTest, PathsBecomeAbsoluteFileUrlsAndOptionsAndWebLinksAreDropped) {
    const QList<QUrl> files =
        fileArguments({"mix.selvo", "../b/night.json", "/abs/c.selvotrack", "--verbose", "-x",
                       "https://example.org/a.selvo", "file:///abs/d.selvo", ""},
                      "/home/user/music");
    EXPECT_EQ(files,
              (QList<QUrl>{QUrl::fromLocalFile("/home/user/music/mix.selvo"),
                           QUrl::fromLocalFile("/home/user/b/night.json"),
                           QUrl::fromLocalFile("/abs/c.selvotrack"), QUrl("file:///abs/d.selvo")}));
}

// A bus of the test's own, so the test never meets a running Selvo.
class PrivateBus : public ::testing::Test {
  protected:
    test::PrivateSessionBus bus;

    void SetUp() override {
        if (bus.missing()) GTEST_SKIP() << bus.error().toStdString();
        ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
    }
};

TEST_F(PrivateBus, ASecondLaunchHandsItsFilesToTheFirstAndEnds) {
    QDBusConnection first = bus.connect(QStringLiteral("first"));
    QDBusConnection second = bus.connect(QStringLiteral("second"));
    ASSERT_TRUE(first.isConnected());
    ASSERT_TRUE(second.isConnected());

    SingleInstance running;
    QSignalSpy opened(&running, &SingleInstance::filesOpened);
    QSignalSpy activated(&running, &SingleInstance::activationRequested);
    EXPECT_EQ(SingleInstance::claim(running, first, {}), SingleInstance::Role::primary);

    SingleInstance later;
    const QList<QUrl> files{QUrl::fromLocalFile("/tmp/Мой микс.selvo"),
                            QUrl::fromLocalFile("/tmp/b.json")};
    EXPECT_EQ(SingleInstance::claim(later, second, files), SingleInstance::Role::forwarded);
    ASSERT_TRUE(opened.count() == 1 || opened.wait(hangMilliseconds));
    EXPECT_EQ(opened.at(0).at(0).value<QList<QUrl>>(), files);
    EXPECT_EQ(activated.count(), 1);

    // A launch without files only brings the window forward.
    EXPECT_EQ(SingleInstance::claim(later, second, {}), SingleInstance::Role::forwarded);
    EXPECT_EQ(activated.count(), 2);
    EXPECT_EQ(opened.count(), 1);
}

TEST(SingleInstanceTest, WithoutABusTheProgramRunsAlone) {
    SingleInstance self;
    EXPECT_EQ(SingleInstance::claim(self, QDBusConnection("selvo-no-such-bus"), {}),
              SingleInstance::Role::alone);
}

TEST(SingleInstanceTest, OnlyLocalFileUrlsArriveFromTheBus) {
    SingleInstance self;
    QSignalSpy opened(&self, &SingleInstance::filesOpened);
    self.Open({"https://example.org/a.selvo", "not a url at all %%", "file:///tmp/a.selvo"});
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).value<QList<QUrl>>(), (QList<QUrl>{QUrl("file:///tmp/a.selvo")}));
}

TEST(QuitSignalsTest, TermIntAndHupArriveOnTheEventLoopInsteadOfKillingTheProcess) {
    QuitSignals signals_;
    ASSERT_TRUE(signals_.isInstalled());
    QSignalSpy quit(&signals_, &QuitSignals::quitRequested);
    const int sent[] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i) {
        std::raise(sent[i]);
        ASSERT_TRUE(quit.count() > i || quit.wait(hangMilliseconds)) << sent[i];
        EXPECT_EQ(quit.at(i).at(0).toInt(), sent[i]);
    }
}

TEST(QuitSignalsTest, AHangUpIgnoredAtStartStaysIgnoredAndEachHandlerIsPutBack) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ::sigaction(SIGHUP, &ignore, &before);
    {
        QuitSignals signals_; // as under nohup
        struct sigaction now {};
        ::sigaction(SIGHUP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        ::sigaction(SIGTERM, nullptr, &now);
        EXPECT_NE(now.sa_handler, SIG_DFL);
    }
    struct sigaction after {};
    ::sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    ::sigaction(SIGHUP, &before, nullptr);
}

TEST(QtTranslationsTest, QtsOwnButtonsSpeakRussian) {
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()))
        << "Qt's Russian catalogue (qt6-translations-l10n) is missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Отмена");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Open"), "Открыть");
}

} // namespace
} // namespace selvo
