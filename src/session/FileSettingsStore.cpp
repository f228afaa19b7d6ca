/*
 * Holds the settings in a map that is filled once from the file and written back whole. Loading
 * either accepts the file, sets a damaged one aside, or marks the store read-only, and that mark
 * later stops `save` from touching the disk. Changes go through `changed`, which saves at once or
 * schedules a save, and `flush` writes what is still unsaved. A failed save leaves the values
 * marked as unsaved, so a later change or the destructor tries again.
 */
#include "session/FileSettingsStore.h"

#include "model/AtomicFile.h"
#include "model/Json.h"
#include "model/StoredFile.h"
#include "session/Scheduler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <utility>

namespace selvo {

namespace {

const QString kFormat = QStringLiteral("selvo.settings");
constexpr int kVersion = 1;
// Far beyond any real settings file; anything larger is not ours.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

// Reals that JSON numbers cannot carry are written as these texts.
const QString kNaN = QStringLiteral("nan");
const QString kInf = QStringLiteral("inf");
const QString kNegInf = QStringLiteral("-inf");
const QString kNegZero = QStringLiteral("-0");

// The kind is written beside the value because JSON has one number type: {"integer": 1} and
// {"real": 1} must come back as different alternatives.
std::optional<QJsonObject> encode(const SettingValue& value) {
    json::JsonWriter w;
    if (const auto* b = std::get_if<bool>(&value)) {
        w.set(QStringLiteral("bool"), *b);
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        w.set(QStringLiteral("integer"), *i);
    } else if (const auto* r = std::get_if<double>(&value)) {
        const QString key = QStringLiteral("real");
        // Negative zero needs the sign bit, since -0.0 == 0.0 holds in a plain comparison.
        if (std::isnan(*r))
            w.set(key, kNaN);
        else if (std::isinf(*r))
            w.set(key, *r > 0 ? kInf : kNegInf);
        else if (*r == 0.0 && std::signbit(*r))
            w.set(key, kNegZero);
        else
            w.set(key, *r);
    } else if (const auto* s = std::get_if<QString>(&value)) {
        w.set(QStringLiteral("string"), *s);
    } else if (const auto* d = std::get_if<QByteArray>(&value)) {
        // Base64 text is pure ASCII, so Latin-1 carries it without loss.
        w.set(QStringLiteral("data"), QString::fromLatin1(d->toBase64()));
    }
    return w.object();
}

std::optional<double> decodeReal(const QJsonValue& v) {
    if (auto d = json::toDouble(v)) return d;
    // Gives an empty string for anything that is not text, which matches none of the four names
    // below.
    const QString s = v.toString();
    if (s == kNaN) return std::numeric_limits<double>::quiet_NaN();
    if (s == kInf) return std::numeric_limits<double>::infinity();
    if (s == kNegInf) return -std::numeric_limits<double>::infinity();
    if (s == kNegZero) return -0.0;
    return std::nullopt;
}

// An entry is an object with exactly one key: the kind, holding the value.
std::optional<SettingValue> decodeEntry(const QJsonValue& entry) {
    const QJsonObject o = entry.toObject();
    // The size check also protects the reads of the first entry below, which an empty object does
    // not have.
    if (!entry.isObject() || o.size() != 1) return std::nullopt;
    const QString kind = o.constBegin().key();
    const QJsonValue v = o.constBegin().value();
    // The alternative is named outright in each branch, so the stored kind decides it and no
    // implicit conversion can pick another.
    if (kind == QLatin1String("bool") && v.isBool())
        return SettingValue(std::in_place_type<bool>, v.toBool());
    if (kind == QLatin1String("integer")) {
        if (auto i = json::toInt64(v)) return SettingValue(std::in_place_type<std::int64_t>, *i);
    } else if (kind == QLatin1String("real")) {
        if (auto r = decodeReal(v)) return SettingValue(std::in_place_type<double>, *r);
    } else if (kind == QLatin1String("string") && v.isString()) {
        return SettingValue(std::in_place_type<QString>, v.toString());
    } else if (kind == QLatin1String("data") && v.isString()) {
        // Without this option Qt skips invalid characters and returns altered bytes; with it, a
        // damaged text makes the entry unreadable.
        auto bytes = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
        if (bytes) return SettingValue(std::in_place_type<QByteArray>, *bytes);
    }
    return std::nullopt;
}

// A set-aside file is named "<file>.corrupt-<yyyyMMdd-HHmmss>", with "-2", "-3"... when that
// second is taken; this orders them from oldest to newest.
struct BackupName {
    // Fixed width with the largest unit first, so comparing the texts compares the times. The
    // number is compared as an integer, which puts "-10" after "-9".
    QString stamp;
    int number = 1;
    QString fileName;

