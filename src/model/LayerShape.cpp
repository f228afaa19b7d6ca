/*
 * Cleans, reads and writes the shape of one layer, where reading checks presence and type but lets
 * out-of-range numbers through.
 */
#include "model/LayerShape.h"

#include "model/Json.h"
#include "model/Numbers.h"

#include <cmath>

namespace selvo {

double cleanedShapeValue(double v) {
    // 1.3 becomes 1, while NaN becomes the fallback 0.5, the middle of the range.
    return clamp01Or(v, 0.5);
}

LayerShape LayerShape::cleaned() const {
    return {cleanedShapeValue(complexity), cleanedShapeValue(warmth)};
}

std::optional<LayerShape> LayerShape::fromJson(const QJsonValue& v, QString* error) {
    auto fail = [error](const QString& text) -> std::optional<LayerShape> {
        if (error) *error = text;
        return std::nullopt;
    };
    if (!v.isObject()) return fail(QStringLiteral("форма слоя должна быть объектом JSON"));
    const QJsonObject o = v.toObject();
    LayerShape shape;
    // Each key is paired with the member it fills. A failed read returns from inside the loop and
    // drops the local shape, so no caller sees one that is half filled.
    for (auto [key, field] : {std::pair{"complexity", &LayerShape::complexity},
                              std::pair{"warmth", &LayerShape::warmth}}) {
        const QString name = QString::fromLatin1(key);
        if (!json::readDouble(o, name, shape.*field, json::Need::required))
            return fail(QStringLiteral("в форме слоя нет числа «%1»").arg(name));
    }
    return shape;
}

std::optional<QJsonObject> LayerShape::toJson() const {
    return json::JsonWriter()
        .set(QStringLiteral("complexity"), complexity)
        .set(QStringLiteral("warmth"), warmth)
        .object();
}

} // namespace selvo
