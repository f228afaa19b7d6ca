/*
 * Checks that mixes survive being written to JSON and read back, that unfit input is refused with
 * the right kind of error, and that imported settings are made harmless to playback by arriving
 * switched off. Most tests build a package with one of the helpers, encode it, sometimes alter the
 * JSON object, and hand the bytes to StationMixPackage::read, which accepts a package, an exported
 * recipe or a bare portable mix. The imported... methods then pick between a package's own parts,
 * its portable copy and the defaults. The last two tests do the same round trip for the retail
 * session snapshot.
 */
#include "model/Json.h"
#include "programmes/MixRecipe.h"
#include "station/RetailSessionSnapshot.h"
#include "station/StationMixPackage.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

// A valid package with no optional part. Character and balance differ, so a mix-up of the two
// would show in a comparison.
StationMixPackage simplePackage() {
    StationMixPackage p;
    p.name = QStringLiteral("Вечер");
    p.character = 0.4;
    p.balance = 0.6;
    return p;
}

// Every optional part is filled in. Both station switches are on, which the import test needs in
// order to show that they get turned off.
StationMixPackage fullPackage() {
    StationMixPackage p = simplePackage();
    p.mix.melody = 0.5;
    p.mix.setShape({0.3, 0.7}, SoundLayer::noise);
    DrumDesign drums;
    drums.mode = 2;
    drums.kick = 0x0101;
    p.drumDesign = drums;
    StationSettings s;
    s.enabled = true;
    s.voiceEnabled = true;
    s.brand = QStringLiteral("Пекарня");
    s.venue = StationVenue::shop;
    p.station = s;
    // Built from the finished mix, balance and drums, so the portable copy agrees with the
    // package. A change to p.mix below this point would leave the two apart.
    p.portableMix = PortableMix::describing(p.mix, p.balance, drums);
    p.intent = MusicalIntent{3, 0.8};
    return p;
}

