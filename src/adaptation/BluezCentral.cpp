/*
 * Drives low-energy sensors through bluetoothd on D-Bus and turns its replies and signals into
 * delegate reports. `objects_` mirrors the daemon's object tree: `load` fills it, the three
 * subscribed signals keep it current, and lookups read it instead of asking the bus. Identifiers
 * and handles are D-Bus object paths, so a device's services and their characteristics are found
 * by path prefix. A device moves from `pending_` to `links_` when Connect succeeds;
 * `awaitingServices_` and `notifying_` hold its open requests and are cleared with the link.
 * Commands are answered from queued calls, replies or signals, not from inside the command.
 */
#include "adaptation/BluezCentral.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QMetaObject>

namespace selvo {

namespace {

const QString bluez = QStringLiteral("org.bluez");
const QString objectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString adapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString deviceInterface = QStringLiteral("org.bluez.Device1");
const QString serviceInterface = QStringLiteral("org.bluez.GattService1");
const QString characteristicInterface = QStringLiteral("org.bluez.GattCharacteristic1");

// A low-energy link can take a while to come up; bluetoothd gives up on its own before this.
constexpr int connectTimeoutMs = 45000;

// What the listener reads when a sensor refuses notifications, after the stack's error.
QString notifyError(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    // Both names mean the sensor or the daemon refused access, so they share one sentence; a name
    // not listed here falls through to the general one.
    if (name == QLatin1String("org.bluez.Error.NotPermitted") ||
        name == QLatin1String("org.bluez.Error.NotAuthorized"))
        return QStringLiteral("Датчик не разрешает читать пульс");
    if (name == QLatin1String("org.bluez.Error.NotSupported"))
        return QStringLiteral("Датчик не поддерживает уведомления о пульсе");
    return QStringLiteral("Не удалось включить уведомления датчика");
}

} // namespace

BluezCentral::BluezCentral(QDBusConnection bus, BluetoothCentralDelegate& delegate, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), delegate_(delegate) {
    if (!bus_.isConnected()) {
        // Queued, so the report comes from the event loop after the constructor has returned.
        // Without a bus nothing is subscribed and no load is started.
        QMetaObject::invokeMethod(
            this, [this] { report(BluetoothState::unsupported); }, Qt::QueuedConnection);
        return;
    }
    // The signals are subscribed before `load` asks for the tree, so an object that appears just
    // after the snapshot is still heard of.
    bus_.connect(bluez, QStringLiteral("/"), objectManager, QStringLiteral("InterfacesAdded"), this,
                 SLOT(interfacesAdded(QDBusMessage)));
    bus_.connect(bluez, QStringLiteral("/"), objectManager, QStringLiteral("InterfacesRemoved"),
                 this, SLOT(interfacesRemoved(QDBusMessage)));
    // The empty path matches every object of the service, so this one subscription covers
    // adapters, devices and characteristics; the handler takes the object from the message's path.
    bus_.connect(bluez, QString(), properties, QStringLiteral("PropertiesChanged"), this,
                 SLOT(propertiesChanged(QDBusMessage)));
    watcher_ = new QDBusServiceWatcher(bluez, bus_,
                                       QDBusServiceWatcher::WatchForRegistration |
                                           QDBusServiceWatcher::WatchForUnregistration,
                                       this);
    // A restarted daemon has a new object tree, so its return reads everything afresh rather than
    // relying on what was held before.
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { load(); });
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { serviceGone(); });
    load();
}

BluezCentral::~BluezCentral() {
    // bluetoothd keeps what a client started after it goes: end our search, drop our links.
    if (!scanService_.isEmpty() && !adapter_.isEmpty())
        send(adapter_, adapterInterface, QStringLiteral("StopDiscovery"));
    // Connections still coming up are included, because their Connect may yet succeed. `send` is
    // used rather than `call`, whose reply watcher would be destroyed together with this object.
    for (const QString& id : links_ + pending_)
        send(id, deviceInterface, QStringLiteral("Disconnect"));
}

