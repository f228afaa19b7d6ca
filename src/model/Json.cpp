/*
 * Converts between JSON and typed values, with failure carried in the return value. Each keyed
 * reader goes through `readWith`, which pairs one lookup with one converter and writes the target
 * only on success. In the other direction `JsonWriter` collects keys and remembers a failure until
 * `object` is asked for the result. An empty optional then passes through `arrayOf`, `compact` and
 * `pretty` unchanged, so callers can chain these and test once at the end.
 */
#include "model/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace selvo::json {

namespace {

// Absent and null are the same thing to a reader: "no value given".
bool present(const QJsonObject& o, const QString& key, QJsonValue& v) {
    // `value` gives Undefined for a missing key, which keeps it distinct from a stored null until
    // the next line merges them.
    v = o.value(key);
    return !(v.isUndefined() || v.isNull());
}

// The conversion lands in a temporary first, so a refused value leaves the caller's default in
// `out`. True therefore does not prove the key was there: an optional key may have been absent.
template <typename T, typename Convert>
bool readWith(const QJsonObject& o, const QString& key, T& out, Need need, Convert convert) {
    QJsonValue v;
    if (!present(o, key, v)) return need == Need::optional;
    auto r = convert(v);
    if (!r) return false;
    out = *r;
    return true;
}

} // namespace

std::optional<double> toDouble(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    return v.toDouble();
}

std::optional<std::int64_t> toInt64(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    // Qt keeps integers that fit 64 bits exactly; anything else arrives as a double.
    const QVariant var = v.toVariant();
    // Taken before the double route because a double has only 53 bits of precision:
    // 9007199254740993 would come back as 9007199254740992.
    if (var.typeId() == QMetaType::LongLong) return var.toLongLong();
    const double d = v.toDouble();
    // The bounds are -2^63, which fits, and 2^63, which does not, hence `<` below and `>=` above.
    // Casting a double outside them would be undefined. The `floor` test refuses 2.5.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2233720368547758e18 ||
        d >= 9.2233720368547758e18)
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

std::optional<int> toInt(const QJsonValue& v) {
    auto i = toInt64(v);
    // Compared while still 64 bits wide: 2147483648 is refused here instead of wrapping in the
    // cast.
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*i);
}

// With 0 to 2 allowed and `outside` 0: 2 stays 2, 7 gives 0, 1e30 gives 0 through the second test,
// and 1.5 gives nullopt.
std::optional<int> toChoice(const QJsonValue& v, int lo, int hi, int outside) {
    if (const auto i = toInt64(v)) return *i >= lo && *i <= hi ? static_cast<int>(*i) : outside;
    // Integral but beyond 64 bits: still a whole number, only out of range.
    const double d = v.toDouble();
    if (v.isDouble() && std::isfinite(d) && d == std::floor(d)) return outside;
    return std::nullopt;
}

bool readDouble(const QJsonObject& o, const QString& key, double& out, Need need) {
    return readWith(o, key, out, need, toDouble);
}

bool readDouble(const QJsonObject& o, const QString& key, std::optional<double>& out, Need need) {
    // The optional target is filled by the same assignment, so it stays as it was when the key is
    // absent.
    return readWith(o, key, out, need, toDouble);
}

bool readInt(const QJsonObject& o, const QString& key, int& out, Need need) {
    return readWith(o, key, out, need, toInt);
}

bool readInt64(const QJsonObject& o, const QString& key, std::int64_t& out, Need need) {
    return readWith(o, key, out, need, toInt64);
}

bool readChoice(const QJsonObject& o, const QString& key, int& out, int lo, int hi, Need need,
                int outside) {
    return readWith(o, key, out, need,
                    [=](const QJsonValue& v) { return toChoice(v, lo, hi, outside); });
}

