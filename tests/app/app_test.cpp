/*
 * Tests how the program starts and ends: file arguments become URLs, a later launch hands its
 * files to the running one, quit signals reach the event loop, temporary renders are removed and
 * Qt's own texts are translated. The single-instance tests use two connections to one private bus
 * in place of two processes. The render test starts this same binary again as a child, filtered to
 * one test that renders, prints the path and waits. The child learns its folder from an
 * environment variable, and its printed line tells the parent that the signal may now be sent.
 */
#include "app/FileArguments.h"
#include "app/QtTranslations.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "session/NativeMusicExport.h"
#include "session/TemporaryRenders.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace selvo {
namespace {

// Waits on signals end at an event; this only keeps a broken test from hanging the suite.
constexpr int hangMilliseconds = 60'000;

TEST(FileArgumentsTest, PathsBecomeAbsoluteFileUrlsAndOptionsAndWebLinksAreDropped) {
    // Relative paths resolve against the second argument, so "../b/night.json" from
    // /home/user/music gives /home/user/b/night.json. The empty argument is dropped too, which
    // leaves four of the eight, in their given order.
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
        // A skip or a failed assertion in SetUp keeps the test body from running. A missing bus
        // only skips the test, while any other bus error fails it.
        if (bus.missing()) GTEST_SKIP() << bus.error().toStdString();
        ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
    }
};

TEST_F(PrivateBus, ASecondLaunchHandsItsFilesToTheFirstAndEnds) {
    // Each connection has its own unique name on the bus, so a name owned by one counts as taken
    // for the other, just as between two processes.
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
    // The signal may already have arrived while claim ran. wait() would then look for another one
    // and time out, so the count is checked first.
    ASSERT_TRUE(opened.count() == 1 || opened.wait(hangMilliseconds));
    EXPECT_EQ(opened.at(0).at(0).value<QList<QUrl>>(), files);
    // Files alone also bring the window forward: one launch gives one opening and one activation.
    EXPECT_EQ(activated.count(), 1);

    // A launch without files only brings the window forward.
    EXPECT_EQ(SingleInstance::claim(later, second, {}), SingleInstance::Role::forwarded);
    // Read without a wait, so the request must have been delivered by the time claim returns.
    EXPECT_EQ(activated.count(), 2);
    EXPECT_EQ(opened.count(), 1);
}

TEST(SingleInstanceTest, WithoutABusTheProgramRunsAlone) {
    SingleInstance self;
    // A connection made from an unknown name is simply not connected. claim has to answer alone
    // for it, and not primary.
    EXPECT_EQ(SingleInstance::claim(self, QDBusConnection("selvo-no-such-bus"), {}),
              SingleInstance::Role::alone);
}

TEST(SingleInstanceTest, OnlyLocalFileUrlsArriveFromTheBus) {
    SingleInstance self;
    QSignalSpy opened(&self, &SingleInstance::filesOpened);
    // Called directly, as a message from the bus would call it. The two unusable strings are
    // dropped without losing the third, and the rest arrives in a single signal.
    self.Open({"https://example.org/a.selvo", "not a url at all %%", "file:///tmp/a.selvo"});
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).value<QList<QUrl>>(), (QList<QUrl>{QUrl("file:///tmp/a.selvo")}));
}

TEST(QuitSignalsTest, TermIntAndHupArriveOnTheEventLoopInsteadOfKillingTheProcess) {
    // Qt defines signals as a macro, hence the underscore.
    QuitSignals signals_;
    ASSERT_TRUE(signals_.isInstalled());
    QSignalSpy quit(&signals_, &QuitSignals::quitRequested);
    const int sent[] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i) {
        std::raise(sent[i]);
        // Each signal is awaited before the next is raised, so entry i belongs to sent[i]. The
        // count grows across the loop: for the second signal it is already 1 and must exceed 1.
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
        // The inner block ends this object's life, so the checks after it see what its destructor
        // put back.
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
    // Expects the default action because SIGTERM had it before the block; a handler left by an
    // earlier test would fail here.
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    ::sigaction(SIGHUP, &before, nullptr);
}

// Carries the folder to the child and also marks it as the child: in an ordinary run the variable
// is unset and the child's test skips itself.
const char* const rendersFolderKey = "SELVO_RENDERS_TEST_FOLDER";

