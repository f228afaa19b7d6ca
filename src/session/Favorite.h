#pragma once
// A saved sound of the favourites list; the whole list is stored as one JSON array.
#include "model/Mix.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace selvo {

struct Favorite {
    QUuid id;
    QString name;
    Mix mix;
    std::optional<double> character; // 0.5 when played without one
    std::optional<double> balance;

    friend bool operator==(const Favorite&, const Favorite&) = default;

    // "id", "name" and "mix" required, "character" and "balance" optional numbers.
    static std::optional<Favorite> fromJson(const QJsonValue& v);
    // The optional keys are left out when absent; nullopt when a number is not finite.
    std::optional<QJsonObject> toJson() const;

    // The stored list: one element that fails to decode fails the whole list.
    static std::optional<QList<Favorite>> decodeList(const QByteArray& data);
    static std::optional<QByteArray> encodeList(const QList<Favorite>& list);
};

} // namespace selvo
