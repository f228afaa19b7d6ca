#pragma once
// The favourites list as the settings store keeps it: one JSON array under "favorites", read
// entry by entry. An entry that does not decode, or whose mix is not playable, is left out and
// the rest is kept; the session writes the stored bytes under "favorites.unreadable" before
// "favorites" is replaced, and tells the user.
#include "model/StoredList.h"
#include "session/Favorite.h"

#include <QList>

namespace selvo {

struct StoredFavorites : StoredList<QList<Favorite>> {
    // What the user is told when something was left out; empty otherwise.
    QString message() const;

    static StoredFavorites decode(const std::optional<QByteArray>& stored);
};

} // namespace selvo
