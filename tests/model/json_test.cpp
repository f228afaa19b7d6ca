/*
 * Pins the contract of the JSON helpers that decoders and encoders build on. A reader takes an
 * object, a key and a target and returns a verdict; when a value is refused or absent, the target
 * keeps what it held, so defaults set beforehand survive. The tests therefore preload targets with
 * a marker and check verdict and target separately. On the writing side, a failure travels as an
 * empty optional through nested objects and arrays to the final text.
 */
#include "model/Json.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace selvo::json {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. Bad test JSON is
// reported and then read as an empty object, so later checks on the same row may fail too.
QJsonObject object(const char* text) {
    auto o = parseObject(QByteArray(text));
    EXPECT_TRUE(o.has_value()) << text;
    return o.value_or(QJsonObject());
}

// Each row reads key "k" of `doc`; `ok` is the verdict, `changed` whether the target moved.
struct ReadCase {
    const char* doc;
    Need need;
    bool ok;
    // False with a true verdict means that there was no value and the target kept its default.
    bool changed;
};

TEST(JsonRead, AbsentAndNullAreTheSameNoValue) {
    const ReadCase cases[] = {
        {R"({})", Need::optional, true, false},     {R"({"k":null})", Need::optional, true, false},
        {R"({})", Need::required, false, false},    {R"({"k":null})", Need::required, false, false},
        {R"({"k":2})", Need::required, true, true}, {R"({"k":"2"})", Need::optional, false, false},
    };
    for (const ReadCase& c : cases) {
        // No row holds -7, so any write to the target shows.
        double d = -7;
        EXPECT_EQ(readDouble(object(c.doc), "k", d, c.need), c.ok) << c.doc;
        EXPECT_EQ(d != -7, c.changed) << c.doc;
    }
}

TEST(JsonRead, BooleansAndNumbersNeverStandInForEachOther) {
    double d = 0;
    int i = 0;
    bool b = false;
    // No need is passed here, which makes the key optional. That excuses only a missing or null
    // value; one of the wrong kind still fails.
    EXPECT_FALSE(readDouble(object(R"({"k":true})"), "k", d));
    EXPECT_FALSE(readInt(object(R"({"k":false})"), "k", i));
    EXPECT_FALSE(readBool(object(R"({"k":1})"), "k", b));
    EXPECT_FALSE(readBool(object(R"({"k":"true"})"), "k", b));
    EXPECT_TRUE(readBool(object(R"({"k":true})"), "k", b));
    EXPECT_TRUE(b);
}

