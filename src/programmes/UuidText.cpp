/*
 * Turns ids into text and back, checking the shape by hand because QUuid::fromString answers
 * malformed text with a null id.
 */
#include "programmes/UuidText.h"

namespace selvo {

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString& text) {
    if (text.size() != 36) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex =
            (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex) return std::nullopt;
    }
    // Text of all zeros passes the checks and gives the null id, not nullopt.
    return QUuid::fromString(text);
}

} // namespace selvo
