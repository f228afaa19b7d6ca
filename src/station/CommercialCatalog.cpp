/*
 * Decodes the commercial catalogue from JSON into presets, day curve keyframes and announcement
 * templates. The data passes from raw text to a root object, then through one helper per preset
 * and per keyframe, and last through a check across the template lists. Decoding is all or
 * nothing: the first fault ends it with a reason and no partial catalogue gets out. The built-in
 * catalogue takes the same path and is then kept for the life of the program.
 */
#include "station/CommercialCatalog.h"

#include "model/BuiltInDocument.h"
#include "model/Json.h"

#include <QJsonArray>
#include <QtGlobal>

namespace selvo {

namespace {

using json::Need;

// Checks in three stages: the value is an object, its keys have the right types, and its texts
// name a known venue and mode with a valid tuning. `why` is set only on failure.
std::optional<RetailPreset> decodePreset(const QJsonValue& v, QString& why) {
    if (!v.isObject()) {
        why = QStringLiteral("предустановка не является объектом JSON");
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
        // This message cannot name the preset, because its id may be the very key that failed. The
        // later one can, since the id has been read by then.
        why = QStringLiteral("в предустановке нет ключа или он неверного типа");
        return std::nullopt;
    }
    const auto knownVenue = stationVenueFromRawValue(venue);
    const auto knownMode = soundModeFromRawValue(mode);
    const auto knownTuning = ModeTuning::fromJson(tuning);
    if (!knownVenue || !knownMode || !knownTuning) {
        why = QStringLiteral(
                  "предустановка «%1»: неизвестное пространство или режим либо неверная настройка")
                  .arg(p.id);
        return std::nullopt;
    }
    // The optionals may be dereferenced only after the check above.
    p.venue = *knownVenue;
    p.mode = *knownMode;
    p.tuning = *knownTuning;
    return p;
}

// Gives no reason of its own; the caller reports one text for any bad keyframe.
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
    // Callers may pass no error string. On success the string is left untouched.
    const auto fail = [error](const QString& why) -> std::optional<CommercialData> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto root = json::parseObject(text);
    if (!root) return fail(QStringLiteral("текст не является объектом JSON"));

    QJsonArray presets;
    QJsonArray frames;
    QJsonObject announcements;
    if (!json::readArray(*root, "presets", presets, Need::required) ||
        !json::readArray(*root, "dayParts", frames, Need::required) ||
        !json::readObject(*root, "announcements", announcements, Need::required))
        return fail(QStringLiteral("нет «presets», «dayParts» или «announcements»"));

    CommercialData data;
    // File order is kept, since it is the display order. An empty list is accepted, and so are
    // repeated ids, of which CommercialData::preset finds the first.
    for (const QJsonValue& v : presets) {
        QString why;
        auto p = decodePreset(v, why);
        if (!p) return fail(why);
        data.presets.push_back(*p);
    }

    for (const QJsonValue& v : frames) {
        const auto f = decodeFrame(v);
        if (!f) return fail(QStringLiteral("неверная опорная точка кривой дня"));
        // Hours must rise strictly: 0, 8, 8 fails at the third keyframe. The first keyframe has no
        // predecessor, so the emptiness test must come before back().
        if (!data.dayParts.empty() && !(f->at > data.dayParts.back().at))
            return fail(QStringLiteral("опорные точки кривой дня не идут по возрастанию"));
        data.dayParts.push_back(*f);
    }
    if (data.dayParts.empty()) return fail(QStringLiteral("у кривой дня нет опорных точек"));

    for (auto it = announcements.begin(); it != announcements.end(); ++it) {
        if (!it.value().isArray())
            return fail(QStringLiteral("шаблоны «%1» не являются списком").arg(it.key()));
        QStringList list;
        for (const QJsonValue& t : it.value().toArray()) {
            if (!t.isString())
                return fail(QStringLiteral("шаблон в «%1» не является строкой").arg(it.key()));
            list.append(t.toString());
        }
        // Keys beyond the required ones are kept too, and an empty list gets through here; only
        // the required keys are held to having templates, below.
        data.announcements[it.key()] = list;
    }
    // The scheduler picks from these lists by modulo: none may be empty.
    QStringList required{QStringLiteral("offer")};
    // Required keys come from the list of venues, so a new venue makes the catalogue fail until it
    // has templates.
    for (StationVenue v : allStationVenues)
        required.append(rawValue(v));
    // A missing key also yields an empty list from templates(), so one test covers both cases.
    for (const QString& key : required)
        if (data.templates(key).isEmpty())
            return fail(QStringLiteral("нет шаблонов объявлений для «%1»").arg(key));
    return data;
}

const CommercialData& CommercialCatalog::data() {
    // The local static is initialised once, so the returned reference stays valid between calls.
    // The lambda sends the embedded text through decode(), which holds it to the same checks as
    // any other text.
    static const CommercialData decoded = decodeBuiltInDocument<CommercialData>(
        QStringLiteral(":/selvo/station/catalogue.json"),
        "station/CommercialCatalog: встроенный коммерческий каталог",
        [](const QByteArray& bytes, QString* why) { return decode(bytes, why); });
    return decoded;
}

} // namespace selvo
