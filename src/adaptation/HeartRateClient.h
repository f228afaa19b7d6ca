#pragma once
// The heart-rate sensor client: searches for sensors that offer the heart-rate service,
// connects to the one the listener picks, subscribes to its measurement characteristic and
// turns each notification into beats per minute. Every accepted reading, and every loss of
// the reading, goes to the one `onReading` callback; the state is published for the views.
//
// The Bluetooth stack sits behind `BluetoothCentral`, made by the first `scan()`. Nothing is
// remembered between runs and nothing is searched or connected on the client's own.
#include "adaptation/BluetoothCentral.h"
#include "adaptation/HeartRate.h"
#include "adaptation/ServiceTimers.h"

#include <memory>

namespace selvo {

class HeartRateClient final : public HeartRate, private BluetoothCentralDelegate {
    Q_OBJECT

  public:
    using CentralFactory =
        std::function<std::unique_ptr<BluetoothCentral>(BluetoothCentralDelegate& delegate)>;

    static constexpr double scanSeconds = 20.0;
    static constexpr double freshnessCheckSeconds = 3.0;
    // A reading older than this no longer counts.
    static constexpr double staleSeconds = 12.0;
    static constexpr QLatin1String heartRateService{"0000180d-0000-1000-8000-00805f9b34fb"};
    static constexpr QLatin1String measurementCharacteristic{
        "00002a37-0000-1000-8000-00805f9b34fb"};

    HeartRateClient(CentralFactory makeCentral, ServiceTimers timers, QObject* parent = nullptr);
    ~HeartRateClient() override;

    QString status() const override { return status_; }
    std::optional<int> bpm() const override { return bpm_; }
    bool searching() const override { return searching_; }
    QList<HeartRateDevice> devices() const override { return devices_; }
    QString deviceName() const override { return deviceName_; }

    void scan() override;
    // Ignored for an identifier that is not in `devices`.
    void connectTo(const QString& deviceId) override;
    void disconnectSensor() override;
    void setOnReading(ReadingCallback callback) override { onReading_ = std::move(callback); }

    // The chosen sensor's identifier, empty when none is chosen.
    QString chosenId() const { return peripheral_ ? peripheral_->id : QString(); }

  private:
    void beginScan();
    void finishScan();
    void checkFreshness();
    void loseReading();
    bool chosen(const QString& id) const { return peripheral_ && peripheral_->id == id; }

    void centralStateChanged(BluetoothState state) override;
    void peripheralDiscovered(const HeartRateDevice& peripheral) override;
    void peripheralConnected(const QString& id) override;
    void peripheralFailedToConnect(const QString& id) override;
    void peripheralDisconnected(const QString& id) override;
    void servicesDiscovered(const QString& id, const QList<GattAttribute>& services,
                            bool failed) override;
    void characteristicsDiscovered(const QString& id, const QString& service,
                                   const QList<GattAttribute>& characteristics,
                                   bool failed) override;
    void notificationStateChanged(const QString& id, const GattAttribute& characteristic,
                                  const QString& error) override;
    void valueUpdated(const QString& id, const GattAttribute& characteristic,
                      const QByteArray& value, bool failed) override;

    CentralFactory makeCentral_;
    ServiceTimers timers_;

    QString status_;
    std::optional<int> bpm_;
    bool searching_ = false;
    QList<HeartRateDevice> devices_;
    QString deviceName_; // empty while no sensor is connected
    std::unique_ptr<BluetoothCentral> central_;
    std::optional<HeartRateDevice> peripheral_;
    std::optional<double> lastReading_; // monotonic seconds
    TimerHandle freshness_;
    TimerHandle scanTimeout_;
    ReadingCallback onReading_;
};

} // namespace selvo
