#pragma once
// How a now-playing presentation reads on the desktop's media-player bus: the track metadata
// map, the track's object path and the position in microseconds.
#include "adaptation/NowPlayingPresentation.h"

#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

namespace selvo::MprisMetadata {

// "/local/selvo/track/…": one path element per ':'-separated part of the content id, every byte
// outside [A-Za-z0-9] written as _XX, so distinct ids give distinct paths.
QDBusObjectPath trackId(const QString& contentID);

// Track id, title, artist, album, the cover's address when there is one, the length only while a
// duration and an elapsed time exist, and the chapter number and count of a ritual, whose step
// is also its track number (from 1).
QVariantMap build(const NowPlayingPresentation& presentation, const QString& artUrl);

// The elapsed time held to 0..duration (NaN reads 0); 0 without a duration.
qint64 positionMicroseconds(const NowPlayingPresentation& presentation);

} // namespace selvo::MprisMetadata
