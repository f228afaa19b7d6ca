#include "session/MusicExportError.h"

#include "model/AtomicFile.h"

namespace selvo {

QString description(MusicExportError error) {
    switch (error) {
    case MusicExportError::invalid:
        return QStringLiteral("Для экспорта нужны корректный микс и длительность до пяти минут.");
    case MusicExportError::cancelled:
        return QStringLiteral("Экспорт отменён.");
    case MusicExportError::nonFinite:
        return QStringLiteral("Не удалось создать корректный аудиофайл.");
    case MusicExportError::output:
        break;
    }
    return QStringLiteral("Не удалось сохранить аудиофайл.");
}

QString MusicExportFailure::message() const {
    if (detail_.isEmpty()) return description(error_);
    // "Не удалось сохранить аудиофайл. На диске не хватает места."
    return description(error_) + QLatin1Char(' ') + detail_.left(1).toUpper() + detail_.mid(1) +
           QLatin1Char('.');
}

MusicExportFailure MusicExportFailure::fromErrno(int error) {
    // The app's own Russian reason: the system's text speaks the environment's language.
    return MusicExportFailure(MusicExportError::output, AtomicFile::reasonFor(error));
}

} // namespace selvo
