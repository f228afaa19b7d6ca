/*
 * Maps a theme to its row of constants through a single switch. Colours enter either as fractions,
 * which are rounded first, or as ready byte values; both routes end in the packed layout that
 * red(), green(), blue() and alpha() take apart. Nothing is cached, so each call builds a new
 * value.
 */
#include "model/MusicAppearance.h"

#include <array>

namespace selvo {

namespace {

// A channel given as a fraction of 1, rounded to the nearest of 256 levels.
constexpr std::uint32_t unit(double v) {
    // The cast truncates, so the added 0.5 makes it round: 0.95 gives 242.25 + 0.5 = 242.75, hence
    // 242. The argument must lie in 0 to 1, as 1.01 would give 258, which no longer fits a
    // channel.
    return static_cast<std::uint32_t>(v * 255.0 + 0.5);
}

// Packs an opaque colour: bytes(28, 18, 14) is 0x1C120EFF. Each argument must be at most 255, or
// its upper bits would run into the channel to its left.
constexpr Rgba bytes(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
}

constexpr Rgba rgb(double r, double g, double b) {
    return bytes(unit(r), unit(g), unit(b));
}

} // namespace

// The rows are positional and follow the field order of MusicAppearance: title, background, panel,
// accent, secondary, muted, text, then style, speed, line count and amplitude. Two swapped colours
// would still compile, so compare with the struct when editing.
MusicAppearance appearance(MusicTheme theme) {
    switch (theme) {
    case MusicTheme::keys:
        return {QStringLiteral("Тёплая комната"),
                rgb(0.09, 0.073, 0.06),
                rgb(0.145, 0.115, 0.088),
                rgb(0.95, 0.77, 0.53),
                rgb(0.73, 0.55, 0.35),
                rgb(0.72, 0.66, 0.58),
                rgb(0.97, 0.94, 0.88),
                MusicOrbStyle::petals,
                0.19,
                31,
                0.055};
    case MusicTheme::lofi:
        return {QStringLiteral("После дождя"),
                rgb(0.1, 0.065, 0.095),
                rgb(0.17, 0.105, 0.146),
                rgb(0.95, 0.64, 0.62),
                rgb(0.65, 0.49, 0.73),
                rgb(0.74, 0.63, 0.7),
                rgb(0.98, 0.93, 0.94),
                MusicOrbStyle::vinyl,
                0.24,
                28,
                0.035};
    case MusicTheme::space:
        return {QStringLiteral("Далёкая орбита"),
                rgb(0.035, 0.06, 0.115),
                rgb(0.065, 0.105, 0.18),
                rgb(0.52, 0.82, 0.95),
                rgb(0.63, 0.54, 0.94),
                rgb(0.6, 0.69, 0.8),
                rgb(0.91, 0.96, 0.99),
                MusicOrbStyle::orbit,
                0.12,
                14,
                0.06};
    case MusicTheme::minimal:
        return {QStringLiteral("Чистые линии"),
                rgb(0.065, 0.08, 0.07),
                rgb(0.105, 0.135, 0.111),
                rgb(0.78, 0.88, 0.59),
                rgb(0.43, 0.67, 0.6),
                rgb(0.65, 0.73, 0.64),
                rgb(0.94, 0.97, 0.91),
                MusicOrbStyle::geometry,
                0.16,
                15,
                0.025};
    case MusicTheme::night:
        return {QStringLiteral("Синий час"),
                rgb(0.045, 0.045, 0.09),
                rgb(0.085, 0.08, 0.155),
                rgb(0.7, 0.72, 0.94),
                rgb(0.42, 0.49, 0.73),
                rgb(0.64, 0.65, 0.77),
                rgb(0.93, 0.93, 0.98),
                MusicOrbStyle::tides,
                0.09,
                23,
                0.045};
    case MusicTheme::desert:
        return {QStringLiteral("Песчаный ветер"),
                bytes(28, 18, 14),
                bytes(48, 32, 25),
                bytes(236, 184, 127),
                bytes(185, 102, 69),
                bytes(191, 161, 140),
                bytes(250, 234, 219),
                MusicOrbStyle::dunes,
                0.10,
                24,
                0.045};
    case MusicTheme::dawn:
        return {QStringLiteral("Первые лучи"),
                bytes(12, 34, 36),
                bytes(20, 56, 58),
                bytes(154, 219, 208),
                bytes(233, 201, 157),
                bytes(140, 181, 175),
                bytes(237, 249, 243),
                MusicOrbStyle::chimes,
                0.13,
                7,
                0.025};
    }
    // Reached only when `theme` holds a number outside the enumerators, for example after an
    // unchecked cast. The call goes one level deep, because keys has its own case.
    return appearance(MusicTheme::keys);
}

} // namespace selvo
