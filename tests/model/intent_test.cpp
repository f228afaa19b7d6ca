/*
 * Checks how a style number and a mood are read from JSON, cleaned and written back, and that the
 * style table can be looked up by id. Reading forgives absent, null and out-of-range values but
 * refuses wrong types as a whole. Writing does no cleaning of its own, so a mood that is not
 * finite makes it fail.
 */
#include "model/MusicalIntent.h"
#include "model/MusicalStyle.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

namespace selvo {
namespace {

std::optional<MusicalIntent> decodeText(const char* text) {
    return MusicalIntent::decode(QByteArray(text));
}

TEST(MusicalIntent, DecodingCleansOutOfRangeValues) {
    // Each field is cleaned by itself. Style 7 falls back to 0, while mood 2 stops at the nearer
    // end, 1. Absent or null fields give 0 and 0.5, and an unknown key such as "tempo" is passed
    // over.
    const struct {
        const char* json;
        int style;
        double mood;
    } cases[] = {
        {R"({})", 0, 0.5},
        {R"({"style":7,"mood":2})", 0, 1},
        {R"({"style":-1,"mood":-0.3})", 0, 0},
        {R"({"style":4,"mood":0.25})", 4, 0.25},
        {R"({"style":null,"mood":null})", 0, 0.5},
        {R"({"style":3.0})", 3, 0.5},
        {R"({"style":1e30,"mood":1})", 0, 1}, // an integer, just far out of range
        {R"({"mood":0.8,"tempo":"fast"})", 0, 0.8},
    };
    for (const auto& c : cases) {
        const auto intent = decodeText(c.json);
        ASSERT_TRUE(intent) << c.json;
        EXPECT_EQ(*intent, (MusicalIntent{c.style, c.mood})) << c.json;
    }
}

TEST(MusicalIntent, WrongTypesFailTheWholeDecode) {
    // One mistyped field is enough to lose the intent; 2.5 fails here although 3.0 counts as an
    // integer above. The last three inputs are not objects at all.
    const char* cases[] = {
        R"({"style":"2"})",  R"({"style":true})", R"({"style":2.5})", R"({"mood":"0.5"})",
        R"({"mood":[0.5]})", R"([1, 0.5])",       R"("style")",       R"(not json)",
    };
    for (const char* json : cases)
        EXPECT_FALSE(decodeText(json)) << json;

    // The reason for a refusal comes back through the second argument.
    QString error;
    EXPECT_FALSE(MusicalIntent::fromJson(QJsonValue(2), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(MusicalIntent, EncodingWritesBothKeysAndRoundTrips) {
    const MusicalIntent intent{2, 0.7};
    const auto data = intent.encode();
    ASSERT_TRUE(data);
    const QJsonObject o = QJsonDocument::fromJson(*data).object();
    EXPECT_EQ(o.size(), 2);
    EXPECT_EQ(o.value(QStringLiteral("style")).toInt(), 2);
    // Compared exactly, so the written text must carry enough digits to read back as the same
    // double.
    EXPECT_EQ(o.value(QStringLiteral("mood")).toDouble(), 0.7);
    EXPECT_EQ(MusicalIntent::decode(*data), intent);
}

TEST(MusicalIntent, NonFiniteMoodIsNotWrittenButCleansToTheMiddle) {
    const MusicalIntent broken{9, std::numeric_limits<double>::quiet_NaN()};
    EXPECT_FALSE(broken.encode());
    // Infinity also cleans to the middle, not to the end on its side, whereas a finite 1.5 stops
    // at 1.0.
    EXPECT_EQ(broken.cleaned(), (MusicalIntent{0, 0.5}));
    EXPECT_EQ((MusicalIntent{-2, -std::numeric_limits<double>::infinity()}).cleaned(),
              (MusicalIntent{0, 0.5}));
    EXPECT_EQ((MusicalIntent{3, 1.5}).cleaned(), (MusicalIntent{3, 1.0}));
}

TEST(MusicalStyle, FiveStylesInIdOrder) {
    const auto& styles = MusicalStyle::all();
    ASSERT_EQ(styles.size(), 5u);
    // Ids equal positions, so the valid ones are 0 to 4 and the lookups of 5 and -1 below find
    // nothing.
    for (std::size_t i = 0; i < styles.size(); ++i)
        EXPECT_EQ(styles[i].id, static_cast<int>(i));
    EXPECT_EQ(styles[0].title, QStringLiteral("Авто"));
    EXPECT_EQ(styles[1].detail, QStringLiteral("Свинг, вопрос и ответ, цветные созвучия"));
    EXPECT_EQ(styles[4].title, QStringLiteral("Пентатоника"));
    EXPECT_EQ(MusicalStyle::withId(3)->title, QStringLiteral("Амбиент"));
    EXPECT_FALSE(MusicalStyle::withId(5));
    EXPECT_FALSE(MusicalStyle::withId(-1));
}

} // namespace
} // namespace selvo
