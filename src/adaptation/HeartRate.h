#pragma once
// The heart-rate sensor client as the session and the adaptation tab see it: a search for
// sensors offering the heart-rate service, one connection, and one callback that receives every
// accepted reading (beats per minute) and an empty value whenever the reading is lost.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace selvo {

struct HeartRateDevice {
    QString id; // stable identifier of the sensor
    QString name;
    bool operator==(const HeartRateDevice&) const = default;
};

class HeartRate : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY stateChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY stateChanged)

  public:
    using ReadingCallback = std::function<void(std::optional<int> bpm)>;

    using QObject::QObject;
    ~HeartRate() override = default;

    virtual QString status() const = 0;
    virtual std::optional<int> bpm() const = 0;
    virtual bool searching() const = 0;
    virtual QList<HeartRateDevice> devices() const = 0;
    // Empty while no sensor is connected.
    virtual QString deviceName() const = 0;

    virtual void scan() = 0;
    virtual void connectTo(const QString& deviceId) = 0;
    virtual void disconnectSensor() = 0;

    // Called on the main thread; the owner keeps it for the client's whole life.
    virtual void setOnReading(ReadingCallback callback) = 0;

  signals:
    void stateChanged();
};

} // namespace selvo
