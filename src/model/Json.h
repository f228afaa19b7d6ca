#pragma once
// Decoding and encoding rules shared by every stored document and file.
//
// Reading: an optional key that is absent or null leaves the target untouched; a required key
// that is absent or null fails. A boolean is never a number and a number never a boolean.
// Integer keys accept only integral numbers that fit the target type. Unknown keys are ignored
// (the readers only look up the keys they know).
//
// Writing: `JsonWriter` refuses non-finite numbers: Qt would silently write them as null.
// Files are pretty-printed; stored values are compact; object keys always come out sorted.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace selvo::json {

enum class Need { optional, required };

// Each returns false when the key breaks the rules above; `out` is then unchanged.
bool readDouble(const QJsonObject& o, const QString& key, double& out, Need need = Need::optional);
// Also tells afterwards whether the key held a number: `out` is set only then.
bool readDouble(const QJsonObject& o, const QString& key, std::optional<double>& out,
                Need need = Need::optional);
bool readInt(const QJsonObject& o, const QString& key, int& out, Need need = Need::optional);
bool readInt64(const QJsonObject& o, const QString& key, std::int64_t& out,
               Need need = Need::optional);
bool readBool(const QJsonObject& o, const QString& key, bool& out, Need need = Need::optional);
bool readString(const QJsonObject& o, const QString& key, QString& out, Need need = Need::optional);
bool readObject(const QJsonObject& o, const QString& key, QJsonObject& out,
                Need need = Need::optional);
bool readArray(const QJsonObject& o, const QString& key, QJsonArray& out,
               Need need = Need::optional);
// An integer choice (a drum mode, a style): any integral number counts, however large, and one
// outside lo to hi becomes `outside`; a fraction or another JSON type breaks the rules.
bool readChoice(const QJsonObject& o, const QString& key, int& out, int lo, int hi,
                Need need = Need::optional, int outside = 0);

// The same rules for one value (an element of an array, say).
std::optional<double> toDouble(const QJsonValue& v);
std::optional<std::int64_t> toInt64(const QJsonValue& v);
std::optional<int> toInt(const QJsonValue& v);
std::optional<int> toChoice(const QJsonValue& v, int lo, int hi, int outside = 0);

// A nested part read by `decode(value, &why)`, which returns std::optional<T>. Absent or null
// leaves `out` untouched and succeeds, so a required part is one still empty afterwards; a value
// the decoder refuses fails with the decoder's reason in `why`.
template <typename T, typename Decode>
bool readPart(const QJsonObject& o, const QString& key, std::optional<T>& out, QString* why,
              Decode decode) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return true;
    QString reason;
    auto decoded = decode(v, &reason);
    if (!decoded) {
        if (why) *why = reason;
        return false;
    }
    out = std::move(*decoded);
    return true;
}

// The same, decoded by `T::fromJson(value, &why)`.
template <typename T>
bool readPart(const QJsonObject& o, const QString& key, std::optional<T>& out,
              QString* why = nullptr) {
    return readPart(o, key, out, why,
                    [](const QJsonValue& v, QString* reason) { return T::fromJson(v, reason); });
}

// Parses a whole document whose top level is an object; nullopt for anything else.
std::optional<QJsonObject> parseObject(const QByteArray& text);
std::optional<QJsonArray> parseArray(const QByteArray& text);

// A stored value in its compact form: a whole object document read by `T::fromJson`.
template <typename T> std::optional<T> decodeObject(const QByteArray& text) {
    const auto o = parseObject(text);
    if (!o) return std::nullopt;
    return T::fromJson(*o);
}

// Builds one JSON object; remembers whether any number was non-finite.
class JsonWriter {
  public:
    JsonWriter& set(const QString& key, double v);
    JsonWriter& set(const QString& key, int v);
    JsonWriter& set(const QString& key, std::int64_t v);
    JsonWriter& set(const QString& key, bool v);
    JsonWriter& set(const QString& key, const QString& v);
    JsonWriter& set(const QString& key, const char* v) { return set(key, QString::fromUtf8(v)); }
    // A nested value built by another writer (or array of them) carries its own verdict.
    JsonWriter& set(const QString& key, const std::optional<QJsonObject>& v);
    JsonWriter& set(const QString& key, const std::optional<QJsonArray>& v);

    bool ok() const { return ok_; }
    // nullopt when any number was non-finite.
    std::optional<QJsonObject> object() const;

  private:
    QJsonObject obj_;
    bool ok_ = true;
};

// Appends the values; nullopt when any of them failed to encode.
std::optional<QJsonArray> arrayOf(const std::initializer_list<std::optional<QJsonObject>>& items);

// Appends `encode(item)` for every item (an optional JSON value or object); nullopt as soon as
// one of them fails to encode.
template <typename Range, typename Encode>
std::optional<QJsonArray> arrayOf(const Range& items, Encode encode) {
    QJsonArray a;
    for (const auto& item : items) {
        const auto value = encode(item);
        if (!value) return std::nullopt;
        a.append(*value);
    }
    return a;
}

// Encoders. Both fail (nullopt) on a missing value, so a failed encode writes nothing.
std::optional<QByteArray> compact(const std::optional<QJsonObject>& o);
std::optional<QByteArray> compact(const std::optional<QJsonArray>& a);
std::optional<QByteArray> pretty(const std::optional<QJsonObject>& o);

} // namespace selvo::json