bool readBool(const QJsonObject& o, const QString& key, bool& out, Need need) {
    return readWith(o, key, out, need, [](const QJsonValue& v) -> std::optional<bool> {
        // Checked first because `toBool` answers false for other types, which would hide a wrong
        // value; the readers below test their types for the same reason.
        if (!v.isBool()) return std::nullopt;
        return v.toBool();
    });
}

bool readString(const QJsonObject& o, const QString& key, QString& out, Need need) {
    return readWith(o, key, out, need, [](const QJsonValue& v) -> std::optional<QString> {
        if (!v.isString()) return std::nullopt;
        return v.toString();
    });
}

bool readObject(const QJsonObject& o, const QString& key, QJsonObject& out, Need need) {
    return readWith(o, key, out, need, [](const QJsonValue& v) -> std::optional<QJsonObject> {
        if (!v.isObject()) return std::nullopt;
        return v.toObject();
    });
}

bool readArray(const QJsonObject& o, const QString& key, QJsonArray& out, Need need) {
    return readWith(o, key, out, need, [](const QJsonValue& v) -> std::optional<QJsonArray> {
        if (!v.isArray()) return std::nullopt;
        return v.toArray();
    });
}

std::optional<QJsonObject> parseObject(const QByteArray& text) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    // Both tests count: text can parse without error and still have an array at the top.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

std::optional<QJsonArray> parseArray(const QByteArray& text) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    return doc.array();
}

JsonWriter& JsonWriter::set(const QString& key, double v) {
    // Nothing sets the flag back, so one bad number spoils the whole object even if the key is
    // later overwritten with a good one.
    if (!std::isfinite(v)) ok_ = false;
    obj_.insert(key, v);
    return *this;
}

JsonWriter& JsonWriter::set(const QString& key, int v) {
    obj_.insert(key, v);
    return *this;
}

JsonWriter& JsonWriter::set(const QString& key, std::int64_t v) {
    // `std::int64_t` is `long` on some platforms while `qint64` is `long long`; the cast picks the
    // exact `QJsonValue` constructor.
    obj_.insert(key, static_cast<qint64>(v));
    return *this;
}

JsonWriter& JsonWriter::set(const QString& key, bool v) {
    obj_.insert(key, v);
    return *this;
}

JsonWriter& JsonWriter::set(const QString& key, const QString& v) {
    obj_.insert(key, v);
    return *this;
}

JsonWriter& JsonWriter::set(const QString& key, const std::optional<QJsonObject>& v) {
    // A nested failure spreads outwards: the enclosing `object` also returns nullopt, so no
    // document is written with a part missing.
    if (!v)
        ok_ = false;
    else
        obj_.insert(key, *v);
    return *this;
}

JsonWriter& JsonWriter::set(const QString& key, const std::optional<QJsonArray>& v) {
    if (!v)
        ok_ = false;
    else
        obj_.insert(key, *v);
    return *this;
}

std::optional<QJsonObject> JsonWriter::object() const {
    if (!ok_) return std::nullopt;
    return obj_;
}

// Stops at the first empty item and drops what was gathered; an empty list gives an empty array,
// not a failure.
std::optional<QJsonArray> arrayOf(const std::initializer_list<std::optional<QJsonObject>>& items) {
    QJsonArray a;
    for (const auto& item : items) {
        if (!item) return std::nullopt;
        a.append(*item);
    }
    return a;
}

std::optional<QByteArray> compact(const std::optional<QJsonObject>& o) {
    if (!o) return std::nullopt;
    return QJsonDocument(*o).toJson(QJsonDocument::Compact);
}

std::optional<QByteArray> compact(const std::optional<QJsonArray>& a) {
    if (!a) return std::nullopt;
    return QJsonDocument(*a).toJson(QJsonDocument::Compact);
}

std::optional<QByteArray> pretty(const std::optional<QJsonObject>& o) {
    if (!o) return std::nullopt;
    return QJsonDocument(*o).toJson(QJsonDocument::Indented);
}

} // namespace selvo::json
