/*
 * Decodes one notification without keeping any state, checking the size before each read and
 * returning the default `ignored` result for unusable data.
 */
#include "adaptation/HeartRateMeasurement.h"

namespace selvo {

HeartRateMeasurement HeartRateMeasurement::parse(const QByteArray& value) {
    if (value.size() < 2) return {};
    const auto byte = [&](int i) { return static_cast<unsigned>(static_cast<quint8>(value[i])); };
    const unsigned flags = byte(0);
    // Bit 2: contact supported; bit 1: contact detected.
    if ((flags & 6u) == 4u) return {Kind::noContact, 0};
    unsigned rate = byte(1);
    if (flags & 1u) {
        if (value.size() < 3) return {};
        // Bytes 01 2C 01 give 0x012C = 300, which the range check ignores.
        rate |= byte(2) << 8;
    }
    if (rate < unsigned(minBpm) || rate > unsigned(maxBpm)) return {};
    return {Kind::reading, int(rate)};
}

} // namespace selvo
