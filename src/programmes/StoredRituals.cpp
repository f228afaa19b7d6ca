/*
 * Reads saved rituals entry by entry and writes them as a whole: one bad entry is dropped on
 * reading, but one ritual that cannot be written leaves encode() without a result. StoredList does
 * the common work, and this code supplies the test for an entry and the texts.
 */
#include "programmes/StoredRituals.h"

#include <QJsonArray>

namespace selvo {

StoredRituals StoredRituals::decode(const std::optional<QByteArray>& stored) {
    StoredRituals out;
    // Fills the base part of `out`; StoredRituals adds no fields, so nothing else needs setting.
    static_cast<StoredList&>(out) =
        StoredList::decode(stored, [](const QJsonValue& value) -> std::optional<RitualDefinition> {
            auto definition = RitualDefinition::fromJson(value);
            // Needed because fromJson checks no limits: a ritual with 13 steps decodes but is left
            // out here.
            if (definition && definition->valid()) return definition;
            return std::nullopt;
        });
    return out;
}

QString StoredRituals::message(const QString& backupKey) const {
    return StoredList::message(
        {QStringLiteral("Список сохранённых ритуалов повреждён и не загружен."),
         QStringLiteral("Часть сохранённых ритуалов не прочитана (пропущено ритуалов: %1), "
                        "остальные загружены."),
         backupKey});
}

std::optional<QByteArray> StoredRituals::encode(const std::vector<RitualDefinition>& rituals) {
    return json::compact(
        json::arrayOf(rituals, [](const RitualDefinition& d) { return d.toJson(); }));
}

} // namespace selvo