    friend bool operator<(const BackupName& a, const BackupName& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
    }
};

const QString backupStampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString backupPrefix(const QString& path) {
    return QFileInfo(path).fileName() + QStringLiteral(".corrupt-");
}

// Accepts only names that `keepAside` could have formed, because what passes here may be deleted
// by `pruneBackups`.
std::optional<BackupName> parseBackupName(const QString& fileName, const QString& prefix) {
    if (!fileName.startsWith(prefix)) return std::nullopt;
    const QString rest = fileName.mid(prefix.size());
    // Eight digits of date, a hyphen and six digits of time.
    constexpr int stampLength = 15;
    BackupName name{rest.left(stampLength), 1, fileName};
    if (!QDateTime::fromString(name.stamp, backupStampFormat).isValid()) return std::nullopt;
    if (rest.size() == stampLength) return name;
    // Stays false unless a number follows the hyphen: "20250301-101500-2" gives 2, while
    // "20250301-101500-" or "20250301-101500-old" is refused.
    bool ok = false;
    if (rest.size() > stampLength + 1 && rest.at(stampLength) == QLatin1Char('-'))
        name.number = rest.mid(stampLength + 1).toInt(&ok);
    return ok ? std::optional(name) : std::nullopt;
}

} // namespace

QString FileSettingsStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/selvo/settings.json");
}

std::optional<FileSettingsStore::Contents> FileSettingsStore::decode(const QByteArray& bytes) {
    const auto root = json::parseObject(bytes);
    QString format;
    int version = 0;
    QJsonObject entries;
    // The checks run from left to right, so `root` is dereferenced only once it is known to hold
    // an object. A version above `kVersion` is accepted, one below it is not.
    if (!root || !json::readString(*root, QStringLiteral("format"), format, json::Need::required) ||
        format != kFormat ||
        !json::readInt(*root, QStringLiteral("version"), version, json::Need::required) ||
        version < kVersion ||
        !json::readObject(*root, QStringLiteral("values"), entries, json::Need::required))
        return std::nullopt;

    Contents contents;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        // One bad entry costs only itself: it is counted, and the rest still load.
        if (auto v = decodeEntry(it.value()))
            contents.values.insert(it.key(), std::move(*v));
        else
            ++contents.unreadable;
    }
    return contents;
}

FileSettingsStore::FileSettingsStore(QString path, Scheduler* scheduler, SaveDelays delays)
    : path_(std::move(path)), writePath_(path_), scheduler_(scheduler), delays_(delays) {
    load();
}

FileSettingsStore::~FileSettingsStore() {
    flush();
}

