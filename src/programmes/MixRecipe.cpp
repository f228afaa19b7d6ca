/*
 * Builds a named mix for export and carries it to and from JSON and file bytes. Writing goes from
 * toJson to the formatted bytes; reading parses the bytes to an object and hands it to fromJson,
 * which either fills a whole recipe or gives none with a reason.
 */
#include "programmes/MixRecipe.h"

#include "model/Json.h"
#include "model/Text.h"

namespace selvo {

QString MixRecipe::fallbackName() {
    return QStringLiteral("Мой микс");
}

// A missing character or balance becomes the middle value 0.5.
MixRecipe MixRecipe::forExport(const QString& name, const Mix& mix, std::optional<double> character,
                               std::optional<double> balance) {
    MixRecipe r;
    r.name = trimmedName(name, nameLimit);
    // Checked after trimming, so a name of blanks alone also gets the fallback.
    if (r.name.isEmpty()) r.name = fallbackName();
    r.mix = mix;
    r.character = character.value_or(0.5);
    r.balance = balance.value_or(0.5);
    return r;
}

// Each key written here is required by fromJson, so a key added or renamed must change in both.
std::optional<QJsonObject> MixRecipe::toJson() const {
    json::JsonWriter w;
    w.set(QStringLiteral("format"), format)
        .set(QStringLiteral("version"), version)
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("mix"), mix.toJson())
        .set(QStringLiteral("character"), character)
        .set(QStringLiteral("balance"), balance);
    return w.object();
}

std::optional<MixRecipe> MixRecipe::fromJson(const QJsonValue& v, QString* error) {
    // The error text is written only on failure and only when the caller passed a pointer; on
    // success it stays as it was.
    auto fail = [error](const QString& text) -> std::optional<MixRecipe> {
        if (error) *error = text;
        return std::nullopt;
    };
    auto badKey = [&fail](const char* key) {
        return fail(QStringLiteral("ключ «%1» отсутствует или имеет неверный тип")
                        .arg(QString::fromLatin1(key)));
    };
    if (!v.isObject()) return fail(QStringLiteral("запись микса должна быть объектом JSON"));
    const QJsonObject o = v.toObject();
    using json::Need;
    // Filled step by step but returned only at the end, so a failure midway exposes no partial
    // recipe. The first bad key decides the message.
    MixRecipe r;
    if (!json::readString(o, QStringLiteral("format"), r.format, Need::required))
        return badKey("format");
    if (!json::readInt64(o, QStringLiteral("version"), r.version, Need::required))
        return badKey("version");
    if (!json::readString(o, QStringLiteral("name"), r.name, Need::required)) return badKey("name");
    if (!json::readDouble(o, QStringLiteral("character"), r.character, Need::required))
        return badKey("character");
    if (!json::readDouble(o, QStringLiteral("balance"), r.balance, Need::required))
        return badKey("balance");
    // Read into an optional, with its own reason text, so that a mix that fails to decode is
    // reported in more detail than a missing one.
    std::optional<Mix> mix;
    QString why;
    if (!json::readPart(o, QStringLiteral("mix"), mix, &why))
        return fail(QStringLiteral("ключ «mix»: %1").arg(why));
    // readPart can succeed and still leave no mix; the key is required here, so that counts as a
    // failure.
    if (!mix) return badKey("mix");
    r.mix = *mix;
    return r;
}

std::optional<QByteArray> MixRecipe::fileData() const {
    return json::pretty(toJson());
}

std::optional<MixRecipe> MixRecipe::fromFileData(const QByteArray& data, QString* error) {
    const auto o = json::parseObject(data);
    // Bytes that are no JSON object get their own message; later failures are described by
    // fromJson.
    if (!o) {
        if (error) *error = QStringLiteral("файл не является объектом JSON");
        return std::nullopt;
    }
    return fromJson(*o, error);
}

} // namespace selvo
