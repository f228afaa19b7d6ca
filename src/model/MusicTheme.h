#pragma once
// The seven music themes. A mix holds its theme as a real number; the core takes it as the
// theme parameter. Applying a theme writes its musical preset into a mix; each theme also has a
// fixed look (MusicAppearance.h).
#include <QString>
#include <array>
#include <optional>

namespace selvo {

struct Mix;

enum class MusicTheme { keys, lofi, space, minimal, night, desert, dawn };

inline constexpr std::array<MusicTheme, 7> allMusicThemes{
    MusicTheme::keys,  MusicTheme::lofi,   MusicTheme::space, MusicTheme::minimal,
    MusicTheme::night, MusicTheme::desert, MusicTheme::dawn};

constexpr int rawValue(MusicTheme theme) {
    return static_cast<int>(theme);
}

// 0 to 6; any other number, negative ones included, gives no theme.
std::optional<MusicTheme> musicThemeFromRawValue(long long raw);
// The theme of a mix's theme number: truncated toward zero; a number that names no theme (NaN
// included) gives keys, as every caller wants.
MusicTheme musicThemeOrKeys(double number);

// "keys", "lofi", ...: the stored name of a theme in mix documents.
QString caseName(MusicTheme theme);
// Exactly the seven case names; "Keys" or " keys" give no theme.
std::optional<MusicTheme> musicThemeFromCaseName(const QString& name);

// The Russian name shown to the listener ("Тихие клавиши", ...).
QString title(MusicTheme theme);

// A copy of `to` with the theme's musical preset: the pad, melody, bass and drum levels, the
// tempo and the theme number; desert and dawn also set noise, rain, ocean and brightness and
// couple the noise warmth to the new brightness. Every other field stays.
Mix apply(MusicTheme theme, const Mix& to);

} // namespace selvo
