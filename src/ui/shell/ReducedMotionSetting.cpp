/*
 * Boils several desktop settings down to one flag and signals when it flips. Values come in by
 * three ways: the portal's answer to ReadAll, its SettingChanged signals, and GTK's files. The
 * first two pass through take() into one optional per setting, the files fill gtkAnimations_, and
 * update() then weighs them all. Replies arrive asynchronously, so asked_ and changedSinceAsked_
 * keep an old answer from overwriting newer knowledge.
 */
#include "ui/shell/ReducedMotionSetting.h"

#include "ui/shell/GtkSettingsFile.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMap>
#include <QStandardPaths>
#include <QVariantMap>

namespace selvo {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString gnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeKey = QStringLiteral("enable-animations");
const QString kdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kdeKey = QStringLiteral("AnimationDurationFactor");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString appearanceKey = QStringLiteral("reduced-motion");

// Joins both names into one set entry, such as "org.gnome.desktop.interface enable-animations".
QString keyName(const QString& group, const QString& key) {
    return group + QLatin1Char(' ') + key;
}

// A portal value can arrive wrapped in one variant more than its type says.
QVariant unwrapped(QVariant value) {
    // Loops because the number of wrappers varies; a plain value passes through untouched.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

ReducedMotionSetting::Sources ReducedMotionSetting::desktop() {
    const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return {QDBusConnection::sessionBus(),
            {config.filePath(QStringLiteral("gtk-4.0/settings.ini")),
             config.filePath(QStringLiteral("gtk-3.0/settings.ini"))}};
}

// With no sources neither watcher is made, and reduce_ keeps its initial false.
ReducedMotionSetting::ReducedMotionSetting(QObject* parent) : QObject(parent) {}

ReducedMotionSetting::ReducedMotionSetting(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {
    if (!sources_.gtkFiles.isEmpty()) {
        gtkWatch_ = std::make_unique<QFileSystemWatcher>();
        connect(gtkWatch_.get(), &QFileSystemWatcher::directoryChanged, this,
                &ReducedMotionSetting::readGtk);
        connect(gtkWatch_.get(), &QFileSystemWatcher::fileChanged, this,
                &ReducedMotionSetting::readGtk);
        // Read right away, so that a file's answer holds while the portal's is still on its way.
        readGtk();
    }
    if (sources_.bus && sources_.bus->isConnected()) {
        QDBusConnection& bus = *sources_.bus;
        // The whole message: a slot naming QDBusVariant would be refused until that type is
        // first registered.
        bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                    this, SLOT(settingChanged(QDBusMessage)));
        // A portal that starts (or restarts) later is asked then; one that goes leaves GTK's
        // file to decide.
        portalWatch_ = std::make_unique<QDBusServiceWatcher>(
            portalService, bus, QDBusServiceWatcher::WatchForOwnerChange);
        connect(portalWatch_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& owner) {
                    // Values of the previous owner are dropped first, even when a new one takes
                    // over at once, since the new portal may not hold the same settings.
                    forgetPortal();
                    if (!owner.isEmpty()) askPortal();
                });
        askPortal();
    }
}

ReducedMotionSetting::~ReducedMotionSetting() = default;

// Sends the question and returns; the answer is handled later in the lambda.
void ReducedMotionSetting::askPortal() {
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("ReadAll"));
    call << QStringList{gnomeGroup, kdeGroup, appearanceGroup};
    // Numbers the question so that a late answer can be told apart. The first is 1; if the portal
    // restarts before answering, forgetPortal() makes it 2 and the next question is 3, so the
    // answer to 1 no longer matches and is dropped.
    const int asked = ++asked_;
    changedSinceAsked_.clear();
    auto* watcher = new QDBusPendingCallWatcher(sources_.bus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, asked](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // No portal, or one without these settings: GTK's file decides.
                if (asked != asked_ || finished->isError()) return;
                const QDBusMessage reply = finished->reply();
                // Checked before the argument is touched: constFirst() needs a non-empty list, and
                // the extraction below needs exactly this map of maps.
                if (reply.signature() != QLatin1String("a{sa{sv}}")) return;
                QMap<QString, QVariantMap> groups;
                reply.arguments().constFirst().value<QDBusArgument>() >> groups;
                for (auto group = groups.cbegin(); group != groups.cend(); ++group)
                    for (auto key = group->cbegin(); key != group->cend(); ++key)
                        if (!changedSinceAsked_.contains(keyName(group.key(), key.key())))
                            take(group.key(), key.key(), unwrapped(key.value()));
                // Called once after all the keys, so listeners never see a state between two of
                // them.
                update();
            });
}

