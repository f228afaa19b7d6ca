/*
 * Converts the stored `text_` to UTF-8 once, so that `what` returns a pointer into the error
 * itself.
 */
#include "session/AudioError.h"

#include <utility>

namespace selvo {

AudioError::AudioError(QString domain, int code, QString text)
    : domain_(std::move(domain)), code_(code), text_(std::move(text)),
      utf8_(text_.toUtf8().toStdString()) {}

AudioError AudioError::noOutput() {
    return AudioError(QStringLiteral("Selvo"), 1, QStringLiteral("Нет доступного аудиовыхода"));
}

} // namespace selvo
