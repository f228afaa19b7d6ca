/*
 * Checks how a sound mix is decoded from JSON, encoded back, compared, edited, validated and
 * blended. Text goes through json::parseObject into Mix::fromJson, and the way back is toJson
 * followed by json::compact. Much of the checking turns on shapeVersion: below 1 a mix is legacy
 * and its noise warmth is read as 1 - brightness, while from 1 on the stored shape counts.
 * setShape moves a mix from the first state to the second, and interpolate stays legacy when
 * either side is. Decoding and blending of levels leave ranges alone, so isValid is the separate
 * step that judges them.
 */
#include "model/Json.h"
#include "model/Mix.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

// Hides the C function nan from <cmath> inside this namespace, so a bare nan below is a value and
// not a function.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Uses EXPECT because gtest's ASSERT macros need a function returning void. Text that does not
// parse is reported, and decoding then goes on with an empty object, which gives the default mix
// instead of dereferencing an empty optional.
std::optional<Mix> decode(const char* text, QString* error = nullptr) {
    const auto o = json::parseObject(QByteArray(text));
    EXPECT_TRUE(o.has_value()) << text;
    return Mix::fromJson(o.value_or(QJsonObject()), error);
}

// A mix whose 28 fields all differ from the defaults and from one another.
Mix unusualMix() {
    Mix m;
    m.noise = 0.11;
    m.rain = 0.12;
    m.ocean = 0.13;
    m.pad = 0.14;
    m.binaural = 0.15;
    m.pulse = 0.16;
    m.carrier = 201.5;
    m.beat = 7.25;
    m.bpm = 90.5;
    // Equals 1 - 0.83, the complement of the noise warmth below, so the legacy and the stored
    // reading of that warmth agree until a test changes one of them.
    m.brightness = 0.17;
    m.melody = 0.18;
    m.bass = 0.19;
    m.drums = 0.2;
    m.tempo = 72.5;
    m.theme = 5;
    m.rhythmMode = 1;
    m.noiseShape = {0.21, 0.83};
    m.rainShape = {0.22, 0.23};
    m.oceanShape = {0.24, 0.25};
    m.padShape = {0.26, 0.27};
    m.melodyShape = {0.28, 0.29};
    m.bassShape = {0.3, 0.31};
    m.drumsShape = {0.32, 0.33};
    m.pulseShape = {0.34, 0.35};
    m.scale = 7;
    m.tonic = 11;
    // The largest seed isValid accepts, so a round trip also covers the top of the range.
    m.seed = 1048575;
    // Makes the stored shapes authoritative. Tests that need legacy behaviour set this back to 0
    // or start from Mix().
    m.shapeVersion = 1;
    return m;
}

TEST(SoundLayer, RawValuesOrderAndMusicalLayers) {
    const char* names[] = {"noise", "rain", "ocean", "pad", "melody", "bass", "drums", "pulse"};
    for (int i = 0; i < 8; ++i) {
        const SoundLayer layer = allSoundLayers[static_cast<std::size_t>(i)];
        EXPECT_EQ(layerIndex(layer), i);
        EXPECT_EQ(rawValue(layer), names[i]);
        EXPECT_EQ(soundLayerFromRawValue(names[i]), layer);
        // Positions 3 to 6 are pad, melody, bass and drums; the three nature sounds before them
        // and the pulse after them are not musical.
        EXPECT_EQ(isMusical(layer), i >= 3 && i <= 6) << names[i];
    }
    // Matching is exact: a capital, a leading blank, empty text and an unknown word give no layer.
    for (const char* other : {"Noise", " rain", "", "voice"})
        EXPECT_FALSE(soundLayerFromRawValue(other)) << other;
}