void ReducedMotionSetting::forgetPortal() {
    // Makes the answer to any question still under way outdated, or it would bring back the values
    // cleared here.
    ++asked_;
    animations_.reset();
    durationFactor_.reset();
    reducedMotion_.reset();
    update();
}

void ReducedMotionSetting::settingChanged(const QDBusMessage& signal) {
    const QVariantList args = signal.arguments();
    // The three arguments are read by position below, so a message of another length is ignored.
    if (args.size() != 3) return;
    const QString group = args.at(0).toString();
    const QString key = args.at(1).toString();
    // Noted even for keys that take() ignores; the set is emptied when the next question is sent.
    changedSinceAsked_.insert(keyName(group, key));
    take(group, key, unwrapped(args.at(2)));
    update();
}

// A value of the wrong kind clears the setting instead of leaving the old one, so that it no
// longer counts in update(). Other groups and keys change nothing.
void ReducedMotionSetting::take(const QString& group, const QString& key, const QVariant& value) {
    bool ok = false;
    if (group == gnomeGroup && key == gnomeKey) {
        // Only a real boolean counts, because toBool() would also turn most non-empty strings into
        // true.
        if (value.typeId() == QMetaType::Bool)
            animations_ = value.toBool();
        else
            animations_.reset();
    } else if (group == kdeGroup && key == kdeKey) {
        const double factor = value.toDouble(&ok);
        durationFactor_ = ok ? std::optional<double>(factor) : std::nullopt;
    } else if (group == appearanceGroup && key == appearanceKey) {
        const uint level = value.toUInt(&ok);
        reducedMotion_ = ok ? std::optional<uint>(level) : std::nullopt;
    }
}

void ReducedMotionSetting::readGtk() {
    // Each file, its folder and the folder above are watched while they exist: a settings file
    // is often replaced rather than rewritten, and its folder may come later.
    const QStringList watched = gtkWatch_->files() + gtkWatch_->directories();
    for (const QString& file : std::as_const(sources_.gtkFiles)) {
        const QFileInfo info(file);
        for (const QString& path :
             {file, info.absolutePath(), QFileInfo(info.absolutePath()).absolutePath()})
            if (!watched.contains(path) && QFileInfo::exists(path)) gtkWatch_->addPath(path);
    }
    gtkAnimations_.reset();
    for (const QString& file : std::as_const(sources_.gtkFiles)) {
        // A file without a usable value gives none and the next is tried, so a gtk-4.0 file
        // lacking the key lets the gtk-3.0 one decide.
        gtkAnimations_ = readGtkEnableAnimations(file);
        if (gtkAnimations_) break;
    }
    update();
}

void ReducedMotionSetting::update() {
    bool reduce = false;
    // An empty optional equals no value, so a missing setting never asks for less motion. With
    // animations_ true and durationFactor_ 0 the result is true; with animations_ true alone it is
    // false, even if gtkAnimations_ is false.
    if (animations_ || durationFactor_ || reducedMotion_)
        reduce = animations_ == false || durationFactor_ == 0.0 || reducedMotion_ == 1u;
    else
        reduce = gtkAnimations_ == false;
    if (reduce == reduce_) return;
    // Stored before the signal, so that a slot reading reduceMotion() gets the new value.
    reduce_ = reduce;
    emit reduceMotionChanged();
}

} // namespace selvo
