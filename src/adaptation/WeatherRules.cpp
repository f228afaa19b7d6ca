/*
 * Stateless rules: rainy joins the age of a forecast with isRainCode, and the other two functions
 * write numbers as text for the status line and the request.
 */
#include "adaptation/WeatherRules.h"

#include <QLocale>
#include <cmath>

namespace selvo::weather {

bool isRainCode(std::int64_t code) {
    return code > 94 || (code >= 80 && code <= 82) || (code >= 51 && code <= 67);
}

bool rainy(std::optional<double> updated, std::optional<std::int64_t> code, double now) {
    if (!updated || !code) return false;
    // At 7199 s the forecast still counts, at 7200 s it does not; the negated form also turns away
    // a NaN age.
    if (!(now - *updated < rainValidSeconds)) return false;
    return isRainCode(*code);
}

QString forecastStatus(const QString& place, double temperature) {
    const double rounded = std::round(temperature); // halves away from zero
    // 2^63 is the first double past the 64-bit range; its negative still fits.
    if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18)) return place;
    // The integer cast drops a negative zero: -0.4 rounds to -0.0 and is shown as 0°C.
    return place + QStringLiteral(" · ") + QString::number(static_cast<qint64>(rounded)) +
           QStringLiteral("°C");
}

QString coordinateText(double value) {
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) && magnitude != 0.0 && (magnitude < 1e-4 || magnitude >= 1e16))
        return QString::number(value, 'e', QLocale::FloatingPointShortest);
    // A whole number comes out bare, so 10 gets its ".0" below.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (value == 0.0 && std::signbit(value)) text = QStringLiteral("-0"); // Qt drops that sign
    if (std::isfinite(value) && !text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
    return text;
}

} // namespace selvo::weather
