/*
 * Turns the two reply bodies into values, field by field, through the json helpers. The first
 * field that cannot be read ends the parse with nullopt, so a caller gets a complete value or
 * none.
 */
#include "adaptation/WeatherReply.h"

#include "model/Json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace selvo {

namespace {

// JSON has no infinities, but a number too large for a double reads as one.
bool readFinite(const QJsonObject& o, const QString& key, double& out) {
    return json::readDouble(o, key, out, json::Need::required) && std::isfinite(out);
}

std::optional<WeatherPlace> readPlace(const QJsonValue& v) {
    if (!v.isObject()) return std::nullopt;
    const QJsonObject o = v.toObject();
    WeatherPlace p;
    if (!json::readString(o, QStringLiteral("name"), p.name, json::Need::required) ||
        !readFinite(o, QStringLiteral("latitude"), p.latitude) ||
        !readFinite(o, QStringLiteral("longitude"), p.longitude))
        return std::nullopt;
    return p;
}

} // namespace

std::optional<std::vector<WeatherPlace>> readWeatherPlaces(const QByteArray& body) {
    const auto top = json::parseObject(body);
    if (!top) return std::nullopt;
    QJsonArray results;
    if (!json::readArray(*top, QStringLiteral("results"), results)) return std::nullopt;
    std::vector<WeatherPlace> places;
    places.reserve(std::size_t(results.size()));
    for (const QJsonValue& v : results) {
        auto place = readPlace(v);
        // One bad entry rejects the list: three results with an unreadable third give nullopt, not
        // two places, although the client uses only the first.
        if (!place) return std::nullopt;
        places.push_back(std::move(*place));
    }
    // An empty list is a readable answer: the client reports it as a city not found, while nullopt
    // leads to the offline status.
    return places;
}

std::optional<WeatherForecast> readWeatherForecast(const QByteArray& body) {
    const auto top = json::parseObject(body);
    if (!top) return std::nullopt;
    QJsonObject current;
    if (!json::readObject(*top, QStringLiteral("current"), current, json::Need::required))
        return std::nullopt;
    WeatherForecast f;
    // The code keeps 64 bits here; WeatherClient::code narrows it for its callers.
    if (!readFinite(current, QStringLiteral("temperature_2m"), f.temperature) ||
        !json::readInt64(current, QStringLiteral("weather_code"), f.code, json::Need::required))
        return std::nullopt;
    return f;
}

} // namespace selvo
