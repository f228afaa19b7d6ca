// The hot key on an X server of the test's own: xdotool presses the chord as a user would, from
// outside the program, and a second X client holding the chord takes it away.
#include "adaptation/X11GlobalHotKey.h"
#include "session/session_fixture.h"
#include "support/XvfbServer.h"

#include <QSignalSpy>
#include <functional>

namespace selvo::test {
namespace {

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
  public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            if (value == nullptr)
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const Saved& s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

  private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
};

// Counts the presses a hot key passes on, and can wait for the next.
class Presses : public QObject {
    Q_OBJECT

  public:
    int count = 0;
    std::function<void()> action() {
        return [this] {
            ++count;
            emit pressed();
        };
    }

  signals:
    void pressed();
};

class HotKeyTest : public SessionFixture {
  protected:
    XvfbServer x;

    void SetUp() override {
        // Without an X server the hot key cannot be tried at all: that is a failure, not a skip.
        ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
        makeGlobalHotKey = [this](std::function<void()> action) {
            return std::unique_ptr<GlobalHotKey>(
                std::make_unique<X11GlobalHotKey>(std::move(action), x.display()));
        };
    }

    void TearDown() override { session.reset(); }

    bool press(const QString& keys) { return x.run(QStringLiteral("xdotool"), {"key", keys}); }

    // Presses the chord and waits for the session to change its playing state.
    void pressChordAndExpectPlaying(bool playing) {
        QSignalSpy changed(session.get(), &Session::playingChanged);
        ASSERT_TRUE(press(QStringLiteral("ctrl+alt+super+space")));
        ASSERT_TRUE(changed.wait(30000));
        EXPECT_EQ(session->playing(), playing);
    }
};

TEST_F(HotKeyTest, TheChordTogglesPlayWithCapsLockOrNumLockOnAsWell) {
    start();
    session->registerGlobalHotKey();
    ASSERT_TRUE(session->globalHotKey()->isRegistered());
    for (const char* lock : {"", "Caps_Lock", "Num_Lock"}) {
        SCOPED_TRACE(lock);
        const QString lockKey = QString::fromLatin1(lock);
        if (!lockKey.isEmpty()) {
            ASSERT_TRUE(press(lockKey)); // switches it on
        }
        pressChordAndExpectPlaying(true);
        pressChordAndExpectPlaying(false);
        if (!lockKey.isEmpty()) {
            ASSERT_TRUE(press(lockKey)); // and off again
        }
    }
}

TEST_F(HotKeyTest, AChordHeldByAnotherClientLeavesTheHotKeyInertUntilReleased) {
    Presses otherPresses;
    auto other = std::make_unique<X11GlobalHotKey>(otherPresses.action(), x.display());
    ASSERT_TRUE(other->isRegistered());

    start();
    session->registerGlobalHotKey();
    ASSERT_NE(session->globalHotKey(), nullptr);
    EXPECT_FALSE(session->globalHotKey()->isRegistered());
    QSignalSpy pressed(&otherPresses, &Presses::pressed);
    ASSERT_TRUE(press(QStringLiteral("ctrl+alt+super+space")));
    ASSERT_TRUE(pressed.wait(30000));
    EXPECT_FALSE(session->playing());

    // Releasing the holder frees the chord for the next one to ask.
    other.reset();
    Presses laterPresses;
    X11GlobalHotKey later(laterPresses.action(), x.display());
    EXPECT_TRUE(later.isRegistered());
}

TEST_F(HotKeyTest, WithoutAnXServerOrOnWaylandTheApplicationsHotKeyIsInert) {
    const QByteArray display = x.display();
    const struct {
        const char* why;
        std::initializer_list<std::pair<const char*, const char*>> environment;
    } cases[] = {
        {"no X server", {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}},
        {"a Wayland display", {{"DISPLAY", display.constData()}, {"WAYLAND_DISPLAY", "wayland-0"}}},
        {"a Wayland session",
         {{"DISPLAY", display.constData()},
          {"WAYLAND_DISPLAY", nullptr},
          {"XDG_SESSION_TYPE", "wayland"}}},
    };
    for (const auto& c : cases) {
        ScopedEnvironment env(c.environment);
        Presses presses;
        EXPECT_FALSE(X11GlobalHotKey::make(presses.action())->isRegistered()) << c.why;
    }
    // The same factory on a plain X11 session holds the chord.
    ScopedEnvironment env({{"DISPLAY", display.constData()},
                           {"WAYLAND_DISPLAY", nullptr},
                           {"XDG_SESSION_TYPE", "x11"}});
    Presses presses;
    EXPECT_TRUE(X11GlobalHotKey::make(presses.action())->isRegistered());
}

} // namespace
} // namespace selvo::test

#include "x11_global_hot_key_test.moc"
