#pragma once
// The catalogues built into the program: read once from the resources, and a catalogue that
// cannot be read stops the program, since nothing it drives could work without it.
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace selvo {

// `decode(bytes, &why)` gives the document or nullopt with the reason in `why`.
template <typename T, typename Decode>
T decodeBuiltInDocument(const QString& resource, const char* what, Decode decode) {
    QFile file(resource);
    QString why;
    std::optional<T> document;
    if (!file.open(QIODevice::ReadOnly))
        why = QStringLiteral("ресурс не найден");
    else
        document = decode(file.readAll(), &why);
    if (!document) qFatal("%s не читается: %s", what, qUtf8Printable(why));
    return *document;
}

} // namespace selvo
