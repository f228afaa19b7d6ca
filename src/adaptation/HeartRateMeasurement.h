#pragma once
// One notification of the heart-rate measurement characteristic (0x2A37), as the Bluetooth
// heart-rate service defines it: a flags byte, then the rate as one byte or, with flag bit 0,
// as a 16-bit little-endian value. Only the flags and the rate are read; energy expended and
// RR intervals are not. A pure function of the bytes.
#include <QByteArray>

namespace selvo {

struct HeartRateMeasurement {
    enum class Kind {
        ignored,   // too short, or a rate outside 30 to 220
        noContact, // the sensor supports contact detection and reports none
        reading,
    };

    static constexpr int minBpm = 30;
    static constexpr int maxBpm = 220;

    Kind kind = Kind::ignored;
    int bpm = 0; // set for a reading

    static HeartRateMeasurement parse(const QByteArray& value);
    bool operator==(const HeartRateMeasurement&) const = default;
};

} // namespace selvo
