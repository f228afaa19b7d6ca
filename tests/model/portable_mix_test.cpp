/*
 * Checks the document form of a mix: its validity rules, its conversion to and from a Mix, and its
 * JSON encoding. Decoding looks at structure and types only, valid() judges ranges, and makeMix()
 * bounds reals even for a document that fails valid(), so the three are tested apart. Most tests
 * start from one valid document or its JSON and change a single thing, so that a failure points to
 * that change. The last test goes the other way and describes an existing Mix as a document.
 */
#include "model/Json.h"
#include "model/PortableMix.h"

#include <QJsonArray>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The base document for the tests below, which must itself stay valid. Level, complexity and
// warmth take different values from layer to layer, so swapped layers or members would show up in
// a comparison.
PortableMix validDocument() {
    PortableMix doc;
    doc.theme = "night";
    doc.tempo = 52;
    doc.balance = 0.3;
    doc.composition = {3, 9, 4242};
    for (int i = 0; i < 8; ++i)
        doc.layers.push_back({0.1 * i, 0.05 + 0.1 * i, 0.9 - 0.1 * i});
    doc.drums.mode = 2;
    doc.drums.kick = 0x0101;
    return doc;
}

QJsonObject validJson() {
    return validDocument().toJson().value();
}

// Returns an empty optional when the document is refused. The error text is optional for the
// caller, while a failure to encode or parse the text itself would surface through value()
// instead.
std::optional<PortableMix> decode(const QJsonObject& o, QString* error = nullptr) {
    // Through text, as a file arrives.
    return PortableMix::fromJson(json::parseObject(json::compact(o).value()).value(), error);
}

TEST(PortableMixValid, EachRuleOnItsOwn) {
    // Each change is applied to a fresh valid document, so the expected result depends on that one
    // rule. Limits are tested on both sides: tempo 35 passes and 34.9 fails. A tonic of -1 is
    // allowed although -2 is not, and negative zero passes as a balance because it compares equal
    // to 0.
    struct Case {
        const char* what;
        std::function<void(PortableMix&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"as built", [](PortableMix&) {}, true},
        {"schema 2", [](PortableMix& d) { d.schemaVersion = 2; }, false},
        {"schema 0", [](PortableMix& d) { d.schemaVersion = 0; }, false},
        {"theme keys", [](PortableMix& d) { d.theme = "keys"; }, true},
        {"theme Keys", [](PortableMix& d) { d.theme = "Keys"; }, false},
        {"theme ' keys'", [](PortableMix& d) { d.theme = " keys"; }, false},
        {"theme empty", [](PortableMix& d) { d.theme = ""; }, false},
        {"tempo 34.9", [](PortableMix& d) { d.tempo = 34.9; }, false},
        {"tempo 35", [](PortableMix& d) { d.tempo = 35; }, true},
        {"tempo 110", [](PortableMix& d) { d.tempo = 110; }, true},
        {"tempo 110.1", [](PortableMix& d) { d.tempo = 110.1; }, false},
        {"tempo NaN", [](PortableMix& d) { d.tempo = nan; }, false},
        {"balance -0", [](PortableMix& d) { d.balance = -0.0; }, true},
        {"balance 1", [](PortableMix& d) { d.balance = 1; }, true},
        {"balance 1.0001", [](PortableMix& d) { d.balance = 1.0001; }, false},
        {"balance -0.01", [](PortableMix& d) { d.balance = -0.01; }, false},
        {"balance NaN", [](PortableMix& d) { d.balance = nan; }, false},
        {"scale 9", [](PortableMix& d) { d.composition.scale = 9; }, true},
        {"scale 10", [](PortableMix& d) { d.composition.scale = 10; }, false},
        {"scale -1", [](PortableMix& d) { d.composition.scale = -1; }, false},
        {"tonic -1", [](PortableMix& d) { d.composition.tonic = -1; }, true},
        {"tonic 11", [](PortableMix& d) { d.composition.tonic = 11; }, true},
        {"tonic 12", [](PortableMix& d) { d.composition.tonic = 12; }, false},
        {"tonic -2", [](PortableMix& d) { d.composition.tonic = -2; }, false},
        {"seed 0", [](PortableMix& d) { d.composition.seed = 0; }, true},
        {"seed 1048575", [](PortableMix& d) { d.composition.seed = 1048575; }, true},
        {"seed 1048576", [](PortableMix& d) { d.composition.seed = 1048576; }, false},
        {"seed -1", [](PortableMix& d) { d.composition.seed = -1; }, false},
        {"seed 2^40", [](PortableMix& d) { d.composition.seed = std::int64_t{1} << 40; }, false},
        {"seven layers", [](PortableMix& d) { d.layers.pop_back(); }, false},
        {"nine layers", [](PortableMix& d) { d.layers.push_back({}); }, false},
        {"no layers", [](PortableMix& d) { d.layers.clear(); }, false},
        {"level 1.2", [](PortableMix& d) { d.layers[2].level = 1.2; }, false},
        {"level NaN", [](PortableMix& d) { d.layers[7].level = nan; }, false},
        {"complexity -0.1", [](PortableMix& d) { d.layers[0].complexity = -0.1; }, false},
        {"warmth NaN", [](PortableMix& d) { d.layers[4].warmth = nan; }, false},
        {"warmth 1", [](PortableMix& d) { d.layers[4].warmth = 1; }, true},
        // Their own readers normalise these.
        {"drums mode 7", [](PortableMix& d) { d.drums.mode = 7; }, true},
        {"intent style 9",
         [](PortableMix& d) {
             d.intent = MusicalIntent{9, 3};
         },
         true},
    };
    for (const Case& c : cases) {
        PortableMix doc = validDocument();
        c.change(doc);
        EXPECT_EQ(doc.valid(), c.valid) << c.what;
    }
}