// Runs inside the child that the renders' quit test starts: the quit signals wired as the
// program's entry wires them, one render finished in this run's folder, then the event loop
// until a signal ends it.
TEST(RendersInChild, RenderThenRunUntilASignal) {
    const QString parent = qEnvironmentVariable(rendersFolderKey);
    if (parent.isEmpty()) GTEST_SKIP() << "runs in a child of the renders' quit test";
    QuitSignals quitSignals;
    // Connected before the path is printed, because the parent sends its signal as soon as it has
    // read that line.
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, qApp, &QCoreApplication::quit);
    // Declared before the driver, so it outlives the driver, whose lambda refers to it.
    TemporaryRenders renders(parent);
    NativeMusicExport driver([&] { return renders.folder(); },
                             NativeMusicExportWriter::Core::real());
    MusicExportSnapshot snapshot;
    snapshot.character = 0.5;
    snapshot.balance = 0.5;
    snapshot.exportGain = 0.65;
    driver.start(snapshot, 1);
    ASSERT_TRUE(test::waitUntil([&] { return !driver.busy(); }));
    ASSERT_FALSE(driver.url().isEmpty()) << driver.message().toStdString();
    std::printf("rendered %s\n", qPrintable(driver.url().toLocalFile()));
    // Output to a pipe is buffered in blocks. Without the flush the line would stay in the child
    // while exec runs, and the parent would wait until its deadline.
    std::fflush(stdout);
    QCoreApplication::exec();
}

TEST(TemporaryRendersQuitTest, ASignalThatEndsTheProgramTakesItsRendersAKillLeavesThemToTheNext) {
    const struct {
        int signal;
        // False for SIGKILL, which a process cannot catch: the child gets no chance to clean up.
        bool endsTheOrdinaryWay;
    } cases[] = {{SIGTERM, true}, {SIGHUP, true}, {SIGKILL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        QTemporaryDir parent;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(rendersFolderKey, parent.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RendersInChild.RenderThenRunUntilASignal")});
        ASSERT_TRUE(child.waitForStarted());

        // The event: the child has a finished render. A deadline only guards against a hang.
        QByteArray line;
        const QDeadlineTimer hang(hangMilliseconds);
        // The test framework prints lines of its own first, and these are read and passed over.
        // Waiting in slices of one second lets the loop notice a child that has ended long before
        // the deadline.
        while (!line.startsWith("rendered ") && !hang.hasExpired()) {
            if (child.canReadLine() || child.waitForReadyRead(1000))
                line = child.readLine().trimmed();
            ASSERT_NE(child.state(), QProcess::NotRunning) << child.readAll().toStdString();
        }
        ASSERT_TRUE(line.startsWith("rendered ")) << line.toStdString();
        // The prefix "rendered " is nine characters long. fromLocal8Bit undoes the encoding that
        // qPrintable applied in the child.
        const QString render = QString::fromLocal8Bit(line.mid(9));
        const QString folder = QFileInfo(render).absolutePath();
        ASSERT_TRUE(QFileInfo::exists(render));
        EXPECT_EQ(TemporaryRenders::removeEnded(parent.path()), 0) << "a live run keeps its own";

        ::kill(static_cast<pid_t>(child.processId()), c.signal);
        ASSERT_TRUE(child.waitForFinished(hangMilliseconds));
        if (c.endsTheOrdinaryWay) {
            // NormalExit means that the child left by itself and was not killed by the signal.
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
            EXPECT_FALSE(QFileInfo::exists(folder));
        } else {
            ASSERT_TRUE(QFileInfo::exists(render));
            // Constructing the next run's object is enough to remove the dead run's folder;
            // nothing else is called.
            const TemporaryRenders nextStart(parent.path());
            EXPECT_FALSE(QFileInfo::exists(folder));
        }
    }
}

TEST(QtTranslationsTest, QtsOwnButtonsSpeakRussian) {
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()))
        << "Qt's Russian catalogue (qt6-translations-l10n) is missing";
    // Without a catalogue translate returns the English source text, so these comparisons fail if
    // the installed translator lacks the context or the text.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Отмена");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Open"), "Открыть");
    EXPECT_TRUE(qgetenv("LANGUAGE").startsWith("ru")) << "the desktop's own dialogs too";
}

} // namespace
} // namespace selvo
