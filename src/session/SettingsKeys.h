#pragma once
// Every entry the session keeps in the settings store, with its kind and the value in force
// when the entry is missing. Data entries hold compact JSON; their default is the default of
// the type they hold, so `defaultValue` is meaningful only for numbers, integers and booleans.
#include <QString>
#include <array>
#include <string_view>

namespace selvo {

enum class SettingKind { number, integer, boolean, text, data };

struct SettingKey {
    std::string_view name;
    SettingKind kind;
    double defaultValue;

    QString key() const { return QString::fromUtf8(name.data(), qsizetype(name.size())); }
};

namespace settings {

inline constexpr SettingKey drumDesign{"drumDesign.v1", SettingKind::data, 0};
inline constexpr SettingKey musicalIntent{"selvo.musical-intent.v1", SettingKind::data, 0};
inline constexpr SettingKey station{"station.v1", SettingKind::data, 0};
inline constexpr SettingKey retailProfile{"retailProfile.v1", SettingKind::text, 0};
inline constexpr SettingKey retailSnapshot{"retailSnapshot.v1", SettingKind::data, 0};
inline constexpr SettingKey lastMix{"lastMix", SettingKind::data, 0};
inline constexpr SettingKey favorites{"favorites", SettingKind::data, 0};
// Stored favourites that could not be read, kept aside before the list is written back.
inline constexpr SettingKey favoritesBackup{"favorites.unreadable", SettingKind::data, 0};
inline constexpr SettingKey volume{"volume", SettingKind::number, 0.5};
// Written by older versions only; read once at start-up to derive a sound mode.
inline constexpr SettingKey basicGoal{"basicGoal", SettingKind::text, 0};
inline constexpr SettingKey basicMood{"basicMood", SettingKind::text, 0};
inline constexpr SettingKey basicSnapshot{"basicSnapshot", SettingKind::data, 0};
inline constexpr SettingKey rituals{"rituals", SettingKind::data, 0};
// Stored rituals that could not be read, kept aside at start-up.
inline constexpr SettingKey ritualsBackup{"rituals.unreadable", SettingKind::data, 0};
inline constexpr SettingKey appearanceSelection{"appearanceSelection", SettingKind::integer, -1};
inline constexpr SettingKey scene{"scene", SettingKind::text, 0};
inline constexpr SettingKey character{"character", SettingKind::number, 0.5};
inline constexpr SettingKey balance{"balance", SettingKind::number, 0.5};
inline constexpr SettingKey wakeHour{"wakeHour", SettingKind::number, 7.5};
inline constexpr SettingKey sleepHour{"sleepHour", SettingKind::number, 23.5};
inline constexpr SettingKey cycleMinutes{"cycleMinutes", SettingKind::number, 110};
inline constexpr SettingKey adaptive{"adaptive", SettingKind::boolean, 1};
inline constexpr SettingKey heartSync{"heartSync", SettingKind::boolean, 0};
inline constexpr SettingKey cycles{"cycles", SettingKind::boolean, 1};
inline constexpr SettingKey modeState{"modeState.v1", SettingKind::data, 0};
// The community web page (an http or https address ending in "#community"); read only, and
// empty unless the user puts an address there.
inline constexpr SettingKey communityURL{"communityURL", SettingKind::text, 0};
// The weather client's: the city of the last forecast (as typed, trimmed), and the service's
// three addresses, read only, each empty unless the user puts one there (the public service's
// is then used): the geocoding and forecast base addresses and the attribution link's page.
inline constexpr SettingKey weatherCity{"weatherCity", SettingKind::text, 0};
inline constexpr SettingKey weatherGeocodingURL{"weatherGeocodingURL", SettingKind::text, 0};
inline constexpr SettingKey weatherForecastURL{"weatherForecastURL", SettingKind::text, 0};
inline constexpr SettingKey weatherAttributionURL{"weatherAttributionURL", SettingKind::text, 0};

inline constexpr std::array all{drumDesign,
                                musicalIntent,
                                station,
                                retailProfile,
                                retailSnapshot,
                                lastMix,
                                favorites,
                                volume,
                                basicGoal,
                                basicMood,
                                basicSnapshot,
                                rituals,
                                ritualsBackup,
                                appearanceSelection,
                                scene,
                                character,
                                balance,
                                wakeHour,
                                sleepHour,
                                cycleMinutes,
                                adaptive,
                                heartSync,
                                cycles,
                                modeState,
                                communityURL,
                                weatherCity,
                                weatherGeocodingURL,
                                weatherForecastURL,
                                weatherAttributionURL,
                                favoritesBackup};

} // namespace settings
} // namespace selvo