TEST(PortableMixMakeMix, ValidDocumentsGiveValidMixes) {
    const PortableMix doc = validDocument();
    ASSERT_TRUE(doc.valid());
    const Mix m = doc.makeMix();
    EXPECT_TRUE(m.isValid());
    EXPECT_EQ(m.theme, 4); // night
    EXPECT_EQ(m.shapeVersion, 1);
    // The document has no binaural level, carrier, beat or rhythm mode, so makeMix() fills in
    // fixed values for these four.
    EXPECT_EQ(m.binaural, 0);
    EXPECT_EQ(m.carrier, 180);
    EXPECT_EQ(m.beat, 10);
    EXPECT_EQ(m.rhythmMode, 0);
    // The single tempo of the document feeds both tempo fields of the mix.
    EXPECT_EQ(m.bpm, 52);
    EXPECT_EQ(m.tempo, 52);
    EXPECT_EQ(m.scale, 3);
    EXPECT_EQ(m.tonic, 9);
    EXPECT_EQ(m.seed, 4242);
    for (SoundLayer layer : allSoundLayers) {
        // Entries carry no layer name; their position is the layer's index. Changing the order of
        // the layers would therefore change the meaning of stored documents.
        const auto& entry = doc.layers[static_cast<std::size_t>(layerIndex(layer))];
        EXPECT_EQ(m.level(layer), entry.level);
        EXPECT_EQ(m.shape(layer), (LayerShape{entry.complexity, entry.warmth}));
    }
    // Brightness is derived from the first layer, noise, whose warmth of 0.9 gives 0.1.
    EXPECT_DOUBLE_EQ(m.brightness, 1 - m.noiseShape.warmth);

    // Every theme name, at the edges of every range.
    const char* names[] = {"keys", "lofi", "space", "minimal", "night", "desert", "dawn"};
    // Parity picks the edge: even themes get tempo 110, scale 9, tonic 11 and the top seed, odd
    // ones get 35, 0, -1 and 0. The order of the names is the numeric theme, so index 4 must again
    // be night.
    for (int i = 0; i < 7; ++i) {
        PortableMix edge = validDocument();
        edge.theme = names[i];
        edge.tempo = i % 2 ? 35 : 110;
        edge.balance = 1;
        edge.composition = {i % 2 ? 0 : 9, i % 2 ? -1 : 11, i % 2 ? 0 : 1048575};
        edge.layers.assign(8, {static_cast<double>(i % 2), 1.0 - i % 2, 0.0 + i % 2});
        ASSERT_TRUE(edge.valid()) << names[i];
        const Mix made = edge.makeMix();
        EXPECT_EQ(made.theme, i);
        EXPECT_TRUE(made.isValid()) << names[i];
    }
}

