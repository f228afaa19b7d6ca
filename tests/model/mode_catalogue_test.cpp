/*
 * Checks the names of modes, goals and moods, the four-value tuning, and the built-in mode
 * catalogue read from a Qt resource. The catalogue is compared with a table written out here, so a
 * change to the resource needs the same change in that table. Refusals are tested by parsing the
 * built-in text, altering one member, turning the object back into text and passing it to
 * ModeCatalog::decode. Decoding is all or nothing: a missing member, a wrong type or a value
 * outside the limits yields no catalogue. ModeCatalog::data() hands the same decoded object to
 * every caller.
 */
#include "model/BasicGoal.h"
#include "model/BasicMood.h"
#include "model/ModeCatalogue.h"
#include "model/ModeTuning.h"
#include "model/SoundMode.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

using namespace selvo;

namespace {

const double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The leading ":/" names a Qt resource built into the program, so the test does not depend on the
// working directory. If it cannot be opened, a failure is recorded and the text is empty.
QByteArray builtInText() {
    QFile file(QStringLiteral(":/selvo/modes.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A fresh object on each call, so that an edit made for one case cannot carry over into the next.
QJsonObject builtInObject() {
    return QJsonDocument::fromJson(builtInText()).object();
}

QByteArray textOf(const QJsonObject& o) {
    return QJsonDocument(o).toJson();
}

// Applies `edit` to the mode entry at `index` of a catalogue object.
QJsonObject withMode(QJsonObject root, int index, const std::function<void(QJsonObject&)>& edit) {
    // Qt's JSON getters return copies. The edited mode has to be put back into the array and the
    // array back into the root, or the edit would be lost. The root is itself a by-value
    // parameter, so the caller's object stays as it was.
    QJsonArray modes = root.value("modes").toArray();
    QJsonObject mode = modes.at(index).toObject();
    edit(mode);
    modes.replace(index, mode);
    root.insert("modes", modes);
    return root;
}

} // namespace

TEST(SoundModeTest, CasesComeInCatalogueOrderWithTheirNamesAsRawValues) {
    const char* names[] = {"gather", "flow",  "energize", "unwind",
                           "sleep",  "depth", "space",    "threshold"};
    // ASSERT, because the loop reads names[i] and a ninth mode would run past the end of that
    // table.
    ASSERT_EQ(allSoundModes.size(), 8u);
    for (std::size_t i = 0; i < allSoundModes.size(); ++i) {
        EXPECT_EQ(modeIndex(allSoundModes[i]), static_cast<int>(i));
        EXPECT_EQ(rawValue(allSoundModes[i]), QString::fromLatin1(names[i]));
        EXPECT_EQ(soundModeFromRawValue(QString::fromLatin1(names[i])), allSoundModes[i]);
        // The JSON form has to survive a round trip through both free functions, in addition to
        // the plain text form above.
        EXPECT_EQ(soundModeFromJson(toJson(allSoundModes[i])), allSoundModes[i]);
    }
}

TEST(SoundModeTest, OnlyTheExactRawTextDecodes) {
    EXPECT_EQ(soundModeFromJson(QJsonValue("depth")), SoundMode::depth);
    // No trimming, no folding of case and no conversion from a number: 5 is not taken as an index
    // although depth stands at position 5. A default QJsonValue is null and is refused as well.
    const QJsonValue refused[] = {
        QJsonValue("deep"), QJsonValue("Depth"), QJsonValue(" depth"), QJsonValue(""),
        QJsonValue(5),      QJsonValue(true),    QJsonValue(),         QJsonValue(QJsonObject{})};
    for (const QJsonValue& v : refused)
        EXPECT_FALSE(soundModeFromJson(v)) << v.toVariant().toString().toStdString();
}

TEST(BasicChoicesTest, RawValuesRoundTripAndNothingElseIsAccepted) {
    const char* goals[] = {"focus", "relax", "sleep", "flow", "energize"};
    for (std::size_t i = 0; i < allBasicGoals.size(); ++i) {
        EXPECT_EQ(rawValue(allBasicGoals[i]), QString::fromLatin1(goals[i]));
        EXPECT_EQ(basicGoalFromRawValue(QString::fromLatin1(goals[i])), allBasicGoals[i]);
    }
    const char* moods[] = {"warm", "light", "dreamy", "deep"};
    for (std::size_t i = 0; i < allBasicMoods.size(); ++i) {
        EXPECT_EQ(rawValue(allBasicMoods[i]), QString::fromLatin1(moods[i]));
        EXPECT_EQ(basicMoodFromRawValue(QString::fromLatin1(moods[i])), allBasicMoods[i]);
    }
    // "deep" is a mood, not a mode; a goal is not a mood.
    EXPECT_EQ(basicMoodFromRawValue("deep"), BasicMood::deep);
    // The mode is spelled "depth", so the two sets of words do not overlap here and a stored mood
    // cannot be taken for a mode.
    EXPECT_FALSE(soundModeFromRawValue("deep"));
    EXPECT_FALSE(basicMoodFromRawValue("focus"));
    EXPECT_FALSE(basicGoalFromRawValue("Focus"));
    EXPECT_FALSE(basicGoalFromRawValue(""));
}

TEST(ModeTuningTest, BoundedClampsEachValueAndTurnsNonFiniteIntoTheMiddle) {
    // Finite values go to the nearer bound, 1.4 to 1 and -0.2 to 0. Infinity gives 0.5 and not 1,
    // since it is treated like NaN and not as a very large number.
    const ModeTuning b = ModeTuning{1.4, -0.2, infinity, notANumber}.bounded();
    EXPECT_EQ(b, (ModeTuning{1, 0, 0.5, 0.5}));
    EXPECT_EQ((ModeTuning{-infinity, 0.3, 1, 0}.bounded()), (ModeTuning{0.5, 0.3, 1, 0}));
}

TEST(ModeTuningTest, DecodingNeedsAllFourNumbersAndKeepsThemUnclamped) {
    const QJsonObject full{{"melody", 0.1}, {"rhythm", 0.2}, {"warmth", 0.3}, {"nature", 3}};
    // The 3 is kept, so range is no concern of fromJson; a caller that needs 0..1 has to apply
    // bounded() afterwards.
    EXPECT_EQ(ModeTuning::fromJson(full), (ModeTuning{0.1, 0.2, 0.3, 3}));

    for (const char* key : {"melody", "rhythm", "warmth", "nature"}) {
        QJsonObject missing = full;
        missing.remove(key);
        QString error;
        EXPECT_FALSE(ModeTuning::fromJson(missing, &error)) << key;
        // The message has to name the missing key, which is what lets someone find the mistake in
        // a catalogue entry.
        EXPECT_TRUE(error.contains(key)) << error.toStdString();

        // Null is refused like text and booleans. A tuning has no defaults to fall back on, unlike
        // a mix, where null counts as absent.
        for (const QJsonValue& wrong : {QJsonValue("0.5"), QJsonValue(true), QJsonValue()}) {
            QJsonObject bad = full;
            bad.insert(key, wrong);
            EXPECT_FALSE(ModeTuning::fromJson(bad)) << key;
        }
    }
    // Four numbers in the right order are not enough; the values are found by key.
    EXPECT_FALSE(ModeTuning::fromJson(QJsonValue(QJsonArray{0.1, 0.2, 0.3, 0.4})));
}

TEST(ModeTuningTest, EncodesTheFourKeysAndRefusesNonFiniteValues) {
    const ModeTuning t{0.48, 0.44, 0.64, 0.06};
    const auto o = t.toJson();
    ASSERT_TRUE(o);
    // Alphabetical because QJsonObject sorts its keys, not in the order in which the struct takes
    // its values.
    EXPECT_EQ(o->keys(), (QStringList{"melody", "nature", "rhythm", "warmth"}));
    EXPECT_EQ(ModeTuning::fromJson(*o), t);
    // The first and the last member are tried, so a check that stopped early would be noticed.
    EXPECT_FALSE((ModeTuning{notANumber, 0, 0, 0}.toJson()));
    EXPECT_FALSE((ModeTuning{0, 0, 0, infinity}.toJson()));
}

namespace {

// One row of the expected catalogue. Rows are filled by position, so the order of these members is
// the order of the numbers below. Inserting or swapping a member shifts values silently wherever
// the types still fit.
struct ExpectedMode {
    SoundMode mode;
    const char* title;
    const char* detail;
    const char* icon;
    const char* category;
    int theme, scale;
    double tempo;
    std::vector<int> tonics;
    // For the first row this group reads pad 0.2, melody 0.48 and bass 0.34. The next numbers are
    // drumsMax 0.24, pulseMax 0, then noise 0.08, rain 0.24, ocean 0 and duration 0.
    double pad, melody, bass; // levels
    double drumsMax, pulseMax;
    double noise, rain, ocean; // natureMax
    // Zero marks a mode without an arc; such rows also have an empty keyframes list.
    double duration;
    ModeTuning defaultTuning;
    // The first number of a frame is its position `at`, running from 0 to 1 across the arc.
    std::vector<ModeFrame> keyframes;
};

// The catalogue as the mode screens and the recipe expect it.
const std::vector<ExpectedMode>& expectedModes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The rows must stand in catalogue order, because a test below compares them with the
    // entries by index.
    static const std::vector<ExpectedMode> modes{
        {SoundMode::gather,
         "Собраться",
         "Клавиши с ответами, подвижный бас и мягкий грув",
         "scope",
         "День",
         0,
         4,
         74,
         {2, 7, 9},
         0.2,
         0.48,
         0.34,
         0.24,
         0,
         0.08,
         0.24,
         0,
         0,
         {0.48, 0.44, 0.64, 0.06},
         {}},
        {SoundMode::flow,
         "Поток",
         "Мягкое пиано, тёплый бас и свободный грув",
         "water.waves",
         "День",
         1,
         4,
         82,
         {9, 2, 7},
         0.3,
         0.6,
         0.34,
         0.45,
         0,
         0.07,
         0.22,
         0,
         0,
         {0.62, 0.62, 0.7, 0.05},
         {}},
        {SoundMode::energize,
         "Разгон",
         "Упругие защипы, контрритм и движение",
         "bolt.fill",
         "День",
         3,
         0,
         104,
         {0, 7, 2},
         0.22,
         0.56,
         0.4,
         0.56,
         0,
         0.08,
         0,
         0.12,
         0,
         {0.7, 0.78, 0.5, 0},
         {}},
        {SoundMode::unwind,
         "Выдох",
         "Звенящие струны, короткие ответы и воздух",
         "wind",
         "Пауза",
         5,
         1,
         62,
         {2, 9, 7},
         0.22,
         0.46,
         0.25,
         0.08,
         0,
         0.1,
         0,
         0.22,
         0,
         {0.4, 0.22, 0.76, 0.16},
         {}},
        {SoundMode::sleep,
         "Сон",
         "Тёмное спокойное звучание и редкие ноты",
         "moon.stars",
         "Пауза",
         4,
         8,
         38,
         {9, 2},
         0.36,
         0.15,
         0.12,
         0,
         0,
         0.1,
         0,
         0.2,
         0,
         {0.14, 0, 0.9, 0.1},
         {}},
        {SoundMode::depth,
         "Глубина",
         "Низкая гармония, длинные слои и мягкий ход",
         "circle.dotted",
         "Погружения",
         2,
         4,
         48,
         {2, 9},
         0.52,
         0.28,
         0.2,
         0,
         0.06,
         0.1,
         0,
         0.24,
         1440,
         {0.25, 0.12, 0.82, 0.12},
         {{0, 1, 0.82, 0.78, 0.8, 6},
          {0.2, 0.96, 0.65, 0.95, 0.65, 5},
          {0.58, 0.92, 0.45, 1, 0.48, 4.5},
          {0.82, 0.96, 0.65, 0.95, 0.65, 5},
          {1, 1, 0.82, 0.78, 0.8, 6}}},
        {SoundMode::space,
         "Простор",
         "Воздушные жесты и медленно раскрывающаяся музыка",
         "sparkles",
         "Погружения",
         6,
         5,
         54,
         {0, 7},
         0.43,
         0.42,
         0.18,
         0,
         0.045,
         0.06,
         0.12,
         0.2,
         1320,
         {0.42, 0.12, 0.57, 0.09},
         {{0, 1, 0.85, 0.8, 0.8, 6},
          {0.2, 1.03, 1, 0.92, 0.92, 7.5},
          {0.58, 0.96, 0.74, 1, 0.72, 6.5},
          {0.82, 0.98, 0.65, 0.92, 0.7, 5.5},
          {1, 1, 0.85, 0.8, 0.8, 6}}},
        {SoundMode::threshold,
         "На грани сна",
         "Фрагменты мелодии, тёмный фон и длинные паузы",
         "cloud.moon",
         "Погружения",
         4,
         2,
         42,
         {9, 2},
         0.42,
         0.24,
         0.14,
         0,
         0.035,
         0.1,
         0,
         0.22,
         1680,
         {0.24, 0.08, 0.86, 0.12},
         {{0, 1, 0.78, 0.78, 0.72, 6},
          {0.23, 0.96, 0.55, 0.92, 0.55, 4.5},
          {0.6, 0.88, 0.28, 1, 0.32, 3.5},
          {0.84, 0.95, 0.5, 0.9, 0.5, 4.5},
          {1, 1, 0.78, 0.78, 0.72, 6}}},
    };
    return modes;
}

} // namespace

TEST(ModeCatalogTest, TopLevelValuesAreThoseOfTheBuiltInCatalogue) {
    const ModeCatalogData& c = ModeCatalog::data();
    EXPECT_EQ(c.modes.size(), 8u);
    // One more than 1048575, the largest seed a valid mix may hold, so seeds reduced by this
    // modulus stay valid.
    EXPECT_EQ(c.seedModulus, 1048576);
    EXPECT_EQ(c.seedStep, 7919);
    EXPECT_EQ(c.binaural.level, 0.055);
    EXPECT_EQ(c.binaural.beat, 6.0);
    EXPECT_EQ(c.binaural.carrierMidiOctave, 48);
}

TEST(ModeCatalogTest, EveryModeEntryHoldsTheValuesOfItsTable) {
    const ModeCatalogData& c = ModeCatalog::data();
    // Stops the test when the sizes differ, since the loop indexes both lists with the same i.
    ASSERT_EQ(c.modes.size(), expectedModes().size());
    for (std::size_t i = 0; i < expectedModes().size(); ++i) {
        const ExpectedMode& x = expectedModes()[i];
        const ModeData& e = modeData(x.mode);
        // Adds the mode's name to failures inside the loop, which would otherwise not tell which
        // row was being compared.
        SCOPED_TRACE(rawValue(x.mode).toStdString());
        // Compares addresses, not values: modeData must hand out the entry inside the shared
        // catalogue and not a copy, and that entry must stand at the position of its mode.
        EXPECT_EQ(&e, &c.modes[i]) << "catalogue order is case order";
        EXPECT_EQ(e.id, rawValue(x.mode));
        EXPECT_EQ(e.title, QString::fromUtf8(x.title));
        EXPECT_EQ(e.detail, QString::fromUtf8(x.detail));
        EXPECT_EQ(e.icon, QString::fromUtf8(x.icon));
        EXPECT_EQ(e.category, QString::fromUtf8(x.category));
        EXPECT_EQ(e.theme, x.theme);
        EXPECT_EQ(e.scale, x.scale);
        EXPECT_EQ(e.tempo, x.tempo);
        EXPECT_EQ(e.tonics, x.tonics);
        EXPECT_EQ(e.levels.pad, x.pad);
        EXPECT_EQ(e.levels.melody, x.melody);
        EXPECT_EQ(e.levels.bass, x.bass);
        EXPECT_EQ(e.drumsMax, x.drumsMax);
        EXPECT_EQ(e.pulseMax, x.pulseMax);
        EXPECT_EQ(e.natureMax.noise, x.noise);
        EXPECT_EQ(e.natureMax.rain, x.rain);
        EXPECT_EQ(e.natureMax.ocean, x.ocean);
        EXPECT_EQ(e.duration, x.duration);
        // hasArc follows the duration alone here: 1440 for depth gives true, 0 for gather gives
        // false.
        EXPECT_EQ(e.hasArc(), x.duration > 0);
        EXPECT_EQ(e.defaultTuning, x.defaultTuning);
        EXPECT_EQ(e.keyframes, x.keyframes);
        // back() and front() are undefined on an empty vector, and the modes without an arc have
        // no frames.
        if (!e.keyframes.empty()) {
            // An arc ends where it began, so it repeats without a jump.
            ModeFrame last = e.keyframes.back();
            // `last` is a copy, so the shared catalogue is not altered. Its position is set equal
            // to that of the first frame, 1 to 0, because that is the one member meant to differ.
            last.at = e.keyframes.front().at;
            EXPECT_EQ(last, e.keyframes.front());
        }
    }
}

TEST(ModeCatalogTest, CategoriesInCaseOrderAreDayPauseImmersion) {
    // Gathers each category at its first appearance, so the check covers both the set of names and
    // the order in which a walk over the modes meets them.
    QStringList categories;
    for (SoundMode mode : allSoundModes)
        if (!categories.contains(modeData(mode).category))
            categories.append(modeData(mode).category);
    EXPECT_EQ(categories, (QStringList{"День", "Пауза", "Погружения"}));
}

TEST(ModeCatalogTest, TheBuiltInCatalogueIsDecodedOnceForEveryCaller) {
    // Sized before the threads start. Each thread writes its own element and the vector never
    // grows, so no lock is needed. The index is captured by value because the loop goes on
    // changing it.
    std::vector<const ModeCatalogData*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &ModeCatalog::data(); });
    // Joining makes the writes visible here and ensures that no thread still uses `seen` when it
    // is read or destroyed.
    for (auto& t : threads)
        t.join();
    for (const ModeCatalogData* p : seen)
        EXPECT_EQ(p, &ModeCatalog::data());
    // Decoding the text again gives the same value.
    EXPECT_EQ(ModeCatalog::decode(builtInText()), ModeCatalog::data());
}

