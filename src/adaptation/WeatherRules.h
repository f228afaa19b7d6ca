#pragma once
// What the weather client derives from a forecast: whether it counts as rain, the status line,
// and how a coordinate is written into the forecast request.
#include <QString>
#include <cstdint>
#include <optional>

namespace selvo::weather {

// A forecast counts for rain this long, in seconds.
inline constexpr double rainValidSeconds = 7200.0;

// Drizzle, rain and freezing rain (51 to 67), rain showers (80 to 82), thunderstorms (above 94).
bool isRainCode(std::int64_t code);
// A rain code from a forecast less than two hours old; `updated` and `now` on one monotonic
// clock.
bool rainy(std::optional<double> updated, std::optional<std::int64_t> code, double now);
// "Москва · 3°C": the temperature rounded half away from zero. One whose rounded value does not
// fit a 64-bit integer leaves only the place.
QString forecastStatus(const QString& place, double temperature);
// The shortest decimal that reads back as the same number, a whole number keeping one decimal
// place: 55.75222, -0.1, 10.0; beyond 1e16 or below 1e-4 in exponent form (1e-05).
QString coordinateText(double value);

} // namespace selvo::weather
