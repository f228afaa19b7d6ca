#pragma once
// How the core picks its drum pattern: automatically (mode 0), from a point on the drum map
// (mode 1: x syncopation, y density) or from the listener's own bar (mode 2: kick, snare and hat
// as 16-step masks, bit i = step i). Switching mode keeps the map point and the own pattern.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>

namespace selvo {

struct DrumDesign {
    static constexpr int rowCount = 3; // 0 kick, 1 snare, 2 hat
    static constexpr int stepCount = 16;

    int mode = 0;
    double x = 0.35;
    double y = 0.45;
    std::uint32_t kick = 0x1111;
    std::uint32_t snare = 0x1010;
    std::uint32_t hat = 0x5555;

    friend bool operator==(const DrumDesign&, const DrumDesign&) = default;

    // Safe to store and send: a mode outside 0 to 2 becomes 0; x and y not finite become 0.5,
    // others are clamped to 0 to 1; each mask keeps its low 16 bits.
    DrumDesign bounded() const;

    // Whether the pattern has a hit there; false outside rows 0 to 2 or steps 0 to 15.
    bool contains(int row, int step) const;
    // Flips that hit and switches to the own pattern; out of range changes nothing.
    void toggle(int row, int step);
    // Takes the masks of built-in preset `index` (DrumPresets.h) and switches to the own
    // pattern, keeping x and y; an index that names no preset changes nothing.
    void applyPreset(int index);

    // All six keys required; masks are integers 0 to 4294967295; the result is bounded.
    // nullopt (with a description in `error` when given) otherwise.
    static std::optional<DrumDesign> fromJson(const QJsonValue& v, QString* error = nullptr);
    // All six keys, masks as held; nullopt when x or y is not finite.
    std::optional<QJsonObject> toJson() const;

    // The stored form: compact JSON.
    static std::optional<DrumDesign> decode(const QByteArray& data);
    std::optional<QByteArray> encode() const;

  private:
    std::uint32_t* row(int index);
    const std::uint32_t* row(int index) const;
};

} // namespace selvo
