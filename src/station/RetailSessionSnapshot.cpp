/*
 * Converts a saved sound to JSON and back. Reading goes in stages, first the plain values, then
 * the mode, then the nested parts, and fills a local snapshot that is returned only when each
 * stage has passed, so a rejected object never yields a half-filled one. Writing uses the same key
 * names, and the compact form is built from the object form.
 */
#include "station/RetailSessionSnapshot.h"

#include "model/Json.h"

namespace selvo {

namespace {
using json::Need;
}

std::optional<RetailSessionSnapshot> RetailSessionSnapshot::fromJson(const QJsonValue& v,
                                                                     QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<RetailSessionSnapshot> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!v.isObject()) return fail(QStringLiteral("снимок микса должен быть объектом JSON"));
    const QJsonObject o = v.toObject();

    RetailSessionSnapshot s;
    QString mode;
    if (!json::readDouble(o, "character", s.character, Need::required) ||
        !json::readDouble(o, "balance", s.balance, Need::required) ||
        !json::readString(o, "mode", mode, Need::required) ||
        !json::readBool(o, "headphones", s.headphones, Need::required) ||
        !json::readBool(o, "configured", s.configured, Need::required) ||
        !json::readString(o, "scene", s.scene, Need::required))
        return fail(QStringLiteral("ключ снимка отсутствует или имеет неверный тип"));

    // The mode is stored as text, so a well-typed string can still be rejected here.
    const auto known = soundModeFromRawValue(mode);
    if (!known) return fail(QStringLiteral("неизвестный режим «%1»").arg(mode));
    s.mode = *known;

    QString why;
    std::optional<Mix> mix;
    std::optional<ModeTuning> tuning;
    if (!json::readPart(o, "mix", mix, &why)) return fail(QStringLiteral("mix: ") + why);
    if (!json::readPart(o, "tuning", tuning, &why)) return fail(QStringLiteral("tuning: ") + why);
    // A successful read can still leave a part empty, so the two required parts need this second
    // test; an empty `recipeSnapshot` is accepted as it is.
    if (!mix || !tuning) return fail(QStringLiteral("ключ «mix» или «tuning» отсутствует"));
    s.mix = *mix;
    s.tuning = *tuning;
    if (!json::readPart(o, "recipeSnapshot", s.recipeSnapshot, &why))
        return fail(QStringLiteral("recipeSnapshot: ") + why);
    return s;
}

std::optional<RetailSessionSnapshot> RetailSessionSnapshot::fromCompact(const QByteArray& bytes) {
    return json::decodeObject<RetailSessionSnapshot>(bytes);
}

std::optional<QJsonObject> RetailSessionSnapshot::toJson() const {
    json::JsonWriter w;
    w.set("mix", mix.toJson())
        .set("character", character)
        .set("balance", balance)
        .set("mode", rawValue(mode))
        .set("tuning", tuning.toJson())
        .set("headphones", headphones)
        .set("configured", configured)
        .set("scene", scene);
    // Without a recipe mix the key is left out, which reads back as none.
    if (recipeSnapshot) w.set("recipeSnapshot", recipeSnapshot->toJson());
    return w.object();
}

std::optional<QByteArray> RetailSessionSnapshot::toCompact() const {
    return json::compact(toJson());
}

} // namespace selvo