void FileSettingsStore::load() {
    // Done before reading, and again below for a link's target, since saves go there and leave
    // their temporaries beside it.
    AtomicFile::removeStaleTemporaries(path_);
    const StoredFile file = StoredFile::read(path_, kMaxFileBytes);
    writePath_ = file.writePath;
    if (writePath_ != path_) AtomicFile::removeStaleTemporaries(writePath_);
    switch (file.status) {
    // A first run is no problem to report: the map stays empty and the first save creates the
    // file.
    case StoredFile::Status::absent:
        return;
    case StoredFile::Status::tooLarge:
        // The contents are not at hand here, but moving the file does not need them.
        keepAside(true, {});
        return;
    case StoredFile::Status::notRegular:
        // A pipe would hold start-up and a device would be read without end; whoever put it
        // there meant something by it, so it is neither read nor replaced.
        readOnly_ = true;
        loadProblem_ = QStringLiteral("«%1» — не обычный файл (папка, канал или устройство), "
                                      "поэтому настройки из него не прочитаны. Действуют "
                                      "настройки по умолчанию; изменения в этот раз не "
                                      "сохраняются.")
                           .arg(QDir::toNativeSeparators(path_));
        return;
    case StoredFile::Status::unreadable:
        // Unreadable is not corrupt: leave it alone and never overwrite it.
        readOnly_ = true;
        loadProblem_ = QStringLiteral("Не удалось прочитать файл настроек «%1»; действуют "
                                      "настройки по умолчанию, изменения не сохраняются.")
                           .arg(QDir::toNativeSeparators(path_));
        return;
    case StoredFile::Status::read:
        break;
    }

    auto contents = decode(file.bytes);
    if (!contents) {
        keepAside(true, file.bytes);
        return;
    }
    // The next save writes only what was decoded, so without the copy made below the unreadable
    // entries would be lost for good.
    values_ = std::move(contents->values);
    // The readable part stays in force; the whole file is kept, as it was, beside it.
    if (contents->unreadable > 0) keepAside(false, file.bytes);
}

void FileSettingsStore::keepAside(bool wholeFile, const QByteArray& bytes) {
    const QString folder = QFileInfo(path_).absolutePath();
    const QString stamp = QDateTime::currentDateTime().toString(backupStampFormat);
    QString kept;
    // Never over an earlier backup: the next free number within the same second.
    for (int number = 1; number <= 100 && kept.isEmpty(); ++number) {
        // The first name has no number, so three files set aside in one second end in the bare
        // stamp, "-2" and "-3".
        QString name = backupPrefix(path_) + stamp;
        if (number > 1) name += QLatin1Char('-') + QString::number(number);
        const QString aside = QDir(folder).filePath(name);
        // Neither call replaces an existing file; a taken name comes back as EEXIST and moves the
        // loop to the next number. Any other error ends it, as another name would not help.
        const int error = wholeFile ? AtomicFile::renameWithoutReplacing(path_, aside)
                                    : AtomicFile::writeNew(aside, bytes).error;
        if (error == 0)
            kept = name;
        else if (error != EEXIST)
            break;
    }
    if (kept.isEmpty()) {
        // Saving now would destroy the only copy.
        readOnly_ = true;
        loadProblem_ = QStringLiteral("Файл настроек повреждён; действуют настройки по "
                                      "умолчанию. Отложить его не удалось, поэтому изменения "
                                      "настроек не сохраняются.");
        return;
    }
    // The entry itself went aside (a link among them): the next save makes a new file.
    if (wholeFile) writePath_ = path_;
    // Runs after the new backup is in place, so that one counts among those kept.
    pruneBackups();
    loadProblem_ = wholeFile ? QStringLiteral("Файл настроек повреждён и отложен как «%1»; "
                                              "действуют настройки по умолчанию.")
                                   .arg(kept)
                             : QStringLiteral("Часть настроек не прочитана: файл повреждён. "
                                              "Его копия сохранена как «%1».")
                                   .arg(kept);
}

