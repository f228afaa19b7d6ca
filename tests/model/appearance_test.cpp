/*
 * Checks the appearance() record of the music themes: one test walks the themes against tables
 * indexed by raw value, the other compares packed colours with the fractions or bytes they come
 * from. The tests share no state and ask for a fresh record each time. A changed palette, speed or
 * theme order therefore has to be changed here too.
 */
#include "model/MusicAppearance.h"

#include <gtest/gtest.h>

namespace selvo {
namespace {

TEST(MusicAppearance, SevenEntriesInThemeOrder) {
    const char* atmospheres[] = {"Тёплая комната", "После дождя", "Далёкая орбита",
                                 "Чистые линии",   "Синий час",   "Песчаный ветер",
                                 "Первые лучи"};
    const std::int64_t lineCounts[] = {31, 28, 14, 15, 23, 24, 7};
    const double speeds[] = {0.19, 0.24, 0.12, 0.16, 0.09, 0.10, 0.13};
    for (MusicTheme theme : allMusicThemes) {
        // The raw value indexes all three tables, so a new theme needs an entry in each, or the
        // reads run past their ends.
        const int i = rawValue(theme);
        const MusicAppearance a = appearance(theme);
        EXPECT_EQ(a.atmosphere, QString::fromUtf8(atmospheres[i]));
        EXPECT_EQ(static_cast<int>(a.orbStyle), i); // theme n draws style n
        EXPECT_EQ(a.lineCount, lineCounts[i]);
        EXPECT_GE(a.lineCount, 2); // the orb divides by lineCount - 1
        EXPECT_EQ(a.animationSpeed, speeds[i]);
        for (Rgba c : {a.background, a.panel, a.accent, a.secondary, a.muted, a.text})
            EXPECT_EQ(alpha(c), 255);
    }
    EXPECT_EQ(appearance(MusicTheme::dawn).orbStyle, MusicOrbStyle::chimes);
    EXPECT_EQ(appearance(MusicTheme::keys).motionAmplitude, 0.055);
}

TEST(MusicAppearance, ColoursAreRgbaBytes) {
    // Fractions round to the nearest byte; themes 5 and 6 are given in bytes.
    EXPECT_EQ(appearance(MusicTheme::keys).accent, 0xF2C487FFu);     // 0.95, 0.77, 0.53
    EXPECT_EQ(appearance(MusicTheme::keys).background, 0x17130FFFu); // 0.09, 0.073, 0.06
    EXPECT_EQ(appearance(MusicTheme::desert).accent, 0xECB87FFFu);   // 236, 184, 127
    EXPECT_EQ(appearance(MusicTheme::dawn).text, 0xEDF9F3FFu);       // 237, 249, 243
    const Rgba secondary = appearance(MusicTheme::space).secondary;  // 0.63, 0.54, 0.94
    // 0.63 * 255 = 160.65 rounds up to 161; cutting off the fraction would give 160.
    EXPECT_EQ(red(secondary), 161);
    EXPECT_EQ(green(secondary), 138);
    EXPECT_EQ(blue(secondary), 240);
}

} // namespace
} // namespace selvo
