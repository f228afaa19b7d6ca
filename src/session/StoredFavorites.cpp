#include "session/StoredFavorites.h"

#include "model/Json.h"

namespace selvo {

StoredFavorites StoredFavorites::decode(const std::optional<QByteArray>& stored) {
    StoredFavorites out;
    if (!stored) return out;
    const auto array = json::parseArray(*stored);
    if (!array) {
        out.status = Status::undecodable;
        out.unreadText = *stored;
        return out;
    }
    out.status = Status::decoded;
    for (const QJsonValue& value : *array) {
        auto favorite = Favorite::fromJson(value);
        if (favorite && favorite->mix.isValid())
            out.favorites.append(std::move(*favorite));
        else
            ++out.lost;
    }
    if (out.lost > 0) out.unreadText = *stored;
    return out;
}

QString StoredFavorites::message() const {
    const QString kept = QStringLiteral("Копия сохранённого списка отложена в файле настроек "
                                        "под ключом «favorites.unreadable».");
    if (status == Status::undecodable)
        return QStringLiteral("Список избранного повреждён и не загружен. ") + kept;
    if (lost > 0)
        return QStringLiteral("Часть избранного не прочитана (пропущено записей: %1), "
                              "остальное загружено. ")
                   .arg(lost) +
               kept;
    return {};
}

} // namespace selvo
