/*
 * Checks a ritual against its limits and converts it to and from JSON. Decoding settles only
 * structure and types, so a caller that needs a playable ritual has to call valid() on the result,
 * which relies in turn on the check of each step and on the summed duration. The built-in ids
 * compared here come from libraryIds(), which the ritual library defines.
 */
#include "programmes/RitualDefinition.h"

#include "model/Json.h"
#include "programmes/UuidText.h"

namespace selvo {

double RitualDefinition::totalDuration() const {
    double total = 0.0;
    for (const RitualStep& step : steps)
        total += step.duration();
    return total;
}

bool RitualDefinition::valid() const {
    if (!isValidRitualName(name) || steps.size() < minSteps || steps.size() > maxSteps)
        return false;
    for (const RitualStep& step : steps)
        if (!step.valid()) return false;
    // The limits on single steps do not ensure this: 12 steps of 180 minutes come to 129600 s.
    // Four such steps give exactly 43200 s and still pass.
    return totalDuration() <= maxTotalDuration;
}

bool RitualDefinition::isLibraryId(const QUuid& id) {
    for (const QUuid& builtIn : libraryIds())
        if (id == builtIn) return true;
    return false;
}

std::optional<QJsonObject> RitualDefinition::toJson() const {
    json::JsonWriter w;
    w.set(QStringLiteral("id"), uuidText(id))
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("steps"),
             json::arrayOf(steps, [](const RitualStep& step) { return step.toJson(); }));
    return w.object();
}

std::optional<RitualDefinition> RitualDefinition::fromJson(const QJsonValue& v, QString* error) {
    auto fail = [error](const QString& text) -> std::optional<RitualDefinition> {
        if (error) *error = text;
        return std::nullopt;
    };
    auto badKey = [&fail](const char* key) {
        return fail(QStringLiteral("ритуал: ключ «%1» отсутствует или имеет неверное значение")
                        .arg(QString::fromLatin1(key)));
    };
    if (!v.isObject()) return fail(QStringLiteral("ритуал должен быть объектом JSON"));
    const QJsonObject o = v.toObject();
    using json::Need;
    RitualDefinition d;
    QString text;
    if (!json::readString(o, QStringLiteral("id"), text, Need::required)) return badKey("id");
    const auto id = uuidFromText(text);
    if (!id) return badKey("id");
    d.id = *id;
    if (!json::readString(o, QStringLiteral("name"), d.name, Need::required)) return badKey("name");
    QJsonArray stepArray;
    if (!json::readArray(o, QStringLiteral("steps"), stepArray, Need::required))
        return badKey("steps");
    // An array of any length is decoded, even an empty one; the bounds of 1 and 12 steps are
    // applied in valid().
    d.steps.reserve(static_cast<std::size_t>(stepArray.size()));
    for (const QJsonValue& value : stepArray) {
        // A failing step has its own description in `error` by now, so this path returns directly;
        // going through `fail` would overwrite that text.
        const auto step = RitualStep::fromJson(value, error);
        if (!step) return std::nullopt;
        d.steps.push_back(*step);
    }
    return d;
}

} // namespace selvo
