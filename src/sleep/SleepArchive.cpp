/*
 * Turns the three lists of a sleep log into JSON and back, and tells which of their intervals fall
 * into a night. Writing picks an encode overload for each item; reading sends each list through
 * readList with its own decoder, and one bad element fails the whole archive. The queries share
 * the strict overlap test of SleepWindow, and those on listening take each end from shownEnd, so a
 * running record reaches up to the caller's `now`. Questions about many windows go through
 * markWindows, which needs them sorted.
 */
#include "sleep/SleepArchive.h"

#include "model/Json.h"
#include "model/Text.h"
#include "programmes/UuidText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace selvo {

namespace {

using json::Need;

// These keys have to match the ones decodeSegment reads: each is required there, so renaming one
// on this side alone makes the written log unreadable.
std::optional<QJsonObject> encode(const SleepSegment& s) {
    return json::JsonWriter()
        .set(QStringLiteral("start"), s.start)
        .set(QStringLiteral("end"), s.end)
        .set(QStringLiteral("stage"), rawValue(s.stage))
        .set(QStringLiteral("source"), s.source)
        .object();
}

std::optional<QJsonObject> encode(const ListeningRecord& r) {
    return json::JsonWriter()
        .set(QStringLiteral("id"), uuidText(r.id))
        .set(QStringLiteral("start"), r.start)
        .set(QStringLiteral("end"), r.end)
        .object();
}

std::optional<QJsonObject> encode(const SleepDiaryEntry& e) {
    return json::JsonWriter()
        .set(QStringLiteral("id"), uuidText(e.id))
        .set(QStringLiteral("start"), e.start)
        .set(QStringLiteral("end"), e.end)
        .set(QStringLiteral("note"), e.note)
        .object();
}

// On false `start` may already hold a new value, so the decoders drop the whole record then.
bool readTimes(const QJsonObject& o, SleepTime& start, SleepTime& end) {
    return json::readDouble(o, QStringLiteral("start"), start, Need::required) &&
           json::readDouble(o, QStringLiteral("end"), end, Need::required);
}

bool readId(const QJsonObject& o, QUuid& id) {
    QString text;
    if (!json::readString(o, QStringLiteral("id"), text, Need::required)) return false;
    const auto uuid = uuidFromText(text);
    if (!uuid) return false;
    id = *uuid;
    return true;
}

std::optional<SleepSegment> decodeSegment(const QJsonObject& o) {
    SleepSegment s;
    QString stage;
    if (!readTimes(o, s.start, s.end) ||
        !json::readString(o, QStringLiteral("stage"), stage, Need::required) ||
        !json::readString(o, QStringLiteral("source"), s.source, Need::required))
        return std::nullopt;
    // A stage text that is not known fails the segment and, through readList, the entire archive;
    // it is not skipped or replaced by a default.
    const auto known = sleepStageFromRaw(stage);
    if (!known) return std::nullopt;
    s.stage = *known;
    return s;
}

std::optional<ListeningRecord> decodeListening(const QJsonObject& o) {
    ListeningRecord r;
    if (!readId(o, r.id) || !readTimes(o, r.start, r.end)) return std::nullopt;
    return r;
}

std::optional<SleepDiaryEntry> decodeDiary(const QJsonObject& o) {
    SleepDiaryEntry e;
    if (!readId(o, e.id) || !readTimes(o, e.start, e.end) ||
        !json::readString(o, QStringLiteral("note"), e.note, Need::required))
        return std::nullopt;
    return e;
}

// Every element of a required array of objects, or nothing at all.
template <typename T, typename Decode>
bool readList(const QJsonObject& root, const QString& key, QList<T>& out, Decode decode) {
    QJsonArray array;
    if (!json::readArray(root, key, array, Need::required)) return false;
    out.reserve(array.size());
    for (const QJsonValue& v : array) {
        if (!v.isObject()) return false;
        auto item = decode(v.toObject());
        // `out` still holds the elements before the bad one, so a caller has to discard it on
        // false.
        if (!item) return false;
        out.append(std::move(*item));
    }
    return true;
}

// Indices of the windows that [from, to) overlaps; the windows ascend and do not overlap.
template <typename Mark>
void markWindows(const QList<SleepWindow>& windows, SleepTime from, SleepTime to, Mark mark) {
    // Finds the first window that ends after `from`. With windows 0-10, 10-20 and 20-30 and the
    // span 10 to 25, the search passes over the first, which is only touched at 10, and the loop
    // marks indices 1 and 2.
    auto it = std::upper_bound(windows.begin(), windows.end(), from,
                               [](SleepTime t, const SleepWindow& w) { return t < w.end; });
    for (; it != windows.end() && it->start < to; ++it)
        if (it->overlaps(from, to)) mark(it - windows.begin());
}

} // namespace

SleepTime shownEnd(const ListeningRecord& record, const std::optional<QUuid>& active,
                   SleepTime now) {
    return active && *active == record.id ? now : record.end;
}

