/*
 * Cleans, decodes, writes and compares the station's settings. fromJson starts from the defaults,
 * overwrites what the object holds and ends in normalized, so an out-of-range number or an
 * overlong text is corrected while a wrong type is refused. normalized passes the free texts
 * through clean and rebuilds the message list. toJson writes the fields as they stand, so
 * normalizing beforehand is up to the caller.
 */
#include "station/StationSettings.h"

#include "model/Json.h"

#include <QJsonArray>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <string>

namespace selvo {

namespace {

// The Unicode White_Space property, spelled out so that it does not depend on Qt's tables.
bool isWhiteSpace(char32_t c) {
    // clean has already turned the ASCII entries into spaces; the others, such as 0x85 and 0xA0,
    // are caught only here.
    constexpr char32_t singles[] = {0x09, 0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                    0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    return (c >= 0x2000 && c <= 0x200A) ||
           std::find(std::begin(singles), std::end(singles), c) != std::end(singles);
}

char32_t firstScalar(QStringView s) {
    if (s.isEmpty()) return 0;
    const QChar hi = s.at(0);
    // A lone surrogate is returned as its own code unit; the size test comes before s.at(1) is
    // read.
    if (hi.isHighSurrogate() && s.size() > 1 && s.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(hi, s.at(1));
    return hi.unicode();
}

// The first `max` Unicode scalars of `s`; a surrogate pair counts once.
QString leftScalars(const QString& s, int max) {
    if (max <= 0) return {};
    qsizetype pos = 0;
    int count = 0;
    while (pos < s.size() && count < max) {
        // With max 2, a letter, a surrogate pair and another letter are cut after three code
        // units, so the pair is not split.
        const bool pair =
            s.at(pos).isHighSurrogate() && pos + 1 < s.size() && s.at(pos + 1).isLowSurrogate();
        pos += pair ? 2 : 1;
        ++count;
    }
    return s.left(pos);
}

} // namespace

QString StationSettings::clean(const QString& text, int max) {
    // Controls, the space and delete all become plain spaces first.
    std::u32string scalars;
    // Codes below 33 include controls such as 0x01 that isWhiteSpace does not list and that would
    // otherwise stay in the text.
    for (char32_t c : text.toUcs4())
        scalars.push_back(c < 33 || c == 127 ? U' ' : c);
    const QString replaced = QString::fromUcs4(scalars.data(), qsizetype(scalars.size()));

    // A white-space character (grapheme cluster) separates words, together with any marks
    // that cling to it; runs collapse into one space and the ends are dropped.
    QString joined;
    bool pendingSpace = false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, replaced);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(replaced).sliced(start, end - start);
        start = end;
        if (cluster.isEmpty()) continue;
        if (isWhiteSpace(firstScalar(cluster))) {
            pendingSpace = true;
            continue;
        }
        // The space is written only once another word follows, so trailing white space never
        // reaches joined, and the emptiness test drops leading white space.
        if (pendingSpace && !joined.isEmpty()) joined.append(QLatin1Char(' '));
        pendingSpace = false;
        joined.append(cluster);
    }
    // A letter followed by a combining mark uses two of the max scalars even though it is one
    // cluster.
    return leftScalars(joined, max);
}

StationSettings StationSettings::normalized() const {
    StationSettings s = *this;
    s.brand = clean(brand, brandLimit);
    s.offer = clean(offer, offerLimit);
    s.customScript = clean(customScript, scriptLimit);
    s.voiceIdentifier = clean(voiceIdentifier, voiceIdentifierLimit);

    // s began as a copy, so its list is emptied while the loop reads the receiver's own list.
    s.messages.clear();
    QStringList composed; // the kept messages in composed form, for the duplicate test
    for (const QString& m : messages) {
        // The limit counts kept messages: of 14 with one blank and one repeat, the other 12 all
        // stay.
        if (s.messages.size() >= messageCount) break;
        const QString cleaned = clean(m, messageLimit);
        if (cleaned.isEmpty()) continue;
        // A letter typed as one code point or as base and mark gives one key; the first spelling
        // met is the one kept.
        const QString key = cleaned.normalized(QString::NormalizationForm_C);
        if (composed.contains(key)) continue;
        composed.append(key);
        s.messages.append(cleaned);
    }

    s.intervalBars = std::clamp(intervalBars, minIntervalBars, maxIntervalBars);
    // std::clamp would return NaN unchanged, hence the finite test; an infinite volume also
    // becomes 0.7, not 1.
    s.voiceVolume =
        std::isfinite(voiceVolume) ? std::clamp(voiceVolume, 0.0, 1.0) : defaultVoiceVolume;
    return s;
}

std::optional<StationSettings> StationSettings::fromJson(const QJsonValue& v, QString* error) {
    using json::readBool;
    using json::readString;
    const auto fail = [error](const char* why) -> std::optional<StationSettings> {
        if (error) *error = QString::fromUtf8(why);
        return std::nullopt;
    };
    if (!v.isObject()) return fail("Настройки станции должны быть объектом JSON.");
    const QJsonObject o = v.toObject();
    StationSettings s;
    // Preset so that an absent venue key maps back to the default venue below.
    QString venue = rawValue(s.venue);
    QJsonArray messages;
    if (!readBool(o, "enabled", s.enabled) || !readBool(o, "voiceEnabled", s.voiceEnabled) ||
        !readString(o, "brand", s.brand) || !readString(o, "venue", venue) ||
        !readString(o, "offer", s.offer) || !readString(o, "customScript", s.customScript) ||
        !json::readArray(o, "messages", messages) ||
        !json::readInt64(o, "intervalBars", s.intervalBars) ||
        !readBool(o, "daytimeAuto", s.daytimeAuto) ||
        !readString(o, "voiceIdentifier", s.voiceIdentifier) ||
        !json::readDouble(o, "voiceVolume", s.voiceVolume))
        return fail("В настройках станции значение неверного типа.");

    const auto known = stationVenueFromRawValue(venue);
    if (!known) return fail("В настройках станции неизвестный тип пространства.");
    s.venue = *known;

    for (const QJsonValue& m : messages) {
        if (!m.isString()) return fail("В настройках станции сообщение не является текстом.");
        s.messages.append(m.toString());
    }
    return s.normalized();
}

std::optional<StationSettings> StationSettings::fromCompact(const QByteArray& bytes) {
    return json::decodeObject<StationSettings>(bytes);
}

std::optional<QJsonObject> StationSettings::toJson() const {
    QJsonArray list;
    for (const QString& m : messages)
        list.append(m);
    return json::JsonWriter()
        .set("enabled", enabled)
        .set("voiceEnabled", voiceEnabled)
        .set("brand", brand)
        .set("venue", rawValue(venue))
        .set("offer", offer)
        .set("customScript", customScript)
        .set("messages", std::optional<QJsonArray>(list))
        .set("intervalBars", intervalBars)
        .set("daytimeAuto", daytimeAuto)
        .set("voiceIdentifier", voiceIdentifier)
        .set("voiceVolume", voiceVolume)
        .object();
}

std::optional<QByteArray> StationSettings::toCompact() const {
    return json::compact(toJson());
}

bool operator==(const StationSettings& a, const StationSettings& b) {
    // A NaN volume makes a record unequal even to itself; the scheduler compares normalized
    // records, where that cannot occur, or it would arm anew at each poll. Comparing sizes here
    // keeps b.messages[i] below in range.
    if (a.enabled != b.enabled || a.voiceEnabled != b.voiceEnabled || a.venue != b.venue ||
        a.intervalBars != b.intervalBars || a.daytimeAuto != b.daytimeAuto ||
        a.voiceVolume != b.voiceVolume || a.messages.size() != b.messages.size())
        return false;
    if (!sameText(a.brand, b.brand) || !sameText(a.offer, b.offer) ||
        !sameText(a.customScript, b.customScript) ||
        !sameText(a.voiceIdentifier, b.voiceIdentifier))
        return false;
    for (qsizetype i = 0; i < a.messages.size(); ++i)
        if (!sameText(a.messages[i], b.messages[i])) return false;
    return true;
}

} // namespace selvo
