/*
 * Pins down how StationSettings cleans and cuts text, brings a whole object within its limits,
 * reads and writes JSON, and compares. Cleaning is tested alone, then through normalized(), then
 * through fromCompact(), which returns settings that are already normalized. The tests share no
 * state, and the tables run in loops that print the failing input.
 */
#include "station/StationSettings.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

QString repeated(const QString& piece, int times) {
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// Counts through UTF-32 because QString::size() counts UTF-16 units: one 😀 is 1 here but 2 there.
int scalarCount(const QString& s) {
    return int(s.toUcs4().size());
}

TEST(StationSettingsClean, CollapsesEveryKindOfWhiteSpaceIntoOneSpace) {
    struct Case {
        const char* name;
        QString in;
        int max;
        QString out;
    };
    // The expected values fix the order of the steps: white space is collapsed and the ends
    // trimmed first, and the cut comes last with no trim after it, so "ab cd" cut at 3 keeps its
    // space. The cut counts scalars, not visible letters, which is why an e with a combining
    // accent loses the accent at 1.
    const Case cases[] = {
        {"tab and line break between words", QStringLiteral("  one\t\ntwo  "), 600,
         QStringLiteral("one two")},
        {"only white space", QStringLiteral(" \t\r\n  "), 600, QString()},
        {"no-break and ideographic spaces", QStringLiteral("a\u00A0b\u3000c"), 600,
         QStringLiteral("a b c")},
        {"delete and other controls",
         QStringLiteral("a\x7F"
                        "b\x01"
                        "c"),
         600, QStringLiteral("a b c")},
        {"line separator", QStringLiteral("a\u2028b"), 600, QStringLiteral("a b")},
        // A combining mark after a space belongs to the space's character: both go.
        {"mark clinging to a space", QStringLiteral("a \u0301b"), 600, QStringLiteral("a b")},
        {"cut leaves a trailing space", QStringLiteral("ab cd"), 3, QStringLiteral("ab ")},
        {"cut parts a letter from its mark", QStringLiteral("e\u0301x"), 1, QStringLiteral("e")},
        {"a surrogate pair is one scalar", QStringLiteral("😀😀"), 1, QStringLiteral("😀")},
        {"empty", QString(), 600, QString()},
        {"zero keeps nothing", QStringLiteral("abc"), 0, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StationSettings::clean(c.in, c.max), c.out) << c.name;
}

TEST(StationSettingsNormalized, CutsEachTextAtItsLimit) {
    StationSettings s;
    s.brand = repeated(QStringLiteral("б"), 81);
    s.offer = repeated(QStringLiteral("о"), 280);
    s.customScript = repeated(QStringLiteral("к"), 601);
    s.voiceIdentifier = repeated(QStringLiteral("v"), 161);
    const StationSettings n = s.normalized();
    EXPECT_EQ(scalarCount(n.brand), 80);
    EXPECT_EQ(n.offer, s.offer);
    EXPECT_EQ(scalarCount(n.customScript), 600);
    EXPECT_EQ(scalarCount(n.voiceIdentifier), 160);
    EXPECT_EQ(s.brand.size(), 81) << "the receiver stays as it is";
}

TEST(StationSettingsNormalized, DropsEmptyAndRepeatedMessagesAndKeepsTwelve) {
    StationSettings s;
    // The third entry equals the first only once cleaned, so duplicates are looked for in cleaned
    // text. Order is kept.
    s.messages = {QStringLiteral("слово"), QString(), QStringLiteral("  слово  "),
                  QStringLiteral("второе")};
    EXPECT_EQ(s.normalized().messages, (QStringList{"слово", "второе"}));

    // Canonically equivalent texts are the same message.
    s.messages = {QStringLiteral("caf\u00E9"), QStringLiteral("cafe\u0301")};
    // QStringList compares code units, so this also requires the precomposed spelling, the one
    // that came first, to survive.
    EXPECT_EQ(s.normalized().messages, QStringList{QStringLiteral("caf\u00E9")});

    s.messages.clear();
    for (int i = 0; i < 13; ++i)
        s.messages.append(QStringLiteral("сообщение %1").arg(i));
    const QStringList kept = s.normalized().messages;
    ASSERT_EQ(kept.size(), 12);
    EXPECT_EQ(kept.front(), QStringLiteral("сообщение 0"));
    EXPECT_EQ(kept.back(), QStringLiteral("сообщение 11"));
}

TEST(StationSettingsNormalized, ClampsIntervalAndVolume) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::int64_t bars;
        std::int64_t barsOut;
        double volume;
        double volumeOut;
    };
    // The interval is held to 8..128 and the volume to 0..1. A volume that is not finite becomes
    // 0.7 instead of being clamped, so plus infinity does not turn into 1.0.
    const Case cases[] = {
        {0, 8, nan, 0.7},
        {9, 9, inf, 0.7},
        {129, 128, -inf, 0.7},
        {200, 128, -0.5, 0.0},
        {std::numeric_limits<std::int64_t>::min(), 8, 1.5, 1.0},
        {std::numeric_limits<std::int64_t>::max(), 128, 0.3, 0.3},
    };
    for (const Case& c : cases) {
        StationSettings s;
        s.intervalBars = c.bars;
        s.voiceVolume = c.volume;
        const StationSettings n = s.normalized();
        EXPECT_EQ(n.intervalBars, c.barsOut) << c.bars;
        EXPECT_EQ(n.voiceVolume, c.volumeOut) << c.volume;
    }
}

