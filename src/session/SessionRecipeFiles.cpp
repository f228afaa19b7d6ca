// Mix files: a favourite written out as a mix file, and any mix file read back as a new
// favourite whose sound then plays. The dialogs belong to the views; they hand over addresses.
#include "session/Session.h"

#include "model/AtomicFile.h"
#include "model/Text.h"
#include "programmes/MixRecipe.h"
#include "session/SettingsStore.h"
#include "session/StationController.h"
#include "station/StationMixPackage.h"

#include <QFile>
#include <QFileInfo>

namespace selvo {

namespace {

constexpr int suggestedNameLimit = 60;

QString exportFailure(const QString& description) {
    return QStringLiteral("Не удалось экспортировать микс: ") + description;
}

QString importFailure(const QString& description) {
    return QStringLiteral("Не удалось импортировать микс: ") + description;
}

} // namespace

QString Session::suggestedExportName(const Favorite& favorite) {
    QString name = leftGraphemes(favorite.name, suggestedNameLimit);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name + QStringLiteral(".selvo");
}

void Session::exportFavorite(const Favorite& favorite, const QUrl& target) {
    if (target.isEmpty()) return; // the dialog gave no file
    if (!target.isLocalFile()) {
        setError(exportFailure(QStringLiteral("микс можно сохранить только в локальный файл.")));
        return;
    }
    const QString path = target.toLocalFile();
    const QString fileName = QFileInfo(path).fileName();
    const auto bytes =
        MixRecipe::forExport(favorite.name, favorite.mix, favorite.character, favorite.balance)
            .fileData();
    if (!bytes) {
        setError(exportFailure(QStringLiteral("в миксе есть число, которое нельзя записать.")));
        return;
    }
    // A failure, a full disk included, leaves the old file as it was and no half-written one.
    const AtomicFileResult written = AtomicFile::write(path, *bytes, FileAccess::shared);
    if (!written.ok())
        setError(exportFailure(QStringLiteral("файл «%1» не записан: %2.")
                                   .arg(fileName, AtomicFile::reasonFor(written.error))));
}

void Session::importRecipe(const QUrl& url) {
    if (!url.isLocalFile()) {
        setError(QStringLiteral("Микс нужно открыть из локального файла."));
        return;
    }
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(importFailure(QStringLiteral("файл «%1» не найден.").arg(info.fileName())));
        return;
    }
    if (!info.isFile()) {
        setError(importFailure(QStringLiteral("«%1» — не файл.").arg(info.fileName())));
        return;
    }
    const qint64 size = info.size();
    if (size <= 0 || size > StationMixPackage::maxFileSize) {
        setError(QStringLiteral("Файл микса пуст или слишком большой (до 256 КБ)."));
        return;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(importFailure(QStringLiteral("нет доступа к файлу «%1».").arg(info.fileName())));
        return;
    }
    // One byte past the limit is enough to tell a file that grew since its size was read.
    const QByteArray bytes = file.read(StationMixPackage::maxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        setError(
            importFailure(QStringLiteral("не удалось прочитать файл «%1».").arg(info.fileName())));
        return;
    }
    if (bytes.size() > StationMixPackage::maxFileSize) {
        setError(QStringLiteral("Файл микса слишком большой (до 256 КБ)."));
        return;
    }

    const auto package = StationMixPackage::read(bytes);
    if (!package) {
        setError(importFailure(package.error().description));
        return;
    }
    // Added before the sound is applied: a refused application still keeps the favourite.
    QList<Favorite> list = favorites_;
    list.append(Favorite{QUuid::createUuid(), package->name, package->mix, package->character,
                         package->balance});
    setFavorites(list);
    station_->importStationPackage(*package);
}

} // namespace selvo
