/*
 * Keeps only the stored favourites that parse and carry a valid mix, leaving the list handling and
 * the choice of message to StoredList.
 */
#include "session/StoredFavorites.h"

#include "session/SettingsKeys.h"

namespace selvo {

StoredFavorites StoredFavorites::decode(const std::optional<QByteArray>& stored) {
    StoredFavorites out;
    // Fills just the base part of `out`, as the shared decoder knows nothing of this derived type.
    static_cast<StoredList&>(out) =
        StoredList::decode(stored, [](const QJsonValue& value) -> std::optional<Favorite> {
            auto favorite = Favorite::fromJson(value);
            if (favorite && favorite->mix.isValid()) return favorite;
            return std::nullopt;
        });
    return out;
}

QString StoredFavorites::message() const {
    return StoredList::message(
        {QStringLiteral("Список избранного повреждён и не загружен."),
         QStringLiteral("Часть избранного не прочитана (пропущено записей: %1), остальное "
                        "загружено."),
         settings::favoritesBackup.key()});
}

} // namespace selvo
