#pragma once
// The settings store of the application: one JSON file in the user's config directory
// ("selvo/settings.json"), each value tagged with its kind, written atomically.
//
// A file that cannot be read as settings is moved aside as "settings.json.corrupt" and the
// defaults stay in force; `lastError` then holds a Russian sentence for the user. Main thread
// only.
#include "session/ScheduledTask.h"
#include "session/SettingsStore.h"

#include <QMap>

namespace selvo {

class Scheduler;

class FileSettingsStore final : public SettingsStore {
  public:
    static QString defaultPath();

    // With a scheduler, writes are gathered and saved `saveDelaySeconds` after the first change;
    // without one, every change is saved at once.
    explicit FileSettingsStore(QString path = defaultPath(), Scheduler* scheduler = nullptr,
                               double saveDelaySeconds = 1.0);
    // Saves what is pending.
    ~FileSettingsStore() override;
    FileSettingsStore(const FileSettingsStore&) = delete;
    FileSettingsStore& operator=(const FileSettingsStore&) = delete;

    std::optional<SettingValue> value(const QString& key) const override;
    void setValue(const QString& key, const SettingValue& value) override;
    void remove(const QString& key) override;
    void flush() override;

    const QString& path() const { return path_; }
    // The last problem with the file, in Russian; empty when there was none.
    const QString& lastError() const { return lastError_; }
    bool hasPendingWrites() const { return dirty_; }

  private:
    void load();
    void keepAside(bool wholeFile);
    void changed();
    bool save();

    QString path_;
    Scheduler* scheduler_ = nullptr;
    double saveDelaySeconds_ = 1.0;
    QMap<QString, SettingValue> values_;
    bool dirty_ = false;
    // Set when the file on disk must not be replaced (it could not be read or kept aside).
    bool readOnly_ = false;
    QString lastError_;
    ScheduledTask pendingSave_;
};

} // namespace selvo
