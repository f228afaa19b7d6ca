#pragma once
// Identifiers in stored documents: the standard 36-character form, written in upper case.
#include <QString>
#include <QUuid>
#include <optional>

namespace selvo {

QString uuidText(const QUuid& id);
// Only the bare 8-4-4-4-12 hexadecimal form (either case); braces or anything else give none.
std::optional<QUuid> uuidFromText(const QString& text);

} // namespace selvo
