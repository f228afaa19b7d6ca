/*
 * Cleans a style and mood and moves them to and from JSON. Reading an object ends in cleaned(), so
 * its result is in range, whereas toJson() writes the fields as they stand; encode() only compacts
 * what toJson() gives.
 */
#include "model/MusicalIntent.h"

#include "model/Json.h"
#include "model/LayerShape.h"

namespace selvo {

MusicalIntent MusicalIntent::cleaned() const {
    MusicalIntent c;
    // A style is a choice, not an amount, so an unknown number falls back to automatic instead of
    // the nearest style: 7 becomes 0, not 4.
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
    // Starts from the defaults, so an absent key leaves style 0 or mood 0.5.
    MusicalIntent intent;

    if (!json::readChoice(o, QStringLiteral("style"), intent.style, 0, styleCount - 1))
        return fail(QStringLiteral("у ключа «style» неверный тип значения"));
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
    return json::decodeObject<MusicalIntent>(data);
}

std::optional<QByteArray> MusicalIntent::encode() const {
    return json::compact(toJson());
}

} // namespace selvo
