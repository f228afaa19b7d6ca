#include "session/MusicExportError.h"

#include <cstring>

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
    return description(error_) + QStringLiteral(" (") + detail_ + QStringLiteral(")");
}

MusicExportFailure MusicExportFailure::fromErrno(int error) {
    // strerror_r in its GNU form returns the text, possibly in a static buffer of its own.
    char buffer[256] = {};
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return MusicExportFailure(MusicExportError::output, QString::fromLocal8Bit(text));
}

} // namespace selvo
