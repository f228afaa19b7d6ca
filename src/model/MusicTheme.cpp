/*
 * Turns numbers and stored names into themes and writes a theme's preset into a mix. The raw value
 * is the shared index: presets, case names and titles are arrays in enum order, so a new theme
 * needs an entry at the same position in each. apply() stores that raw value in the mix as a real
 * number, and musicThemeOrKeys() turns such a number back into a theme.
 */
#include "model/MusicTheme.h"

#include "model/Mix.h"
#include "model/Numbers.h"
#include "model/RawValue.h"

namespace selvo {

namespace {

// A theme's musical preset; the ambience levels only for the themes that carry their own.
struct ThemePreset {
    double pad, melody, bass, drums, tempo; // levels 0 to 1; tempo in beats per minute
    // When false, the mix keeps its own noise, rain, ocean and brightness, and the four zeros that
    // end the row are never read.
    bool ownAmbience;
    double noise, rain, ocean, brightness; // levels 0 to 1
};

constexpr std::array<ThemePreset, 7> presets{{
    {0.28, 0.72, 0.3, 0.0, 64, false, 0, 0, 0, 0},
    {0.22, 0.65, 0.5, 0.38, 78, false, 0, 0, 0, 0},
    {0.7, 0.55, 0.22, 0.0, 48, false, 0, 0, 0, 0},
    {0.16, 0.68, 0.3, 0.08, 88, false, 0, 0, 0, 0},
    {0.55, 0.28, 0.14, 0.0, 40, false, 0, 0, 0, 0},
    {0.16, 0.76, 0.42, 0.1, 68, true, 0.2, 0.0, 0.0, 0.08},
    {0.58, 0.48, 0.22, 0.0, 52, true, 0.08, 0.0, 0.04, 0.35},
}};

} // namespace

std::optional<MusicTheme> musicThemeFromRawValue(long long raw) {
    if (raw < 0 || raw >= static_cast<long long>(allMusicThemes.size())) return std::nullopt;
    return static_cast<MusicTheme>(raw);
}

// The limits lie one step outside the valid numbers on both sides. 6.9 truncates to 6 and gives
// dawn; 7 and above end as 7, NaN as -1, and neither names a theme, so keys results.
MusicTheme musicThemeOrKeys(double number) {
    // Out-of-range numbers saturate to -1, which names no theme.
    const auto raw =
        saturatingTrunc(number, -1, static_cast<std::int64_t>(allMusicThemes.size()), -1);
    return musicThemeFromRawValue(raw).value_or(MusicTheme::keys);
}

QString caseName(MusicTheme theme) {
    // These strings are written into mix documents, so renaming one would leave existing documents
    // with a theme name that is no longer found.
    static const std::array<QString, 7> names{QStringLiteral("keys"),  QStringLiteral("lofi"),
                                              QStringLiteral("space"), QStringLiteral("minimal"),
                                              QStringLiteral("night"), QStringLiteral("desert"),
                                              QStringLiteral("dawn")};
    return names[static_cast<std::size_t>(rawValue(theme))];
}

std::optional<MusicTheme> musicThemeFromCaseName(const QString& name) {
    // Compares against caseName() itself, so writing and reading share one list of names.
    return caseNamed(allMusicThemes, name, [](MusicTheme theme) { return caseName(theme); });
}

QString title(MusicTheme theme) {
    static const std::array<QString, 7> titles{QStringLiteral("Тихие клавиши"),
                                               QStringLiteral("Лоу-фай"),
                                               QStringLiteral("Космос"),
                                               QStringLiteral("Минимализм"),
                                               QStringLiteral("Ночной эмбиент"),
                                               QStringLiteral("Дюны"),
                                               QStringLiteral("Стеклянный рассвет")};
    return titles[static_cast<std::size_t>(rawValue(theme))];
}

Mix apply(MusicTheme theme, const Mix& to) {
    const ThemePreset& p = presets[static_cast<std::size_t>(rawValue(theme))];
    Mix mix = to;
    mix.pad = p.pad;
    mix.melody = p.melody;
    mix.bass = p.bass;
    mix.drums = p.drums;
    mix.tempo = p.tempo;
    if (p.ownAmbience) {
        mix.noise = p.noise;
        mix.rain = p.rain;
        mix.ocean = p.ocean;
        mix.brightness = p.brightness;
        // Must follow the brightness assignment, as it reads the new value: desert's 0.08 gives a
        // noise warmth of 0.92, dawn's 0.35 gives 0.65.
        mix.noiseShape.warmth = 1.0 - mix.brightness;
    }
    mix.theme = static_cast<double>(rawValue(theme));
    return mix;
}

} // namespace selvo