TEST(MixDecode, EmptyObjectGivesTheDefaultMix) {
    const auto m = decode("{}");
    ASSERT_TRUE(m);
    EXPECT_EQ(*m, Mix());
    // The literals pin the default values themselves. Comparing with Mix() alone would still hold
    // if a default changed, and files that omit a key would then sound different.
    EXPECT_EQ(m->theme, 0);
    EXPECT_EQ(m->noiseShape, (LayerShape{0, 0.75}));
    EXPECT_EQ(m->pulseShape, (LayerShape{0, 0.5}));
    for (SoundLayer layer : {SoundLayer::rain, SoundLayer::ocean, SoundLayer::pad,
                             SoundLayer::melody, SoundLayer::bass, SoundLayer::drums})
        EXPECT_EQ(m->storedShape(layer), (LayerShape{0.5, 0.5}));
    EXPECT_EQ(m->scale, 0);
    EXPECT_EQ(m->tonic, -1);
    EXPECT_EQ(m->seed, 1);
    EXPECT_EQ(m->shapeVersion, 0);
    EXPECT_TRUE(m->isValid());
}

TEST(MixDecode, NullValuesCountAsAbsent) {
    const auto m = decode(R"({"noise":null,"melodyShape":null,"seed":null,"brightness":null})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->noise, 0.48);
    EXPECT_EQ(m->melodyShape, (LayerShape{0.5, 0.5}));
    EXPECT_EQ(m->seed, 1);
    // A null brightness must not be read as 0, which would give a warmth of 1. The default
    // brightness of 0.25 leads to 0.75.
    EXPECT_EQ(m->noiseShape.warmth, 0.75);
}

// Three fingerprints of old files are recognised: noise 0.65 with pad 0.1, noise 0.12 with pad
// 0.7, and ocean 0.6. A match sets theme, tempo, bass and melody. Drums held by the file survive
// in the first and third rule, and the second gives 0.25 where the file names none.
TEST(MixDecode, LegacyPresetsMigrateToTheirTheme) {
    struct Case {
        const char* doc;
        double theme, tempo, bass, melody, drums;
    };
    const Case cases[] = {
        {R"({"noise":0.65,"pad":0.1})", 4, 40, 0.1, 0.08, 0},
        // The migrated values replace what the file held.
        {R"({"noise":0.65,"pad":0.1,"tempo":90,"bass":0.9})", 4, 40, 0.1, 0.08, 0},
        {R"({"noise":0.65,"pad":0.1,"drums":0.4})", 4, 40, 0.1, 0.08, 0.4},
        {R"({"noise":0.12,"pad":0.7})", 1, 78, 0.35, 0.55, 0.25},
        {R"({"ocean":0.6,"drums":0.3})", 2, 58, 0.18, 0.25, 0.3},
        // The first matching rule wins.
        {R"({"noise":0.65,"pad":0.1,"ocean":0.6})", 4, 40, 0.1, 0.08, 0},
        {R"({"noise":0.12,"pad":0.7,"ocean":0.6})", 1, 78, 0.35, 0.55, 0.25},
        // Any "theme" key, null included, turns the migration off.
        {R"({"noise":0.65,"pad":0.1,"theme":0,"tempo":90})", 0, 90, 0.22, 0.38, 0},
        {R"({"noise":0.65,"pad":0.1,"theme":null})", 0, 64, 0.22, 0.38, 0},
        {R"({"ocean":0.6,"theme":3})", 3, 64, 0.22, 0.38, 0},
        // Only exact values match.
        {R"({"noise":0.6500001,"pad":0.1})", 0, 64, 0.22, 0.38, 0},
        {R"({"noise":0.65})", 0, 64, 0.22, 0.38, 0},
    };
    for (const Case& c : cases) {
        const auto m = decode(c.doc);
        ASSERT_TRUE(m) << c.doc;
        EXPECT_EQ(m->theme, c.theme) << c.doc;
        EXPECT_EQ(m->tempo, c.tempo) << c.doc;
        EXPECT_EQ(m->bass, c.bass) << c.doc;
        EXPECT_EQ(m->melody, c.melody) << c.doc;
        EXPECT_EQ(m->drums, c.drums) << c.doc;
    }
}

// An explicit shapeVersion wins; without one, a melodyShape implies 1, but a padShape alone does
// not. The stored noise warmth comes from noiseShape if present, else from 1 - brightness, else it
// is the default 0.75. So brightness 0.1 gives 0.9, unless noiseShape states 0.3.
TEST(MixDecode, ShapeVersionAndNoiseWarmthFollowWhatTheFileHolds) {
    struct Case {
        const char* doc;
        int shapeVersion;
        double noiseWarmth; // stored
    };
    const Case cases[] = {
        {R"({"brightness":0.4})", 0, 0.6},
        {R"({"melodyShape":{"complexity":0.1,"warmth":0.2}})", 1, 0.75},
        {R"({"melodyShape":{"complexity":0.1,"warmth":0.2},"shapeVersion":0})", 0, 0.75},
        {R"({"padShape":{"complexity":0.1,"warmth":0.2}})", 0, 0.75},
        {R"({"shapeVersion":1,"brightness":0.1})", 1, 0.9},
        {R"({"brightness":0.1,"noiseShape":{"complexity":0,"warmth":0.3}})", 0, 0.3},
    };
    for (const Case& c : cases) {
        const auto m = decode(c.doc);
        ASSERT_TRUE(m) << c.doc;
        EXPECT_EQ(m->shapeVersion, c.shapeVersion) << c.doc;
        // The warmth may be the result of a subtraction such as 1 - 0.4, so the comparison allows
        // for rounding in the last bits.
        EXPECT_DOUBLE_EQ(m->noiseShape.warmth, c.noiseWarmth) << c.doc;
    }
}

TEST(MixDecode, ValuesAreTakenAsTheyStand) {
    // Out-of-range numbers are neither clamped nor refused while decoding, and unknown keys are
    // skipped at both levels. Theme is held as a real, so 2.5 decodes here although isValid
    // refuses it.
    const auto m = decode(R"({"noise":5,"seed":-3,"theme":2.5,"rainShape":{"complexity":-1,)"
                          R"("warmth":9,"extra":true},"unknown":"x","tempo":4.0})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->noise, 5);
    EXPECT_EQ(m->seed, -3);
    EXPECT_EQ(m->theme, 2.5);
    EXPECT_EQ(m->rainShape, (LayerShape{-1, 9}));
    EXPECT_EQ(m->tempo, 4);
    EXPECT_FALSE(m->isValid());
}

TEST(MixDecode, WrongTypesAndIncompleteShapesFailTheWholeMix) {
    // Each document has one defect. A shape needs both of its numbers, and text or a boolean is
    // not converted to a number. Scale and seed are integers: 1.5 has a fraction and 1e30 exceeds
    // 64 bits.
    const char* docs[] = {
        R"({"melodyShape":{"complexity":0.4}})",
        R"({"noiseShape":{"warmth":0.4}})",
        R"({"padShape":{"complexity":"0.4","warmth":0.4}})",
        R"({"padShape":[0.4,0.4]})",
        R"({"padShape":0.4})",
        R"({"noise":"0.5"})",
        R"({"noise":true})",
        R"({"theme":"keys"})",
        R"({"scale":1.5})",
        R"({"seed":1e30})",
        R"({"shapeVersion":false})",
    };
    for (const char* doc : docs) {
        // A fresh string for each document, so that a message left by an earlier failure cannot
        // satisfy the check.
        QString error;
        EXPECT_FALSE(decode(doc, &error)) << doc;
        EXPECT_FALSE(error.isEmpty()) << doc;
    }
    // Called directly because the helper above can only pass on objects.
    EXPECT_FALSE(Mix::fromJson(QJsonValue(QJsonArray())));
    EXPECT_FALSE(Mix::fromJson(QJsonValue(3)));
}

TEST(MixEncode, AllTwentyEightKeysRoundTrip) {
    Mix legacy;
    // The output holds both shapeVersion 0 and a noiseShape, so reading it back neither infers
    // version 1 from melodyShape nor replaces the 5 with 1 - brightness. The written theme key
    // likewise keeps the legacy preset migration from firing.
    legacy.noiseShape.warmth = 5; // ignored while legacy, but kept
    Mix negativeZero;
    // Equality treats -0.0 and 0.0 as the same, so this case shows that the value encodes and
    // reads back, not that its sign survives.
    negativeZero.drums = -0.0;
    for (const Mix& m : {Mix(), unusualMix(), legacy, negativeZero}) {
        const auto o = m.toJson();
        ASSERT_TRUE(o);
        EXPECT_EQ(o->size(), 28);
        const auto text = json::compact(o);
        ASSERT_TRUE(text);
        const auto back = Mix::fromJson(json::parseObject(*text).value());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, m);
    }
    const auto o = unusualMix().toJson().value();
    EXPECT_TRUE(o.value("seed").isDouble());
    // Read with toInteger to compare the seed as a 64-bit integer; isDouble is true for integers
    // too in Qt.
    EXPECT_EQ(o.value("seed").toInteger(), 1048575);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever the order
    // of writing.
    EXPECT_EQ(o.value("bassShape").toObject().keys(), (QStringList{"complexity", "warmth"}));
}

// JSON has no notation for NaN or infinity. One such value anywhere, even inside a shape, makes
// toJson return nothing rather than an object with a gap.
TEST(MixEncode, NonFiniteRealsFailAndNothingIsWritten) {
    Mix a;
    a.tempo = nan;
    Mix b;
    b.carrier = inf;
    Mix c;
    c.drumsShape.warmth = -inf;
    Mix d;
    d.theme = nan;
    for (const Mix& m : {a, b, c, d}) {
        EXPECT_FALSE(m.toJson());
        // compact accepts the optional as it comes and passes the failure on, so callers can chain
        // the two calls without a check between them.
        EXPECT_FALSE(json::compact(m.toJson()));
    }
}

TEST(MixEquality, ComparesRealsAsReals) {
    Mix zero;
    zero.ocean = 0.0;
    Mix negativeZero;
    negativeZero.ocean = -0.0;
    EXPECT_EQ(zero, negativeZero);
    Mix withNaN;
    withNaN.pad = nan;
    // NaN differs from itself, so a mix holding one is unequal even to itself. Code that looks for
    // changes by comparing mixes would see a change every time.
    EXPECT_FALSE(withNaN == withNaN);
    Mix otherSeed;
    otherSeed.seed = 2;
    EXPECT_NE(Mix(), otherSeed);
    Mix otherShape;
    otherShape.pulseShape.complexity = 0.01;
    EXPECT_NE(Mix(), otherShape);
}

TEST(MixLayers, LevelAndShapeNameTheFieldsOfTheLayer) {
    Mix m = unusualMix();
    // Both tables follow the order of allSoundLayers, since layerIndex picks the entry. A layer
    // moved there must move here as well.
    const double levels[] = {m.noise, m.rain, m.ocean, m.pad, m.melody, m.bass, m.drums, m.pulse};
    const LayerShape shapes[] = {m.noiseShape,  m.rainShape, m.oceanShape, m.padShape,
                                 m.melodyShape, m.bassShape, m.drumsShape, m.pulseShape};
    for (SoundLayer layer : allSoundLayers) {
        const auto i = static_cast<std::size_t>(layerIndex(layer));
        EXPECT_EQ(m.level(layer), levels[i]);
        EXPECT_EQ(m.shape(layer), shapes[i]);
    }
    m.setLevel(SoundLayer::bass, 0.9);
    EXPECT_EQ(m.bass, 0.9);

    // A legacy mix reads its noise warmth from the brightness.
    m.shapeVersion = 0;
    EXPECT_DOUBLE_EQ(m.shape(SoundLayer::noise).warmth, 0.83);
    EXPECT_EQ(m.storedShape(SoundLayer::noise).warmth, 0.83);
    // Separates the two sources: the stored warmth stays 0.83 while the legacy reading becomes 1 -
    // 0.4 = 0.6. Complexity has no such substitute and still comes from the stored shape.
    m.brightness = 0.4;
    EXPECT_DOUBLE_EQ(m.shape(SoundLayer::noise).warmth, 0.6);
    EXPECT_EQ(m.shape(SoundLayer::noise).complexity, 0.21);
    // Negative versions count as legacy too; otherwise the stored 0.83 would come back.
    m.shapeVersion = -4;
    EXPECT_DOUBLE_EQ(m.noiseWarmth(), 0.6);
}

TEST(MixSetShape, CleansStoresAndMakesShapesAuthoritative) {
    Mix legacy;
    legacy.brightness = 0.3;
    // Setting any layer ends the legacy state, so the noise warmth in effect, 1 - 0.3 = 0.7, has
    // to be stored first. Without that the noise would jump to the stored default 0.75 although
    // only the rain was edited. NaN becomes 0.5 and -2 is clamped to 0.
    legacy.setShape({nan, -2}, SoundLayer::rain);
    EXPECT_EQ(legacy.rainShape, (LayerShape{0.5, 0}));
    EXPECT_DOUBLE_EQ(legacy.noiseShape.warmth, 0.7);
    EXPECT_EQ(legacy.brightness, 0.3);
    EXPECT_EQ(legacy.shapeVersion, 1);
    EXPECT_EQ(legacy.rain, Mix().rain);

    struct Case {
        LayerShape in;
        LayerShape stored;
    };
    // Finite values are clamped to 0..1, but infinities go to the middle like NaN, not to the
    // nearer end.
    const Case cases[] = {
        {{inf, -inf}, {0.5, 0.5}}, {{2, 1.5}, {1, 1}},       {{-0.1, 0.25}, {0, 0.25}},
        {{0, 1}, {0, 1}},          {{0.3, nan}, {0.3, 0.5}},
    };
    for (const Case& c : cases) {
        Mix m = unusualMix();
        m.setShape(c.in, SoundLayer::drums);
        EXPECT_EQ(m.drumsShape, c.stored);
        EXPECT_EQ(m.brightness, unusualMix().brightness);
        EXPECT_EQ(m.noiseShape, unusualMix().noiseShape); // not legacy: left alone
        EXPECT_EQ(m.drums, unusualMix().drums);
    }
}

TEST(MixSetShape, NoiseWarmthAndBrightnessStayCoupled) {
    Mix m;
    // Setting the noise shape also writes brightness as 1 - warmth, here 1 - 0.8. The cleaned
    // warmth is used, so NaN below yields 0.5 for both and cannot leak into brightness.
    m.setShape({0.2, 0.8}, SoundLayer::noise);
    EXPECT_EQ(m.noiseShape, (LayerShape{0.2, 0.8}));
    EXPECT_DOUBLE_EQ(m.brightness, 0.2);
    EXPECT_EQ(m.shapeVersion, 1);
    m.setShape({0.2, nan}, SoundLayer::noise);
    EXPECT_EQ(m.brightness, 0.5);
    EXPECT_TRUE(m.isValid());
}

// Valid mixes with one field changed.
TEST(MixIsValid, EveryBoundIsInclusiveAndEveryRealFinite) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; nan and inf are
        // namespace constants.
        void (*change)(Mix&);
        bool valid;
    };
    // Theme and rhythmMode are reals that must hold whole numbers, so 3.5 and 0.5 fail inside
    // their ranges. Negative zero passes because it compares equal to 0. NaN fails wherever it is
    // judged.
    const Case cases[] = {
        {"default", [](Mix&) {}, true},
        {"carrier 80", [](Mix& m) { m.carrier = 80; }, true},
        {"carrier 400", [](Mix& m) { m.carrier = 400; }, true},
        {"carrier 79.99", [](Mix& m) { m.carrier = 79.99; }, false},
        {"carrier 400.01", [](Mix& m) { m.carrier = 400.01; }, false},
        {"beat 0.5", [](Mix& m) { m.beat = 0.5; }, true},
        {"beat 40", [](Mix& m) { m.beat = 40; }, true},
        {"beat 0.49", [](Mix& m) { m.beat = 0.49; }, false},
        {"bpm 30", [](Mix& m) { m.bpm = 30; }, true},
        {"bpm 220", [](Mix& m) { m.bpm = 220; }, true},
        {"bpm 220.5", [](Mix& m) { m.bpm = 220.5; }, false},
        {"tempo 35", [](Mix& m) { m.tempo = 35; }, true},
        {"tempo 110", [](Mix& m) { m.tempo = 110; }, true},
        {"tempo 34.9", [](Mix& m) { m.tempo = 34.9; }, false},
        {"tempo inf", [](Mix& m) { m.tempo = inf; }, false},
        {"theme 6", [](Mix& m) { m.theme = 6; }, true},
        {"theme -0", [](Mix& m) { m.theme = -0.0; }, true},
        {"theme 7", [](Mix& m) { m.theme = 7; }, false},
        {"theme 3.5", [](Mix& m) { m.theme = 3.5; }, false},
        {"theme -1", [](Mix& m) { m.theme = -1; }, false},
        {"theme NaN", [](Mix& m) { m.theme = nan; }, false},
        {"rhythmMode 1", [](Mix& m) { m.rhythmMode = 1; }, true},
        {"rhythmMode 0.5", [](Mix& m) { m.rhythmMode = 0.5; }, false},
        {"seed 0", [](Mix& m) { m.seed = 0; }, true},
        {"seed 1048575", [](Mix& m) { m.seed = 1048575; }, true},
        {"seed 1048576", [](Mix& m) { m.seed = 1048576; }, false},
        {"seed -1", [](Mix& m) { m.seed = -1; }, false},
        {"tonic -1", [](Mix& m) { m.tonic = -1; }, true},
        {"tonic 11", [](Mix& m) { m.tonic = 11; }, true},
        {"tonic -2", [](Mix& m) { m.tonic = -2; }, false},
        {"tonic 12", [](Mix& m) { m.tonic = 12; }, false},
        {"scale 9", [](Mix& m) { m.scale = 9; }, true},
        {"scale 10", [](Mix& m) { m.scale = 10; }, false},
        {"scale -1", [](Mix& m) { m.scale = -1; }, false},
        {"shapeVersion 2", [](Mix& m) { m.shapeVersion = 2; }, false},
        {"shapeVersion -1", [](Mix& m) { m.shapeVersion = -1; }, false},
        {"level 0", [](Mix& m) { m.pulse = 0; }, true},
        {"level 1", [](Mix& m) { m.drums = 1; }, true},
        {"level -0", [](Mix& m) { m.drums = -0.0; }, true},
        {"level 1.0000001", [](Mix& m) { m.binaural = 1.0000001; }, false},
        {"level NaN", [](Mix& m) { m.rain = nan; }, false},
        {"brightness 1.5", [](Mix& m) { m.brightness = 1.5; }, false},
        {"shape 1.01", [](Mix& m) { m.pulseShape.warmth = 1.01; }, false},
        {"shape -0.01", [](Mix& m) { m.oceanShape.complexity = -0.01; }, false},
        // Legacy: the noise warmth judged is 1 - brightness, never the stored one.
        {"legacy noise warmth 5", [](Mix& m) { m.noiseShape.warmth = 5; }, true},
        {"v1 noise warmth 5",
         [](Mix& m) {
             m.noiseShape.warmth = 5;
             m.shapeVersion = 1;
         },
         false},
        {"legacy noise complexity NaN", [](Mix& m) { m.noiseShape.complexity = nan; }, false},
        {"v1 noise complexity NaN",
         [](Mix& m) {
             // Only the warmth has a legacy substitute. The stored complexity is judged in both
             // versions, so NaN fails here as in the legacy case above.
             m.noiseShape.complexity = nan;
             m.shapeVersion = 1;
         },
         false},
    };
    for (const Case& c : cases) {
        Mix m;
        c.change(m);
        EXPECT_EQ(m.isValid(), c.valid) << c.what;
    }
}

