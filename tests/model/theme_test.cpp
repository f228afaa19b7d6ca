/*
 * Checks how themes, scales and rhythm presets convert to and from numbers and texts, and what
 * applying a theme does to a mix. The apply tests for lofi, desert and dawn share one pattern:
 * copy the starting mix, change just the fields the theme should set, then compare whole mixes. A
 * field overwritten by accident therefore fails the comparison without being named in the test.
 * The lookup tests add near misses, such as a wrong case or a number one past the end, that must
 * give no result.
 */
#include "model/Mix.h"
#include "model/MusicScale.h"
#include "model/MusicTheme.h"
#include "model/RhythmPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace selvo {
namespace {

// A mix whose every field differs from the defaults and from every theme preset, so that a
// field the theme must keep shows up if it is overwritten.
Mix distinctiveMix() {
    Mix m;
    // These numbers are compared, not judged: no test asks whether this mix is valid. A field
    // added to Mix needs a distinct value here too, or a theme that resets it to its default would
    // go unnoticed.
    m.noise = 0.61;
    m.rain = 0.43;
    m.ocean = 0.37;
    m.binaural = 0.12;
    m.pulse = 0.21;
    m.carrier = 211;
    m.beat = 7.5;
    m.bpm = 93;
    m.brightness = 0.3;
    m.rhythmMode = 1;
    m.noiseShape = {0.11, 0.7};
    m.rainShape = {0.12, 0.13};
    m.oceanShape = {0.14, 0.15};
    m.padShape = {0.16, 0.17};
    m.melodyShape = {0.18, 0.19};
    m.bassShape = {0.2, 0.21};
    m.drumsShape = {0.22, 0.23};
    m.pulseShape = {0.24, 0.25};
    m.scale = 4;
    m.tonic = 9;
    m.seed = 777;
    m.shapeVersion = 1;
    return m;
}

TEST(MusicTheme, RawValuesOutsideZeroToSixNameNoTheme) {
    EXPECT_EQ(musicThemeFromRawValue(0), MusicTheme::keys);
    EXPECT_EQ(musicThemeFromRawValue(6), MusicTheme::dawn);
    // The numbers on either side of the range give an empty result here; the fallback to keys
    // belongs to musicThemeOrKeys alone.
    EXPECT_FALSE(musicThemeFromRawValue(7));
    EXPECT_FALSE(musicThemeFromRawValue(-1));
    EXPECT_FALSE(musicScaleFromRawValue(10));
    EXPECT_FALSE(musicScaleFromRawValue(-1));
    EXPECT_EQ(musicScaleFromRawValue(9), MusicScale::phrygianDominant);
}

TEST(MusicTheme, MixThemeNumbersTruncateAndFallBackToKeys) {
    // Truncation goes towards zero, so 5.9 becomes 5 (desert) and -0.5 becomes 0, which is keys by
    // its own number rather than by fallback. -1 and 7 do fall back. NaN, infinity and 1e300 have
    // no int value and casting them is undefined in C++, so the range has to be checked before the
    // cast.
    const struct {
        double number;
        MusicTheme theme;
    } cases[] = {
        {0.0, MusicTheme::keys},
        {5.9, MusicTheme::desert},
        {6.0, MusicTheme::dawn},
        {-0.5, MusicTheme::keys},
        {-1.0, MusicTheme::keys},
        {7.0, MusicTheme::keys},
        {1e300, MusicTheme::keys},
        {std::numeric_limits<double>::quiet_NaN(), MusicTheme::keys},
        {-std::numeric_limits<double>::infinity(), MusicTheme::keys},
    };
    for (const auto& c : cases)
        EXPECT_EQ(musicThemeOrKeys(c.number), c.theme) << c.number;
}

TEST(MusicTheme, CaseNamesAreExactAndTitlesAreRussian) {
    // Indexed by raw value, so the order must follow the theme numbers. A new theme needs its name
    // added at that index, or the loop reads past the end of the array.
    const char* names[] = {"keys", "lofi", "space", "minimal", "night", "desert", "dawn"};
    for (MusicTheme theme : allMusicThemes) {
        EXPECT_EQ(caseName(theme), QString::fromLatin1(names[rawValue(theme)]));
        EXPECT_EQ(musicThemeFromCaseName(caseName(theme)), theme);
    }
    EXPECT_FALSE(musicThemeFromCaseName(QStringLiteral("Keys")));
    EXPECT_FALSE(musicThemeFromCaseName(QStringLiteral(" keys")));
    EXPECT_EQ(title(MusicTheme::keys), QStringLiteral("Тихие клавиши"));
    EXPECT_EQ(title(MusicTheme::night), QStringLiteral("Ночной эмбиент"));
    EXPECT_EQ(title(MusicTheme::dawn), QStringLiteral("Стеклянный рассвет"));
}

TEST(MusicTheme, PlainThemeSetsMusicAndKeepsEverythingElse) {
    const Mix before = distinctiveMix();
    const Mix after = apply(MusicTheme::lofi, before);

    // Lofi sets four levels, the tempo and its own number. Noise, rain, ocean, brightness and the
    // shapes must come through from the starting mix, unlike with desert and dawn.
    Mix expected = before;
    expected.pad = 0.22;
    expected.melody = 0.65;
    expected.bass = 0.5;
    expected.drums = 0.38;
    expected.tempo = 78;
    expected.theme = 1.0;
    EXPECT_EQ(after, expected);
}

TEST(MusicTheme, DesertAndDawnAlsoSetTheirAmbienceAndNoiseWarmth) {
    const struct {
        MusicTheme theme;
        double pad, melody, bass, drums, tempo, noise, rain, ocean, brightness, warmth;
    } cases[] = {
        {MusicTheme::desert, 0.16, 0.76, 0.42, 0.1, 68, 0.2, 0, 0, 0.08, 0.92},
        {MusicTheme::dawn, 0.58, 0.48, 0.22, 0, 52, 0.08, 0, 0.04, 0.35, 0.65},
    };
    for (const auto& c : cases) {
        const Mix before = distinctiveMix();
        const Mix after = apply(c.theme, before);
        Mix expected = before;
        expected.pad = c.pad;
        expected.melody = c.melody;
        expected.bass = c.bass;
        expected.drums = c.drums;
        expected.tempo = c.tempo;
        expected.noise = c.noise;
        expected.rain = c.rain;
        expected.ocean = c.ocean;
        expected.brightness = c.brightness;
        expected.theme = rawValue(c.theme);
        // Warmth is taken from the result so that the exact comparison of whole mixes passes over
        // it; the tolerant EXPECT_DOUBLE_EQ below is what checks it.
        expected.noiseShape.warmth = after.noiseShape.warmth;
        EXPECT_EQ(after, expected) << rawValue(c.theme);
        EXPECT_DOUBLE_EQ(after.noiseShape.warmth, c.warmth);
        EXPECT_EQ(after.noiseShape.complexity, before.noiseShape.complexity);
    }
}

TEST(MusicTheme, EveryThemeGivesAPlayableMix) {
    for (MusicTheme theme : allMusicThemes) {
        const Mix m = apply(theme, Mix{});
        EXPECT_TRUE(m.isValid()) << rawValue(theme);
        EXPECT_EQ(m.theme, rawValue(theme));
    }
}

TEST(MusicScale, TextsAndTonicNames) {
    EXPECT_EQ(title(MusicScale::automatic), QStringLiteral("По музыкальной теме"));
    EXPECT_EQ(
        detail(MusicScale::automatic),
        QStringLiteral("Лад выбирает музыкальная тема. Аккорды, мелодия и бас играют вместе."));
    // The separator is a middle dot with a blank on each side.
    EXPECT_EQ(title(MusicScale::dorian), QString::fromUtf8("Дорийский \u00B7 джаз"));
    EXPECT_EQ(title(MusicScale::phrygianDominant), QStringLiteral("Фригийский доминантный"));
    for (MusicScale scale : allMusicScales) {
        EXPECT_FALSE(title(scale).isEmpty());
        EXPECT_TRUE(detail(scale).endsWith(QLatin1Char('.')));
    }
    // The index counts semitones up from C. The spelling is fixed for each place: 1 is written as
    // C sharp, but 10 as B flat rather than A sharp.
    const auto& tonics = tonicNames();
    EXPECT_EQ(tonics[0], QString::fromUtf8("До \u00B7 C"));
    EXPECT_EQ(tonics[1], QString::fromUtf8("До\u266F \u00B7 C\u266F"));
    EXPECT_EQ(tonics[10], QString::fromUtf8("Си\u266D \u00B7 B\u266D"));
    EXPECT_EQ(tonics[11], QString::fromUtf8("Си \u00B7 B"));
}

TEST(RhythmPreset, OnlyTheExactLabelNamesAPreset) {
    // The raw value is the Russian label itself, so neither the English case name nor a lower-case
    // first letter is accepted. Rewording a label also changes which text the lookup recognises.
    EXPECT_EQ(rhythmPresetFromRawValue(QStringLiteral("Тета")), RhythmPreset::theta);
    EXPECT_FALSE(rhythmPresetFromRawValue(QStringLiteral("theta")));
    EXPECT_FALSE(rhythmPresetFromRawValue(QStringLiteral("тета")));
    for (RhythmPreset preset : allRhythmPresets)
        EXPECT_EQ(rhythmPresetFromRawValue(rawValue(preset)), preset);
    EXPECT_EQ(rawValue(RhythmPreset::off), QStringLiteral("Без ритма"));
    EXPECT_EQ(rawValue(RhythmPreset::heart), QStringLiteral("По пульсу"));
}

} // namespace
} // namespace selvo