void BluezCentral::load() {
    call(QStringLiteral("/"), objectManager, QStringLiteral("GetManagedObjects"), {},
         [this](const QDBusMessage& reply) {
             if (reply.type() == QDBusMessage::ErrorMessage) {
                 report(refusedByPolicy(reply) ? BluetoothState::unauthorized
                                               : BluetoothState::unsupported);
                 return;
             }
             // The reply is a complete snapshot, so the old mirror goes first; merging would keep
             // objects that no longer exist.
             objects_.clear();
             if (!reply.arguments().isEmpty()) {
                 // The argument maps object path to interface to properties. The outer map is
                 // walked by hand, and each entry's inner maps are read into `Interfaces` in one
                 // step.
                 const auto all = reply.arguments().constFirst().value<QDBusArgument>();
                 all.beginMap();
                 while (!all.atEnd()) {
                     QDBusObjectPath path;
                     Interfaces interfaces;
                     all.beginMapEntry();
                     all >> path >> interfaces;
                     all.endMapEntry();
                     objects_.insert(path.path(), interfaces);
                 }
                 all.endMap();
             }
             chooseAdapter();
         });
}

void BluezCentral::serviceGone() {
    // A copy is walked because `dropLink` takes each id out of `links_`. The delegate hears of the
    // lost links first and of the missing Bluetooth last.
    const QSet<QString> links = links_;
    for (const QString& id : links)
        dropLink(id);
    objects_.clear();
    adapter_.clear();
    scanService_.clear();
    report(BluetoothState::unsupported);
}

// Keeps the adapter in use while the mirror still has it, else takes the first in path order: with
// hci0 and hci1 present, hci0 is chosen. It may be called after any change, since `report` drops a
// state that is already known.
void BluezCentral::chooseAdapter() {
    const bool current = !adapter_.isEmpty() && objects_.value(adapter_).contains(adapterInterface);
    if (!current) {
        adapter_.clear();
        for (auto it = objects_.cbegin(); it != objects_.cend(); ++it) {
            if (!it->contains(adapterInterface)) continue;
            adapter_ = it.key();
            break;
        }
    }
    if (adapter_.isEmpty()) {
        report(BluetoothState::unsupported);
        return;
    }
    report(property(adapter_, adapterInterface, QStringLiteral("Powered")).toBool()
               ? BluetoothState::poweredOn
               : BluetoothState::poweredOff);
}

void BluezCentral::report(BluetoothState state) {
    // `reported_` lets the very first state through even when it equals the initial `state_`. The
    // new state is stored before the delegate is called, so the delegate already finds it in
    // place.
    if (reported_ && state == state_) return;
    reported_ = true;
    state_ = state;
    // bluetoothd ends every search when the adapter goes off or away.
    if (state != BluetoothState::poweredOn) scanService_.clear();
    delegate_.centralStateChanged(state);
}

void BluezCentral::interfacesAdded(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() < 2) return;
    const QString path = args.at(0).value<QDBusObjectPath>().path();
    const auto added = qdbus_cast<Interfaces>(args.at(1));
    // An object can gain interfaces in more than one signal, so the new ones are merged into those
    // already held.
    Interfaces& held = objects_[path];
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        held.insert(it.key(), it.value());
    if (added.contains(adapterInterface)) chooseAdapter();
    if (added.contains(deviceInterface)) reportIfDiscovered(path);
}

void BluezCentral::interfacesRemoved(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() < 2) return;
    const QString path = args.at(0).value<QDBusObjectPath>().path();
    const QStringList removed = args.at(1).toStringList();
    auto held = objects_.find(path);
    // The mirror is updated before anything is reported, so `chooseAdapter` below no longer finds
    // the removed adapter. An object left without interfaces is erased whole.
    if (held != objects_.end()) {
        for (const QString& interface : removed)
            held->remove(interface);
        if (held->isEmpty()) objects_.erase(held);
    }
    // The test of `links_` keeps the end of a link from being reported twice when a Connected
    // change has already dropped it.
    if (removed.contains(deviceInterface) && links_.contains(path)) dropLink(path);
    if (removed.contains(characteristicInterface)) notifying_.remove(path);
    if (removed.contains(adapterInterface) && path == adapter_) {
        const QSet<QString> links = links_;
        // The links under the lost adapter end before another one is chosen. The added slash
        // matters: without it, the path of hci1 would also match devices under hci10.
        for (const QString& id : links)
            if (id.startsWith(path + QLatin1Char('/'))) dropLink(id);
        chooseAdapter();
    }
}