void FileSettingsStore::pruneBackups() const {
    const QDir folder = QFileInfo(path_).absoluteDir();
    const QString prefix = backupPrefix(path_);
    std::vector<BackupName> backups;
    // The pattern can also match files with some other ending; those are neither counted nor
    // removed.
    for (const QString& name : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files))
        if (auto backup = parseBackupName(name, prefix)) backups.push_back(*backup);
    if (backups.size() <= std::size_t(keptBackups)) return;
    std::sort(backups.begin(), backups.end());
    // With seven backups and five to keep, i takes 0 and 1, which removes the two oldest.
    for (std::size_t i = 0; i + keptBackups < backups.size(); ++i)
        QFile::remove(folder.filePath(backups[i].fileName));
}

std::optional<SettingValue> FileSettingsStore::value(const QString& key) const {
    const auto it = values_.constFind(key);
    if (it == values_.constEnd()) return std::nullopt;
    return *it;
}

void FileSettingsStore::setValue(const QString& key, const SettingValue& value) {
    const auto it = values_.constFind(key);
    // Storing an equal value again neither marks the store as changed nor causes a write.
    if (it != values_.constEnd() && *it == value) return;
    values_.insert(key, value);
    changed();
}

void FileSettingsStore::remove(const QString& key) {
    if (values_.remove(key) > 0) changed();
}

void FileSettingsStore::changed() {
    // Set before any save, so that a failed or postponed one still leaves the change for `flush`
    // to find.
    dirty_ = true;
    if (scheduler_ == nullptr) {
        save();
        return;
    }
    // The first change of a burst sets the time; later ones ride along with it. A deliberate
    // change after continuous input brings the save forward.
    if (promptSave_.isPending()) return;
    // Suppose continuous input at 0 s sets a save for 4 s. A deliberate change at 1 s then adds
    // one at 1.2 s, which writes both changes and cancels the later save.
    if (!gathering())
        promptSave_ = scheduler_->schedule(delays_.prompt, [this] { save(); });
    else if (!gatheredSave_.isPending())
        gatheredSave_ = scheduler_->schedule(delays_.gathered, [this] { save(); });
}

void FileSettingsStore::flush() {
    if (dirty_) save();
}

bool FileSettingsStore::save() {
    // This save covers all changes so far, whichever timer or call led here, so both timers are
    // dropped.
    promptSave_.cancel();
    gatheredSave_.cancel();
    if (readOnly_) return false;
    json::JsonWriter entries;
    // The whole map is written each time, since the file is replaced and not patched.
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
        entries.set(it.key(), encode(it.value()));
    json::JsonWriter root;
    root.set(QStringLiteral("format"), kFormat)
        .set(QStringLiteral("version"), kVersion)
        .set(QStringLiteral("values"), entries.object());
    const auto text = json::pretty(root.object());

    int error = EINVAL; // a value JSON cannot carry; the encoders rule it out
    if (text) {
        // Settings name the listener's habits (sleep hours, places): readable by the owner only.
        AtomicFileResult result = AtomicFile::write(writePath_, *text);
        // A missing folder shows up as ENOENT. It is created only then, and the write is tried
        // once more; if it cannot be created, the first error stands.
        if (result.error == ENOENT && QDir().mkpath(QFileInfo(writePath_).absolutePath()))
            result = AtomicFile::write(writePath_, *text);
        error = result.error;
    }
    if (error != 0) {
        // Kept dirty: the next change, or the quit, tries again.
        saveError_ = QStringLiteral("Настройки не сохранены: %1. Selvo попробует ещё раз при "
                                    "следующем изменении.")
                         .arg(AtomicFile::reasonFor(error));
        // `saveError_` is renewed by each failure, but the callback hears only the first of a
        // series. It is set before the call, so `lastError` already gives the new text inside the
        // callback.
        if (!failing_) {
            failing_ = true;
            if (onSaveFailure_) onSaveFailure_(saveError_);
        }
        return false;
    }
    // Reached only after a successful write. With `saveError_` empty, `lastError` falls back to
    // what loading found, and the next failure will be reported again.
    dirty_ = false;
    failing_ = false;
    saveError_.clear();
    return true;
}

} // namespace selvo