TEST(PortableMixMakeMix, CleansWhatItIsGivenAndKeepsDefaultsForMissingLayers) {
    PortableMix doc = validDocument();
    doc.theme = "Dawn";
    // With only three entries and several bad values, this document is not valid, yet a usable mix
    // must come out. A NaN level becomes 0, a NaN complexity becomes the middle value 0.5, and
    // finite values go to the nearer limit, so 1.2 becomes 1 and -2 becomes 0.
    doc.layers = {{1.2, nan, -2}, {nan, 3, 0.5}, {-1, 0.5, 0.5}};
    const Mix m = doc.makeMix();
    // Theme names are matched by exact case, so "Dawn" is unknown and falls back to theme 0.
    EXPECT_EQ(m.theme, 0);
    EXPECT_EQ(m.noise, 1);
    EXPECT_EQ(m.noiseShape, (LayerShape{0.5, 0}));
    // Follows from the bounded warmth 0, not from the -2 in the document, which would have given
    // 3.
    EXPECT_EQ(m.brightness, 1);
    EXPECT_EQ(m.rain, 0);
    EXPECT_EQ(m.rainShape, (LayerShape{1, 0.5}));
    EXPECT_EQ(m.ocean, 0);
    // The fourth layer has no entry, so its level and shape stay as a default Mix has them.
    EXPECT_EQ(m.pad, Mix().pad);
    EXPECT_EQ(m.padShape, Mix().padShape);

    doc = validDocument();
    doc.layers.pop_back();
    // Removing the last entry takes away the pulse layer, which then keeps the default level and
    // shape.
    EXPECT_EQ(doc.makeMix().pulse, 0);
    EXPECT_EQ(doc.makeMix().pulseShape, (LayerShape{0, 0.5}));

    // Integers beyond the mix's range saturate rather than wrap.
    doc.composition.seed = std::int64_t{1} << 40;
    // Unlike the reals, scale, tonic and seed are not brought into their valid range here. They
    // are only narrowed to int, so an oversized seed stays out of range in the mix.
    doc.composition.tonic = -(std::int64_t{1} << 40);
    EXPECT_EQ(doc.makeMix().seed, std::numeric_limits<int>::max());
    EXPECT_EQ(doc.makeMix().tonic, std::numeric_limits<int>::min());
}

TEST(PortableMixJson, RoundTripWritesOnlyWhatIsPresent) {
    PortableMix bare = validDocument();
    const QJsonObject o = bare.toJson().value();
    // Seven keys are the required ones: schemaVersion, theme, tempo, balance, composition, layers
    // and drums. Absent optional parts are left out, not written as null.
    EXPECT_EQ(o.size(), 7);
    EXPECT_EQ(o.value("composition").toObject().size(), 3);
    EXPECT_EQ(o.value("layers").toArray().size(), 8);
    EXPECT_EQ(o.value("layers").toArray().at(0).toObject().size(), 3);

    const auto back = decode(o);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->station || back->retail || back->intent);
    // Encoding the decoded document again must give the same JSON, which would expose a field lost
    // on the way in.
    EXPECT_EQ(back->toJson().value(), o);
    EXPECT_EQ(back->makeMix(), bare.makeMix());
    EXPECT_EQ(back->drums, bare.drums);

    PortableMix full = validDocument();
    // The station part is held as a raw JSON object, so it has to come back unchanged whatever
    // keys it contains.
    full.station = QJsonObject{{"brand", "Пекарня"}, {"enabled", true}};
    full.retail = PortableMix::Retail{"bakery-morning", false};
    full.intent = MusicalIntent{2, 0.8};
    const QJsonObject fo = full.toJson().value();
    // The seven required keys plus station, retail and intent.
    EXPECT_EQ(fo.size(), 10);
    const auto fullBack = decode(fo);
    ASSERT_TRUE(fullBack);
    EXPECT_EQ(fullBack->station, full.station);
    ASSERT_TRUE(fullBack->retail);
    EXPECT_EQ(fullBack->retail->preset, "bakery-morning");
    EXPECT_FALSE(fullBack->retail->daytimeAuto);
    EXPECT_EQ(fullBack->intent, full.intent);
    EXPECT_EQ(fullBack->toJson().value(), fo);
}

