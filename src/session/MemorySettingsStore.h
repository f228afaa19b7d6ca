#pragma once
// A settings store that lives in memory only (tests, and a fallback when nothing may be
// written).
#include "session/SettingsStore.h"

#include <QMap>

namespace selvo {

class MemorySettingsStore final : public SettingsStore {
  public:
    std::optional<SettingValue> value(const QString& key) const override;
    void setValue(const QString& key, const SettingValue& value) override;
    void remove(const QString& key) override;

    // How many writes and removals reached the store, so tests can see what was persisted.
    int writeCount() const { return writes_; }
    QStringList keys() const { return values_.keys(); }

  private:
    QMap<QString, SettingValue> values_;
    int writes_ = 0;
};

} // namespace selvo
