// The desktop's reduced-motion setting: the desktop portal's settings on a private session bus
// (a stand-in the tests start, desktop_portal.py), GTK's settings files in a folder of the
// test's own, and the theme orbs of the main window that follow it.
#include "support/DbusMockService.h"
#include "support/FakeFileDialogs.h"
#include "support/PrivateSessionBus.h"
#include "support/TestFiles.h"
#include "ui/shell/GtkSettingsFile.h"
#include "ui/shell/ReducedMotionSetting.h"
#include "ui/shell/ShellViews.h"
#include "ui_session.h"
#include "window_support.h"

#include <QDBusVariant>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace selvo::test {
namespace {

// Checks how one answer, reduceMotion, is drawn from two sources: the desktop portal on D-Bus, and
// GTK's settings files where the portal has nothing to say. The file parser is tested first, then
// the files alone, then the portal as it starts, changes and stops, and last the main window that
// obeys the answer. Changes arrive asynchronously, so the tests change a source and then wait for
// the answer to follow. The two sources are often given opposite values, so that the answer tells
// which one decided.
constexpr int capMs = 30000; // a bound on a broken test, never the expected wait

// The settings groups that bear on motion, each with its own sense: enable-animations false,
// AnimationDurationFactor 0.0 and reduced-motion 1 each ask for less.
const QString gnome = QStringLiteral("org.gnome.desktop.interface");
const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
const QString appearance = QStringLiteral("org.freedesktop.appearance");

TEST(GtkSettingsFileTest, TheAnimationsKeyOfTheSettingsGroupIsRead) {
    // An empty optional means the file does not decide, which differs from false. The key counts
    // only inside [Settings], must match in full, and needs a value that is understood as a whole:
    // "no-thanks" is not a no. Where the key occurs twice the later line wins, so false followed
    // by true reads as true.
    const struct {
        const char* text;
        std::optional<bool> animations;
    } cases[] = {
        {"[Settings]\ngtk-enable-animations=false\n", false},
        {"[Settings]\ngtk-enable-animations=true\n", true},
        {"[Settings]\r\ngtk-theme-name=Adwaita\r\ngtk-enable-animations = 0\r\n", false},
        {"[Settings]\ngtk-enable-animations=1", true},
        {"[Settings]\ngtk-enable-animations=FALSE\n", false},
        {"[Settings]\ngtk-enable-animations=false\ngtk-enable-animations=true\n", true},
        {"[Settings]\n# gtk-enable-animations=false\n", std::nullopt},
        {"[Other]\ngtk-enable-animations=false\n", std::nullopt},
        {"gtk-enable-animations=false\n", std::nullopt},
        {"[Settings]\ngtk-enable-animations=no-thanks\n", std::nullopt},
        {"[Settings]\ngtk-enable-animations-extra=false\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gtkEnableAnimations(c.text), c.animations) << c.text;
}

// A temporary folder laid out like GTK's configuration. It is deleted with this object, so the
// tests declare it before the setting that follows its files.
class GtkFolders {
  public:
    QString file(const char* version) const {
        return dir_.filePath(QStringLiteral("%1/settings.ini").arg(QLatin1String(version)));
    }
    // The order is the precedence: where both files decide, gtk-4.0 is followed over gtk-3.0.
    QStringList files() const { return {file("gtk-4.0"), file("gtk-3.0")}; }
    void write(const char* version, const QByteArray& text) {
        // The version's folder does not exist until its first write, so a setting may be given
        // paths whose folders are still missing.
        QDir().mkpath(QFileInfo(file(version)).absolutePath());
        writeAll(file(version), text);
    }

  private:
    QTemporaryDir dir_;
};

// Returns at once when the answer already agrees, so it shows a change only if the answer was
// different before.
bool waitForReduce(const ReducedMotionSetting& motion, bool reduce) {
    return QTest::qWaitFor([&] { return motion.reduceMotion() == reduce; }, capMs);
}

TEST(ReducedMotionSettingTest, WithoutAPortalGtksFileDecidesAndIsFollowed) {
    GtkFolders gtk;
    const ReducedMotionSetting nothing;
    EXPECT_FALSE(nothing.reduceMotion()) << "nothing found: motion on";
    EXPECT_FALSE(ReducedMotionSetting({std::nullopt, gtk.files()}).reduceMotion());

    gtk.write("gtk-3.0", "[Settings]\ngtk-enable-animations=false\n");
    ReducedMotionSetting motion({std::nullopt, gtk.files()});
    // Checked without a wait: the files have been read by the time the constructor returns.
    EXPECT_TRUE(motion.reduceMotion());

    // The gtk-4.0 file comes first; a pipe in its place is passed over, never waited on.
    gtk.write("gtk-4.0", "[Settings]\ngtk-enable-animations=true\n");
    ASSERT_TRUE(waitForReduce(motion, false));
    // The file has to go first, as mkfifo fails on a path that exists. Opening a pipe for reading
    // normally blocks until a writer comes, and here none does.
    QFile::remove(gtk.file("gtk-4.0"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(gtk.file("gtk-4.0")).constData(), 0600), 0);
    ASSERT_TRUE(waitForReduce(motion, true));
    // A new setting meets the pipe while it is being constructed, where the one above met it as a
    // change. Both fall back to gtk-3.0, which says false.
    EXPECT_TRUE(ReducedMotionSetting({std::nullopt, gtk.files()}).reduceMotion());
}

// The portal's stand-in on a private bus; started by each test when it wants it.
class ReducedMotionPortalTest : public ::testing::Test {
  protected:
    // Declared before the portal, which is built on it; members are destroyed in reverse, so the
    // portal goes before its bus.
    PrivateSessionBus bus;
    DbusMockService portal{bus, QStringLiteral(SELVO_PORTAL_TEMPLATE),
                           QStringLiteral("org.freedesktop.portal.Desktop")};
    GtkFolders gtk;

    void SetUp() override { ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString(); }

    // Built on request and not in SetUp, so that a test can choose whether the portal or the files
    // are there first.
    std::unique_ptr<ReducedMotionSetting> motion() {
        return std::make_unique<ReducedMotionSetting>(
            ReducedMotionSetting::Sources{bus.connect(QStringLiteral("selvo")), gtk.files()});
    }

    void set(const QString& group, const QString& key, const QVariant& value) {
        // The value is wrapped in a QDBusVariant so that it travels as a D-Bus variant and keeps
        // its own type, such as the unsigned 1u or the double 0.0.
        const QDBusMessage reply = portal.call(
            QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("SetSetting"),
            {group, key, QVariant::fromValue(QDBusVariant(value))});
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
};

TEST_F(ReducedMotionPortalTest, ThePortalsSettingsDecideAndTheirChangesAreFollowed) {
    ASSERT_TRUE(portal.start(QStringLiteral(
        R"({"settings": {"org.gnome.desktop.interface": {"enable-animations": false}}})")))
        << "no dbus-daemon or python3-dbusmock (scripts/setup.sh)";
    // The file asks for motion and the portal against it, so only the portal can make the answer
    // true.
    gtk.write("gtk-3.0", "[Settings]\ngtk-enable-animations=true\n");
    const auto setting = motion();
    ASSERT_TRUE(waitForReduce(*setting, true)) << "read at start, over GTK's file";
    // Attached once the first answer is in, so the initial read is not counted among the changes.
    QSignalSpy changes(setting.get(), &ReducedMotionSetting::reduceMotionChanged);

    // Each source that asks for less motion, and its way back.
    const struct {
        QString group;
        const char* key;
        QVariant value;
        // The answer expected with the values of the earlier steps still in force. Before another
        // group is made to ask for less, the last one has been set back.
        bool reduce;
    } steps[] = {
        {gnome, "enable-animations", true, false},    {kde, "AnimationDurationFactor", 0.0, true},
        {kde, "AnimationDurationFactor", 0.5, false}, {appearance, "reduced-motion", 1u, true},
        {appearance, "reduced-motion", 0u, false},    {gnome, "enable-animations", false, true},
        {gnome, "enable-animations", true, false},
    };
    for (const auto& step : steps) {
        set(step.group, QString::fromLatin1(step.key), step.value);
        // Each step is awaited before the next, so two changes cannot merge into one. The answer
        // starts at true and flips at each of the seven steps, which gives the count below.
        ASSERT_TRUE(waitForReduce(*setting, step.reduce))
            << step.key << " = " << step.value.toString().toStdString();
    }
    EXPECT_EQ(changes.count(), 7) << "one change signal for each change";
}

TEST_F(ReducedMotionPortalTest, APortalThatComesLaterIsAskedAndOneThatGoesLeavesItToGtk) {
    gtk.write("gtk-4.0", "[Settings]\ngtk-enable-animations=false\n");
    // Created while no portal is on the bus, so the answer can turn only if the setting notices
    // the portal's arrival. Factor 1.0 then overrules the file's false.
    const auto setting = motion();
    EXPECT_TRUE(setting->reduceMotion()) << "no portal yet: GTK's file";

    ASSERT_TRUE(portal.start(QStringLiteral(
        R"({"settings": {"org.kde.kdeglobals.KDE": {"AnimationDurationFactor": 1.0}}})")));
    ASSERT_TRUE(waitForReduce(*setting, false));

    ASSERT_TRUE(portal.stop());
    ASSERT_TRUE(waitForReduce(*setting, true));
}

TEST_F(ReducedMotionPortalTest, APortalWithoutTheseSettingsLeavesItToGtk) {
    ASSERT_TRUE(portal.start(
        QStringLiteral(R"({"settings": {"org.freedesktop.appearance": {"color-scheme": 1}}})")));
    gtk.write("gtk-3.0", "[Settings]\ngtk-enable-animations=false\n");
    const auto setting = motion();
    EXPECT_TRUE(setting->reduceMotion());
    // The portal's answer (or its signal of an unrelated setting) changes nothing.
    QSignalSpy changes(setting.get(), &ReducedMotionSetting::reduceMotionChanged);
    set(appearance, QStringLiteral("color-scheme"), 2u);
    set(gnome, QStringLiteral("enable-animations"), false);
    // This holds already, so the wait ends at once; a passing flip would show in the signal count
    // at the end. Enable-animations false agrees with GTK's file and leaves the answer as it was.
    ASSERT_TRUE(waitForReduce(*setting, true));
    set(gnome, QStringLiteral("enable-animations"), true);
    // Now the portal has a value that contradicts the file and wins, which is the single change
    // counted.
    ASSERT_TRUE(waitForReduce(*setting, false));
    EXPECT_EQ(changes.count(), 1);
}

// The orbs of the main window while the portal switches animations off and on again.
TEST_F(ReducedMotionPortalTest, TheOrbStandsStillAtItsFirstPhaseWhileTheDesktopAsksForLessMotion) {
    ASSERT_TRUE(portal.start(QStringLiteral(
        R"({"settings": {"org.gnome.desktop.interface": {"enable-animations": true}}})")));
    // Lives outside the block below because the views are given a bare pointer to it.
    const auto setting = motion();
    QmlWarnings warnings;
    warnings.start();
    {
        UiSession s;
        FakeFileDialogs dialogs;
        ShellViews views{*s.session, dialogs, {}, {}, setting.get()};
        // Declared after the session and the views, so it is destroyed before them and its QML
        // does not outlive the objects it was shown with.
        QQmlApplicationEngine engine;
        QQuickWindow* window = showMainWindow(engine, views);
        ASSERT_NE(window, nullptr);
        QQuickItem* home = findItem(window->contentItem(), QStringLiteral("homeOrb"));
        ASSERT_NE(home, nullptr);
        s.session->play();
        QCoreApplication::processEvents();
        // The orb must be seen moving first, or its standing still below would prove nothing about
        // the setting.
        ASSERT_TRUE(home->property("animating").toBool());

        set(gnome, QStringLiteral("enable-animations"), false);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return home->property("reduceMotion").toBool(); }, capMs));
        EXPECT_FALSE(home->property("animating").toBool());
        // Nor does the drawer slide: it stands in its place at once.
        views.content().openTuning();
        QQuickItem* drawer = findItem(window->contentItem(), QStringLiteral("tuningDrawerPanel"));
        ASSERT_NE(drawer, nullptr);
        EXPECT_EQ(drawer->opacity(), 1.0);
        // The studio is built when first opened.
        views.content().openAllSettings();
        QCoreApplication::processEvents();
        // This orb is created while less motion is already in force, so it must take up the
        // current state and not just follow a change.
        QQuickItem* studio = findItem(window->contentItem(), QStringLiteral("studioOrb"));
        ASSERT_NE(studio, nullptr);
        EXPECT_TRUE(studio->property("reduceMotion").toBool());
        EXPECT_FALSE(studio->property("animating").toBool());

        set(gnome, QStringLiteral("enable-animations"), true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return studio->property("animating").toBool(); }, capMs));
        EXPECT_FALSE(studio->property("reduceMotion").toBool());
    }
    // Collected after the block has closed, so messages given while the window and engine are torn
    // down count too.
    const QStringList messages = warnings.stop();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

} // namespace
} // namespace selvo::test
