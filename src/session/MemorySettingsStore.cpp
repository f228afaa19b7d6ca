/*
 * Keeps settings in a map for the life of the object and counts each write and removal, even one
 * that changes nothing.
 */
#include "session/MemorySettingsStore.h"

namespace selvo {

std::optional<SettingValue> MemorySettingsStore::value(const QString& key) const {
    const auto it = values_.constFind(key);
    if (it == values_.constEnd()) return std::nullopt;
    return *it;
}

void MemorySettingsStore::setValue(const QString& key, const SettingValue& value) {
    values_.insert(key, value);
    ++writes_;
}

void MemorySettingsStore::remove(const QString& key) {
    values_.remove(key);
    ++writes_;
}

} // namespace selvo