TEST(ModeCatalogTest, NextSeedMovesByTheStepAndWrapsRoundTheRange) {
    const ModeCatalogData& c = ModeCatalog::data();
    // The seed is first brought into 0..1048575, then stepped and wrapped. From 1048575 the sum
    // 1056494 less 1048576 is 7918, and 5000000 is cut to 1048575 and ends at the same place. -5
    // counts as 0 and gives 7919. Limiting before adding keeps the largest 64-bit seed from
    // overflowing.
    const struct {
        std::int64_t seed, next;
    } cases[] = {{0, 7919},
                 {1, 7920},
                 {1048575, 7918},
                 {-5, 7919},
                 {5000000, 7918},
                 {std::numeric_limits<std::int64_t>::max(), 7918},
                 {std::numeric_limits<std::int64_t>::min(), 7919}};
    for (const auto& k : cases)
        EXPECT_EQ(c.nextSeed(k.seed), k.next) << k.seed;
}

TEST(ModeCatalogTest, UnreadMembersAndMissingMapKeysAreTolerated) {
    QJsonObject root = builtInObject();
    // Additions at the top level, in a mode and in its levels must not stop decoding, so a
    // catalogue may carry members this code does not know.
    root.insert("futureMember", QJsonArray{1, 2});
    root = withMode(root, 0, [](QJsonObject& m) {
        m.insert("colour", "blue");
        QJsonObject nature = m.value("natureMax").toObject();
        // A nature sound left out of natureMax counts as 0, whereas a missing member of the mode
        // itself fails the decoding, as the next test shows.
        nature.remove("rain");
        m.insert("natureMax", nature);
        QJsonObject levels = m.value("levels").toObject();
        levels.insert("harp", 0.5);
        m.insert("levels", levels);
    });
    const auto c = ModeCatalog::decode(textOf(root));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->find(SoundMode::gather)->natureMax.rain, 0.0);
    EXPECT_EQ(c->find(SoundMode::gather)->natureMax.noise, 0.08);
    EXPECT_EQ(c->find(SoundMode::gather)->levels,
              ModeCatalog::data().find(SoundMode::gather)->levels);
}