TEST(PortableMixJson, NonFiniteRealsFailToEncode) {
    // JSON has no way to write NaN or infinity, so the whole encoding fails instead of writing a
    // substitute. The list reaches into the layers, drums and intent to show that a failure in a
    // nested part is passed up.
    const std::function<void(PortableMix&)> changes[] = {
        [](PortableMix& d) { d.tempo = nan; },
        [](PortableMix& d) { d.balance = std::numeric_limits<double>::infinity(); },
        [](PortableMix& d) { d.layers[3].warmth = nan; },
        [](PortableMix& d) { d.drums.x = nan; },
        [](PortableMix& d) {
            d.intent = MusicalIntent{0, nan};
        },
    };
    for (const auto& change : changes) {
        PortableMix doc = validDocument();
        change(doc);
        EXPECT_FALSE(doc.toJson());
    }
}

TEST(PortableMixJson, OptionalPartsMayBeAbsentOrNull) {
    QJsonObject o = validJson();
    // An explicit null counts as an absent part. Required parts get no such leniency, as the null
    // theme in the next test shows.
    o.insert("station", QJsonValue::Null);
    o.insert("retail", QJsonValue::Null);
    o.insert("intent", QJsonValue::Null);
    o.insert("somethingNew", 3);
    const auto doc = decode(o);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->station || doc->retail || doc->intent);
    // The unknown key is accepted but not kept, so encoding again returns to the seven required
    // keys.
    EXPECT_EQ(doc->toJson()->size(), 7);
}

TEST(PortableMixJson, MissingOrMistypedPartsFailTheWholeDocument) {
    struct Case {
        const char* what;
        std::function<void(QJsonObject&)> change;
    };
    // QJsonObject hands out nested values as copies, so the edited part must be inserted again or
    // the change would be lost.
    const auto inner = [](QJsonObject& o, const char* key,
                          const std::function<void(QJsonObject&)>& f) {
        QJsonObject part = o.value(key).toObject();
        f(part);
        o.insert(key, part);
    };
    // The same copy, edit and put back, one level deeper: the object goes into the array and the
    // array into the document. Changing the first entry alone shows that one bad layer is enough
    // to refuse the document.
    const auto layer = [](QJsonObject& o, const std::function<void(QJsonObject&)>& f) {
        QJsonArray layers = o.value("layers").toArray();
        QJsonObject first = layers.at(0).toObject();
        f(first);
        layers.replace(0, first);
        o.insert("layers", layers);
    };
    // Types are not converted: the string "0.5" is no number, 1 is no boolean and true is no
    // level. Integer fields also refuse 2.5, which has a fraction, and 1e30, which no 64-bit
    // integer can hold. An optional part that is present must be complete, so retail without
    // daytimeAuto fails instead of being dropped.
    const Case cases[] = {
        {"no schemaVersion", [](QJsonObject& o) { o.remove("schemaVersion"); }},
        {"null theme", [](QJsonObject& o) { o.insert("theme", QJsonValue::Null); }},
        {"theme a number", [](QJsonObject& o) { o.insert("theme", 4); }},
        {"no tempo", [](QJsonObject& o) { o.remove("tempo"); }},
        {"balance a string", [](QJsonObject& o) { o.insert("balance", "0.5"); }},
        {"schemaVersion 1.5", [](QJsonObject& o) { o.insert("schemaVersion", 1.5); }},
        {"no composition", [](QJsonObject& o) { o.remove("composition"); }},
        {"composition without seed",
         [&](QJsonObject& o) {
             inner(o, "composition", [](QJsonObject& c) { c.remove("seed"); });
         }},
        {"fractional scale",
         [&](QJsonObject& o) {
             inner(o, "composition", [](QJsonObject& c) { c.insert("scale", 2.5); });
         }},
        {"seed 1e30",
         [&](QJsonObject& o) {
             inner(o, "composition", [](QJsonObject& c) { c.insert("seed", 1e30); });
         }},
        {"no layers", [](QJsonObject& o) { o.remove("layers"); }},
        {"layers an object", [](QJsonObject& o) { o.insert("layers", QJsonObject()); }},
        {"layer a number",
         [](QJsonObject& o) {
             o.insert("layers", QJsonArray{1, 2});
         }},
        {"layer without warmth",
         [&](QJsonObject& o) { layer(o, [](QJsonObject& l) { l.remove("warmth"); }); }},
        {"layer level a boolean",
         [&](QJsonObject& o) { layer(o, [](QJsonObject& l) { l.insert("level", true); }); }},
        {"no drums", [](QJsonObject& o) { o.remove("drums"); }},
        {"drums without hat",
         [&](QJsonObject& o) { inner(o, "drums", [](QJsonObject& d) { d.remove("hat"); }); }},
        {"station a string", [](QJsonObject& o) { o.insert("station", "x"); }},
        {"retail without daytimeAuto",
         [](QJsonObject& o) {
             o.insert("retail", QJsonObject{{"preset", "cafe"}});
         }},
        {"retail daytimeAuto a number",
         [](QJsonObject& o) {
             o.insert("retail", QJsonObject{{"preset", "cafe"}, {"daytimeAuto", 1}});
         }},
        {"intent an array", [](QJsonObject& o) { o.insert("intent", QJsonArray()); }},
        {"intent style a string",
         [](QJsonObject& o) {
             o.insert("intent", QJsonObject{{"style", "2"}});
         }},
    };
    for (const Case& c : cases) {
        QJsonObject o = validJson();
        c.change(o);
        QString error;
        EXPECT_FALSE(decode(o, &error)) << c.what;
        // A refusal must come with a reason, whichever part caused it.
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    // The top level must be an object, and the error argument can be left out.
    EXPECT_FALSE(PortableMix::fromJson(QJsonValue(QJsonArray())));
}

TEST(PortableMixJson, DecoderChecksNoRange) {
    QJsonObject o = validJson();
    o.insert("schemaVersion", 7);
    o.insert("tempo", 500);
    o.insert("theme", "Keys");
    // One layer instead of eight, with values outside 0 to 1, still decodes because the types are
    // right. Code that loads a document has to call valid() separately.
    o.insert("layers", QJsonArray{QJsonObject{{"level", 4}, {"complexity", -1}, {"warmth", 2}}});
    const auto doc = decode(o);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->schemaVersion, 7);
    EXPECT_EQ(doc->tempo, 500);
    EXPECT_EQ(doc->layers.size(), 1u);
    EXPECT_FALSE(doc->valid());
}

