/*
 * Checks how a seed is mapped to one of ten bands and moved between bands, with the offset inside
 * the band kept where it fits. The band of a seed, the band's first and last seed and the move
 * itself must agree, so that choosing the band a seed is already in changes nothing. The palette
 * names are checked as a table of ten per theme.
 */
#include "model/Mix.h"
#include "model/MusicPalette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace selvo {
namespace {

TEST(MusicPalette, SeedMovesIntoTheChosenBandKeepingItsOffset) {
    // Seed 5 moved to band 3 becomes 314573 + 5 = 314578. A seed of 2000000 is not first cut to
    // 1048575, whose offset 104856 would give 104856; its larger offset runs to the end of band 0,
    // 104857.
    const struct {
        std::int64_t seed, select, expected;
    } cases[] = {
        {5, 3, 314578},
        {314578, 0, 5},
        {104857, 2, 314572}, // offset 104857 capped at the end of a 104857-seed band
        {104857, 0, 104857}, // its own band: unchanged
        {5, 12, 943724},     // select 12 behaves as 9
        {314578, -3, 5},     // select -3 behaves as 0
        {-40, 4, 419431},    // a negative seed counts as 0
        {2000000, 0, 104857},
        {std::numeric_limits<std::int64_t>::max(), 5, 629145},
        {std::numeric_limits<std::int64_t>::min(), 9, 943719},
        {1048575, 9, 1048575},
        {0, 9, 943719},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MusicPalette::seed(c.seed, c.select), c.expected)
            << "seed " << c.seed << " band " << c.select;
}

TEST(MusicPalette, SelectingTheCurrentBandKeepsEverySeedInRange) {
    // The stride samples about a thousand seeds spread over the ten bands.
    for (std::int64_t s = 0; s < Mix::seedCount; s += 997)
        ASSERT_EQ(MusicPalette::seed(s, MusicPalette::band(s)), s);
}

TEST(MusicPalette, BandsCutTheSeedRangeIntoTenths) {
    // A tenth of 1048576 is 104857.6, so starts are rounded up: band 2 begins at 209715.2, hence
    // 209716. Band lengths therefore alternate between 104857 and 104858 seeds.
    const std::int64_t starts[] = {0,      104858, 209716, 314573, 419431,
                                   524288, 629146, 734004, 838861, 943719};
    for (int b = 0; b < MusicPalette::bandCount; ++b) {
        EXPECT_EQ(MusicPalette::bandStart(b), starts[b]);
        EXPECT_EQ(MusicPalette::band(MusicPalette::bandStart(b)), b);
        EXPECT_EQ(MusicPalette::band(MusicPalette::bandEnd(b)), b);
    }
    const struct {
        std::int64_t seed;
        int band;
    } cases[] = {{104857, 0}, {104858, 1}, {1048575, 9}, {0, 0},
                 {524288, 5}, {-7, 0},     {5000000, 9}};
    // Out-of-range seeds fall into the nearest band, the first for -7 and the last for 5000000.
    for (const auto& c : cases)
        EXPECT_EQ(MusicPalette::band(c.seed), c.band) << c.seed;
}

TEST(MusicPalette, EveryThemeNamesTenPalettes) {
    const auto& names = MusicPalette::names();
    // Fixed entries from the first, a middle and the last theme would reveal rows or columns that
    // had shifted.
    EXPECT_EQ(names[0][0], QStringLiteral("Тихий рояль"));
    EXPECT_EQ(names[3][9], QStringLiteral("Пульсирующий шёлк"));
    EXPECT_EQ(names[6][9], QStringLiteral("Дальний свет"));
    for (const auto& theme : names)
        for (const QString& name : theme)
            EXPECT_FALSE(name.trimmed().isEmpty());
}

} // namespace
} // namespace selvo
