// The weather service's replies read strictly, and what the client derives from a forecast:
// rain, the status line and the coordinates of the forecast request.
#include "adaptation/WeatherReply.h"
#include "adaptation/WeatherRules.h"

#include <cmath>
#include <gtest/gtest.h>

namespace selvo {
namespace {

// Tables of inputs and expected results exercise the parsing and rule functions directly, without
// network or clock. The two readers turn a reply body into values, or into nullopt when a field
// they need is missing or of the wrong type. The rules then work on plain numbers: a forecast's
// time and code decide on rain, its temperature becomes the status text, and coordinates become
// query text. Each call stands alone, so the order of the cases does not matter.
TEST(WeatherReplyTest, PlacesAreReadStrictly) {
    const std::vector<WeatherPlace> moscow{{"Москва", 55.75222, 37.61556}};
    // An empty list and nullopt are different results: no matching place against an unreadable
    // reply. A missing or null results key counts as the former, an object in its place as the
    // latter. Unknown keys are ignored, whole numbers pass as coordinates, and 1e999 fails because
    // it exceeds the range of a double.
    const struct {
        const char* body;
        std::optional<std::vector<WeatherPlace>> expected;
    } cases[] = {
        {R"({"results":[{"name":"Москва","latitude":55.75222,"longitude":37.61556,"id":1}],
             "generationtime_ms":0.5})",
         moscow},
        {R"({"results":[{"name":"A","latitude":55,"longitude":-1}]})",
         std::vector<WeatherPlace>{{"A", 55.0, -1.0}}},
        {R"({"generationtime_ms":0.5})", std::vector<WeatherPlace>{}},
        {R"({"results":null})", std::vector<WeatherPlace>{}},
        {R"({"results":[]})", std::vector<WeatherPlace>{}},
        {R"({"results":{}})", std::nullopt},
        {R"({"results":[{"latitude":1,"longitude":2}]})", std::nullopt},
        {R"({"results":[{"name":7,"latitude":1,"longitude":2}]})", std::nullopt},
        {R"({"results":[{"name":"A","latitude":"1","longitude":2}]})", std::nullopt},
        {R"({"results":[{"name":"A","latitude":null,"longitude":2}]})", std::nullopt},
        {R"({"results":[{"name":"A","latitude":1e999,"longitude":2}]})", std::nullopt},
        // One unreadable place spoils the whole reply, even after a good one.
        {R"({"results":[{"name":"A","latitude":1,"longitude":2},{"name":"B"}]})", std::nullopt},
        {R"({"results":["Москва"]})", std::nullopt},
        {R"([{"name":"A","latitude":1,"longitude":2}])", std::nullopt},
        {"{", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readWeatherPlaces(QByteArray(c.body)), c.expected) << c.body;
}

TEST(WeatherReplyTest, ForecastsAreReadStrictly) {
    // The temperature may have a fraction but the code must be whole: 3.0 is read as 3, while 2.5
    // spoils the reply. Numbers in quotes are not converted.
    const struct {
        const char* body;
        std::optional<WeatherForecast> expected;
    } cases[] = {
        {R"({"current":{"time":"2024-01-01T00:00","temperature_2m":-2.5,"weather_code":61},
             "latitude":55.75})",
         WeatherForecast{-2.5, 61}},
        {R"({"current":{"temperature_2m":3,"weather_code":3.0}})", WeatherForecast{3.0, 3}},
        {R"({"current":{"temperature_2m":3,"weather_code":2.5}})", std::nullopt},
        {R"({"current":{"temperature_2m":"3","weather_code":3}})", std::nullopt},
        {R"({"current":{"temperature_2m":3}})", std::nullopt},
        {R"({"current":{"weather_code":3}})", std::nullopt},
        {R"({"current":null})", std::nullopt},
        {R"({"current":[]})", std::nullopt},
        {R"({})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readWeatherForecast(QByteArray(c.body)), c.expected) << c.body;
}

TEST(WeatherRulesTest, RainCodesCountForTwoHours) {
    // The pairs sit on both sides of the range edges: 51 to 67, 80 to 82, and from 95 on.
    const struct {
        std::int64_t code;
        bool rain;
    } codes[] = {{50, false}, {51, true},  {67, true},  {68, false}, {79, false}, {80, true},
                 {82, true},  {83, false}, {94, false}, {95, true},  {99, true}};
    // Ten minutes is well within the two hours, so only the code decides.
    for (const auto& c : codes)
        EXPECT_EQ(weather::rainy(1000.0, c.code, 1000.0 + 600.0), c.rain) << c.code;

    // The age limit is exclusive: 7199.999 seconds still counts, 7200 does not.
    EXPECT_TRUE(weather::rainy(1000.0, 61, 1000.0 + 7199.999));
    EXPECT_FALSE(weather::rainy(1000.0, 61, 1000.0 + 7200.0));
    // Without a forecast time, or with a current time that is NaN, the answer is no rain, even for
    // a rain code.
    EXPECT_FALSE(weather::rainy(std::nullopt, std::nullopt, 1000.0));
    EXPECT_FALSE(weather::rainy(std::nullopt, 61, 1000.0));
    EXPECT_FALSE(weather::rainy(1000.0, 61, NAN));
}

TEST(WeatherRulesTest, TheStatusRoundsHalvesAwayFromZero) {
    // -0.4 must give 0 without a minus sign. 1e300 and -9.3e18 do not fit a signed 64-bit integer,
    // whose lowest value is about -9.22e18, so the status is the place alone.
    const struct {
        double temperature;
        const char* status;
    } cases[] = {{2.5, "Москва · 3°C"},  {-2.5, "Москва · -3°C"}, {0.4, "Москва · 0°C"},
                 {-0.4, "Москва · 0°C"}, {-0.5, "Москва · -1°C"}, {21.49, "Москва · 21°C"},
                 {1e300, "Москва"},      {-9.3e18, "Москва"}};
    for (const auto& c : cases)
        EXPECT_EQ(weather::forecastStatus(QStringLiteral("Москва"), c.temperature),
                  QString::fromUtf8(c.status))
            << c.temperature;
}

TEST(WeatherRulesTest, CoordinatesAreTheShortestDecimalThatReadsBack) {
    // Whole values keep a ".0" and negative zero keeps its sign. 0.1 + 0.2 needs all 17 digits to
    // read back as the same double. The exponent form appears at 0.00001 and 1e16, while 0.0001 is
    // still written out.
    const struct {
        double value;
        const char* text;
    } cases[] = {{55.75222, "55.75222"},
                 {-0.1, "-0.1"},
                 {10.0, "10.0"},
                 {0.0, "0.0"},
                 {-0.0, "-0.0"},
                 {180.0, "180.0"},
                 {0.1 + 0.2, "0.30000000000000004"},
                 {0.0001, "0.0001"},
                 {0.00001, "1e-05"},
                 {1e16, "1e+16"}};
    for (const auto& c : cases)
        EXPECT_EQ(weather::coordinateText(c.value), QString::fromLatin1(c.text)) << c.text;
}

} // namespace
} // namespace selvo
