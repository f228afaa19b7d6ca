#pragma once
// The record a mix file holds when a favourite is exported: a format tag, a version, a name and
// the complete sound (mix, character, balance). Mix files are read by the mix package reader,
// which accepts this record as its simplest form.
#include "model/Mix.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>

namespace selvo {

struct MixRecipe {
    static constexpr int nameLimit = 80;

    // "selvo.mix" / 1 on every export; a decoded record keeps what the file held.
    QString format = formatTag();
    std::int64_t version = currentVersion;
    QString name;
    Mix mix;
    double character = 0.5;
    double balance = 0.5;

    static QString formatTag() { return QStringLiteral("selvo.mix"); }
    static constexpr std::int64_t currentVersion = 1;
    // The name written when the favourite's own trims to nothing.
    static QString fallbackName();

    // The record of an exported favourite: the name trimmed and cut to 80 user-perceived
    // characters ("Мой микс" when nothing is left), the mix unchanged, 0.5 for a missing
    // character or balance.
    static MixRecipe forExport(const QString& name, const Mix& mix, std::optional<double> character,
                               std::optional<double> balance);

    // Exactly the six keys; nullopt when a number is not finite.
    std::optional<QJsonObject> toJson() const;
    // All six keys required with their JSON types ("version" an integer); other keys ignored.
    // Neither validates nor clamps: range checks are the reader's. nullopt (with a description
    // in `error` when given) for anything else.
    static std::optional<MixRecipe> fromJson(const QJsonValue& v, QString* error = nullptr);

    // The file's bytes: pretty-printed, keys sorted ("balance" first, "version" last).
    std::optional<QByteArray> fileData() const;
    static std::optional<MixRecipe> fromFileData(const QByteArray& data, QString* error = nullptr);

    friend bool operator==(const MixRecipe&, const MixRecipe&) = default;
};

} // namespace selvo