// Bytes that are not a JSON object give an empty object instead of an error, so a failed write
// shows up as missing keys.
QJsonObject objectOf(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

QByteArray bytesOf(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// A valid bare portable mix with every optional part.
QJsonObject portableDocument() {
    Mix m;
    m.setShape({0.65, 0.4}, SoundLayer::melody);
    PortableMix doc = PortableMix::describing(m, 0.35, DrumDesign{});
    doc.drums.mode = 1;
    // Written as raw JSON to get past the settings type: the brand keeps its stray spaces, and
    // reading has to tidy them.
    doc.station = QJsonObject{{"enabled", true},
                              {"voiceEnabled", true},
                              {"brand", "  Бар  у  моря "},
                              {"venue", "hotel"}};
    doc.intent = MusicalIntent{2, 0.25};
    return *doc.toJson();
}

TEST(StationMixPackageRead, SizeLimitsComeBeforeAnyDecoding) {
    const QByteArray good = *simplePackage().data();
    ASSERT_LT(good.size(), StationMixPackage::maxFileSize);

    QByteArray exact = good;
    // Trailing spaces are legal JSON whitespace, so the padding changes the size and nothing else.
    // The result is exactly 256 x 1024 = 262144 bytes, the largest size accepted.
    exact.append(QByteArray(StationMixPackage::maxFileSize - good.size(), ' '));
    ASSERT_EQ(exact.size(), 262144);
    EXPECT_TRUE(StationMixPackage::read(exact));

    // One byte more is still well-formed JSON, so the size alone can be the reason for the
    // refusal.
    const QByteArray over = exact + ' ';
    const auto tooBig = StationMixPackage::read(over);
    ASSERT_FALSE(tooBig);
    EXPECT_EQ(tooBig.error(), MixFileError::invalid());

    // Empty input is refused with the same text about a supported mix of up to 256 KB, not with a
    // decoding error.
    const auto empty = StationMixPackage::read(QByteArray());
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().description,
              QStringLiteral("Нужен поддерживаемый микс «Selvo» размером до 256 КБ."));
}

TEST(StationMixPackageRead, FullPackageRoundTripsWithSortedKeys) {
    const StationMixPackage p = fullPackage();
    const auto bytes = p.data();
    ASSERT_TRUE(bytes);
    // QJsonObject hands its keys out sorted, so this list must stay alphabetical when a key is
    // added.
    EXPECT_EQ(objectOf(*bytes).keys(),
              (QStringList{"balance", "character", "drumDesign", "format", "intent", "mix", "name",
                           "portableMix", "station", "version"}));
    EXPECT_TRUE(bytes->contains("\n    \"")) << "indented, one key per line";

    const auto back = StationMixPackage::read(*bytes);
    ASSERT_TRUE(back) << back.error().description.toStdString();
    EXPECT_EQ(back->name, p.name);
    EXPECT_EQ(back->mix, p.mix);
    EXPECT_EQ(back->character, p.character);
    EXPECT_EQ(back->balance, p.balance);
    EXPECT_EQ(back->drumDesign, p.drumDesign);
    EXPECT_EQ(back->station, p.station);
    EXPECT_EQ(back->intent, p.intent);
    ASSERT_TRUE(back->portableMix);
    // The portable copy is compared by the mix it makes, which is what an import would use of it.
    EXPECT_EQ(back->portableMix->makeMix(), p.portableMix->makeMix());
}

TEST(StationMixPackageRead, MixRecipeReadsAsAPackageWithoutOptionalParts) {
    Mix m;
    m.tempo = 90;
    // The export trims the name, so " Любимый " arrives without its spaces. No balance is passed
    // in, and the package reads back with the middle value 0.5.
    const auto file =
        MixRecipe::forExport(QStringLiteral(" Любимый "), m, 0.25, std::nullopt).fileData();
    ASSERT_TRUE(file);
    const auto p = StationMixPackage::read(*file);
    ASSERT_TRUE(p) << p.error().description.toStdString();
    EXPECT_EQ(p->name, QStringLiteral("Любимый"));
    EXPECT_EQ(p->mix, m);
    EXPECT_EQ(p->character, 0.25);
    EXPECT_EQ(p->balance, 0.5);
    EXPECT_FALSE(p->drumDesign);
    EXPECT_FALSE(p->station);
    EXPECT_FALSE(p->portableMix);
    EXPECT_FALSE(p->intent);
    // And it writes back exactly the six keys.
    EXPECT_EQ(objectOf(*p->data()).keys(),
              (QStringList{"balance", "character", "format", "mix", "name", "version"}));
}

TEST(StationMixPackageRead, BarePortableMixIsWrappedIntoAPackage) {
    const QJsonObject doc = portableDocument();
    const auto p = StationMixPackage::read(bytesOf(doc));
    ASSERT_TRUE(p) << p.error().description.toStdString();
    // The same document decoded directly gives the expected mix, so the test checks the wrapping
    // and not the conversion itself.
    const PortableMix portable = *PortableMix::fromJson(doc);
    EXPECT_EQ(p->format, QStringLiteral("selvo.mix"));
    EXPECT_EQ(p->version, 1);
    // The document carries no name, and a package with a blank one would not be valid, so reading
    // supplies a fixed name.
    EXPECT_EQ(p->name, QStringLiteral("Импортированный микс"));
    EXPECT_EQ(p->mix, portable.makeMix());
    EXPECT_EQ(p->character, 0.65) << "the melody's complexity stands in for the character";
    EXPECT_EQ(p->balance, 0.35);
    ASSERT_TRUE(p->drumDesign);
    EXPECT_EQ(p->drumDesign->mode, 1);
    ASSERT_TRUE(p->station);
    EXPECT_EQ(p->station->brand, QStringLiteral("Бар у моря")) << "normalized on the way in";
    EXPECT_EQ(p->station->venue, StationVenue::hotel);
    EXPECT_EQ(p->intent, (MusicalIntent{2, 0.25}));
    EXPECT_TRUE(p->portableMix);
    EXPECT_TRUE(p->valid());
}

TEST(StationMixPackageRead, RefusesGarbageWithTheReasonItMeets) {
    struct Case {
        const char* name;
        QByteArray bytes;
        // `unreadable` is for bytes that decode as neither form, `invalid` for those that decode
        // but break a rule. The cases below pin which of the two wins.
        MixFileError::Kind kind;
    };
    QJsonObject wrongVersion = *simplePackage().toJson();
    // Read as a package this fails on its version, and the second attempt as a portable mix fails
    // too, so the result is unreadable and not invalid.
    wrongVersion["version"] = 2;
    QJsonObject wrongFormat = *simplePackage().toJson();
    wrongFormat["format"] = "selvo.track";
    QJsonObject brokenCopy = *fullPackage().toJson();
    // toObject returns a copy, so the edited object has to be put back, or the package would stay
    // valid.
    QJsonObject copy = brokenCopy["portableMix"].toObject();
    copy["schemaVersion"] = 2;
    brokenCopy["portableMix"] = copy;
    QJsonObject badPortable = portableDocument();
    // The tempo is a proper number and decodes; only the range check turns it away, hence invalid.
    badPortable["tempo"] = 200;
    QJsonObject badStation = portableDocument();
    badStation["station"] = QJsonObject{{"venue", "bar"}};
    QJsonObject badPackageStation = *fullPackage().toJson();
    // A number written as a string is not converted, so the station fails to decode and takes the
    // whole package with it.
    badPackageStation["station"] = QJsonObject{{"intervalBars", "32"}};

    const Case cases[] = {
        {"not JSON", "\x89PNG\r\n garbage", MixFileError::Kind::unreadable},
        {"JSON array", "[1,2,3]", MixFileError::Kind::unreadable},
        {"unrelated object", R"({"hello":"world"})", MixFileError::Kind::unreadable},
        {"version 2 is not a portable mix either", bytesOf(wrongVersion),
         MixFileError::Kind::unreadable},
        {"other format", bytesOf(wrongFormat), MixFileError::Kind::unreadable},
        {"valid package, broken portable copy", bytesOf(brokenCopy), MixFileError::Kind::invalid},
        {"portable mix out of range", bytesOf(badPortable), MixFileError::Kind::invalid},
        {"portable mix with unreadable station", bytesOf(badStation),
         MixFileError::Kind::unreadable},
        {"package with unreadable station", bytesOf(badPackageStation),
         MixFileError::Kind::unreadable},
    };
    for (const Case& c : cases) {
        const auto r = StationMixPackage::read(c.bytes);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().kind, c.kind) << c.name;
        EXPECT_FALSE(r.error().description.isEmpty()) << c.name;
    }
}

