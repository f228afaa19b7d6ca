#pragma once
// The Bluetooth central over BlueZ on D-Bus: the first adapter's power, a discovery filtered on
// one service, devices (Device1), their GATT services and characteristics (GattService1,
// GattCharacteristic1) and characteristic notifications, all from one object cache kept by
// the object manager's signals. Peripherals are named by their object path.
//
// Every call is asynchronous, so nothing waits on bluetoothd: without a bus, without bluetoothd
// or without an adapter the central reports itself unsupported; a call the system's policy
// refuses reports it unauthorized.
#include "adaptation/BluetoothCentral.h"

#include <QDBusConnection>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVariantMap>

class QDBusMessage;
class QDBusServiceWatcher;

namespace selvo {

class BluezCentral final : public QObject, public BluetoothCentral {
    Q_OBJECT

  public:
    // `bus` is the system bus in the application, a private bus in tests.
    BluezCentral(QDBusConnection bus, BluetoothCentralDelegate& delegate,
                 QObject* parent = nullptr);
    ~BluezCentral() override;

    BluetoothState state() const override { return state_; }
    void scanForPeripherals(const QString& serviceUuid) override;
    void stopScan() override;
    void connectPeripheral(const QString& id) override;
    void cancelConnection(const QString& id) override;
    void discoverServices(const QString& id, const QString& serviceUuid) override;
    void discoverCharacteristics(const QString& id, const QString& service) override;
    void setNotify(const QString& id, const QString& characteristic, bool enabled) override;

  private slots:
    void interfacesAdded(const QDBusMessage& message);
    void interfacesRemoved(const QDBusMessage& message);
    void propertiesChanged(const QDBusMessage& message);

  private:
    using Interfaces = QMap<QString, QVariantMap>;

    void load();
    void serviceGone();
    void chooseAdapter();
    void report(BluetoothState state);
    void reportIfDiscovered(const QString& path);
    // Stops following a link: no more reports of its services, values or end.
    void forget(const QString& id);
    void dropLink(const QString& id);
    void reportServices(const QString& id, const QString& serviceUuid);
    // Sends a method call; `done` gets the reply (or the error) on the main thread.
    void call(const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments, std::function<void(const QDBusMessage&)> done,
              int timeoutMs = -1);
    void send(const QString& path, const QString& interface, const QString& method);
    QVariant property(const QString& path, const QString& interface, const QString& name) const;
    // Children of `parent` that carry `interface`, in path order.
    QList<GattAttribute> children(const QString& parent, const QString& interface) const;
    // The object at `path` with its UUID under `interface`, lower case.
    GattAttribute attribute(const QString& path, const QString& interface) const;
    bool refusedByPolicy(const QDBusMessage& reply) const;

    QDBusConnection bus_;
    BluetoothCentralDelegate& delegate_;
    QDBusServiceWatcher* watcher_ = nullptr;
    BluetoothState state_ = BluetoothState::unknown;
    bool reported_ = false;

    QMap<QString, Interfaces> objects_;       // every BlueZ object by path
    QString adapter_;                         // path of the adapter in use, empty without one
    QString scanService_;                     // the service searched for, empty while not searching
    QSet<QString> pending_;                   // connections asked for and not yet answered
    QSet<QString> links_;                     // connections made by us
    QMap<QString, QString> awaitingServices_; // device → service UUID, until resolved
    QMap<QString, QString> notifying_;        // characteristic → device
};

} // namespace selvo
