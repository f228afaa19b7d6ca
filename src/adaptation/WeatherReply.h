#pragma once
// The two replies of the weather service, read strictly: a required key that is missing, null
// or of the wrong type makes the whole reply unreadable, keys not listed are ignored. Pure
// functions from the body's bytes to a value, so anything a server sends can be fed to them.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace selvo {

struct WeatherPlace {
    QString name;
    double latitude = 0.0;
    double longitude = 0.0;
    bool operator==(const WeatherPlace&) const = default;
};

struct WeatherForecast {
    double temperature = 0.0; // air at 2 m, °C
    std::int64_t code = 0;    // WMO weather interpretation code
    bool operator==(const WeatherForecast&) const = default;
};

// The geocoding reply `{"results": [{"name", "latitude", "longitude"}, …]}`: the places in
// order, empty when "results" is absent or null; nullopt when unreadable.
std::optional<std::vector<WeatherPlace>> readWeatherPlaces(const QByteArray& body);

// The forecast reply `{"current": {"temperature_2m", "weather_code"}}`; nullopt when unreadable.
std::optional<WeatherForecast> readWeatherForecast(const QByteArray& body);

} // namespace selvo