TEST(MixInterpolate, EndPointsAndMidway) {
    Mix from; // legacy: noise warmth 0.75
    Mix to = unusualMix();

    const Mix at0 = Mix::interpolate(from, to, 0);
    EXPECT_EQ(at0.noise, from.noise);
    EXPECT_EQ(at0.carrier, from.carrier);
    EXPECT_EQ(at0.tempo, from.tempo);
    EXPECT_EQ(at0.melodyShape, from.melodyShape);
    EXPECT_EQ(at0.noiseShape, (LayerShape{0, 0.75}));
    // Brightness is derived from the blended warmth, 1 - 0.75, not blended on its own.
    EXPECT_EQ(at0.brightness, 0.25);
    // Discrete fields come from the end mix from the first instant.
    EXPECT_EQ(at0.theme, to.theme);
    EXPECT_EQ(at0.rhythmMode, to.rhythmMode);
    EXPECT_EQ(at0.scale, to.scale);
    EXPECT_EQ(at0.tonic, to.tonic);
    EXPECT_EQ(at0.seed, to.seed);
    EXPECT_EQ(at0.shapeVersion, 0); // one side is legacy

    const Mix at1 = Mix::interpolate(from, to, 1);
    Mix expected = to;
    // Written as the same subtraction interpolate is expected to make, since the exact comparison
    // below could fail against the literal 0.17 by a rounding bit.
    expected.brightness = 1 - to.noiseShape.warmth;
    expected.shapeVersion = 0;
    EXPECT_EQ(at1, expected);

    const Mix half = Mix::interpolate(from, to, 0.5);
    EXPECT_DOUBLE_EQ(half.noise, (0.48 + 0.11) / 2);
    EXPECT_DOUBLE_EQ(half.carrier, (180 + 201.5) / 2);
    EXPECT_DOUBLE_EQ(half.tempo, (64 + 72.5) / 2);
    EXPECT_DOUBLE_EQ(half.padShape.warmth, (0.5 + 0.27) / 2);
    EXPECT_DOUBLE_EQ(half.noiseShape.warmth, (0.75 + 0.83) / 2);
    EXPECT_DOUBLE_EQ(half.brightness, 1 - half.noiseShape.warmth);

    // Two authoritative mixes stay authoritative; their stored brightness plays no part.
    Mix a = unusualMix();
    a.brightness = 0.9;
    // Blending the brightnesses would give 0.9 - 0.25 * 0.73 = 0.7175. The result is 0.17 because
    // both noise warmths are 0.83.
    const Mix both = Mix::interpolate(a, to, 0.25);
    EXPECT_EQ(both.shapeVersion, 1);
    EXPECT_DOUBLE_EQ(both.brightness, 1 - 0.83);
}