TEST(ModeCatalogTest, AMissingMemberOrAWrongTypeFailsTheWholeCatalogue) {
    using Edit = std::function<QJsonObject(QJsonObject)>;
    // Turns an edit of one mode into an edit of the whole root, so that one table can hold both
    // kinds. Index and edit are captured by copy because the returned function outlives this call.
    auto inMode = [](int index, std::function<void(QJsonObject&)> edit) {
        return Edit([index, edit](QJsonObject root) { return withMode(root, index, edit); });
    };
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"no seedStep",
         [](QJsonObject r) {
             r.remove("seedStep");
             return r;
         }},
        {"seedModulus a real",
         [](QJsonObject r) {
             // The fraction makes it unusable as an integer; it is refused, not cut to 1048576.
             r.insert("seedModulus", 1048576.5);
             return r;
         }},
        {"modes an object",
         [](QJsonObject r) {
             r.insert("modes", QJsonObject{});
             return r;
         }},
        {"binaural without carrier note",
         [](QJsonObject r) {
             QJsonObject b = r.value("binaural").toObject();
             b.remove("carrierMidiOctave");
             r.insert("binaural", b);
             return r;
         }},
        {"tempo a text", inMode(1, [](QJsonObject& m) { m.insert("tempo", "82"); })},
        {"theme a real", inMode(1, [](QJsonObject& m) { m.insert("theme", 1.5); })},
        {"title missing", inMode(2, [](QJsonObject& m) { m.remove("title"); })},
        {"levels value a text",
         inMode(3,
                [](QJsonObject& m) {
                    // Replaces the whole map so that pad is text. Unknown keys in this map are
                    // passed over, but the value of a known one must be a number.
                    m.insert("levels", QJsonObject{{"pad", "0.2"}, {"melody", 0.4}});
                })},
        {"default tuning without nature", inMode(4,
                                                 [](QJsonObject& m) {
                                                     QJsonObject t =
                                                         m.value("defaultTuning").toObject();
                                                     t.remove("nature");
                                                     m.insert("defaultTuning", t);
                                                 })},
        {"keyframe without beat", inMode(5,
                                         [](QJsonObject& m) {
                                             // Entry 5 is depth, the first mode with frames. Its
                                             // middle frame is damaged, so checking only the ends
                                             // of the list would not be enough.
                                             QJsonArray frames = m.value("keyframes").toArray();
                                             QJsonObject f = frames.at(2).toObject();
                                             f.remove("beat");
                                             frames.replace(2, f);
                                             m.insert("keyframes", frames);
                                         })},
        {"keyframes missing", inMode(0, [](QJsonObject& m) { m.remove("keyframes"); })},
        {"tonic a text", inMode(6, [](QJsonObject& m) { m.insert("tonics", QJsonArray{"C"}); })},
    };
    for (const auto& k : cases) {
        // Declared inside the loop so that each refusal has to supply its own message. The case
        // without keyframes uses gather, whose list is empty: the member is required even where it
        // holds nothing.
        QString error;
        EXPECT_FALSE(ModeCatalog::decode(textOf(k.edit(builtInObject())), &error)) << k.what;
        EXPECT_FALSE(error.isEmpty()) << k.what;
    }
    // Text that does not parse and a root that is an array are refused too, even when the caller
    // passes no error string.
    EXPECT_FALSE(ModeCatalog::decode("not json"));
    EXPECT_FALSE(ModeCatalog::decode("[]"));
}

