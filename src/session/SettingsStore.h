#pragma once
// The settings store: typed values under text keys; each value keeps the kind it was written
// with.
//
// Reading a value of another kind gives 0, false or empty, with one exception: integers and
// reals are both numbers, so a real reads an integer exactly and an integer reads a real
// truncated toward zero (saturating; not-a-number reads 0).
#include "session/SettingValue.h"

#include <functional>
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

    // What reading the stored settings found wrong (a damaged file set aside), as a Russian
    // sentence for the user; empty when all was well.
    virtual QString loadProblem() const { return {}; }
    // Called with a Russian sentence when saving starts to fail: once for a run of failures,
    // and again only after a save has succeeded since. Empty clears it.
    using SaveFailureReport = std::function<void(const QString& message)>;
    virtual void setOnSaveFailure(SaveFailureReport report) { (void)report; }

    // A deliberate change (a choice, a toggle, a saved favourite) reaches the disk within a
    // second. Continuous input (a slider being dragged, the periodic tick) may be gathered for a
    // few seconds: changes made while a Gathering lives are of that kind. Scopes nest.
    class [[nodiscard]] Gathering {
      public:
        explicit Gathering(SettingsStore& store) : store_(store) { ++store_.gathering_; }
        ~Gathering() { --store_.gathering_; }
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

      private:
        SettingsStore& store_;
    };
    Gathering gather() { return Gathering(*this); }

    // True when the key holds any value at all, of whatever kind.
    bool contains(const QString& key) const { return value(key).has_value(); }

    bool boolValue(const QString& key) const;
    std::int64_t integerValue(const QString& key) const;
    double realValue(const QString& key) const;
    QString stringValue(const QString& key) const;
    QByteArray dataValue(const QString& key) const;
    // The bytes of a data entry; a missing key, or a stray text or number under it, gives none.
    std::optional<QByteArray> storedData(const QString& key) const;
    // The value as a text when the key holds anything (a value of another kind reads empty).
    std::optional<QString> storedText(const QString& key) const;

    void setBool(const QString& key, bool v);
    void setInteger(const QString& key, std::int64_t v);
    void setReal(const QString& key, double v);
    void setString(const QString& key, const QString& v);
    void setData(const QString& key, const QByteArray& v);

  protected:
    // True while the change being made is continuous input.
    bool gathering() const { return gathering_ > 0; }

  private:
    int gathering_ = 0;
};

} // namespace selvo