TEST(StationMixPackageRead, NullOptionalPartsReadAsAbsent) {
    QJsonObject o = *simplePackage().toJson();
    // Null has to mean the same as a missing key. Treating it as a wrong type would refuse files
    // that spell out their empty parts.
    for (const char* key : {"drumDesign", "station", "portableMix", "intent"})
        o[key] = QJsonValue::Null;
    const auto p = StationMixPackage::read(bytesOf(o));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->drumDesign);
    EXPECT_FALSE(p->station);
    EXPECT_FALSE(p->portableMix);
    EXPECT_FALSE(p->intent);
}

TEST(StationMixPackageValid, NameCharacterAndBalanceLimits) {
    // One visible character in two UTF-16 units. Eighty of them are 160 units and still pass, so
    // the limit counts what a reader sees.
    const QString combining = QStringLiteral("е\u0301");
    struct Case {
        const char* name;
        QString text;
        double character;
        double balance;
        bool valid;
    };
    // Outer spaces count towards the eighty: 78 letters and two spaces pass, 79 and two make 81
    // and fail. A name of whitespace alone fails however short it is. NaN is refused along with
    // values outside 0 to 1.
    const Case cases[] = {
        {"80 letters", QString(80, QLatin1Char('a')), 0.5, 0.5, true},
        {"81 letters", QString(81, QLatin1Char('a')), 0.5, 0.5, false},
        {"80 letters with marks", combining.repeated(80), 0.5, 0.5, true},
        {"81 letters with marks", combining.repeated(81), 0.5, 0.5, false},
        {"blank", QStringLiteral(" \n\t "), 0.5, 0.5, false},
        {"spaces around", QStringLiteral("  Имя  "), 0.5, 0.5, true},
        {"78 letters and spaces", QStringLiteral(" ") + QString(78, 'a') + " ", 0.5, 0.5, true},
        {"79 letters and spaces", QStringLiteral(" ") + QString(79, 'a') + " ", 0.5, 0.5, false},
        {"character 1", QStringLiteral("x"), 1.0, 0.0, true},
        {"character above 1", QStringLiteral("x"), 1.0001, 0.5, false},
        {"character below 0", QStringLiteral("x"), -0.0001, 0.5, false},
        {"balance NaN", QStringLiteral("x"), 0.5, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        StationMixPackage p = simplePackage();
        p.name = c.text;
        p.character = c.character;
        p.balance = c.balance;
        EXPECT_EQ(p.valid(), c.valid) << c.name;
    }
    StationMixPackage p = simplePackage();
    // A mix out of range makes the whole package invalid, and data() checks this before writing,
    // so such a file cannot be produced.
    p.mix.noise = 5;
    EXPECT_FALSE(p.valid());
    EXPECT_EQ(p.data().error(), MixFileError::invalid()) << "nothing is written";
    p = simplePackage();
    // The format is compared with its case: "selvo.mix" is accepted, this spelling is not.
    p.format = QStringLiteral("Selvo.mix");
    EXPECT_FALSE(p.valid());
    p = simplePackage();
    p.version = 2;
    EXPECT_FALSE(p.valid());
}

TEST(StationMixPackageRead, NameComesBackWithItsSpaces) {
    StationMixPackage p = simplePackage();
    // Spaces around the name are allowed and kept; unlike the recipe export, neither writing nor
    // reading a package trims them.
    p.name = QStringLiteral("  Утро  ");
    const auto back = StationMixPackage::read(*p.data());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QStringLiteral("  Утро  "));
}

