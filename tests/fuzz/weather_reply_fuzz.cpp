// The weather service's two replies, and what the client makes of a forecast it read: the
// status line and the coordinates it writes into the next request.
#include "adaptation/WeatherReply.h"
#include "adaptation/WeatherRules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QString place = QStringLiteral("Москва");
    if (const auto places = selvo::readWeatherPlaces(body)) {
        for (const selvo::WeatherPlace& p : *places) {
            if (!std::isfinite(p.latitude) || !std::isfinite(p.longitude)) std::abort();
            // A coordinate reaches the request as text that reads back as the same number.
            for (const double c : {p.latitude, p.longitude})
                if (selvo::weather::coordinateText(c).toDouble() != c) std::abort();
            place = p.name;
        }
    }

    if (const auto forecast = selvo::readWeatherForecast(body)) {
        if (!std::isfinite(forecast->temperature)) std::abort();
        (void)selvo::weather::isRainCode(forecast->code);
        if (!selvo::weather::forecastStatus(place, forecast->temperature).startsWith(place))
            std::abort();
    }
    return 0;
}
