/*
 * Checks the built-in commercial catalogue, from its decoded text to the mixes it leads to. The
 * tables repeat the expected presets, keyframes and templates by hand, so a change to the product
 * text has to be made here too. The tests then follow the data: JSON is decoded or refused with a
 * reason, keyframes give an overlay for an hour, and a preset joins that overlay with its mode
 * recipe into a mix. The built-in catalogue is one shared object, so tests that need other values
 * fill a CommercialData or copy a preset.
 */
#include "model/ModeRecipe.h"
#include "station/CommercialCatalog.h"
#include "station/RetailPreset.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

// The numbers are those of the preset before any day overlay. In each row the third tuning value
// equals `warmth`, so a change to one calls for a look at the other.
struct PresetRow {
    const char* id;
    const char* name;
    const char* detail;
    StationVenue venue;
    SoundMode mode;
    double tempo, intensity, warmth;
    ModeTuning tuning;
};

// The catalogue as the product defines it.
const PresetRow presetTable[] = {
    {"cafe",
     "Кофейня",
     "Камерные клавиши и свободный грув для разговоров",
     StationVenue::cafe,
     SoundMode::flow,
     76,
     0.76,
     0.78,
     {0.42, 0.38, 0.78, 0.02}},
    {"shop",
     "Магазин",
     "Лёгкое движение и ясная мелодия",
     StationVenue::shop,
     SoundMode::flow,
     88,
     0.88,
     0.6,
     {0.48, 0.56, 0.6, 0}},
    {"showroom",
     "Шоурум",
     "Воздушный фон с редкими музыкальными акцентами",
     StationVenue::showroom,
     SoundMode::space,
     62,
     0.72,
     0.62,
     {0.36, 0.18, 0.62, 0}},
    {"workspace",
     "Рабочее пространство",
     "Сдержанный ритм и спокойный передний план",
     StationVenue::workspace,
     SoundMode::gather,
     68,
     0.72,
     0.72,
     {0.3, 0.28, 0.72, 0.02}},
    {"hotel",
     "Лобби",
     "Мягкие переходы и просторное послезвучие",
     StationVenue::hotel,
     SoundMode::unwind,
     56,
     0.7,
     0.8,
     {0.34, 0.16, 0.8, 0.03}},
    {"studio",
     "Студия",
     "Чёткий пульс и энергичный музыкальный фон",
     StationVenue::studio,
     SoundMode::energize,
     96,
     0.86,
     0.58,
     {0.42, 0.62, 0.58, 0}},
};

// Each row is hour, tempo, intensity, warmth, in rising order of the hour. Hour 24 repeats the
// values of hour 0, so the curve meets itself at midnight without a jump.
const CommercialData::Frame frameTable[] = {
    {0, 0.9, 0.72, 0.1},    {6, 0.94, 0.8, 0.06},   {10, 1.0, 0.96, 0.0},
    {15, 1.03, 1.0, -0.03}, {19, 0.96, 0.86, 0.05}, {24, 0.9, 0.72, 0.1},
};

// Six venue keys and "offer". The order within a list counts, because whole lists are compared.
// Every template begins with {brand}, with no space after it, and the offer templates also carry
// {offer}.
const std::pair<const char*, QStringList> templateTable[] = {
    {"cafe",
     {"{brand}Желаем вам приятной паузы.", "{brand}Музыка продолжается. Оставайтесь в своём ритме.",
      "{brand}Пусть этот момент будет приятным.", "{brand}Хорошего вам дня и тёплых разговоров."}},
    {"shop",
     {"{brand}Рады вашему вниманию. Хорошего вам дня.", "{brand}Оставайтесь в своём ритме.",
      "{brand}Пусть выбор будет приятным.", "{brand}Музыка продолжается."}},
    {"showroom",
     {"{brand}Приятного знакомства с пространством.",
      "{brand}Найдите время для того, что вам нравится.",
      "{brand}Пусть этот момент будет приятным.", "{brand}Музыка продолжается."}},
    {"workspace",
     {"{brand}Желаем ясных мыслей и спокойного темпа.", "{brand}Время для небольшого вдохновения.",
      "{brand}Оставайтесь в своём ритме.", "{brand}Музыка продолжается."}},
    {"hotel",
     {"{brand}Желаем приятного пребывания.", "{brand}Пусть у вас будет время для отдыха.",
      "{brand}Хорошего вам дня.", "{brand}Музыка продолжается."}},
    {"studio",
     {"{brand}Двигайтесь в своём ритме.", "{brand}Желаем вдохновения и хорошего настроения.",
      "{brand}Время для следующего шага.", "{brand}Музыка продолжается."}},
    {"offer",
     {"{brand}Информация для вас. {offer}", "{brand}Небольшое сообщение. {offer}",
      "{brand}{offer}"}},
};

