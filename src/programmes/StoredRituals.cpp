#include "programmes/StoredRituals.h"

#include "model/Json.h"

#include <QJsonArray>

namespace selvo {

StoredRituals StoredRituals::decode(const std::optional<QByteArray>& stored) {
    StoredRituals out;
    if (!stored) return out;
    auto undecodable = [&out, &stored](const QString& why) {
        out.status = Status::undecodable;
        out.error = why;
        out.rituals.clear();
        out.dropped = 0;
        out.unreadText = *stored;
        return out;
    };
    const auto array = json::parseArray(*stored);
    if (!array) return undecodable(QStringLiteral("сохранённые ритуалы не являются массивом JSON"));

    std::vector<RitualDefinition> all;
    all.reserve(static_cast<std::size_t>(array->size()));
    for (const QJsonValue& value : *array) {
        QString why;
        auto definition = RitualDefinition::fromJson(value, &why);
        if (!definition) return undecodable(why);
        all.push_back(std::move(*definition));
    }

    out.status = Status::decoded;
    for (RitualDefinition& definition : all) {
        if (definition.valid())
            out.rituals.push_back(std::move(definition));
        else
            ++out.dropped;
    }
    if (out.dropped > 0) out.unreadText = *stored;
    return out;
}

std::optional<QByteArray> StoredRituals::encode(const std::vector<RitualDefinition>& rituals) {
    return json::compact(
        json::arrayOf(rituals, [](const RitualDefinition& d) { return d.toJson(); }));
}

} // namespace selvo