TEST(StationMixPackageImport, StationAlwaysComesInSwitchedOff) {
    // A package that asks for the station and the voice to be on.
    const auto full = StationMixPackage::read(*fullPackage().data());
    ASSERT_TRUE(full);
    // Reading keeps both switches as the file has them. Turning them off is left to
    // importedStationSettings, so code that uses `station` directly would get them on.
    ASSERT_TRUE(full->station->enabled && full->station->voiceEnabled);
    const StationSettings s = full->importedStationSettings();
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.voiceEnabled);
    EXPECT_EQ(s.brand, QStringLiteral("Пекарня"));
    EXPECT_EQ(s.venue, StationVenue::shop);

    // A bare portable mix that asks the same.
    const auto bare = StationMixPackage::read(bytesOf(portableDocument()));
    // The wrapped form goes through the same method, so a bare mix cannot switch the station on
    // either.
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->importedStationSettings().enabled);
    EXPECT_FALSE(bare->importedStationSettings().voiceEnabled);

    // No settings at all: the defaults.
    EXPECT_EQ(simplePackage().importedStationSettings(), StationSettings{});
}

TEST(StationMixPackageImport, DrumsAndIntentFallBackInOrder) {
    StationMixPackage p = simplePackage();
    EXPECT_EQ(p.importedDrumDesign(), DrumDesign{});
    EXPECT_EQ(p.importedIntent(), MusicalIntent{});

    p.portableMix = PortableMix::describing(p.mix, p.balance, DrumDesign{});
    // Only the portable copy has an intent at this point, so it is used. Once the package has one
    // of its own, that one wins.
    p.portableMix->intent = MusicalIntent{4, 0.1};
    EXPECT_EQ(p.importedIntent(), (MusicalIntent{4, 0.1}));
    p.intent = MusicalIntent{1, 0.9};
    EXPECT_EQ(p.importedIntent(), (MusicalIntent{1, 0.9}));

    DrumDesign d;
    d.hat = 0x00FF;
    // The portable copy with its own default drums is still set here, so the package's design is
    // shown to come first.
    p.drumDesign = d;
    EXPECT_EQ(p.importedDrumDesign(), d);
}

TEST(RetailSessionSnapshotJson, RoundTripsAndToleratesUnknownScenes) {
    RetailSessionSnapshot s;
    s.mix.tempo = 80;
    s.character = 0.3;
    s.balance = 0.7;
    s.mode = SoundMode::depth;
    s.tuning = {0.1, 0.2, 0.3, 0.4};
    s.headphones = true;
    s.configured = true;
    s.scene = QStringLiteral("Сон");
    auto bytes = s.toCompact();
    ASSERT_TRUE(bytes);
    // The compact form is a single line, unlike the indented package.
    EXPECT_FALSE(bytes->contains('\n'));
    // An absent recipe is left out altogether instead of being written as null.
    EXPECT_FALSE(objectOf(*bytes).contains("recipeSnapshot"));
    auto back = RetailSessionSnapshot::fromCompact(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);

    // A default Mix still counts as a recipe: it has to come back as present, not as an empty
    // optional.
    s.recipeSnapshot = Mix{};
    s.scene = QStringLiteral("Танцы");
    back = RetailSessionSnapshot::fromCompact(*s.toCompact());
    ASSERT_TRUE(back) << "a scene text that names none still decodes";
    EXPECT_EQ(*back, s);
}

TEST(RetailSessionSnapshotJson, MissingKeysWrongTypesAndUnknownModesFail) {
    RetailSessionSnapshot s;
    s.scene = QStringLiteral("Фокус");
    const QJsonObject good = *s.toJson();
    struct Case {
        const char* key;
        QJsonValue value;
    };
    // No value is converted to fit: 1 is not a boolean and "0.5" is not a number. A tuning with
    // only one of its four values fails as a whole.
    const Case cases[] = {
        {"mode", "party"},     {"mode", QJsonValue()}, {"tuning", QJsonObject{{"melody", 1}}},
        {"headphones", 1},     {"scene", 2},           {"character", "0.5"},
        {"mix", QJsonArray{}}, {"recipeSnapshot", 5},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the good object, so that one bad value alone
        // causes the failure.
        QJsonObject o = good;
        if (c.value.isUndefined())
            o.remove(c.key);
        else
            o[c.key] = c.value;
        EXPECT_FALSE(RetailSessionSnapshot::fromJson(o)) << c.key;
    }
    QJsonObject noRecipe = good;
    // Null reads as no recipe, while the number 5 above is refused.
    noRecipe["recipeSnapshot"] = QJsonValue::Null;
    EXPECT_TRUE(RetailSessionSnapshot::fromJson(noRecipe));
}

} // namespace
} // namespace selvo
