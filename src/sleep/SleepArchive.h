#pragma once
// The whole sleep diary and the root of the sleep log file: imported stage segments, listening
// records of the sleep scene and nights entered by hand, with the questions the sleep window
// asks of them. The lists share their storage until changed, so copies are cheap.
#include "sleep/ListeningRecord.h"
#include "sleep/SleepDiaryEntry.h"
#include "sleep/SleepNight.h"
#include "sleep/SleepSegment.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace selvo {

struct SleepArchive {
    QList<SleepSegment> segments;
    QList<ListeningRecord> listening;
    QList<SleepDiaryEntry> diary;

    // Compact JSON with the keys "segments", "listening" and "diary"; nullopt when a time is
    // not finite (JSON has no such number).
    std::optional<QByteArray> toJson() const;
    // Every key of the root and of every record required with its JSON type, identities as
    // UUIDs, stages one of the six raw texts; nothing is tested against a range or sorted.
    static std::optional<SleepArchive> fromJson(const QByteArray& bytes);

    // The sources with segments in the night, best first: more core, deep and REM segments
    // first, then by name in plain character order.
    QStringList sources(const SleepNight& night) const;
    // A segment of any source and stage, or a diary night, overlaps the window.
    bool hasSleep(const SleepWindow& window) const;
    // A listening record overlaps the window; the active one runs until `now`.
    bool hasListening(const SleepWindow& window, const std::optional<QUuid>& active,
                      SleepTime now) const;
    // The same answers for many windows in ascending order that do not overlap (the nights of
    // a month), in one pass over the lists.
    QList<bool> sleepMarks(const QList<SleepWindow>& windows) const;
    QList<bool> listeningMarks(const QList<SleepWindow>& windows,
                               const std::optional<QUuid>& active, SleepTime now) const;

    // The diary nights that overlap the window, earliest first (equal starts in stored order).
    QList<SleepDiaryEntry> diaryOf(const SleepWindow& window) const;
    // The listening records that overlap the window, in stored order; the active one runs
    // until `now`.
    QList<ListeningRecord> listeningOf(const SleepWindow& window,
                                       const std::optional<QUuid>& active, SleepTime now) const;

    friend bool operator==(const SleepArchive&, const SleepArchive&) = default;
};

// The end a listening record shows: `now` for the active one, its stored end otherwise.
SleepTime shownEnd(const ListeningRecord& record, const std::optional<QUuid>& active,
                   SleepTime now);

} // namespace selvo
