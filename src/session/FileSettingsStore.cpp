#include "session/FileSettingsStore.h"

#include "model/Json.h"
#include "session/Scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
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

std::optional<QJsonObject> encode(const SettingValue& value) {
    json::JsonWriter w;
    if (const auto* b = std::get_if<bool>(&value)) {
        w.set(QStringLiteral("bool"), *b);
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        w.set(QStringLiteral("integer"), *i);
    } else if (const auto* r = std::get_if<double>(&value)) {
        const QString key = QStringLiteral("real");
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
        w.set(QStringLiteral("data"), QString::fromLatin1(d->toBase64()));
    }
    return w.object();
}

std::optional<double> decodeReal(const QJsonValue& v) {
    if (auto d = json::toDouble(v)) return d;
    const QString s = v.toString();
    if (s == kNaN) return std::numeric_limits<double>::quiet_NaN();
    if (s == kInf) return std::numeric_limits<double>::infinity();
    if (s == kNegInf) return -std::numeric_limits<double>::infinity();
    if (s == kNegZero) return -0.0;
    return std::nullopt;
}

// An entry is an object with exactly one key: the kind, holding the value.
std::optional<SettingValue> decode(const QJsonValue& entry) {
    const QJsonObject o = entry.toObject();
    if (!entry.isObject() || o.size() != 1) return std::nullopt;
    const QString kind = o.constBegin().key();
    const QJsonValue v = o.constBegin().value();
    if (kind == QLatin1String("bool") && v.isBool())
        return SettingValue(std::in_place_type<bool>, v.toBool());
    if (kind == QLatin1String("integer")) {
        if (auto i = json::toInt64(v)) return SettingValue(std::in_place_type<std::int64_t>, *i);
    } else if (kind == QLatin1String("real")) {
        if (auto r = decodeReal(v)) return SettingValue(std::in_place_type<double>, *r);
    } else if (kind == QLatin1String("string") && v.isString()) {
        return SettingValue(std::in_place_type<QString>, v.toString());
    } else if (kind == QLatin1String("data") && v.isString()) {
        auto bytes = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
        if (bytes) return SettingValue(std::in_place_type<QByteArray>, *bytes);
    }
    return std::nullopt;
}

} // namespace

QString FileSettingsStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/selvo/settings.json");
}

FileSettingsStore::FileSettingsStore(QString path, Scheduler* scheduler, double saveDelaySeconds)
    : path_(std::move(path)), scheduler_(scheduler), saveDelaySeconds_(saveDelaySeconds) {
    load();
}

FileSettingsStore::~FileSettingsStore() {
    flush();
}

void FileSettingsStore::load() {
    QFile file(path_);
    if (!file.exists()) return;
    if (file.size() > kMaxFileBytes) {
        keepAside(true);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable is not corrupt: leave it alone and never overwrite it.
        readOnly_ = true;
        lastError_ = QStringLiteral("Не удалось прочитать файл настроек «%1»; действуют "
                                    "настройки по умолчанию, изменения не сохраняются.")
                         .arg(QDir::toNativeSeparators(path_));
        return;
    }
    const auto root = json::parseObject(file.readAll());
    file.close();

    QString format;
    int version = 0;
    QJsonObject entries;
    if (!root || !json::readString(*root, QStringLiteral("format"), format, json::Need::required) ||
        format != kFormat ||
        !json::readInt(*root, QStringLiteral("version"), version, json::Need::required) ||
        version < kVersion ||
        !json::readObject(*root, QStringLiteral("values"), entries, json::Need::required)) {
        keepAside(true);
        return;
    }

    int unreadable = 0;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (auto v = decode(it.value()))
            values_.insert(it.key(), std::move(*v));
        else
            ++unreadable;
    }
    // The readable part stays in force; the whole file is kept, as it was, beside it.
    if (unreadable > 0) keepAside(false);
}

void FileSettingsStore::keepAside(bool wholeFile) {
    const QString aside = path_ + QStringLiteral(".corrupt");
    const QString asideName = QFileInfo(aside).fileName();
    QFile::remove(aside);
    const bool kept = wholeFile ? QFile::rename(path_, aside) : QFile::copy(path_, aside);
    if (!kept) {
        // Saving now would destroy the only copy.
        readOnly_ = true;
        lastError_ = QStringLiteral("Файл настроек повреждён; действуют настройки по умолчанию. "
                                    "Отложить его не удалось, поэтому изменения настроек не "
                                    "сохраняются.");
        return;
    }
    lastError_ = wholeFile
                     ? QStringLiteral("Файл настроек повреждён и отложен как «%1»; действуют "
                                      "настройки по умолчанию.")
                           .arg(asideName)
                     : QStringLiteral("Часть настроек не прочитана: файл повреждён. Его копия "
                                      "сохранена как «%1».")
                           .arg(asideName);
}

std::optional<SettingValue> FileSettingsStore::value(const QString& key) const {
    const auto it = values_.constFind(key);
    if (it == values_.constEnd()) return std::nullopt;
    return *it;
}

void FileSettingsStore::setValue(const QString& key, const SettingValue& value) {
    const auto it = values_.constFind(key);
    if (it != values_.constEnd() && *it == value) return;
    values_.insert(key, value);
    changed();
}

void FileSettingsStore::remove(const QString& key) {
    if (values_.remove(key) > 0) changed();
}

void FileSettingsStore::changed() {
    dirty_ = true;
    if (scheduler_ == nullptr) {
        save();
        return;
    }
    // The first change of a burst sets the time; later ones ride along with it.
    if (!pendingSave_.isPending())
        pendingSave_ = scheduler_->schedule(saveDelaySeconds_, [this] { save(); });
}

void FileSettingsStore::flush() {
    pendingSave_.cancel();
    if (dirty_) save();
}

bool FileSettingsStore::save() {
    if (readOnly_) return false;
    json::JsonWriter entries;
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
        entries.set(it.key(), encode(it.value()));
    json::JsonWriter root;
    root.set(QStringLiteral("format"), kFormat)
        .set(QStringLiteral("version"), kVersion)
        .set(QStringLiteral("values"), entries.object());
    const auto text = json::pretty(root.object());

    const QString failed = QStringLiteral("Не удалось сохранить настройки в «%1».")
                               .arg(QDir::toNativeSeparators(path_));
    QSaveFile file(path_);
    const bool opened =
        text && QDir().mkpath(QFileInfo(path_).absolutePath()) && file.open(QIODevice::WriteOnly);
    // Settings name the listener's habits (sleep hours, places): readable by the owner only,
    // whatever mode an older file had. A file system without modes still gets its settings.
    if (opened) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!opened || file.write(*text) != text->size() || !file.commit()) {
        lastError_ = failed;
        return false;
    }
    dirty_ = false;
    if (lastError_ == failed) lastError_.clear();
    return true;
}

} // namespace selvo
