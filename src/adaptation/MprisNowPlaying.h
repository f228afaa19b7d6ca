#pragma once
// The now-playing display on a Linux desktop: a media player on the session bus
// (org.mpris.MediaPlayer2.selvo) whose track is what the session plays, whose cover is the
// generated one, whose volume is the session's, and whose commands play, pause and change the
// theme.
//
// What one action of the session changes in several steps (a new mode: its title, then its
// sound and cover) reaches the desktop as one change: updates are gathered and announced once
// the event loop runs again, while reads from the bus always see the latest state.
#include "adaptation/CoverArt.h"
#include "adaptation/CoverArtFolder.h"
#include "adaptation/NowPlaying.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace selvo {

// What the application lends the player: bringing its window forward and ending itself.
struct MprisDesktop {
    std::function<void()> raise;
    std::function<void()> quit;
    QString coverFolder; // empty: CoverArtFolder::defaultPath()
};

class MprisNowPlaying final : public QObject, public NowPlaying {
    Q_OBJECT

  public:
    static constexpr const char* serviceName = "org.mpris.MediaPlayer2.selvo";
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";

    // The bus name is claimed with the first update, so the desktop never lists an empty player.
    MprisNowPlaying(QDBusConnection bus, NowPlayingCommands commands, MprisDesktop desktop = {});
    ~MprisNowPlaying() override;

    void update(const NowPlayingPresentation& presentation, bool playing) override;
    // Reports the player stopped, gives up the name and the object and removes the covers;
    // later updates and commands do nothing.
    void invalidate() override;

    // The name held on the bus; empty before the first update, after invalidate and without a
    // bus. Another holder of the usual name makes it "….instance<pid>".
    const QString& registeredName() const { return registeredName_; }

    // What the bus adaptors read.
    const QString& playbackStatus() const { return status_; }
    const QVariantMap& metadata() const { return metadata_; }
    qint64 position() const { return position_; }
    bool canGoNext() const { return canChangeTheme_; }
    double volume() const { return volume_; }
    bool canRaise() const { return bool(desktop_.raise); }
    bool canQuit() const { return bool(desktop_.quit); }

    // What the adaptors' methods ask for. Each answers at once and runs later on this thread.
    void play();
    void pause();
    void playPause();
    void next();
    void previous();
    void raise();
    void quit();
    // Runs at once through the session's setter (which clamps it into 0..1); not a number is
    // ignored.
    void setVolume(double volume);

  signals:
    // The position jumped (a ritual step skipped, a new timer), not just moved on with time.
    void seeked(qint64 position);

  private:
    // `action` is one of this object's own members.
    void runLater(const std::function<void()>& action);
    void claimName();
    void withdraw();
    // Sends what changed since the last announcement, once per turn of the event loop.
    void scheduleAnnouncement();
    void announceChanges();
    void markAnnounced();

    QDBusConnection bus_;
    NowPlayingCommands commands_;
    MprisDesktop desktop_;
    CoverArtFolder covers_;
    bool objectRegistered_ = false;
    bool claimTried_ = false;
    bool invalidated_ = false;
    QString registeredName_;

    // What was last published.
    QString status_ = QStringLiteral("Stopped");
    QVariantMap metadata_;
    qint64 position_ = 0;
    bool canChangeTheme_ = false;
    double volume_ = 1.0;
    // What the desktop was last told, and whether a position jump awaits announcing.
    struct Announced {
        QString status = QStringLiteral("Stopped");
        QVariantMap metadata;
        bool canChangeTheme = false;
        double volume = 1.0;
    } announced_;
    bool announcing_ = false;
    bool jumped_ = false;
    std::shared_ptr<const CoverArtwork> artwork_;
    QString artUrl_;
    QElapsedTimer positionClock_; // since `position_` was published
};

} // namespace selvo
