#pragma once
// A Bluetooth central without an adapter: it records every command as a line of text, and the
// test plays the stack's reports through `delegate` whenever it likes.
#include "adaptation/BluetoothCentral.h"

#include <QStringList>

namespace selvo::test {

class FakeBluetoothCentral final : public BluetoothCentral {
  public:
    explicit FakeBluetoothCentral(BluetoothCentralDelegate& d) : delegate(d) {}

    BluetoothCentralDelegate& delegate;
    BluetoothState current = BluetoothState::unknown;
    QStringList commands;

    // Reports a state as the stack does.
    void report(BluetoothState state) {
        current = state;
        delegate.centralStateChanged(state);
    }
    // Commands since the last call.
    QStringList take() { return std::exchange(commands, {}); }

    BluetoothState state() const override { return current; }
    void scanForPeripherals(const QString& service) override { commands << "scan " + service; }
    void stopScan() override { commands << QStringLiteral("stop"); }
    void connectPeripheral(const QString& id) override { commands << "connect " + id; }
    void cancelConnection(const QString& id) override { commands << "cancel " + id; }
    void discoverServices(const QString& id, const QString& service) override {
        commands << "services " + id + " " + service;
    }
    void discoverCharacteristics(const QString& id, const QString& service) override {
        commands << "characteristics " + id + " " + service;
    }
    void setNotify(const QString& id, const QString& characteristic, bool enabled) override {
        commands
            << QStringLiteral("notify %1 %2 %3").arg(id, characteristic, enabled ? "on" : "off");
    }
};

} // namespace selvo::test