TEST(MixInterpolate, ProgressIsClamped) {
    const Mix from;
    const Mix to = unusualMix();
    const Mix at0 = Mix::interpolate(from, to, 0);
    const Mix at1 = Mix::interpolate(from, to, 1);
    // NaN counts as the start, so a broken progress value keeps the old sound and never spreads
    // NaN through the mix.
    for (double p : {-3.0, nan, -inf, -0.0})
        EXPECT_EQ(Mix::interpolate(from, to, p), at0) << p;
    for (double p : {5.0, inf, 1.0000001})
        EXPECT_EQ(Mix::interpolate(from, to, p), at1) << p;
}

TEST(MixInterpolate, BlendedShapesAreAlwaysSafe) {
    Mix from = unusualMix();
    Mix to = unusualMix();
    from.rainShape = {-std::numeric_limits<double>::max(), nan};
    to.rainShape = {std::numeric_limits<double>::max(), 0.2};
    from.padShape = {-5, 0.5};
    to.padShape = {-5, 9};
    // Shapes are cleaned after blending, not before. The pad warmth blends to (0.5 + 9) / 2 = 4.75
    // and is cut to 1; clamping the inputs first would give 0.75. For the rain, the difference of
    // the two extremes exceeds the range of a double, so the blend is not finite and becomes 0.5.
    const Mix m = Mix::interpolate(from, to, 0.5);
    EXPECT_EQ(m.rainShape, (LayerShape{0.5, 0.5})); // overflow and NaN
    EXPECT_EQ(m.padShape, (LayerShape{0, 1}));
    // Levels blend without clamping.
    from.noise = 3;
    EXPECT_DOUBLE_EQ(Mix::interpolate(from, to, 0.5).noise, (3 + 0.11) / 2);
}

TEST(MixInterpolate, LegacySidesLendTheirBrightnessAsNoiseWarmth) {
    Mix a;
    a.brightness = 0.2;
    a.noiseShape.warmth = 5; // ignored
    Mix b;
    b.brightness = 0.6;
    // The warmths in effect are 1 - 0.2 = 0.8 and 1 - 0.6 = 0.4, whose middle is 0.6. The stored 5
    // would have pushed the blend out of range.
    const Mix m = Mix::interpolate(a, b, 0.5);
    EXPECT_EQ(m.shapeVersion, 0);
    EXPECT_DOUBLE_EQ(m.noiseShape.warmth, 0.6);
    EXPECT_DOUBLE_EQ(m.brightness, 0.4);
    EXPECT_TRUE(m.isValid());
}

} // namespace
} // namespace selvo
