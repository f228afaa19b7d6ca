// Heart-rate measurement notifications: 8- and 16-bit rates, the contact flags, the accepted
// range.
#include "adaptation/HeartRateMeasurement.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace selvo {
namespace {

using Kind = HeartRateMeasurement::Kind;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

TEST(HeartRateMeasurementTest, ReadsTheRateAndTheContactFlags) {
    const struct {
        QByteArray value;
        HeartRateMeasurement expected;
    } cases[] = {
        {bytes({0x00, 72}), {Kind::reading, 72}},
        {bytes({0x01, 0x48, 0x00}), {Kind::reading, 72}},
        {bytes({0x01, 0x48}), {Kind::ignored, 0}}, // 16-bit rate cut short
        {bytes({0x00}), {Kind::ignored, 0}},
        {QByteArray(), {Kind::ignored, 0}},
        {bytes({0x04, 72}), {Kind::noContact, 0}},   // contact supported, not detected
        {bytes({0x05, 0x48}), {Kind::noContact, 0}}, // contact counts before the length
        {bytes({0x06, 72}), {Kind::reading, 72}},    // contact detected
        {bytes({0x02, 72}), {Kind::reading, 72}},
        {bytes({0x10, 72, 0x20, 0x03}), {Kind::reading, 72}}, // RR intervals are not read
        {bytes({0x00, 29}), {Kind::ignored, 0}},
        {bytes({0x00, 30}), {Kind::reading, 30}},
        {bytes({0x00, 220}), {Kind::reading, 220}},
        {bytes({0x00, 221}), {Kind::ignored, 0}},
        {bytes({0x01, 0x00, 0x01}), {Kind::ignored, 0}}, // 256
        {bytes({0x01, 0xDC, 0x00}), {Kind::reading, 220}},
        {bytes({0xFF, 0xFF, 0xFF}), {Kind::ignored, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeartRateMeasurement::parse(c.value), c.expected) << c.value.toHex().data();
}

} // namespace
} // namespace selvo
