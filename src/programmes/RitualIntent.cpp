/*
 * Maps each intent to its stored word and back; the way back looks through allRitualIntents, so a
 * new intent belongs in that list as well as in the switch.
 */
#include "programmes/RitualIntent.h"

#include "model/RawValue.h"

namespace selvo {

QString rawValue(RitualIntent intent) {
    switch (intent) {
    case RitualIntent::focus:
        return QStringLiteral("Фокус");
    case RitualIntent::relax:
        return QStringLiteral("Выдох");
    case RitualIntent::sleep:
        return QStringLiteral("Сон");
    case RitualIntent::flow:
        return QStringLiteral("Поток");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("Фокус");
}

std::optional<RitualIntent> ritualIntentFromRawValue(const QString& raw) {
    return fromRawValue(allRitualIntents, raw);
}

} // namespace selvo
