#pragma once
// Where the weather client asks: the base addresses (scheme and host) of the geocoding and the
// forecast service, and the service's home page that the attribution link opens (its data
// licence asks for one). Each is a setting; these are the public services' own addresses.
#include <QString>

namespace selvo {

struct WeatherEndpoints {
    QString geocoding = QStringLiteral("https://geocoding-api.open-meteo.com");
    QString forecast = QStringLiteral("https://api.open-meteo.com");
    QString homePage = QStringLiteral("https://open-meteo.com/");
};

} // namespace selvo
