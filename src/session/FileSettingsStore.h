#pragma once
// The settings store of the application: one JSON file in the user's config directory
// ("selvo/settings.json"), each value tagged with its kind, written atomically.
//
// A file that cannot be read as settings is moved aside under a time-stamped name of its own
// ("settings.json.corrupt-20250301-101500"), never over an earlier one; the last five are kept
// and the defaults stay in force. A file of which only some entries are unreadable stays in
// force for the rest and is copied aside the same way. Anything but a regular file (a pipe, a
// device, a folder) is neither read nor replaced: the defaults hold and nothing is saved for the
// run. A symbolic link to a regular file is read, and saves go to its target, so the link stays.
// `loadProblem` then holds a Russian sentence for the user. Leftover temporaries of saves cut
// short are removed at start. Main thread only.
#include "session/ScheduledTask.h"
#include "session/SettingsStore.h"

#include <QMap>

namespace selvo {

class Scheduler;

// How long changes are gathered before they are saved, from the first change on.
struct SettingsSaveDelays {
    double prompt = 0.2;   // a deliberate change: well within a second
    double gathered = 4.0; // continuous input only, under five seconds
};

class FileSettingsStore final : public SettingsStore {
  public:
    static QString defaultPath();

    using SaveDelays = SettingsSaveDelays;
    // How many set-aside damaged files are kept.
    static constexpr int keptBackups = 5;

    // The file's contents: every entry that reads, and how many did not.
    struct Contents {
        QMap<QString, SettingValue> values;
        int unreadable = 0;
    };
    // nullopt when the bytes are not a settings file at all.
    static std::optional<Contents> decode(const QByteArray& bytes);

    // With a scheduler, writes are gathered as `delays` says; without one, every change is
    // saved at once.
    explicit FileSettingsStore(QString path = defaultPath(), Scheduler* scheduler = nullptr,
                               SaveDelays delays = {});
    // Saves what is pending.
    ~FileSettingsStore() override;
    FileSettingsStore(const FileSettingsStore&) = delete;
    FileSettingsStore& operator=(const FileSettingsStore&) = delete;

    std::optional<SettingValue> value(const QString& key) const override;
    void setValue(const QString& key, const SettingValue& value) override;
    void remove(const QString& key) override;
    void flush() override;
    QString loadProblem() const override { return loadProblem_; }
    void setOnSaveFailure(SaveFailureReport report) override { onSaveFailure_ = std::move(report); }

    const QString& path() const { return path_; }
    // The last problem with the file, in Russian: the failed save when the last one failed,
    // else what loading found; empty when there was none.
    const QString& lastError() const { return saveError_.isEmpty() ? loadProblem_ : saveError_; }
    bool hasPendingWrites() const { return dirty_; }

  private:
    void load();
    // Keeps the damaged file under a name of its own: moved when `wholeFile`, else a copy of
    // `bytes`; when neither works, the file is left alone and never replaced.
    void keepAside(bool wholeFile, const QByteArray& bytes);
    void pruneBackups() const;
    void changed();
    bool save();

    QString path_;
    // `path_`, or the target of the link found there.
    QString writePath_;
    Scheduler* scheduler_ = nullptr;
    SaveDelays delays_;
    QMap<QString, SettingValue> values_;
    bool dirty_ = false;
    // Set when the file on disk must not be replaced (it could not be read or kept aside).
    bool readOnly_ = false;
    QString loadProblem_;
    QString saveError_;
    // Set from a failed save until one succeeds: the failure is reported once meanwhile.
    bool failing_ = false;
    SaveFailureReport onSaveFailure_;
    ScheduledTask promptSave_;
    ScheduledTask gatheredSave_;
};

} // namespace selvo
