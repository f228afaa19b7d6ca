/*
 * Turns favourites into JSON objects and back, and the whole list into one array. Both directions
 * are all or nothing: a failure in one element makes the list function return nullopt, so a caller
 * never gets a shortened list. The mix is converted by its own functions.
 */
#include "session/Favorite.h"

#include "model/Json.h"
#include "programmes/UuidText.h"

#include <QJsonArray>

namespace selvo {

std::optional<Favorite> Favorite::fromJson(const QJsonValue& v) {
    if (!v.isObject()) return std::nullopt;
    const QJsonObject o = v.toObject();
    Favorite f;
    QString idText;
    QJsonObject mixObject;
    double character = 0, balance = 0;
    if (!json::readString(o, QStringLiteral("id"), idText, json::Need::required) ||
        !json::readString(o, QStringLiteral("name"), f.name, json::Need::required) ||
        !json::readObject(o, QStringLiteral("mix"), mixObject, json::Need::required))
        return std::nullopt;
    // Having the right JSON types is not enough: the id must also parse as a UUID and the mix must
    // decode.
    const auto id = uuidFromText(idText);
    const auto mix = Mix::fromJson(mixObject);
    if (!id || !mix) return std::nullopt;
    f.id = *id;
    f.mix = *mix;
    const QString ck = QStringLiteral("character"), bk = QStringLiteral("balance");
    if (!json::readDouble(o, ck, character) || !json::readDouble(o, bk, balance))
        return std::nullopt;
    // The local starts at 0, so the key is checked again: a missing or null one leaves the field
    // empty, while a stored 0 stays a real 0.
    if (o.contains(ck) && !o.value(ck).isNull()) f.character = character;
    if (o.contains(bk) && !o.value(bk).isNull()) f.balance = balance;
    return f;
}

std::optional<QJsonObject> Favorite::toJson() const {
    json::JsonWriter w;
    w.set(QStringLiteral("id"), uuidText(id));
    w.set(QStringLiteral("name"), name);
    w.set(QStringLiteral("mix"), mix.toJson());
    if (character) w.set(QStringLiteral("character"), *character);
    if (balance) w.set(QStringLiteral("balance"), *balance);
    return w.object();
}

std::optional<QList<Favorite>> Favorite::decodeList(const QByteArray& data) {
    const auto array = json::parseArray(data);
    if (!array) return std::nullopt;
    QList<Favorite> list;
    for (const QJsonValue& v : *array) {
        auto f = fromJson(v);
        if (!f) return std::nullopt;
        list.append(*f);
    }
    return list;
}

std::optional<QByteArray> Favorite::encodeList(const QList<Favorite>& list) {
    QJsonArray array;
    for (const Favorite& f : list) {
        auto o = f.toJson();
        // Leaving the bad element out instead would lose a favourite at the next save.
        if (!o) return std::nullopt;
        array.append(*o);
    }
    return json::compact(std::optional<QJsonArray>(array));
}

} // namespace selvo
