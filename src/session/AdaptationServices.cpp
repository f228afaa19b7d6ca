/*
 * Builds the weather and heart rate services from the session's scheduler, settings and bus,
 * handing them out as interfaces. serviceTimers() comes first, since both makers take its result.
 * The callbacks hold the scheduler and the store by reference, so both must outlive the services.
 */
#include "session/AdaptationServices.h"

#include "adaptation/BluezCentral.h"
#include "adaptation/HeartRateClient.h"
#include "adaptation/WeatherClient.h"
#include "session/SettingsKeys.h"

namespace selvo {

ServiceTimers serviceTimers(Scheduler& scheduler, std::function<double()> now) {
    return {std::move(now), [&scheduler](double seconds, std::function<void()> work) {
                return TimerHandle(
                    std::make_shared<ScheduledTask>(scheduler.schedule(seconds, std::move(work))));
            }};
}

WeatherEndpoints weatherEndpoints(const SettingsStore& store) {
    WeatherEndpoints endpoints;
    // Replaces a default only with text that is not blank; a setting of spaces leaves the endpoint
    // as it was.
    const auto take = [&](const SettingKey& key, QString& target) {
        const QString text = store.stringValue(key.key()).trimmed();
        if (!text.isEmpty()) target = text;
    };
    take(settings::weatherGeocodingURL, endpoints.geocoding);
    take(settings::weatherForecastURL, endpoints.forecast);
    take(settings::weatherAttributionURL, endpoints.homePage);
    return endpoints;
}

std::unique_ptr<Weather> makeWeather(SettingsStore& store, ServiceTimers timers) {
    // The city is read once as the starting value; the callback writes a new one under the same
    // key.
    return std::make_unique<WeatherClient>(
        weatherEndpoints(store), store.stringValue(settings::weatherCity.key()),
        [&store](const QString& city) { store.setString(settings::weatherCity.key(), city); },
        std::move(timers));
}

std::unique_ptr<HeartRate> makeHeartRate(QDBusConnection bus, ServiceTimers timers) {
    // The central needs a delegate when it is built, so the client gets a function that makes one
    // instead of a finished object. Copies of `bus` refer to the same connection.
    return std::make_unique<HeartRateClient>(
        [bus](BluetoothCentralDelegate& delegate) -> std::unique_ptr<BluetoothCentral> {
            return std::make_unique<BluezCentral>(bus, delegate);
        },
        std::move(timers));
}

} // namespace selvo
