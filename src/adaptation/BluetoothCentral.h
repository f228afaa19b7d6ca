#pragma once
// The Bluetooth Low Energy central the heart-rate client drives: a search for peripherals that
// offer one service, a connection to one of them, the discovery of a service and its
// characteristics, and notifications of a characteristic's value.
//
// Every command returns at once; its outcome and every later change arrive through the
// delegate, on the main thread, never from inside the command itself. Peripherals are named by
// an identifier that stays the same for one sensor; services and characteristics by a handle
// with their UUID (128-bit, lower case).
#include "adaptation/HeartRate.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace selvo {

enum class BluetoothState { unknown, resetting, unsupported, unauthorized, poweredOff, poweredOn };

struct GattAttribute {
    QString handle;
    QString uuid;
    bool operator==(const GattAttribute&) const = default;
};

// The reports of a central; the heart-rate client implements them.
class BluetoothCentralDelegate {
  public:
    virtual ~BluetoothCentralDelegate() = default;

    // Soon after the central is made, and on every later change.
    virtual void centralStateChanged(BluetoothState state) = 0;
    // A peripheral offering the searched service; one sensor may be reported many times.
    virtual void peripheralDiscovered(const HeartRateDevice& peripheral) = 0;
    virtual void peripheralConnected(const QString& id) = 0;
    virtual void peripheralFailedToConnect(const QString& id) = 0;
    // A link is gone: lost or dropped by the sensor (one we cancel is not reported).
    virtual void peripheralDisconnected(const QString& id) = 0;
    // The services found with the asked UUID, in the stack's order; `failed` on an error.
    virtual void servicesDiscovered(const QString& id, const QList<GattAttribute>& services,
                                    bool failed) = 0;
    // Every characteristic of the service, in the stack's order.
    virtual void characteristicsDiscovered(const QString& id, const QString& service,
                                           const QList<GattAttribute>& characteristics,
                                           bool failed) = 0;
    // `error` is empty on success, else a Russian sentence for the listener.
    virtual void notificationStateChanged(const QString& id, const GattAttribute& characteristic,
                                          const QString& error) = 0;
    virtual void valueUpdated(const QString& id, const GattAttribute& characteristic,
                              const QByteArray& value, bool failed) = 0;
};

class BluetoothCentral {
  public:
    virtual ~BluetoothCentral() = default;

    // The last state reported (unknown until the first report).
    virtual BluetoothState state() const = 0;

    virtual void scanForPeripherals(const QString& serviceUuid) = 0;
    virtual void stopScan() = 0;
    virtual void connectPeripheral(const QString& id) = 0;
    // Drops a link or a connection under way; later reports of that link stop.
    virtual void cancelConnection(const QString& id) = 0;
    virtual void discoverServices(const QString& id, const QString& serviceUuid) = 0;
    virtual void discoverCharacteristics(const QString& id, const QString& service) = 0;
    virtual void setNotify(const QString& id, const QString& characteristic, bool enabled) = 0;
};

} // namespace selvo
