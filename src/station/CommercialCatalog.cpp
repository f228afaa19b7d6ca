#include "station/CommercialCatalog.h"

#include "model/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QtGlobal>

namespace selvo {

namespace {

using json::Need;

std::optional<RetailPreset> decodePreset(const QJsonValue& v, QString& why) {
    if (!v.isObject()) {
        why = QStringLiteral("a preset is not an object");
        return std::nullopt;
    }
    const QJsonObject o = v.toObject();
    RetailPreset p;
    QString venue;
    QString mode;
    QJsonObject tuning;
    if (!json::readString(o, "id", p.id, Need::required) ||
        !json::readString(o, "name", p.name, Need::required) ||
        !json::readString(o, "detail", p.detail, Need::required) ||
        !json::readString(o, "venue", venue, Need::required) ||
        !json::readString(o, "mode", mode, Need::required) ||
        !json::readDouble(o, "tempo", p.tempo, Need::required) ||
        !json::readDouble(o, "intensity", p.intensity, Need::required) ||
        !json::readDouble(o, "warmth", p.warmth, Need::required) ||
        !json::readObject(o, "tuning", tuning, Need::required)) {
        why = QStringLiteral("a preset lacks a key or has one of the wrong type");
        return std::nullopt;
    }
    const auto knownVenue = stationVenueFromRaw(venue);
    const auto knownMode = soundModeFromRawValue(mode);
    const auto knownTuning = ModeTuning::fromJson(tuning);
    if (!knownVenue || !knownMode || !knownTuning) {
        why = QStringLiteral("preset \"%1\" names an unknown venue or mode, or a bad tuning")
                  .arg(p.id);
        return std::nullopt;
    }
    p.venue = *knownVenue;
    p.mode = *knownMode;
    p.tuning = *knownTuning;
    return p;
}

std::optional<CommercialData::Frame> decodeFrame(const QJsonValue& v) {
    if (!v.isObject()) return std::nullopt;
    const QJsonObject o = v.toObject();
    CommercialData::Frame f;
    if (!json::readDouble(o, "at", f.at, Need::required) ||
        !json::readDouble(o, "tempo", f.tempo, Need::required) ||
        !json::readDouble(o, "intensity", f.intensity, Need::required) ||
        !json::readDouble(o, "warmth", f.warmth, Need::required))
        return std::nullopt;
    return f;
}

} // namespace

std::optional<CommercialData> CommercialCatalog::decode(const QByteArray& text, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<CommercialData> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto root = json::parseObject(text);
    if (!root) return fail(QStringLiteral("not a JSON object"));

    QJsonArray presets;
    QJsonArray frames;
    QJsonObject announcements;
    if (!json::readArray(*root, "presets", presets, Need::required) ||
        !json::readArray(*root, "dayParts", frames, Need::required) ||
        !json::readObject(*root, "announcements", announcements, Need::required))
        return fail(QStringLiteral("\"presets\", \"dayParts\" or \"announcements\" is missing"));

    CommercialData data;
    for (const QJsonValue& v : presets) {
        QString why;
        auto p = decodePreset(v, why);
        if (!p) return fail(why);
        data.presets.push_back(*p);
    }

    for (const QJsonValue& v : frames) {
        const auto f = decodeFrame(v);
        if (!f) return fail(QStringLiteral("a day-curve keyframe is bad"));
        if (!data.dayParts.empty() && !(f->at > data.dayParts.back().at))
            return fail(QStringLiteral("day-curve keyframes are not in ascending order"));
        data.dayParts.push_back(*f);
    }
    if (data.dayParts.empty()) return fail(QStringLiteral("the day curve has no keyframes"));

    for (auto it = announcements.begin(); it != announcements.end(); ++it) {
        if (!it.value().isArray())
            return fail(QStringLiteral("templates \"%1\" are not a list").arg(it.key()));
        QStringList list;
        for (const QJsonValue& t : it.value().toArray()) {
            if (!t.isString())
                return fail(
                    QStringLiteral("a template under \"%1\" is not a string").arg(it.key()));
            list.append(t.toString());
        }
        data.announcements[it.key()] = list;
    }
    // The scheduler picks from these lists by modulo: none may be empty.
    QStringList required{QStringLiteral("offer")};
    for (StationVenue v : allStationVenues)
        required.append(rawValue(v));
    for (const QString& key : required)
        if (data.templates(key).isEmpty())
            return fail(QStringLiteral("no announcement templates for \"%1\"").arg(key));
    return data;
}

const CommercialData& CommercialCatalog::data() {
    static const CommercialData decoded = [] {
        QFile file(QStringLiteral(":/selvo/station/catalogue.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The built-in commercial catalogue (catalogue.json) is missing from the build");
        QString why;
        auto d = decode(file.readAll(), &why);
        if (!d)
            qFatal("The built-in commercial catalogue (catalogue.json) does not decode: %s",
                   qPrintable(why));
        return *d;
    }();
    return decoded;
}

} // namespace selvo
