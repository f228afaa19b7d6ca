#pragma once
// The settings store: typed values under text keys; each value keeps the kind it was written
// with.
//
// Reading a value of another kind gives 0, false or empty, with one exception: integers and
// reals are both numbers, so a real reads an integer exactly and an integer reads a real
// truncated toward zero (saturating; not-a-number reads 0).
#include "session/SettingValue.h"

#include <optional>

namespace selvo {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual std::optional<SettingValue> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const SettingValue& value) = 0;
    virtual void remove(const QString& key) = 0;
    // Writes out whatever is pending (quit calls it); a no-op for stores with nothing pending.
    virtual void flush() {}

    // True when the key holds any value at all, of whatever kind.
    bool contains(const QString& key) const { return value(key).has_value(); }

    bool boolValue(const QString& key) const;
    std::int64_t integerValue(const QString& key) const;
    double realValue(const QString& key) const;
    QString stringValue(const QString& key) const;
    QByteArray dataValue(const QString& key) const;

    void setBool(const QString& key, bool v);
    void setInteger(const QString& key, std::int64_t v);
    void setReal(const QString& key, double v);
    void setString(const QString& key, const QString& v);
    void setData(const QString& key, const QByteArray& v);
};

} // namespace selvo