TEST(StationSettingsNormalized, SecondPassOnlyDropsATrailingSpaceLeftByACut) {
    StationSettings s;
    // 79 letters and " tail" make 84 scalars; the cut at 80 keeps the letters and the space, which
    // the next pass trims.
    s.brand = repeated(QStringLiteral("a"), 79) + QStringLiteral(" tail");
    // 601 scalars cut to 600 end in a space, so after one pass this text still differs from the
    // 599 letters below it. The second pass trims it and makes the two duplicates.
    s.messages = {repeated(QStringLiteral("m"), 599) + QStringLiteral(" x"),
                  repeated(QStringLiteral("m"), 599)};
    const StationSettings once = s.normalized();
    EXPECT_TRUE(once.brand.endsWith(QLatin1Char(' ')));
    EXPECT_EQ(once.messages.size(), 2);
    const StationSettings twice = once.normalized();
    EXPECT_EQ(twice.brand, repeated(QStringLiteral("a"), 79));
    EXPECT_EQ(twice.messages.size(), 1) << "the trimmed message now equals the second";
    EXPECT_EQ(twice.normalized(), twice);
}

TEST(StationSettingsJson, EmptyObjectGivesTheDefaults) {
    const auto s = StationSettings::fromCompact("{}");
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, StationSettings{});
    EXPECT_FALSE(s->enabled);
    EXPECT_FALSE(s->voiceEnabled);
    EXPECT_EQ(s->venue, StationVenue::cafe);
    EXPECT_EQ(s->intervalBars, 32);
    EXPECT_TRUE(s->daytimeAuto);
    EXPECT_EQ(s->voiceVolume, 0.7);

    // An explicit null counts as a missing key, not as a wrong type.
    const auto nulls = StationSettings::fromCompact(
        R"({"enabled":null,"venue":null,"messages":null,"intervalBars":null})");
    ASSERT_TRUE(nulls);
    EXPECT_EQ(*nulls, StationSettings{});
}

TEST(StationSettingsJson, WrongTypesAndUnknownVenuesRejectTheWholeObject) {
    // Numbers out of range are clamped when decoded, but 32.5 and 1e30 are not 64-bit integers and
    // fail. Venue names are case-sensitive, and one bad element spoils the whole message list.
    const char* bad[] = {
        R"({"venue":"bar"})",       R"({"venue":"Cafe"})",      R"({"intervalBars":"32"})",
        R"({"intervalBars":32.5})", R"({"intervalBars":1e30})", R"({"enabled":"true"})",
        R"({"voiceEnabled":1})",    R"({"messages":["a",1]})",  R"({"messages":"a"})",
        R"({"voiceVolume":"0.5"})", R"({"brand":5})",           R"([])",
    };
    for (const char* text : bad)
        EXPECT_FALSE(StationSettings::fromCompact(text)) << text;
}

TEST(StationSettingsJson, DecodingNormalizes) {
    const QString longBrand = repeated(QStringLiteral("Б"), 100);
    // The types are right and only the values are off: 500 bars become 128, volume 3 becomes 1.0,
    // and " a " cleans to a duplicate of "a".
    const QByteArray text = QStringLiteral(R"({"brand":"%1","intervalBars":500,"venue":"hotel",)"
                                           R"("messages":[" a ","a","b"],"voiceVolume":3})")
                                .arg(longBrand)
                                .toUtf8();
    const auto s = StationSettings::fromCompact(text);
    ASSERT_TRUE(s);
    EXPECT_EQ(scalarCount(s->brand), 80);
    EXPECT_EQ(s->intervalBars, 128);
    EXPECT_EQ(s->venue, StationVenue::hotel);
    EXPECT_EQ(s->messages, (QStringList{"a", "b"}));
    EXPECT_EQ(s->voiceVolume, 1.0);
}

TEST(StationSettingsJson, RoundTripsAllElevenKeys) {
    // Flags, venue, interval and volume differ from their defaults, so a key lost on the way shows
    // in the last comparison. The texts are already clean and short, because decoding would
    // otherwise change them.
    StationSettings s;
    s.enabled = true;
    s.voiceEnabled = true;
    s.brand = QStringLiteral("Кофе «Утро»");
    s.venue = StationVenue::studio;
    s.offer = QStringLiteral("Скидка 10%");
    s.customScript = QStringLiteral("Свой текст");
    s.messages = {QStringLiteral("Один"), QStringLiteral("Два")};
    s.intervalBars = 16;
    s.daytimeAuto = false;
    s.voiceIdentifier = QStringLiteral("ru-irina");
    s.voiceVolume = 0.25;

    const auto obj = s.toJson();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->keys().size(), 11);
    EXPECT_TRUE(obj->value("intervalBars").toVariant().typeId() == QMetaType::LongLong);
    const auto bytes = s.toCompact();
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(bytes->contains('\n'));
    const auto back = StationSettings::fromCompact(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);

    StationSettings broken;
    // toCompact() does not normalize first: normalized() would have turned this NaN into 0.7,
    // leaving a number to write.
    broken.voiceVolume = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(broken.toCompact()) << "a non-finite number is never written as null";
}

TEST(StationSettingsEquality, ComparesTextsAsCanonicalUnicode) {
    StationSettings a;
    StationSettings b;
    // Four code units against five: a plain QString comparison would call these different.
    a.brand = QStringLiteral("caf\u00E9");
    b.brand = QStringLiteral("cafe\u0301");
    EXPECT_EQ(a, b);
    b.messages = {QStringLiteral("x")};
    EXPECT_FALSE(a == b);
    a.messages = {QStringLiteral("x")};
    // Zeros of either sign are equal as numbers, though their bits differ.
    a.voiceVolume = -0.0;
    b.voiceVolume = 0.0;
    EXPECT_EQ(a, b);
}

} // namespace
} // namespace selvo