TEST(CommercialCatalog, BuiltInTextMatchesTheProductTables) {
    const CommercialData& data = CommercialCatalog::data();
    // An ASSERT, because the loop below uses the same index for presetTable and would run past its
    // end if the catalogue were longer.
    ASSERT_EQ(data.presets.size(), std::size(presetTable));
    for (std::size_t i = 0; i < data.presets.size(); ++i) {
        const RetailPreset& p = data.presets[i];
        const PresetRow& row = presetTable[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(p.id, QString::fromUtf8(row.id));
        EXPECT_EQ(p.name, QString::fromUtf8(row.name));
        EXPECT_EQ(p.detail, QString::fromUtf8(row.detail));
        EXPECT_EQ(p.venue, row.venue);
        EXPECT_EQ(p.mode, row.mode);
        // Compared without a tolerance: the decoder has to pass the written numbers on unscaled
        // and unrounded.
        EXPECT_EQ(p.tempo, row.tempo);
        EXPECT_EQ(p.intensity, row.intensity);
        EXPECT_EQ(p.warmth, row.warmth);
        EXPECT_EQ(p.tuning, row.tuning);
    }
    ASSERT_EQ(data.dayParts.size(), std::size(frameTable));
    for (std::size_t i = 0; i < data.dayParts.size(); ++i)
        EXPECT_EQ(data.dayParts[i], frameTable[i]) << "keyframe " << i;
    // The loop below only looks up keys it knows; the count is what reveals a list in the
    // catalogue that the table lacks.
    EXPECT_EQ(data.announcements.size(), std::size(templateTable));
    for (const auto& [key, list] : templateTable)
        EXPECT_EQ(data.templates(QString::fromUtf8(key)), list) << key;
    EXPECT_EQ(&CommercialCatalog::data(), &data) << "decoded once, then the same value";
}

TEST(CommercialCatalog, DecoderRefusesWhatTheStationCannotUse) {
    // The smallest text used here that decodes: no presets, a single keyframe, and one template
    // for each of the seven keys. Each case below changes one part of it, so the refusal can be
    // put down to that part.
    const QByteArray good = R"({"presets":[],"dayParts":[{"at":0,"tempo":1,"intensity":1,
        "warmth":0}],"announcements":{"cafe":["a"],"shop":["a"],"showroom":["a"],
        "workspace":["a"],"hotel":["a"],"studio":["a"],"offer":["a"]}})";
    ASSERT_TRUE(CommercialCatalog::decode(good));

    struct Case {
        const char* name;
        QByteArray from;
        QByteArray to;
    };
    const Case cases[] = {
        {"empty offer list", R"("offer":["a"])", R"("offer":[])"},
        {"missing venue list", R"("hotel":["a"],)", ""},
        {"template not a string", R"("cafe":["a"])", R"("cafe":[1])"},
        {"no keyframes", R"([{"at":0,"tempo":1,"intensity":1,
        "warmth":0}])",
         "[]"},
        {"keyframe missing a key", R"("warmth":0)", R"("warmth":null)"},
        {"missing presets", R"("presets":[],)", ""},
        {"unknown mode", R"("presets":[])",
         R"("presets":[{"id":"x","name":"x","detail":"x","venue":"cafe","mode":"party",
         "tempo":70,"intensity":1,"warmth":0,"tuning":{"melody":0,"rhythm":0,"warmth":0,
         "nature":0}}])"},
    };
    for (const Case& c : cases) {
        QByteArray text = good;
        // The "no keyframes" case matches across a line break, indentation included. If the layout
        // of `good` changed without it, the replacement would do nothing and the case would test
        // the valid text.
        ASSERT_TRUE(text.contains(c.from)) << c.name;
        text.replace(c.from, c.to);
        QString why;
        EXPECT_FALSE(CommercialCatalog::decode(text, &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
    }
}

// Hour 12 lies 0.4 of the way from 10 to 15, and smoothstep makes that 0.4 * 0.4 * (3 - 0.8) =
// 0.352. The tempo is then 1.0 + 0.03 * 0.352 = 1.01056. Hour 21 is also 0.4 of the way, from 19
// to 24, which gives 0.96 - 0.06 * 0.352 = 0.93888.
TEST(RetailDayCurve, KeyframesGiveTheirOwnValuesAndSmoothstepBetween) {
    struct Case {
        double hour, tempo, intensity, warmth;
    };
    const Case cases[] = {
        {0, 0.9, 0.72, 0.1},
        {6, 0.94, 0.8, 0.06},
        {10, 1.0, 0.96, 0.0},
        {15, 1.03, 1.0, -0.03},
        {19, 0.96, 0.86, 0.05},
        {12, 1.01056, 0.97408, -0.01056},
        {21, 0.93888, 0.81072, 0.0676},
    };
    for (const Case& c : cases) {
        const StationDayOverlay o = RetailPreset::dayOverlay(c.hour);
        EXPECT_NEAR(o.tempo, c.tempo, 1e-12) << c.hour;
        EXPECT_NEAR(o.intensity, c.intensity, 1e-12) << c.hour;
        EXPECT_NEAR(o.warmth, c.warmth, 1e-12) << c.hour;
    }
    // Exactly, at a keyframe's own hour.
    EXPECT_EQ(RetailPreset::dayOverlay(6), (StationDayOverlay{0.94, 0.8, 0.06}));
    EXPECT_EQ(RetailPreset::dayOverlay(15), (StationDayOverlay{1.03, 1.0, -0.03}));
}

TEST(RetailDayCurve, HoursWrapRoundTheDay) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Hours are taken modulo 24 and brought up from below zero, so -1 is 23, and 1e18 leaves a
    // remainder of 16. NaN and the infinities have no remainder and count as noon.
    const std::pair<double, double> same[] = {
        {-1, 23}, {25, 1}, {24, 0}, {48, 0}, {-24, 0}, {nan, 12}, {inf, 12}, {-inf, 12}, {1e18, 16},
    };
    for (const auto& [a, b] : same)
        EXPECT_EQ(RetailPreset::dayOverlay(a), RetailPreset::dayOverlay(b)) << a << " vs " << b;
}