void BluezCentral::propertiesChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() < 2) return;
    const QString path = message.path();
    const QString interface = args.at(0).toString();
    const auto changed = qdbus_cast<QVariantMap>(args.at(1));
    const QStringList invalidated = args.size() > 2 ? args.at(2).toStringList() : QStringList();
    // The mirror takes the change before any handler below runs, because `reportServices`,
    // `reportIfDiscovered` and `attribute` read their values from it.
    QVariantMap& held = objects_[path][interface];
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        held.insert(it.key(), it.value());
    // These properties changed without their new value being sent. Removing them makes `property`
    // return an invalid value instead of an outdated one.
    for (const QString& name : invalidated)
        held.remove(name);

    if (interface == adapterInterface) {
        if (path == adapter_ && changed.contains(QStringLiteral("Powered"))) chooseAdapter();
    } else if (interface == deviceInterface) {
        const auto connected = changed.find(QStringLiteral("Connected"));
        // A device not in `links_` is passed over, which covers a link we cancelled ourselves.
        // After a real loss the rest of the signal is skipped.
        if (connected != changed.cend() && !connected->toBool() && links_.contains(path)) {
            dropLink(path);
            return;
        }
        // The second half of `discoverServices`: a request made before the services were resolved
        // is answered when this flag turns true.
        const auto resolved = changed.find(QStringLiteral("ServicesResolved"));
        if (resolved != changed.cend() && resolved->toBool() && awaitingServices_.contains(path))
            reportServices(path, awaitingServices_.value(path));
        // Seen again during the search (signal strength), or its services or name came in.
        if (changed.contains(QStringLiteral("RSSI")) || changed.contains(QStringLiteral("UUIDs")) ||
            changed.contains(QStringLiteral("Name")))
            reportIfDiscovered(path);
    } else if (interface == characteristicInterface) {
        const auto value = changed.find(QStringLiteral("Value"));
        // `notifying_` maps a characteristic's path to its device's id, so it both names the owner
        // for the report and filters out values nobody here subscribed to.
        const auto owner = notifying_.constFind(path);
        if (value == changed.cend() || owner == notifying_.cend()) return;
        delegate_.valueUpdated(owner.value(), attribute(path, characteristicInterface),
                               value->toByteArray(), false);
    }
}

void BluezCentral::reportIfDiscovered(const QString& path) {
    // An empty `scanService_` means no search is on, so signals and queued calls that arrive after
    // `stopScan` end here. Nothing records what was already reported, so one device can pass many
    // times.
    if (scanService_.isEmpty() || adapter_.isEmpty() ||
        !path.startsWith(adapter_ + QLatin1Char('/')))
        return;
    const QStringList uuids =
        property(path, deviceInterface, QStringLiteral("UUIDs")).toStringList();
    if (!uuids.contains(scanService_, Qt::CaseInsensitive)) return;
    // Only the sensor's own name: the alias bluetoothd makes up is its address.
    delegate_.peripheralDiscovered(
        {path, property(path, deviceInterface, QStringLiteral("Name")).toString()});
}

void BluezCentral::scanForPeripherals(const QString& serviceUuid) {
    if (adapter_.isEmpty()) return;
    scanService_ = serviceUuid.toLower();
    const QVariantMap filter{{QStringLiteral("UUIDs"), QStringList{scanService_}},
                             {QStringLiteral("Transport"), QStringLiteral("le")}};
    // The filter is sent ahead of StartDiscovery without waiting for its reply; messages from one
    // connection to the same service keep their order.
    call(adapter_, adapterInterface, QStringLiteral("SetDiscoveryFilter"), {filter}, {});
    call(adapter_, adapterInterface, QStringLiteral("StartDiscovery"), {},
         [this](const QDBusMessage& reply) {
             // Reporting this state also clears `scanService_`, so a refused search accepts no
             // more devices.
             if (refusedByPolicy(reply)) report(BluetoothState::unauthorized);
         });
    // A sensor already linked to this computer does not advertise: it counts as found.
    QStringList linked;
    for (auto it = objects_.cbegin(); it != objects_.cend(); ++it)
        if (property(it.key(), deviceInterface, QStringLiteral("Connected")).toBool())
            linked << it.key();
    QMetaObject::invokeMethod(
        this,
        [this, linked] {
            // Each path is tested again when the queued call runs: a search stopped meanwhile
            // reports nothing, and a linked device without the wanted service is left out.
            for (const QString& path : linked)
                reportIfDiscovered(path);
        },
        Qt::QueuedConnection);
}