TEST(PortableMixDescribing, DescribesTheSoundAsPlayed) {
    Mix m; // legacy: noise warmth read from brightness
    // In a default Mix the noise warmth comes from brightness, 1 - 0.4 = 0.6. The stored 5 must be
    // ignored; copied as it is, it would make the document invalid.
    m.brightness = 0.4;
    m.noiseShape.warmth = 5;
    // The theme is a real number in the mix and its fraction is dropped, so 5.9 means index 5,
    // desert, and does not round up to dawn.
    m.theme = 5.9;
    m.scale = 2;
    m.tonic = 4;
    m.seed = 99;
    const PortableMix doc = PortableMix::describing(m, 0.7, DrumDesign());
    EXPECT_EQ(doc.theme, "desert");
    EXPECT_EQ(doc.tempo, m.tempo);
    EXPECT_EQ(doc.balance, 0.7);
    EXPECT_EQ(doc.composition.seed, 99);
    ASSERT_EQ(doc.layers.size(), 8u);
    EXPECT_DOUBLE_EQ(doc.layers[0].warmth, 0.6);
    // Entry 4 is melody, which ties the order used for writing to the one makeMix() reads.
    EXPECT_EQ(doc.layers[4].level, m.melody);
    EXPECT_TRUE(doc.valid());

    struct Case {
        double theme;
        const char* name;
    };
    // NaN and negative themes give the first name and large ones the last. The value has to be
    // bounded before it is turned into an index, since converting 1e300 to an integer is undefined
    // in C++.
    for (const Case& c : {Case{nan, "keys"}, Case{-3, "keys"}, Case{42, "dawn"},
                          Case{1e300, "dawn"}, Case{6.99, "dawn"}}) {
        m.theme = c.theme;
        EXPECT_EQ(PortableMix::describing(m, 0.5, DrumDesign()).theme, c.name) << c.theme;
    }
}

} // namespace
} // namespace selvo