TEST(JsonRead, IntegersMustBeIntegralAndFit) {
    struct Case {
        const char* doc;
        std::optional<int> asInt;
        std::optional<std::int64_t> asInt64;
    };
    // 2147483648 is one above the largest int, so only the 64-bit read takes it. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so the 64-bit read must not go through one. 1e30 is
    // whole but fits neither type.
    const Case cases[] = {
        {R"({"k":4})", 4, 4},
        {R"({"k":4.0})", 4, 4},
        {R"({"k":-1})", -1, -1},
        {R"({"k":1.5})", std::nullopt, std::nullopt},
        {R"({"k":1e30})", std::nullopt, std::nullopt},
        {R"({"k":-1e30})", std::nullopt, std::nullopt},
        {R"({"k":2147483648})", std::nullopt, 2147483648LL},
        {R"({"k":-2147483649})", std::nullopt, -2147483649LL},
        {R"({"k":9007199254740993})", std::nullopt, 9007199254740993LL},
        {R"({"k":"4"})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const QJsonObject o = object(c.doc);
        // 77 appears in no row; finding it afterwards proves that a refused read wrote nothing.
        int i = 77;
        std::int64_t l = 77;
        EXPECT_EQ(readInt(o, "k", i), c.asInt.has_value()) << c.doc;
        EXPECT_EQ(i, c.asInt.value_or(77)) << c.doc;
        EXPECT_EQ(readInt64(o, "k", l), c.asInt64.has_value()) << c.doc;
        EXPECT_EQ(l, c.asInt64.value_or(77)) << c.doc;
    }
}

TEST(JsonRead, ChoicesOutsideTheirRangeFallBackButFractionsFail) {
    struct Case {
        const char* doc;
        std::optional<int> choice; // of 0 to 4, falling back to 0
    };
    // A whole number outside 0 to 4 is replaced by 0 and still counts as read, even 1e30, which
    // readInt refuses. A fraction or another type is an error and leaves the target alone.
    const Case cases[] = {
        {R"({"k":3})", 3},
        {R"({"k":4.0})", 4},
        {R"({"k":5})", 0},
        {R"({"k":-1})", 0},
        {R"({"k":9007199254740993})", 0},
        {R"({"k":1e30})", 0},
        {R"({"k":-1e300})", 0},
        {R"({"k":2.5})", std::nullopt},
        {R"({"k":"2"})", std::nullopt},
        {R"({"k":true})", std::nullopt},
    };
    for (const Case& c : cases) {
        int i = 77;
        EXPECT_EQ(readChoice(object(c.doc), "k", i, 0, 4), c.choice.has_value()) << c.doc;
        EXPECT_EQ(i, c.choice.value_or(77)) << c.doc;
    }
    // Null is no value, not a bad choice, so the target keeps 77 and does not fall back to 0.
    // Being required turns the same null into a failure.
    int i = 77;
    EXPECT_TRUE(readChoice(object(R"({"k":null})"), "k", i, 0, 4));
    EXPECT_FALSE(readChoice(object(R"({"k":null})"), "k", i, 0, 4, Need::required));
    EXPECT_EQ(i, 77);
}

TEST(JsonRead, NestedValuesKeepTheirKinds) {
    const QJsonObject o = object(R"({"o":{"a":1},"a":[1,2],"s":"x"})");
    QJsonObject inner;
    QJsonArray array;
    QString text;
    EXPECT_TRUE(readObject(o, "o", inner, Need::required));
    EXPECT_EQ(inner.value("a").toInt(), 1);
    // An array under the key is an error for an optional object too; it is not treated as absent.
    EXPECT_FALSE(readObject(o, "a", inner));
    EXPECT_TRUE(readArray(o, "a", array));
    EXPECT_EQ(array.size(), 2);
    EXPECT_FALSE(readArray(o, "o", array));
    EXPECT_TRUE(readString(o, "s", text));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(readString(o, "o", text));
}

TEST(JsonRead, OptionalNumberTellsWhetherOneWasGiven) {
    const ReadCase cases[] = {
        {R"({})", Need::optional, true, false},
        {R"({"k":null})", Need::optional, true, false},
        {R"({})", Need::required, false, false},
        {R"({"k":true})", Need::optional, false, false},
        {R"({"k":2.5})", Need::optional, true, true},
    };
    for (const ReadCase& c : cases) {
        // With an optional target, a true verdict and an empty v mean that nothing was given. Both
        // have to be looked at to tell that from a failure, which leaves v empty as well.
        std::optional<double> v;
        EXPECT_EQ(readDouble(object(c.doc), "k", v, c.need), c.ok) << c.doc;
        EXPECT_EQ(v.has_value(), c.changed) << c.doc;
    }
}

// A part whose decoder accepts only objects holding a number "n".
struct NumberPart {
    double n = 0;
    // This static function is what readPart relies on to decode a part. The reason pointer may be
    // null, so it is tested before use.
    static std::optional<NumberPart> fromJson(const QJsonValue& v, QString* why) {
        double n = 0;
        // The number is required, so an object without "n" is refused and does not pass as a part
        // with n = 0.
        if (v.isObject() && readDouble(v.toObject(), "n", n, Need::required)) return NumberPart{n};
        if (why) *why = QStringLiteral("нет числа");
        return std::nullopt;
    }
};

TEST(JsonRead, PartsAreAbsentWhenNullAndFailWithTheDecodersReason) {
    struct Case {
        const char* doc;
        bool ok;
        std::optional<double> n;
    };
    const Case cases[] = {
        {R"({})", true, std::nullopt},   {R"({"k":null})", true, std::nullopt},
        {R"({"k":{"n":3}})", true, 3.0}, {R"({"k":{"n":"3"}})", false, 7.0},
        {R"({"k":[1]})", false, 7.0},
    };
    for (const Case& c : cases) {
        // Rows that should pass start with an empty part, so an absent or null key has to leave it
        // empty. The refused rows start at 7 and must end there.
        std::optional<NumberPart> part;
        if (!c.ok) part = NumberPart{7.0}; // a refused value leaves the target as it was
        QString why;
        EXPECT_EQ(readPart(object(c.doc), "k", part, &why), c.ok) << c.doc;
        EXPECT_EQ(part ? std::optional<double>(part->n) : std::nullopt, c.n) << c.doc;
        // The decoder's own words arrive unchanged, and on success the text stays empty.
        EXPECT_EQ(why, c.ok ? QString() : QStringLiteral("нет числа")) << c.doc;
    }
}

TEST(JsonWrite, ArrayOfMapsEveryItemAndFailsOnAnyFailure) {
    const auto encode = [](double v) { return JsonWriter().set("v", v).object(); };
    const auto good = arrayOf(std::vector<double>{1.0, 2.0}, encode);
    ASSERT_TRUE(good);
    EXPECT_EQ(compact(good), QByteArray(R"([{"v":1},{"v":2}])"));
    // An empty list is a success that gives an empty array, unlike the list with NaN below, which
    // gives no array at all.
    EXPECT_EQ(arrayOf(std::vector<double>{}, encode), QJsonArray());
    EXPECT_FALSE(arrayOf(std::vector<double>{1.0, std::nan("")}, encode));
}

TEST(JsonParse, TopLevelMustBeTheKindAskedFor) {
    EXPECT_TRUE(parseObject("{}"));
    EXPECT_FALSE(parseObject("[]"));
    EXPECT_FALSE(parseObject("{"));
    EXPECT_FALSE(parseObject(""));
    // Text after a complete object makes the whole input invalid.
    EXPECT_FALSE(parseObject("{} trailing"));
    EXPECT_TRUE(parseArray("[1]"));
    EXPECT_FALSE(parseArray("{}"));
}

TEST(JsonWrite, NonFiniteNumbersFailTheWholeDocument) {
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        JsonWriter inner;
        inner.set("x", bad);
        EXPECT_FALSE(inner.ok());
        EXPECT_FALSE(compact(inner.object()));
        // A failed nested value fails its parent too, and so does an array holding it.
        JsonWriter outer;
        // inner.object() is empty here, and setting an empty value marks the outer writer as
        // failed although "a" was fine. An encoder can therefore chain its set calls and check
        // only the final result.
        outer.set("a", 1).set("inner", inner.object());
        EXPECT_FALSE(outer.object());
        EXPECT_FALSE(arrayOf({JsonWriter().set("y", 1.0).object(), inner.object()}));
        EXPECT_FALSE(pretty(outer.object()));
    }
}

TEST(JsonWrite, CompactAndPrettyCarryTheSameSortedObject) {
    // The keys are set out of order on purpose: QJsonObject keeps them sorted, so "alpha" comes
    // out first. The 64-bit value 1 << 40 must appear with all its digits, as 1099511627776.
    const auto o = JsonWriter()
                       .set("zeta", 0.25)
                       .set("alpha", 3)
                       .set("big", std::int64_t{1} << 40)
                       .set("flag", false)
                       .set("name", "Сон")
                       .object();
    ASSERT_TRUE(o);
    const QByteArray c = compact(o).value();
    const QByteArray p = pretty(o).value();
    EXPECT_EQ(c, QByteArray(R"({"alpha":3,"big":1099511627776,"flag":false,"name":"Сон",)"
                            R"("zeta":0.25})"));
    EXPECT_TRUE(p.contains('\n'));
    EXPECT_LT(p.indexOf("\"alpha\""), p.indexOf("\"zeta\""));
    // Both texts are parsed before they are compared, since only their white space may differ.
    EXPECT_EQ(parseObject(p), parseObject(c));
    EXPECT_TRUE(compact(arrayOf({o, o})));
}

} // namespace
} // namespace selvo::json