void BluezCentral::stopScan() {
    if (scanService_.isEmpty()) return;
    // Cleared before the bus is told, so late signals are ignored at once and a second call sends
    // nothing.
    scanService_.clear();
    if (!adapter_.isEmpty())
        call(adapter_, adapterInterface, QStringLiteral("StopDiscovery"), {}, {});
}

void BluezCentral::connectPeripheral(const QString& id) {
    pending_.insert(id);
    call(
        id, deviceInterface, QStringLiteral("Connect"), {},
        [this, id](const QDBusMessage& reply) {
            // `cancelConnection` takes the id out of `pending_`, so the removal here tells whether
            // the link is still wanted. An AlreadyConnected error counts as success, because the
            // link exists. An unwanted link is undone only if `links_` does not hold the device.
            const bool wanted = pending_.remove(id);
            const bool ok = reply.type() != QDBusMessage::ErrorMessage ||
                            reply.errorName() == QLatin1String("org.bluez.Error.AlreadyConnected");
            if (!wanted) {
                // Cancelled while it came up: undo it.
                if (ok && !links_.contains(id))
                    send(id, deviceInterface, QStringLiteral("Disconnect"));
                return;
            }
            if (!ok) {
                delegate_.peripheralFailedToConnect(id);
                return;
            }
            // Entered before the report, so the delegate can go on to discover services or cancel
            // from inside it.
            links_.insert(id);
            delegate_.peripheralConnected(id);
        },
        connectTimeoutMs);
}

void BluezCentral::cancelConnection(const QString& id) {
    // Covers both a connection under way and a finished link; for a device that is neither,
    // nothing is sent.
    const bool asked = pending_.remove(id);
    if (!asked && !links_.contains(id)) return;
    // The link is ours to drop: its end is not reported, so a report still on its way cannot
    // be taken for the end of a new link to the same sensor.
    forget(id);
    send(id, deviceInterface, QStringLiteral("Disconnect"));
}

// Clears a link's state without reporting it: `cancelConnection` relies on that silence, while
// `dropLink` adds the report. `notifying_` is keyed by characteristic, so a device's entries have
// to be found by value.
void BluezCentral::forget(const QString& id) {
    links_.remove(id);
    awaitingServices_.remove(id);
    for (auto it = notifying_.begin(); it != notifying_.end();)
        it = it.value() == id ? notifying_.erase(it) : std::next(it);
}

void BluezCentral::dropLink(const QString& id) {
    // The state is cleared first, so the delegate finds the device unlinked and may start over
    // from inside the report.
    forget(id);
    delegate_.peripheralDisconnected(id);
}

void BluezCentral::discoverServices(const QString& id, const QString& serviceUuid) {
    // bluetoothd resolves a device's services by itself after connecting. Until then the request
    // waits in `awaitingServices_`, one for each device, and a later request replaces an earlier
    // one. If they are already resolved, the answer is queued so that it does not arrive inside
    // this command.
    if (!property(id, deviceInterface, QStringLiteral("ServicesResolved")).toBool()) {
        awaitingServices_.insert(id, serviceUuid.toLower());
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, id, uuid = serviceUuid.toLower()] { reportServices(id, uuid); },
        Qt::QueuedConnection);
}

void BluezCentral::reportServices(const QString& id, const QString& serviceUuid) {
    awaitingServices_.remove(id);
    QList<GattAttribute> found;
    // Both sides are lower case by now, so plain equality is enough. When nothing matches, an
    // empty list is reported with `failed` false.
    for (const GattAttribute& s : children(id, serviceInterface))
        if (s.uuid == serviceUuid) found << s;
    delegate_.servicesDiscovered(id, found, false);
}