// One keyframe spans no interval, so its own 0.5 values are not used, even at its own hour. The
// decoder accepts such a list, as the valid text above shows.
TEST(RetailDayCurve, SingleKeyframeGivesTheNeutralOverlay) {
    CommercialData data;
    data.dayParts = {{0, 0.5, 0.5, 0.5}};
    EXPECT_EQ(data.overlay(0), StationDayOverlay::neutral());
    EXPECT_EQ(data.overlay(13), StationDayOverlay::neutral());
}

// Carried on below the first keyframe, smoothstep would run away: at hour 0 the fraction is -1,
// which gives 5, and the tempo would be 0.8 + 0.4 * 5 = 2.8.
TEST(RetailDayCurve, HoursBeforeALateFirstKeyframeHoldItInsteadOfOvershooting) {
    CommercialData data;
    data.dayParts = {{6, 0.8, 0.6, 0.1}, {12, 1.2, 1.0, -0.1}};
    const StationDayOverlay first{0.8, 0.6, 0.1};
    for (double hour : {0.0, 3.0, 5.99})
        EXPECT_EQ(data.overlay(hour), first) << hour;
    // After the last keyframe the overlay is neutral and not held, unlike before the first. The
    // built-in keyframes run from 0 to 24 and leave neither gap.
    EXPECT_EQ(data.overlay(20), StationDayOverlay::neutral());
}

TEST(RetailPresetMix, EveryPresetAtEveryHourIsAValidMix) {
    for (const RetailPreset& p : CommercialCatalog::data().presets) {
        // Negative seeds and seeds beyond 32 bits must work as well. The 1 is widened before the
        // shift, because shifting a 32-bit int by 40 is undefined.
        for (std::int64_t seed : {std::int64_t(0), std::int64_t(1), std::int64_t(777777),
                                  std::int64_t(1048575), std::int64_t(-5), std::int64_t(1) << 40}) {
            EXPECT_TRUE(p.mix(seed, std::nullopt).isValid()) << p.id.toStdString() << seed;
            for (int hour = 0; hour < 24; ++hour) {
                const Mix m = p.mix(seed, hour);
                EXPECT_TRUE(m.isValid()) << p.id.toStdString() << " hour " << hour;
                // The built-in values stay well inside these bounds: the slowest is 56 * 0.9 =
                // 50.4 and the fastest 96 * 1.03 = 98.88.
                EXPECT_GT(m.bpm, 35.0);
                EXPECT_LT(m.bpm, 110.0);
                EXPECT_EQ(m.shapeVersion, 1);
                EXPECT_EQ(m.brightness, 1.0 - m.noiseShape.warmth);
            }
        }
    }
}

