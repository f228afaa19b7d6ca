/*
 * Carries the four tuning numbers between memory and JSON without altering them, and keeps the
 * step that makes them fit for arithmetic separate. A stored melody of 1.5 is read back as 1.5, so
 * code that computes with a tuning calls bounded() first.
 */
#include "model/ModeTuning.h"

#include "model/Json.h"
#include "model/LayerShape.h"

namespace selvo {

ModeTuning ModeTuning::bounded() const {
    return {cleanedShapeValue(melody), cleanedShapeValue(rhythm), cleanedShapeValue(warmth),
            cleanedShapeValue(nature)};
}

std::optional<ModeTuning> ModeTuning::fromJson(const QJsonValue& v, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<ModeTuning> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!v.isObject()) return fail(QStringLiteral("настройка режима должна быть объектом"));
    const QJsonObject o = v.toObject();
    ModeTuning t;
    // Pointers into `t` let one loop fill the four fields. The first key that is absent or not a
    // number ends the read, so a partly filled tuning is never returned.
    const std::pair<const char*, double*> fields[] = {
        {"melody", &t.melody}, {"rhythm", &t.rhythm}, {"warmth", &t.warmth}, {"nature", &t.nature}};
    for (const auto& [key, target] : fields)
        if (!json::readDouble(o, QString::fromLatin1(key), *target, json::Need::required))
            return fail(QStringLiteral("в настройке режима нет числа «%1»").arg(key));
    return t;
}

std::optional<QJsonObject> ModeTuning::toJson() const {
    return json::JsonWriter()
        .set(QStringLiteral("melody"), melody)
        .set(QStringLiteral("rhythm"), rhythm)
        .set(QStringLiteral("warmth"), warmth)
        .set(QStringLiteral("nature"), nature)
        .object();
}

} // namespace selvo
