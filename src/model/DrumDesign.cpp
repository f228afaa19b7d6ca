/*
 * Turns a drum pattern into JSON and back and edits it as three 16-bit rows. Input from JSON
 * passes through `bounded`, while edits check their indices first and leave the pattern unchanged
 * when one is out of range. `toggle` and `applyPreset` both end in mode 2, so an edited bar is
 * also the chosen one.
 */
#include "model/DrumDesign.h"

#include "model/DrumPresets.h"
#include "model/Json.h"
#include "model/LayerShape.h"

#include <algorithm>
#include <array>
#include <utility>

namespace selvo {

namespace {

constexpr std::uint32_t stepMask = 0xFFFFu;
// Wider than `stepMask`: masks up to 32 bits are accepted, then cut to the 16 steps.
constexpr std::int64_t maskMax = 4294967295;

// 0 automatic, 1 drum map, 2 own pattern.
constexpr int lastMode = 2;

bool validMode(int mode) {
    return mode >= 0 && mode <= lastMode;
}

} // namespace

std::uint32_t* DrumDesign::row(int index) {
    // `as_const` selects the const overload; without it this function would call itself forever.
    // Casting const away is allowed because the object here is not const.
    return const_cast<std::uint32_t*>(std::as_const(*this).row(index));
}

const std::uint32_t* DrumDesign::row(int index) const {
    switch (index) {
    case 0:
        return &kick;
    case 1:
        return &snare;
    case 2:
        return &hat;
    default:
        return nullptr;
    }
}

DrumDesign DrumDesign::bounded() const {
    DrumDesign b = *this;
    if (!validMode(mode)) b.mode = 0;
    b.x = cleanedShapeValue(x);
    b.y = cleanedShapeValue(y);
    b.kick &= stepMask;
    b.snare &= stepMask;
    b.hat &= stepMask;
    return b;
}

bool DrumDesign::contains(int rowIndex, int step) const {
    const std::uint32_t* mask = row(rowIndex);
    // The step is checked before the shift, since shifting by 32 or more is undefined. Hat 0x5555
    // at step 2 gives 0x1555, whose low bit is 1: a hit.
    if (!mask || step < 0 || step >= stepCount) return false;
    return (*mask >> step) & 1u;
}

void DrumDesign::toggle(int rowIndex, int step) {
    std::uint32_t* mask = row(rowIndex);
    if (!mask || step < 0 || step >= stepCount) return;
    *mask ^= 1u << step;
    // Set even when the flip removed a hit: kick 0x1111 at step 0 becomes 0x1110.
    mode = 2;
}

void DrumDesign::applyPreset(int index) {
    const auto& presets = TrackLibrary::presets();
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size()) return;
    const auto& masks = presets[static_cast<std::size_t>(index)].masks;
    // Checked before the first row is written, so a preset is taken whole or not at all.
    if (masks.size() != static_cast<std::size_t>(rowCount)) return;
    for (int r = 0; r < rowCount; ++r)
        *row(r) = static_cast<std::uint32_t>(
                      std::clamp<std::int64_t>(masks[static_cast<std::size_t>(r)], 0, maskMax)) &
                  stepMask;
    mode = 2;
}

std::optional<DrumDesign> DrumDesign::fromJson(const QJsonValue& v, QString* error) {
    auto fail = [error](const QString& text) -> std::optional<DrumDesign> {
        if (error) *error = text;
        return std::nullopt;
    };
    auto wrong = [&fail](const char* key) {
        return fail(QStringLiteral("в ритмическом рисунке нет допустимого значения «%1»")
                        .arg(QString::fromLatin1(key)));
    };
    if (!v.isObject()) return fail(QStringLiteral("ритмический рисунок должен быть объектом JSON"));
    const QJsonObject o = v.toObject();
    DrumDesign d;

    // An integer outside 0 to 2 is read as 0, whereas a fraction such as 1.5 fails the document.
    if (!json::readChoice(o, QStringLiteral("mode"), d.mode, 0, lastMode, json::Need::required))
        return wrong("mode");

    if (!json::readDouble(o, QStringLiteral("x"), d.x, json::Need::required)) return wrong("x");
    if (!json::readDouble(o, QStringLiteral("y"), d.y, json::Need::required)) return wrong("y");

    const std::array<std::pair<const char*, std::uint32_t DrumDesign::*>, 3> masks{
        {{"kick", &DrumDesign::kick}, {"snare", &DrumDesign::snare}, {"hat", &DrumDesign::hat}}};
    for (const auto& [key, field] : masks) {
        // Read as 64 bits because 4294967295 does not fit an `int`. A mask of 65537 (0x10001) is
        // accepted and `bounded` leaves 1.
        std::int64_t mask = 0;
        if (!json::readInt64(o, QString::fromLatin1(key), mask, json::Need::required) || mask < 0 ||
            mask > maskMax)
            return wrong(key);
        d.*field = static_cast<std::uint32_t>(mask);
    }
    return d.bounded();
}

std::optional<QJsonObject> DrumDesign::toJson() const {
    // The masks are widened explicitly: `set` has no unsigned overload, so passing one directly
    // would be ambiguous.
    return json::JsonWriter()
        .set(QStringLiteral("mode"), mode)
        .set(QStringLiteral("x"), x)
        .set(QStringLiteral("y"), y)
        .set(QStringLiteral("kick"), static_cast<std::int64_t>(kick))
        .set(QStringLiteral("snare"), static_cast<std::int64_t>(snare))
        .set(QStringLiteral("hat"), static_cast<std::int64_t>(hat))
        .object();
}

std::optional<DrumDesign> DrumDesign::decode(const QByteArray& data) {
    return json::decodeObject<DrumDesign>(data);
}

std::optional<QByteArray> DrumDesign::encode() const {
    return json::compact(toJson());
}

} // namespace selvo