TEST(ModeCatalogTest, ACatalogueThatWouldBreakTheRecipeIsRefused) {
    using Edit = std::function<void(QJsonObject&)>;
    // These entries have the right types but values outside the limits, so they get past type
    // checks and must be caught by range. Tonics lie in 0..11; the -1 that a mix accepts for its
    // tonic is not allowed here. Theme 7 and scale 10 are one past the largest values a valid mix
    // takes.
    const struct {
        const char* what;
        int mode;
        Edit edit;
    } modeCases[] = {
        {"no tonics", 0, [](QJsonObject& m) { m.insert("tonics", QJsonArray{}); }},
        {"tonic 12", 1,
         [](QJsonObject& m) {
             m.insert("tonics", QJsonArray{2, 12});
         }},
        {"tonic -1", 1, [](QJsonObject& m) { m.insert("tonics", QJsonArray{-1}); }},
        {"theme 7", 2, [](QJsonObject& m) { m.insert("theme", 7); }},
        {"scale 10", 3, [](QJsonObject& m) { m.insert("scale", 10); }},
        {"unknown id leaves threshold without entry", 7,
         [](QJsonObject& m) { m.insert("id", "dusk"); }},
    };
    for (const auto& k : modeCases) {
        QString error;
        EXPECT_FALSE(ModeCatalog::decode(textOf(withMode(builtInObject(), k.mode, k.edit)), &error))
            << k.what;
        EXPECT_FALSE(error.isEmpty()) << k.what;
    }
    // A modulus of 0 leaves no seed to choose and cannot be divided by. With 1048577 the seed
    // 1048576 could occur, which isValid on a mix refuses.
    const struct {
        const char* what;
        const char* key;
        QJsonValue value;
    } topCases[] = {
        {"seed range empty", "seedModulus", 0},
        {"seed range beyond a mix", "seedModulus", 1048577},
        {"negative seed step", "seedStep", -1},
    };
    for (const auto& k : topCases) {
        QJsonObject root = builtInObject();
        root.insert(k.key, k.value);
        EXPECT_FALSE(ModeCatalog::decode(textOf(root))) << k.what;
    }
    QJsonObject root = builtInObject();
    QJsonObject b = root.value("binaural").toObject();
    // The largest 32-bit integer: the type is right, but adding even 1 to it would overflow, so it
    // has to be refused by its size.
    b.insert("carrierMidiOctave", 2147483647);
    root.insert("binaural", b);
    EXPECT_FALSE(ModeCatalog::decode(textOf(root)));
}
