/*
 * Turns a presentation into bus values without holding state. Length and position hang on the same
 * test, so a position other than 0 is reported only when `build` also publishes a length.
 */
#include "adaptation/MprisMetadata.h"

#include "model/Numbers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace selvo::MprisMetadata {

namespace {

qint64 microseconds(double seconds) {
    return saturatingRound(seconds * 1e6, 0, std::numeric_limits<qint64>::max(), 0);
}

// A D-Bus object path allows only ASCII letters, digits and underscores and no empty element,
// hence the lone underscore for an empty part. It cannot be mistaken for an encoded byte, which
// has two hex digits after the underscore; an underscore in the id is itself written as _5F.
QString pathElement(const QString& part) {
    if (part.isEmpty()) return QStringLiteral("_");
    QString element;
    for (const char byte : part.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain)
            element += QLatin1Char(char(c));
        else
            element += QStringLiteral("_%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return element;
}

bool hasLength(const NowPlayingPresentation& p) {
    return p.duration && p.elapsed;
}

} // namespace

QDBusObjectPath trackId(const QString& contentID) {
    QString path = QStringLiteral("/local/selvo/track");
    // For example, "theme:a-b" becomes "/local/selvo/track/theme/a_2Db".
    for (const QString& part : contentID.split(QLatin1Char(':')))
        path += QLatin1Char('/') + pathElement(part);
    return QDBusObjectPath(path);
}

QVariantMap build(const NowPlayingPresentation& p, const QString& artUrl) {
    QVariantMap m;
    m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId(p.contentID)));
    m.insert(QStringLiteral("xesam:title"), p.title);
    // A list even for one name, because the metadata convention defines the artist field as a list
    // of strings.
    m.insert(QStringLiteral("xesam:artist"), QStringList{p.artist});
    m.insert(QStringLiteral("xesam:album"), p.album);
    if (!artUrl.isEmpty()) m.insert(QStringLiteral("mpris:artUrl"), artUrl);
    if (hasLength(p)) m.insert(QStringLiteral("mpris:length"), microseconds(*p.duration));
    if (p.chapterIndex && p.chapterCount) {
        m.insert(QStringLiteral("selvo:chapterNumber"), *p.chapterIndex);
        m.insert(QStringLiteral("selvo:chapterCount"), *p.chapterCount);
        // Players list a ritual's steps as its tracks, counted from 1.
        if (*p.chapterIndex < std::numeric_limits<int>::max())
            m.insert(QStringLiteral("xesam:trackNumber"), *p.chapterIndex + 1);
    }
    return m;
}

qint64 positionMicroseconds(const NowPlayingPresentation& p) {
    if (!hasLength(p)) return 0;
    double elapsed = *p.elapsed;
    if (std::isnan(elapsed) || elapsed < 0.0) elapsed = 0.0;
    if (elapsed > *p.duration) elapsed = *p.duration;
    return microseconds(elapsed);
}

} // namespace selvo::MprisMetadata
