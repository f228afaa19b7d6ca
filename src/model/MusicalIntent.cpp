#include "model/MusicalIntent.h"

#include "model/Json.h"
#include "model/LayerShape.h"

#include <cmath>

namespace selvo {

namespace {

// An integral JSON number; one too large for 64 bits is still an integer, only out of range.
std::optional<std::int64_t> integerChoice(const QJsonValue& v) {
    if (auto i = json::toInt64(v)) return i;
    if (v.isDouble() && std::isfinite(v.toDouble()) && v.toDouble() == std::floor(v.toDouble()))
        return -1;
    return std::nullopt;
}

} // namespace

MusicalIntent MusicalIntent::cleaned() const {
    MusicalIntent c;
    c.style = style >= 0 && style < styleCount ? style : 0;
    c.mood = cleanedShapeValue(mood);
    return c;
}

std::optional<MusicalIntent> MusicalIntent::fromJson(const QJsonValue& v, QString* error) {
    auto fail = [error](const QString& text) -> std::optional<MusicalIntent> {
        if (error) *error = text;
        return std::nullopt;
    };
    if (!v.isObject())
        return fail(QStringLiteral("музыкальный характер должен быть объектом JSON"));
    const QJsonObject o = v.toObject();
    MusicalIntent intent;

    const QJsonValue style = o.value(QStringLiteral("style"));
    if (!style.isUndefined() && !style.isNull()) {
        const auto raw = integerChoice(style);
        if (!raw) return fail(QStringLiteral("у ключа «style» неверный тип значения"));
        intent.style = *raw >= 0 && *raw < styleCount ? static_cast<int>(*raw) : 0;
    }
    if (!json::readDouble(o, QStringLiteral("mood"), intent.mood))
        return fail(QStringLiteral("у ключа «mood» неверный тип значения"));
    return intent.cleaned();
}

std::optional<QJsonObject> MusicalIntent::toJson() const {
    return json::JsonWriter()
        .set(QStringLiteral("style"), style)
        .set(QStringLiteral("mood"), mood)
        .object();
}

std::optional<MusicalIntent> MusicalIntent::decode(const QByteArray& data) {
    const auto object = json::parseObject(data);
    if (!object) return std::nullopt;
    return fromJson(*object);
}

std::optional<QByteArray> MusicalIntent::encode() const {
    return json::compact(toJson());
}

} // namespace selvo
