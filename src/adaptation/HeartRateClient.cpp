/*
 * Runs one sensor connection as a chain of delegate callbacks: a scan fills `devices_`, a pick
 * from that list connects, and each answer requests the next step (services, characteristics,
 * notifications) until measurements arrive. `peripheral_` holds the chosen sensor from the moment
 * it is picked, before any link exists, and connection callbacks whose id does not match it are
 * dropped. Accepted readings update `bpm_` and `lastReading_`. A check that re-arms itself,
 * started by a reading, withdraws the value when no newer one follows.
 */
#include "adaptation/HeartRateClient.h"

#include "adaptation/HeartRateMeasurement.h"

#include <algorithm>

namespace selvo {

namespace {

const QString notConnected = QStringLiteral("Датчик не подключён");

} // namespace

HeartRateClient::HeartRateClient(CentralFactory makeCentral, ServiceTimers timers, QObject* parent)
    : HeartRate(parent), makeCentral_(std::move(makeCentral)), timers_(std::move(timers)),
      status_(notConnected) {}

// Left to themselves, members are destroyed in reverse order of declaration, so `onReading_` and
// `peripheral_` would go before `central_`. Releasing the central here means that a delegate call
// made during its destruction still finds them alive.
HeartRateClient::~HeartRateClient() {
    scanTimeout_.reset();
    freshness_.reset();
    central_.reset();
}

// Leaves `stateChanged` to the caller, which still has a new status to set.
void HeartRateClient::loseReading() {
    bpm_.reset();
    if (onReading_) onReading_(std::nullopt);
}

void HeartRateClient::scan() {
    // Must come before the fields below are set, because it clears `searching_` and puts back the
    // idle status.
    disconnectSensor();
    devices_.clear();
    searching_ = true;
    status_ = QStringLiteral("Ищем Bluetooth-датчики…");
    emit stateChanged();
    if (central_)
        beginScan();
    else if (makeCentral_)
        central_ = makeCentral_(*this); // its first state report continues the search
}

void HeartRateClient::beginScan() {
    // When Bluetooth is not on yet, `searching_` stays set and `centralStateChanged` calls this
    // again at `poweredOn`. The scan timeout therefore counts from the real start of the search.
    if (!central_ || central_->state() != BluetoothState::poweredOn) return;
    central_->scanForPeripherals(QString(heartRateService));
    scanTimeout_ = timers_.after(scanSeconds, [this] { finishScan(); });
}

void HeartRateClient::finishScan() {
    scanTimeout_.reset();
    if (central_) central_->stopScan();
    searching_ = false;
    // Once a sensor is chosen, the status describes its connection and the result of the search
    // must not replace it.
    if (!peripheral_)
        status_ = devices_.isEmpty()
                      ? QStringLiteral("Датчики не найдены. Включи датчик и повтори поиск.")
                      : QStringLiteral("Выбери датчик из списка");
    emit stateChanged();
}

void HeartRateClient::connectTo(const QString& deviceId) {
    const auto listed = std::find_if(devices_.cbegin(), devices_.cend(),
                                     [&](const HeartRateDevice& d) { return d.id == deviceId; });
    if (listed == devices_.cend()) return;
    // A copy, because the callback and the signal below run outside code that may change
    // `devices_` and invalidate the iterator.
    const HeartRateDevice p = *listed;

    if (central_) central_->stopScan();
    scanTimeout_.reset();
    searching_ = false;
    // Only a different sensor is dropped; picking the current one again just repeats the
    // connection request.
    if (peripheral_ && peripheral_->id != p.id && central_)
        central_->cancelConnection(peripheral_->id);
    loseReading();
    // `lastReading_` may keep its old time: the check starts again only in `valueUpdated`, after a
    // new time has been stored.
    freshness_.reset();
    // Set before the connection request, so that an answer delivered from within that call already
    // passes `chosen()`.
    peripheral_ = p;
    status_ = QStringLiteral("Подключаем ") +
              (p.name.isEmpty() ? QStringLiteral("датчик") : p.name) + QStringLiteral("…");
    emit stateChanged();
    if (central_) central_->connectPeripheral(p.id);
}

void HeartRateClient::disconnectSensor() {
    scanTimeout_.reset();
    freshness_.reset();
    if (central_) {
        central_->stopScan();
        // The id is needed here, so `peripheral_` is cleared afterwards. A disconnect report that
        // arrives later no longer passes `chosen()` and cannot replace the idle status with a lost
        // connection.
        if (peripheral_) central_->cancelConnection(peripheral_->id);
    }
    peripheral_.reset();
    bpm_.reset();
    deviceName_.clear();
    searching_ = false;
    status_ = notConnected;
    emit stateChanged();
    if (onReading_) onReading_(std::nullopt);
}

void HeartRateClient::checkFreshness() {
    // Re-armed first, so the check repeats every 3 s until `freshness_` is reset, even by a
    // listener called below. With a last reading at 100 s and checks exactly on time from there,
    // the one at 112 s still accepts it (12 is not more than 12) and the one at 115 s withdraws
    // it. Later checks repeat the loss until a new reading comes.
    freshness_ = timers_.after(freshnessCheckSeconds, [this] { checkFreshness(); });
    if (!lastReading_) return;
    if (!(timers_.now() - *lastReading_ > staleSeconds)) return;
    bpm_.reset();
    status_ = QStringLiteral("Нет свежих данных · используется ручной BPM");
    emit stateChanged();
    if (onReading_) onReading_(std::nullopt);
}

void HeartRateClient::centralStateChanged(BluetoothState state) {
    switch (state) {
    case BluetoothState::poweredOn:
        if (searching_) beginScan();
        return;
    case BluetoothState::poweredOff:
        status_ = QStringLiteral("Включи Bluetooth");
        break;
    case BluetoothState::unauthorized:
        status_ = QStringLiteral("Разреши Bluetooth в настройках системы");
        break;
    case BluetoothState::unsupported:
        status_ = QStringLiteral("Bluetooth недоступен");
        break;
    case BluetoothState::unknown:
    case BluetoothState::resetting:
        // Passing states: `searching_` is kept, so a search that is waiting starts at the next
        // `poweredOn`.
        return;
    }
    // The search is given up here, so Bluetooth coming back does not resume it; that takes another
    // `scan()`.
    searching_ = false;
    bpm_.reset();
    emit stateChanged();
    if (onReading_) onReading_(std::nullopt);
}

void HeartRateClient::peripheralDiscovered(const HeartRateDevice& peripheral) {
    for (HeartRateDevice& listed : devices_) {
        if (listed.id != peripheral.id) continue;
        // A name often arrives after the first report; the list shows the sensor as it is now.
        if (peripheral.name.isEmpty() || peripheral.name == listed.name) return;
        listed.name = peripheral.name;
        // `peripheral_` is a copy of the list entry, and `peripheralConnected` takes the displayed
        // name from it.
        if (chosen(peripheral.id)) peripheral_->name = peripheral.name;
        emit stateChanged();
        return;
    }
    devices_.append(peripheral);
    emit stateChanged();
}

void HeartRateClient::peripheralConnected(const QString& id) {
    if (!chosen(id)) return;
    status_ = QStringLiteral("Читаем пульс…");
    deviceName_ = peripheral_->name.isEmpty() ? QStringLiteral("Bluetooth HR") : peripheral_->name;
    emit stateChanged();
    central_->discoverServices(id, QString(heartRateService));
}

void HeartRateClient::peripheralFailedToConnect(const QString& id) {
    if (!chosen(id)) return;
    status_ = QStringLiteral("Не удалось подключиться");
    peripheral_.reset();
    bpm_.reset();
    emit stateChanged();
    if (onReading_) onReading_(std::nullopt);
}

void HeartRateClient::peripheralDisconnected(const QString& id) {
    if (!chosen(id)) return;
    // The freshness check keeps running: once the last reading is stale it says so.
    peripheral_.reset();
    deviceName_.clear();
    bpm_.reset();
    status_ = QStringLiteral("Связь с датчиком потеряна");
    emit stateChanged();
    if (onReading_) onReading_(std::nullopt);
}

void HeartRateClient::servicesDiscovered(const QString& id, const QList<GattAttribute>& services,
                                         bool failed) {
    if (!chosen(id)) return;
    // The sensor stays chosen after this failure; only the status changes.
    if (failed || services.isEmpty()) {
        status_ = QStringLiteral("Не удалось прочитать сервис пульса");
        emit stateChanged();
        return;
    }
    // Discovery was limited to the heart-rate service, so the first entry is taken without
    // comparing its uuid.
    central_->discoverCharacteristics(id, services.first().handle);
}

void HeartRateClient::characteristicsDiscovered(const QString& id, const QString&,
                                                const QList<GattAttribute>& characteristics,
                                                bool failed) {
    if (!chosen(id)) return;
    if (!failed) {
        for (const GattAttribute& c : characteristics) {
            if (c.uuid.compare(measurementCharacteristic, Qt::CaseInsensitive) != 0) continue;
            central_->setNotify(id, c.handle, true);
            // The status set on connecting stays until the first value or an error arrives.
            return;
        }
    }
    status_ = QStringLiteral("Датчик не отдаёт пульс");
    emit stateChanged();
}

void HeartRateClient::notificationStateChanged(const QString& id, const GattAttribute&,
                                               const QString& error) {
    // A successful subscription changes nothing visible; an error text is shown as it was
    // received.
    if (!chosen(id) || error.isEmpty()) return;
    status_ = error;
    emit stateChanged();
}

void HeartRateClient::valueUpdated(const QString& id, const GattAttribute& characteristic,
                                   const QByteArray& value, bool failed) {
    if (!chosen(id) || failed ||
        characteristic.uuid.compare(measurementCharacteristic, Qt::CaseInsensitive) != 0)
        return;
    const HeartRateMeasurement m = HeartRateMeasurement::parse(value);
    switch (m.kind) {
    case HeartRateMeasurement::Kind::ignored:
        // The previous value stays, but `lastReading_` is not renewed, so a run of unusable
        // notifications ends in the stale state.
        return;
    case HeartRateMeasurement::Kind::noContact:
        bpm_.reset();
        status_ = QStringLiteral("Нет контакта датчика с кожей");
        emit stateChanged();
        if (onReading_) onReading_(std::nullopt);
        return;
    case HeartRateMeasurement::Kind::reading:
        break;
    }
    bpm_ = m.bpm;
    lastReading_ = timers_.now();
    status_ = QStringLiteral("Пульс с датчика · сейчас");
    emit stateChanged();
    if (onReading_) onReading_(m.bpm);
    // The check re-arms itself, so only the first reading after `connectTo` has to start it.
    if (!freshness_)
        freshness_ = timers_.after(freshnessCheckSeconds, [this] { checkFreshness(); });
}

} // namespace selvo
