#pragma once
// A list that the settings store keeps as one JSON array (the favourites, the rituals), read
// entry by entry: an entry that does not decode, or may not be used, costs only itself and the
// rest loads. So that the next save does not destroy what was left out, the stored bytes are
// kept: the session writes them under a backup entry before the list is replaced, and tells the
// user.
#include "model/Json.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace selvo {

// The sentences that name one kind of list; see StoredList::message.
struct StoredListTexts {
    QString broken; // the stored value is no list at all: "Список … повреждён и не загружен."
    QString partlyRead; // some entries left out; "%1" is their number
    QString backupKey;  // the settings entry that keeps the stored bytes
};

// The sentence for a list that was no list at all, or that lost `lost` entries; empty when
// nothing was lost.
QString storedListMessage(bool undecodable, int lost, const StoredListTexts& texts);

template <typename Container> struct StoredList {
    enum class Status {
        absent,      // nothing stored
        decoded,     // a JSON array: `items` holds every usable entry, in stored order
        undecodable, // not a JSON array: nothing of it is used
    };

    Status status = Status::absent;
    Container items;
    // Entries of the array left out.
    int lost = 0;
    // The stored bytes when anything of them was left out; empty otherwise.
    QByteArray unreadText;

    bool needsBackup() const { return !unreadText.isEmpty(); }

    // `usable(entry)` gives the element for an entry of the array, or nullopt to leave it out.
    template <typename Usable>
    static StoredList decode(const std::optional<QByteArray>& stored, Usable usable) {
        StoredList out;
        if (!stored) return out;
        const auto array = json::parseArray(*stored);
        if (!array) {
            out.status = Status::undecodable;
            out.unreadText = *stored;
            return out;
        }
        out.status = Status::decoded;
        for (const QJsonValue& value : *array) {
            if (auto item = usable(value))
                out.items.push_back(std::move(*item));
            else
                ++out.lost;
        }
        if (out.lost > 0) out.unreadText = *stored;
        return out;
    }

    // What the user is told when something was left out; empty otherwise.
    QString message(const StoredListTexts& texts) const {
        return storedListMessage(status == Status::undecodable, lost, texts);
    }
};

} // namespace selvo
