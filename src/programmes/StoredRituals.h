#pragma once
// The user's rituals as the settings store keeps them: one JSON array under "rituals".
//
// A stored list that fails to decode leaves the built-in library in force. So that the next
// save does not silently destroy it, the decode keeps the stored bytes: before the first save
// replaces "rituals", the session writes them under "rituals.unreadable".
#include "programmes/RitualDefinition.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace selvo {

struct StoredRituals {
    enum class Status {
        absent,      // nothing stored
        decoded,     // the whole array decoded (definitions failing `valid` are dropped)
        undecodable, // not a JSON array of rituals: nothing of it is used
    };

    Status status = Status::absent;
    // The definitions that decoded and pass `valid`, in stored order.
    std::vector<RitualDefinition> rituals;
    // Definitions that decoded but fail `valid`: the next save would lose them too.
    int dropped = 0;
    // Why the list did not decode (for diagnostics; the user is not shown it).
    QString error;
    // The stored bytes when saving would lose something of them (undecodable, or some
    // definitions dropped); empty otherwise.
    QByteArray unreadText;

    // True when `unreadText` should be written under "rituals.unreadable" before "rituals" is
    // replaced.
    bool needsBackup() const { return !unreadText.isEmpty(); }

    static StoredRituals decode(const std::optional<QByteArray>& stored);
    // The compact JSON array, in list order; nullopt when a ritual holds a non-finite number
    // (then nothing should be written).
    static std::optional<QByteArray> encode(const std::vector<RitualDefinition>& rituals);
};

} // namespace selvo
