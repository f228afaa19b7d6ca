#pragma once
// The favourites list as the settings store keeps it: one JSON array under "favorites".
//
// Each entry is read on its own: one that does not decode, or whose mix is not playable, is
// left out and the rest is kept. So that the next save does not destroy what was left out, the
// stored bytes are kept: the session writes them under "favorites.unreadable" before "favorites"
// is replaced, and tells the user.
#include "session/Favorite.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace selvo {

struct StoredFavorites {
    enum class Status {
        absent,      // nothing stored
        decoded,     // a JSON array: `favorites` holds every usable entry
        undecodable, // not a JSON array: nothing of it is used
    };

    Status status = Status::absent;
    QList<Favorite> favorites;
    // Entries of the array left out (unreadable or unplayable).
    int lost = 0;
    // The stored bytes when anything of them was left out; empty otherwise.
    QByteArray unreadText;

    bool needsBackup() const { return !unreadText.isEmpty(); }
    // What the user is told when something was left out; empty otherwise.
    QString message() const;

    static StoredFavorites decode(const std::optional<QByteArray>& stored);
};

} // namespace selvo
