/*
 * Checks one ritual step and converts it to and from JSON. Reading stops at the first key that
 * fails, describes it in Russian and gives no step; ranges are left to valid(), which a ritual's
 * own check runs on its steps. The name rule is a free function because rituals apply it to their
 * names too.
 */
#include "programmes/RitualStep.h"

#include "model/Json.h"
#include "model/Numbers.h"
#include "model/Text.h"
#include "programmes/UuidText.h"

namespace selvo {

bool isValidRitualName(const QString& name) {
    // Trimming serves only the emptiness test. Length is counted in graphemes, so a letter with a
    // combining accent uses one of the 80 places although it takes two QChars.
    return !name.trimmed().isEmpty() && graphemeCount(name) <= RitualStep::nameLimit;
}

bool RitualStep::valid() const {
    return isValidRitualName(name) && minutes >= minMinutes && minutes <= maxMinutes &&
           isUnit(character) && isUnit(balance) && mix.isValid();
}

std::optional<QJsonObject> RitualStep::toJson() const {
    // The calls are chained without a check in between; whether all values could be written shows
    // only in what object() returns.
    json::JsonWriter w;
    w.set(QStringLiteral("id"), uuidText(id))
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("minutes"), minutes)
        .set(QStringLiteral("intent"), rawValue(intent))
        .set(QStringLiteral("mix"), mix.toJson())
        .set(QStringLiteral("character"), character)
        .set(QStringLiteral("balance"), balance);
    return w.object();
}

std::optional<RitualStep> RitualStep::fromJson(const QJsonValue& v, QString* error) {
    auto fail = [error](const QString& text) -> std::optional<RitualStep> {
        if (error) *error = text;
        return std::nullopt;
    };
    auto badKey = [&fail](const char* key) {
        return fail(QStringLiteral("этап: ключ «%1» отсутствует или имеет неверное значение")
                        .arg(QString::fromLatin1(key)));
    };
    if (!v.isObject()) return fail(QStringLiteral("этап должен быть объектом JSON"));
    const QJsonObject o = v.toObject();
    using json::Need;
    RitualStep s;
    // Shared by the id and the intent. Both are read as text and then converted, so each can fail
    // twice, with the same message for a missing key and for text that does not convert.
    QString text;
    if (!json::readString(o, QStringLiteral("id"), text, Need::required)) return badKey("id");
    const auto id = uuidFromText(text);
    if (!id) return badKey("id");
    s.id = *id;
    if (!json::readString(o, QStringLiteral("name"), s.name, Need::required)) return badKey("name");
    // A value of 0 or 500 passes here and is refused later by valid().
    if (!json::readInt(o, QStringLiteral("minutes"), s.minutes, Need::required))
        return badKey("minutes");
    if (!json::readString(o, QStringLiteral("intent"), text, Need::required))
        return badKey("intent");
    const auto intent = ritualIntentFromRawValue(text);
    if (!intent) return badKey("intent");
    s.intent = *intent;
    // Two failures are kept apart: a mix that does not decode is reported with the reason in
    // `why`, while a successful read that leaves `mix` empty counts as a missing key.
    std::optional<Mix> mix;
    QString why;
    if (!json::readPart(o, QStringLiteral("mix"), mix, &why))
        return fail(QStringLiteral("этап: ключ «mix»: %1").arg(why));
    if (!mix) return badKey("mix");
    s.mix = *mix;
    if (!json::readDouble(o, QStringLiteral("character"), s.character, Need::required))
        return badKey("character");
    if (!json::readDouble(o, QStringLiteral("balance"), s.balance, Need::required))
        return badKey("balance");
    return s;
}

} // namespace selvo
