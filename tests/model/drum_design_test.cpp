/*
 * Covers the drum design, a mode, a map point and three step masks, from JSON decoding and
 * encoding through bounding to edits by single hit or by preset. Decoding is strict about types
 * but lenient about ranges: a mistyped field loses the whole design, while an out-of-range one is
 * usually pulled back. Edits switch the mode to 2 and must ignore rows, steps and presets that do
 * not exist. The last test ties the preset table to the same bit layout, where bit s of a row's
 * mask is step s.
 */
#include "model/DrumDesign.h"
#include "model/DrumPresets.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

namespace selvo {
namespace {

std::optional<DrumDesign> decodeText(const QByteArray& text) {
    return DrumDesign::decode(text);
}

// The values are pasted in as raw JSON, so a case can pass null, a quoted number or an array where
// a number belongs. The default snare and hat, 4112 and 21845, are 0x1010 and 0x5555. Passing all
// the strings to one arg() call fills the places in a single pass.
QByteArray designJson(const char* mode, const char* x, const char* y, const char* kick,
                      const char* snare = "4112", const char* hat = "21845") {
    return QStringLiteral(R"({"mode":%1,"x":%2,"y":%3,"kick":%4,"snare":%5,"hat":%6})")
        .arg(QString::fromLatin1(mode), QString::fromLatin1(x), QString::fromLatin1(y),
             QString::fromLatin1(kick), QString::fromLatin1(snare), QString::fromLatin1(hat))
        .toUtf8();
}

TEST(DrumDesign, DefaultIsTheAutomaticDesign) {
    const DrumDesign d;
    EXPECT_EQ(d, (DrumDesign{0, 0.35, 0.45, 0x1111, 0x1010, 0x5555}));
    // The default has to be within bounds already, so bounding it changes nothing.
    EXPECT_EQ(d.bounded(), d);
}

TEST(DrumDesign, DecodingBoundsEveryField) {
    const struct {
        QByteArray json;
        DrumDesign expected;
    } cases[] = {
        {designJson("1", "0.2", "0.8", "257"), {1, 0.2, 0.8, 257, 0x1010, 0x5555}},
        {designJson("3", "0.2", "0.8", "257"), {0, 0.2, 0.8, 257, 0x1010, 0x5555}},
        {designJson("-1", "0.2", "0.8", "257"), {0, 0.2, 0.8, 257, 0x1010, 0x5555}},
        {designJson("1e30", "0.2", "0.8", "257"), {0, 0.2, 0.8, 257, 0x1010, 0x5555}},
        {designJson("2", "1.7", "-2", "257"), {2, 1, 0, 257, 0x1010, 0x5555}},
        {designJson("2", "0", "1", "65537", "4294967295", "0"), {2, 0, 1, 1, 0xFFFF, 0}},
        {designJson("2.0", "0.5", "0.5", "0"), {2, 0.5, 0.5, 0, 0x1010, 0x5555}},
    };
    // A mode outside 0 to 2 becomes 0, even 1e30, and a coordinate stops at the nearer end: 1.7
    // gives 1 and -2 gives 0. Masks keep their low 16 bits, so 65537, which is 0x10001, gives 1.
    for (const auto& c : cases) {
        const auto d = decodeText(c.json);
        ASSERT_TRUE(d) << c.json.constData();
        EXPECT_EQ(*d, c.expected) << c.json.constData();
    }
}

TEST(DrumDesign, MissingOrMistypedKeysFailTheWholeDecode) {
    // A mask must be a whole number that fits 32 unsigned bits: -1 and 4294967296 fail here,
    // although 4294967295 is accepted and trimmed in the test above. Likewise mode 1.5 fails where
    // 2.0 passes.
    const QByteArray cases[] = {
        R"({"mode":1,"x":0.2,"y":0.8,"kick":1,"snare":1})", // no hat
        R"({"x":0.2,"y":0.8,"kick":1,"snare":1,"hat":1})",  // no mode
        R"({"mode":1,"y":0.8,"kick":1,"snare":1,"hat":1})", // no x
        designJson("null", "0.2", "0.8", "1"),
        designJson("\"1\"", "0.2", "0.8", "1"),
        designJson("1.5", "0.2", "0.8", "1"),
        designJson("true", "0.2", "0.8", "1"),
        designJson("1", "\"0.2\"", "0.8", "1"),
        designJson("1", "0.2", "null", "1"),
        designJson("1", "0.2", "0.8", "-1"),
        designJson("1", "0.2", "0.8", "4294967296"),
        designJson("1", "0.2", "0.8", "1.5"),
        designJson("1", "0.2", "0.8", "1", "1", "[1]"),
        "[]",
        "",
    };
    for (const QByteArray& json : cases)
        EXPECT_FALSE(decodeText(json)) << json.constData();
}

TEST(DrumDesign, EncodingWritesSixKeysAndRoundTrips) {
    const DrumDesign d{1, 0.25, 0.75, 0x4A49, 0x9810, 0xFFFF};
    const auto data = d.encode();
    ASSERT_TRUE(data);
    EXPECT_EQ(QJsonDocument::fromJson(*data).object().size(), 6);
    EXPECT_EQ(DrumDesign::decode(*data), d);

    DrumDesign broken = d;
    // JSON has no form for NaN, so encode() returns nothing rather than a document that could not
    // be read back as the same design.
    broken.x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(broken.encode());
}

TEST(DrumDesign, BoundedCleansModeMapAndMasks) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A coordinate that is not finite goes to the middle, so minus infinity gives 0.5 and not 0;
    // finite ones such as -0.1 and 1.1 stop at the ends. 0x12345 loses its upper bits and becomes
    // 0x2345.
    EXPECT_EQ((DrumDesign{5, nan, -inf, 0xFFFF0001u, 0x10000u, 0x12345u}).bounded(),
              (DrumDesign{0, 0.5, 0.5, 0x0001, 0, 0x2345}));
    EXPECT_EQ((DrumDesign{-3, -0.1, 1.1, 1, 2, 3}).bounded(), (DrumDesign{0, 0, 1, 1, 2, 3}));
    EXPECT_EQ((DrumDesign{2, 0.3, 0.6, 1, 2, 3}).bounded(), (DrumDesign{2, 0.3, 0.6, 1, 2, 3}));
}

TEST(DrumDesign, ToggleFlipsOneHitAndSwitchesToTheOwnPattern) {
    DrumDesign d{0, 0.1, 0.9, 0, 0, 0};
    // Row 1 is the snare, so step 4 sets 1 << 4 = 0x10 there. The mode goes from 0 to 2 and stays
    // 2 when the second toggle clears the hit again.
    d.toggle(1, 4);
    EXPECT_EQ(d, (DrumDesign{2, 0.1, 0.9, 0, 1u << 4, 0}));
    EXPECT_TRUE(d.contains(1, 4));
    d.toggle(1, 4);
    EXPECT_EQ(d, (DrumDesign{2, 0.1, 0.9, 0, 0, 0}));

    // Steps 15 and 0 are the two ends of a mask: the highest bit, 0x8000, and the lowest, 0x0001.
    d.toggle(0, 15);
    d.toggle(2, 0);
    EXPECT_EQ(d.kick, 0x8000u);
    EXPECT_EQ(d.hat, 0x0001u);

    const DrumDesign automatic{0, 0.1, 0.9, 0, 0, 0};
    // The whole design is compared, so a refused toggle must not switch the mode either. The range
    // has to be checked before shifting, because shifting by a negative step is undefined in C++.
    const struct { int row, step; } outside[] = {{3, 0}, {-1, 0}, {0, 16}, {0, -1}};
    for (const auto& c : outside) {
        DrumDesign unchanged = automatic;
        unchanged.toggle(c.row, c.step);
        EXPECT_EQ(unchanged, automatic) << c.row << "/" << c.step;
        EXPECT_FALSE(DrumDesign{}.contains(c.row, c.step)) << c.row << "/" << c.step;
    }
    EXPECT_FALSE(DrumDesign{}.contains(2, -1));
}

TEST(DrumDesign, ContainsReadsTheLowSixteenBitsOnly) {
    // The design is built without bounded(), so bit 16 of the kick is still set. It must not show
    // up as a hit: bit 0 makes step 0 true, and step 1 stays false.
    const DrumDesign d{2, 0.5, 0.5, 0x10001u, 0x0100, 0x8000};
    EXPECT_TRUE(d.contains(0, 0));
    EXPECT_FALSE(d.contains(0, 1));
    EXPECT_TRUE(d.contains(1, 8));
    EXPECT_TRUE(d.contains(2, 15));
}

TEST(DrumDesign, ApplyPresetTakesItsMasksAndKeepsTheMapPoint) {
    DrumDesign d{1, 0.2, 0.7, 0x1, 0x2, 0x3};
    // Preset 4 is "half-time" in the table below. Its three masks replace the old ones and the
    // mode goes from 1 to 2, but x and y stay.
    d.applyPreset(4);
    EXPECT_EQ(d, (DrumDesign{2, 0.2, 0.7, 0x0441, 0x0100, 0x5555}));

    // With six presets, 6 is the first index past the end; a bad index leaves the mode alone as
    // well.
    for (int index : {6, -1, 1000}) {
        DrumDesign unchanged{1, 0.2, 0.7, 0x1, 0x2, 0x3};
        unchanged.applyPreset(index);
        EXPECT_EQ(unchanged, (DrumDesign{1, 0.2, 0.7, 0x1, 0x2, 0x3})) << index;
    }
}

TEST(TrackLibrary, SixPresetsWhoseMasksMarkTheirHits) {
    const auto& presets = TrackLibrary::presets();
    const struct {
        const char* id;
        const char* name;
        std::int64_t kick, snare, hat;
    } expected[] = {
        {"soft-pocket", "Мягкий карман", 0x0101, 0x1010, 0x4444},
        {"loose-steps", "Свободный шаг", 0x0841, 0x1010, 0x4424},
        {"steady-drive", "Ровный ход", 0x0941, 0x1010, 0x5555},
        {"broken-drive", "Ломаный ход", 0x4A49, 0x9810, 0xFFFF},
        {"half-time", "Полушаг", 0x0441, 0x0100, 0x5555},
        {"night-pocket", "Ночной карман", 0x0481, 0x9010, 0x9999},
    };
    // The loop indexes the expected table by preset, so a different count has to stop the test
    // here.
    ASSERT_EQ(presets.size(), std::size(expected));
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const TrackDrumPreset& p = presets[i];
        EXPECT_EQ(p.id, QString::fromUtf8(expected[i].id));
        EXPECT_EQ(p.name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(p.masks, (std::vector<std::int64_t>{expected[i].kick, expected[i].snare,
                                                      expected[i].hat}));
        ASSERT_EQ(p.steps.size(), 3u);
        for (std::size_t r = 0; r < 3; ++r) {
            ASSERT_EQ(p.steps[r].size(), 16u);
            // A preset carries its hits twice, as step values and as masks. Rebuilding the mask
            // from the non-zero steps shows that they agree: hits at steps 0 and 8 give 0x0101.
            std::int64_t mask = 0;
            for (std::size_t s = 0; s < 16; ++s)
                if (p.steps[r][s] != 0) mask |= std::int64_t{1} << s;
            EXPECT_EQ(mask, p.masks[r]) << p.id.toStdString() << " row " << r;
        }
        // Applying a preset reproduces exactly its hits.
        DrumDesign d{0, 0.5, 0.5, 0, 0, 0};
        // The design starts empty, so each hit that contains() finds comes from the preset.
        d.applyPreset(static_cast<int>(i));
        for (int r = 0; r < DrumDesign::rowCount; ++r)
            for (int s = 0; s < DrumDesign::stepCount; ++s)
                EXPECT_EQ(d.contains(r, s), p.steps[r][s] != 0);
    }
    EXPECT_EQ(TrackLibrary::cornerIDs, (std::array<int, 4>{0, 1, 2, 3}));
}

} // namespace
} // namespace selvo
