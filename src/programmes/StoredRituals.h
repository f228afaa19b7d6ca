#pragma once
// The user's rituals as the settings store keeps them: one JSON array under "rituals", read
// entry by entry. A definition that does not decode, or fails `valid`, is left out and the rest
// loads; the session writes the stored bytes under "rituals.unreadable" (the key is the
// session's) before the list can be replaced, and tells the user.
#include "model/StoredList.h"
#include "programmes/RitualDefinition.h"

#include <vector>

namespace selvo {

struct StoredRituals : StoredList<std::vector<RitualDefinition>> {
    // What the user is told when something was left out, naming `backupKey`; empty otherwise.
    QString message(const QString& backupKey) const;

    static StoredRituals decode(const std::optional<QByteArray>& stored);
    // The compact JSON array, in list order; nullopt when a ritual holds a non-finite number
    // (then nothing should be written).
    static std::optional<QByteArray> encode(const std::vector<RitualDefinition>& rituals);
};

} // namespace selvo