std::optional<QByteArray> SleepArchive::toJson() const {
    // The encode overloads cannot be passed on by name alone; the inner lambda lets the item's
    // type choose one.
    const auto all = [](const auto& list) {
        return json::arrayOf(list, [](const auto& item) { return encode(item); });
    };
    return json::compact(json::JsonWriter()
                             .set(QStringLiteral("segments"), all(segments))
                             .set(QStringLiteral("listening"), all(listening))
                             .set(QStringLiteral("diary"), all(diary))
                             .object());
}

std::optional<SleepArchive> SleepArchive::fromJson(const QByteArray& bytes) {
    const auto root = json::parseObject(bytes);
    if (!root) return std::nullopt;
    // Filled locally and returned only when all three lists were read, so a caller never sees a
    // partly read archive.
    SleepArchive a;
    if (!readList(*root, QStringLiteral("segments"), a.segments, decodeSegment) ||
        !readList(*root, QStringLiteral("listening"), a.listening, decodeListening) ||
        !readList(*root, QStringLiteral("diary"), a.diary, decodeDiary))
        return std::nullopt;
    return a;
}

QStringList SleepArchive::sources(const SleepNight& night) const {
    struct Tally {
        QString source;
        int staged = 0;
    };
    QList<Tally> tallies;
    // Clipping without a source keeps the segments of all sources. Tallies are searched one by one
    // because names are matched with sameText, and the spelling met first is the one returned.
    for (const SleepSegment& s : night.clip(segments)) {
        auto it = std::find_if(tallies.begin(), tallies.end(),
                               [&](const Tally& t) { return sameText(t.source, s.source); });
        if (it == tallies.end()) it = tallies.insert(tallies.end(), Tally{s.source, 0});
        // Counts segments, not time: three staged segments of one minute rank a source above
        // another with two of four hours. A source with no staged segment keeps 0 and is still
        // listed.
        if (isStagedSleep(s.stage)) ++it->staged;
    }
    std::stable_sort(tallies.begin(), tallies.end(), [](const Tally& a, const Tally& b) {
        if (a.staged != b.staged) return a.staged > b.staged;
        return plainTextLess(a.source, b.source);
    });
    QStringList out;
    for (const Tally& t : tallies)
        out << t.source;
    return out;
}

bool SleepArchive::hasSleep(const SleepWindow& window) const {
    return std::any_of(segments.begin(), segments.end(),
                       [&](const SleepSegment& s) { return window.overlaps(s.start, s.end); }) ||
           std::any_of(diary.begin(), diary.end(),
                       [&](const SleepDiaryEntry& e) { return window.overlaps(e.start, e.end); });
}

bool SleepArchive::hasListening(const SleepWindow& window, const std::optional<QUuid>& active,
                                SleepTime now) const {
    // A record whose end still equals its start counts when that moment lies strictly inside the
    // window, but not when it falls on a boundary.
    return std::any_of(listening.begin(), listening.end(), [&](const ListeningRecord& r) {
        return window.overlaps(r.start, shownEnd(r, active, now));
    });
}

QList<bool> SleepArchive::sleepMarks(const QList<SleepWindow>& windows) const {
    // Sized up front so that marks[i] answers for windows[i]. An item that spans several windows
    // marks each of them, and marking one twice does no harm.
    QList<bool> marks(windows.size(), false);
    const auto mark = [&](qsizetype i) { marks[i] = true; };
    for (const SleepSegment& s : segments)
        markWindows(windows, s.start, s.end, mark);
    for (const SleepDiaryEntry& e : diary)
        markWindows(windows, e.start, e.end, mark);
    return marks;
}

QList<bool> SleepArchive::listeningMarks(const QList<SleepWindow>& windows,
                                         const std::optional<QUuid>& active, SleepTime now) const {
    QList<bool> marks(windows.size(), false);
    for (const ListeningRecord& r : listening)
        markWindows(windows, r.start, shownEnd(r, active, now),
                    [&](qsizetype i) { marks[i] = true; });
    return marks;
}

QList<SleepDiaryEntry> SleepArchive::diaryOf(const SleepWindow& window) const {
    QList<SleepDiaryEntry> out;
    for (const SleepDiaryEntry& e : diary)
        if (window.overlaps(e.start, e.end)) out.append(e);
    // Sorted here because the stored list need not be in time order: fromJson keeps the order of
    // the file.
    std::stable_sort(
        out.begin(), out.end(),
        [](const SleepDiaryEntry& a, const SleepDiaryEntry& b) { return a.start < b.start; });
    return out;
}

QList<ListeningRecord> SleepArchive::listeningOf(const SleepWindow& window,
                                                 const std::optional<QUuid>& active,
                                                 SleepTime now) const {
    QList<ListeningRecord> out;
    // `now` only decides whether the active record is included. The copy returned keeps its stored
    // end, so a caller that shows it has to ask shownEnd again.
    for (const ListeningRecord& r : listening)
        if (window.overlaps(r.start, shownEnd(r, active, now))) out.append(r);
    return out;
}

} // namespace selvo
