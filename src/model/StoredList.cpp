/*
 * Builds the notice about a partly or wholly unread list.
 */
#include "model/StoredList.h"

namespace selvo {

QString storedListMessage(bool undecodable, int lost, const StoredListTexts& texts) {
    // An undecodable list has `lost` at 0, so the count alone would hide it.
    if (!undecodable && lost == 0) return {};
    const QString kept = QStringLiteral("Копия сохранённого списка отложена в файле настроек "
                                        "под ключом «%1».")
                             .arg(texts.backupKey);
    return (undecodable ? texts.broken : texts.partlyRead.arg(lost)) + QLatin1Char(' ') + kept;
}

} // namespace selvo