void BluezCentral::discoverCharacteristics(const QString& id, const QString& service) {
    // No bus call is needed, as the characteristics are already in the mirror. They are read when
    // the queued call runs, and an unknown service gives an empty list.
    QMetaObject::invokeMethod(
        this,
        [this, id, service] {
            delegate_.characteristicsDiscovered(id, service,
                                                children(service, characteristicInterface), false);
        },
        Qt::QueuedConnection);
}

void BluezCentral::setNotify(const QString& id, const QString& characteristic, bool enabled) {
    if (!enabled) {
        // Removed first, so values still on their way are dropped at once. Switching off is not
        // reported to the delegate.
        notifying_.remove(characteristic);
        send(characteristic, characteristicInterface, QStringLiteral("StopNotify"));
        return;
    }
    // Registered before StartNotify is sent, so a value that arrives ahead of the reply is not
    // lost; a refusal takes the entry out again.
    notifying_.insert(characteristic, id);
    call(characteristic, characteristicInterface, QStringLiteral("StartNotify"), {},
         [this, id, characteristic](const QDBusMessage& reply) {
             const GattAttribute notified = attribute(characteristic, characteristicInterface);
             if (reply.type() != QDBusMessage::ErrorMessage) {
                 delegate_.notificationStateChanged(id, notified, {});
                 return;
             }
             notifying_.remove(characteristic);
             delegate_.notificationStateChanged(id, notified, notifyError(reply));
         });
}

void BluezCentral::call(const QString& path, const QString& interface, const QString& method,
                        const QVariantList& arguments,
                        std::function<void(const QDBusMessage&)> done, int timeoutMs) {
    QDBusMessage message = QDBusMessage::createMethodCall(bluez, path, interface, method);
    message.setArguments(arguments);
    // The watcher is a child of this object, so `done`, which may capture `this`, cannot run after
    // destruction. Errors and timeouts also end in `done`, as an error message it has to check
    // for.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, done = std::move(done)] {
        // Deleted later because this runs inside the watcher's own signal. `done` is empty for
        // calls whose outcome is not used.
        watcher->deleteLater();
        if (done) done(watcher->reply());
    });
}

// Sends without tracking a reply, so a failure goes unnoticed; it is for stopping and
// disconnecting, where no report follows.
void BluezCentral::send(const QString& path, const QString& interface, const QString& method) {
    bus_.send(QDBusMessage::createMethodCall(bluez, path, interface, method));
}

// An unknown object, interface or name gives an invalid value, which callers convert to false, an
// empty string or an empty list. A device missing from the mirror therefore counts as not
// connected.
QVariant BluezCentral::property(const QString& path, const QString& interface,
                                const QString& name) const {
    const auto object = objects_.constFind(path);
    if (object == objects_.cend()) return {};
    return object->value(interface).value(name);
}

QList<GattAttribute> BluezCentral::children(const QString& parent, const QString& interface) const {
    QList<GattAttribute> out;
    const QString prefix = parent + QLatin1Char('/');
    // The keys are sorted, so those sharing the prefix lie together and the first one without it
    // ends the walk. With the parent `/a/dev`, the key `/a/dev/s1` is taken, while `/a/dev/s1/c1`
    // has another slash after the prefix and is skipped.
    for (auto it = objects_.lowerBound(prefix); it != objects_.cend(); ++it) {
        if (!it.key().startsWith(prefix)) break;
        if (it.key().indexOf(QLatin1Char('/'), prefix.size()) >= 0) continue; // deeper down
        if (!it->contains(interface)) continue;
        out << attribute(it.key(), interface);
    }
    return out;
}

GattAttribute BluezCentral::attribute(const QString& path, const QString& interface) const {
    // Lower case is what the delegate is promised and what the comparison in `reportServices`
    // needs.
    return {path, property(path, interface, QStringLiteral("UUID")).toString().toLower()};
}

bool BluezCentral::refusedByPolicy(const QDBusMessage& reply) const {
    // An ordinary reply is never a refusal, so callers may pass any reply without testing its type
    // first.
    if (reply.type() != QDBusMessage::ErrorMessage) return false;
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
           name == QLatin1String("org.bluez.Error.NotAuthorized");
}

} // namespace selvo