TEST(RetailPresetMix, TempoFollowsTheDayCurve) {
    const CommercialData& data = CommercialCatalog::data();
    const RetailPreset& cafe = *data.preset("cafe");
    const RetailPreset& studio = *data.preset("studio");
    // The preset's tempo times the overlay's: 76 * 0.9 = 68.4 at midnight, 76 * 1.03 = 78.28 at
    // 15. Both bpm and tempo carry the product.
    EXPECT_NEAR(cafe.mix(1, 0).bpm, 68.4, 1e-9);
    EXPECT_NEAR(cafe.mix(1, 0).tempo, 68.4, 1e-9);
    EXPECT_NEAR(cafe.mix(1, 15).tempo, 78.28, 1e-9);
    EXPECT_NEAR(studio.mix(1, 15).bpm, 98.88, 1e-9);
    EXPECT_EQ(cafe.mix(1, std::nullopt).bpm, 76.0);
}

TEST(RetailPresetMix, WithoutAnHourLevelsAreTheRecipeTimesIntensity) {
    const RetailPreset& cafe = *CommercialCatalog::data().preset("cafe");
    // Built from the same mode, tuning and seed as the preset's mix, so what differs between the
    // two is the preset's own work.
    const Mix base = ModeRecipe::mix(cafe.mode, cafe.tuning, 42, false, 0.0);
    const Mix m = cafe.mix(42, std::nullopt);
    for (SoundLayer layer : allSoundLayers) {
        // 0.76 is the intensity of the cafe preset. It scales the levels only; complexity and
        // warmth of each layer must come through unchanged.
        EXPECT_DOUBLE_EQ(m.level(layer), std::clamp(0.76 * base.level(layer), 0.0, 1.0));
        EXPECT_EQ(m.shape(layer).complexity, base.shape(layer).complexity);
        EXPECT_EQ(m.shape(layer).warmth, base.shape(layer).warmth);
    }
    // Everything the preset does not shape comes from the recipe.
    EXPECT_EQ(m.theme, base.theme);
    EXPECT_EQ(m.seed, base.seed);
    EXPECT_EQ(m.scale, base.scale);
    EXPECT_EQ(m.tonic, base.tonic);
    EXPECT_EQ(m.carrier, base.carrier);
    EXPECT_EQ(m.binaural, base.binaural);
}

TEST(RetailPresetMix, SameArgumentsSameMixAndThePresetWarmthIsUnused) {
    const RetailPreset& shop = *CommercialCatalog::data().preset("shop");
    EXPECT_EQ(shop.mix(9, 14), shop.mix(9, 14));
    // A copy, since the catalogue's presets are shared and const. Warmth reaches the mix through
    // the recipe, so changing this field alone must change nothing.
    RetailPreset other = shop;
    other.warmth = 0.1;
    EXPECT_EQ(other.mix(9, 14), shop.mix(9, 14));
}

// An overlay may hold anything, even NaN, which a plain std::clamp lets through because every
// comparison with it is false. The mix must turn such values into valid ones before they reach
// playback.
TEST(RetailPresetMix, ExtremeOverlaysStayInRange) {
    const RetailPreset& studio = *CommercialCatalog::data().preset("studio");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const StationDayOverlay overlays[] = {
        {nan, nan, nan}, {inf, inf, inf}, {-inf, -inf, -inf}, {100, 100, 100}, {0, 0, -5}};
    for (const StationDayOverlay& o : overlays) {
        const Mix m = studio.mix(3, o);
        EXPECT_TRUE(m.isValid());
    }
    // A NaN tempo falls to the lower bound of 35 bpm, and a NaN warmth below falls to 0.
    EXPECT_EQ(studio.mix(3, StationDayOverlay{nan, 1, 0}).bpm, 35.0);
    EXPECT_EQ(studio.mix(3, StationDayOverlay{1, 1, nan}).padShape.warmth, 0.0);
}

} // namespace
} // namespace selvo
