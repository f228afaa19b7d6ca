#pragma once
// A heart-rate client without a Bluetooth adapter: it never finds a sensor and never reports.
#include "adaptation/HeartRate.h"

namespace selvo {

class QuietHeartRate final : public HeartRate {
    Q_OBJECT
  public:
    using HeartRate::HeartRate;

    QString status() const override { return QStringLiteral("Датчик не подключён"); }
    std::optional<int> bpm() const override { return std::nullopt; }
    bool searching() const override { return false; }
    QList<HeartRateDevice> devices() const override { return {}; }
    QString deviceName() const override { return {}; }
    void scan() override {}
    void connectTo(const QString&) override {}
    void disconnectSensor() override {}
    void setOnReading(ReadingCallback) override {}
};

} // namespace selvo
