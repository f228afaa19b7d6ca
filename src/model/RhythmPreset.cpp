/*
 * Turns each preset into its label and back; the reverse lookup compares the text with the labels
 * made here, so both directions share one table.
 */
#include "model/RhythmPreset.h"

#include "model/RawValue.h"

namespace selvo {

QString rawValue(RhythmPreset preset) {
    // Indexed by the enumerator's number, so the order must follow the enum.
    static const std::array<QString, 7> labels{
        QStringLiteral("Без ритма"), QStringLiteral("Дельта"), QStringLiteral("Тета"),
        QStringLiteral("Альфа"),     QStringLiteral("Бета"),   QStringLiteral("Мягкая пульсация"),
        QStringLiteral("По пульсу")};
    return labels[static_cast<std::size_t>(preset)];
}

std::optional<RhythmPreset> rhythmPresetFromRawValue(const QString& raw) {
    return fromRawValue(allRhythmPresets, raw);
}

} // namespace selvo
