/*
 * Typed reads and writes on top of the store's two virtual calls, value() and setValue(). Each
 * getter fetches the variant once and asks it for the wanted kind, so a missing key and a wrong
 * kind end in the same fallback. The setters wrap the argument in the matching kind and leave the
 * saving to the concrete store.
 */
#include "session/SettingsStore.h"

#include "model/Numbers.h"

#include <limits>

namespace selvo {

bool SettingsStore::boolValue(const QString& key) const {
    const auto v = value(key);
    const bool* b = v ? std::get_if<bool>(&*v) : nullptr;
    return b != nullptr && *b;
}

std::int64_t SettingsStore::integerValue(const QString& key) const {
    const auto v = value(key);
    if (!v) return 0;
    if (const auto* i = std::get_if<std::int64_t>(&*v)) return *i;
    // The fraction is dropped toward zero: 2.9 reads 2 and -2.9 reads -2.
    if (const auto* r = std::get_if<double>(&*v))
        return saturatingTrunc(*r, std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max(), 0);
    return 0;
}

double SettingsStore::realValue(const QString& key) const {
    const auto v = value(key);
    if (!v) return 0.0;
    if (const auto* r = std::get_if<double>(&*v)) return *r;
    if (const auto* i = std::get_if<std::int64_t>(&*v)) return static_cast<double>(*i);
    return 0.0;
}

QString SettingsStore::stringValue(const QString& key) const {
    const auto v = value(key);
    const QString* s = v ? std::get_if<QString>(&*v) : nullptr;
    return s != nullptr ? *s : QString();
}

QByteArray SettingsStore::dataValue(const QString& key) const {
    const auto v = value(key);
    const QByteArray* d = v ? std::get_if<QByteArray>(&*v) : nullptr;
    return d != nullptr ? *d : QByteArray();
}

std::optional<QByteArray> SettingsStore::storedData(const QString& key) const {
    const auto v = value(key);
    const QByteArray* d = v ? std::get_if<QByteArray>(&*v) : nullptr;
    // Unlike dataValue(), this keeps "nothing stored" apart from "stored but empty".
    if (!d) return std::nullopt;
    return *d;
}

std::optional<QString> SettingsStore::storedText(const QString& key) const {
    // Existence is tested for whatever kind, so a number under the key gives an empty text rather
    // than none.
    if (!contains(key)) return std::nullopt;
    return stringValue(key);
}

void SettingsStore::setBool(const QString& key, bool v) {
    // Naming the alternative fixes the stored kind, here and in the setters below, instead of
    // leaving it to the variant's converting constructor.
    setValue(key, SettingValue(std::in_place_type<bool>, v));
}

void SettingsStore::setInteger(const QString& key, std::int64_t v) {
    setValue(key, SettingValue(std::in_place_type<std::int64_t>, v));
}

void SettingsStore::setReal(const QString& key, double v) {
    setValue(key, SettingValue(std::in_place_type<double>, v));
}

void SettingsStore::setString(const QString& key, const QString& v) {
    setValue(key, SettingValue(std::in_place_type<QString>, v));
}

void SettingsStore::setData(const QString& key, const QByteArray& v) {
    setValue(key, SettingValue(std::in_place_type<QByteArray>, v));
}

} // namespace selvo
