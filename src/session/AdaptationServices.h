#pragma once
// The real adaptation services as the application builds them: their timers run on the
// application's scheduler and monotonic clock, the weather client's addresses and remembered
// city live in the settings store, the heart-rate client talks to BlueZ on the given bus.
#include "adaptation/HeartRate.h"
#include "adaptation/ServiceTimers.h"
#include "adaptation/Weather.h"
#include "adaptation/WeatherEndpoints.h"
#include "session/Scheduler.h"
#include "session/SettingsStore.h"

#include <QDBusConnection>
#include <functional>
#include <memory>

namespace selvo {

ServiceTimers serviceTimers(Scheduler& scheduler, std::function<double()> now);

// The stored addresses; one missing or blank gives the public service's.
WeatherEndpoints weatherEndpoints(const SettingsStore& store);

// Starts from the stored city and stores each city that produced a forecast. `store` outlives
// the client.
std::unique_ptr<Weather> makeWeather(SettingsStore& store, ServiceTimers timers);

// The BlueZ central is made on the first search, on `bus` (the system bus in the application).
std::unique_ptr<HeartRate> makeHeartRate(QDBusConnection bus, ServiceTimers timers);

} // namespace selvo
