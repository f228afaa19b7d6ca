#pragma once
// The desktop's reduced-motion setting, for the views (the theme orb stands still with it).
// Read from the XDG desktop portal's settings and followed while Selvo runs: GNOME's
// enable-animations, KDE's animation speed factor (0: no animations) and the portal's own
// reduced-motion, any of them asking for less motion deciding. Without a portal that holds one
// of them, GTK's settings file decides; with neither, motion is on.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class QDBusServiceWatcher;
class QFileSystemWatcher;

namespace selvo {

class ReducedMotionSetting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

  public:
    struct Sources {
        // The session bus the portal is asked on; none: no portal is asked.
        std::optional<QDBusConnection> bus;
        // GTK settings files, in order: the first that holds the key decides.
        QStringList gtkFiles;
    };
    // The desktop's: the session bus, and gtk-4.0 then gtk-3.0 in the user's config folder.
    static Sources desktop();

    // Motion on, asked of nothing: for views shown without a desktop.
    explicit ReducedMotionSetting(QObject* parent = nullptr);
    explicit ReducedMotionSetting(Sources sources, QObject* parent = nullptr);
    ~ReducedMotionSetting() override;

    bool reduceMotion() const { return reduce_; }

  signals:
    void reduceMotionChanged();

  private slots:
    // SettingChanged(namespace, key, value) of the portal.
    void settingChanged(const QDBusMessage& signal);

  private:
    void askPortal();
    void forgetPortal();
    void take(const QString& group, const QString& key, const QVariant& value);
    void readGtk();
    void update();

    Sources sources_;
    std::unique_ptr<QDBusServiceWatcher> portalWatch_;
    std::unique_ptr<QFileSystemWatcher> gtkWatch_;
    std::optional<bool> animations_;       // org.gnome.desktop.interface enable-animations
    std::optional<double> durationFactor_; // org.kde.kdeglobals.KDE AnimationDurationFactor
    std::optional<uint> reducedMotion_;    // org.freedesktop.appearance reduced-motion
    std::optional<bool> gtkAnimations_;
    // Keys that changed while a read of all of them was under way: its answer is older.
    QSet<QString> changedSinceAsked_;
    int asked_ = 0;
    bool reduce_ = false;
};

} // namespace selvo
