/*
 * Covers ritual definitions from the built-in library through validation and JSON to the stored
 * list. Most tests begin with a library ritual or one from the fixtures, change one thing and see
 * which stage objects. Decoding checks keys and types, while valid() checks limits such as
 * lengths, minutes and ranges, so a ritual can decode and still be invalid. StoredRituals applies
 * both to each stored ritual: it drops those that fail, keeps the rest in order and hands back the
 * original text for a backup.
 */
#include "programmes/RitualDefinition.h"
#include "programmes/StoredRituals.h"
#include "ritual_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace selvo {
namespace {

using fixtures::ritual;
using fixtures::ritualOf;
using fixtures::step;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(RitualLibrary, EveryBuiltInRitualIsValidWithItsFixedIdAndLength) {
    const auto library = RitualDefinition::library();
    // Must stop the test on failure, because the loop below uses the library's size to index the
    // three expected rows.
    ASSERT_EQ(library.size(), 3u);
    const struct {
        const char* id;
        const char* name;
        std::size_t steps;
        double seconds;
    } expected[] = {
        {"5E074137-FE21-4E47-AF15-7C62388CBBE1", "Глубокая работа", 4, 90 * 60},
        {"5E074137-FE21-4E47-AF15-7C62388CBBE2", "Мягкий вечер", 3, 50 * 60},
        {"5E074137-FE21-4E47-AF15-7C62388CBBE3", "Время читать", 2, 40 * 60},
    };
    for (std::size_t i = 0; i < library.size(); ++i) {
        const RitualDefinition& r = library[i];
        EXPECT_TRUE(r.valid()) << expected[i].name;
        EXPECT_EQ(r.id, QUuid::fromString(QString::fromLatin1(expected[i].id)));
        EXPECT_EQ(r.name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(r.steps.size(), expected[i].steps);
        EXPECT_EQ(r.totalDuration(), expected[i].seconds);
        EXPECT_TRUE(RitualDefinition::isLibraryId(r.id));
        // A set drops duplicates, so two steps sharing an id would leave it smaller than the list
        // of steps.
        std::set<QString> ids;
        for (const RitualStep& s : r.steps) {
            ids.insert(s.id.toString());
            EXPECT_TRUE(s.mix.isLegacy());
        }
        EXPECT_EQ(ids.size(), r.steps.size()) << "step ids unique within a ritual";
    }
    EXPECT_FALSE(RitualDefinition::isLibraryId(QUuid::createUuid()));
}

TEST(RitualLibrary, DeepWorkRepeatsWorkAsTheSecondChapter) {
    // Copied into a local because library() returns a new list that is gone at the end of this
    // statement.
    const RitualDefinition work = RitualDefinition::library()[0];
    const QStringList names{work.steps[0].name, work.steps[1].name, work.steps[2].name,
                            work.steps[3].name};
    EXPECT_EQ(names, (QStringList{"Погрузиться в работу", "Сделать паузу", "Вторая глава",
                                  "Сделать паузу"}));
    // Once the id and name are overwritten, comparing whole steps proves that the second chapter
    // matches the first in all the other compared fields, the mix included.
    RitualStep second = work.steps[2];
    second.id = work.steps[0].id;
    second.name = work.steps[0].name;
    EXPECT_EQ(second, work.steps[0]);
    EXPECT_EQ(work.steps[0].intent, RitualIntent::focus);
    EXPECT_EQ(work.steps[0].mix.noise, 0.38);
    EXPECT_EQ(work.steps[0].mix.tempo, 64);
    EXPECT_EQ(work.steps[0].character, 0.55);
    EXPECT_EQ(work.steps[1].mix.theme, 2);
    EXPECT_EQ(work.steps[1].mix.noiseWarmth(), 0.75);
}

TEST(RitualLibrary, EachReadHasNewStepIdsButSharedPauseWithinARead) {
    const auto a = RitualDefinition::library();
    const auto b = RitualDefinition::library();
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].id, b[i].id);
        // The ritual id is fixed but step ids are made anew on each call, so two reads of the same
        // ritual are not equal. Match library rituals across calls by id, not by comparing them
        // whole.
        EXPECT_NE(a[i], b[i]);
    }
    // The evening and reading rituals hold the same pause step within one read. A step id is
    // therefore unique inside its ritual but not across the library, and cannot identify a step
    // without the ritual.
    EXPECT_EQ(a[1].steps[1].id, a[2].steps[1].id);
    EXPECT_EQ(a[1].steps[1], a[2].steps[1]);
}

TEST(RitualDefinition, ValidityRules) {
    // The moon takes two UTF-16 code units, so this string has a size of 160 but counts as 80
    // characters. Adding left(2), one more moon, makes the 81 that must be refused.
    const QString emoji80 = QString::fromUtf8("🌙").repeated(80);
    struct Case {
        const char* what;
        std::function<void(RitualDefinition&)> change;
        bool valid;
    };
    // Limits are tried on both sides. 12 steps of 60 minutes make 720 minutes, exactly the 12
    // hours allowed, and 12 of 61 make 732, which is too long although the step count and each
    // length are fine. Names may have 80 characters, with trailing blanks counted, but not be
    // blank; minutes run from 1 to 180, and character and balance from 0 to 1, ends included.
    const Case cases[] = {
        {"unchanged", [](RitualDefinition&) {}, true},
        {"no steps", [](RitualDefinition& r) { r.steps.clear(); }, false},
        {"12 steps", [](RitualDefinition& r) { r = ritualOf(12, 5); }, true},
        {"13 steps", [](RitualDefinition& r) { r = ritualOf(13, 5); }, false},
        {"12 × 60 min is exactly 12 h", [](RitualDefinition& r) { r = ritualOf(12, 60); }, true},
        {"12 × 61 min is over 12 h", [](RitualDefinition& r) { r = ritualOf(12, 61); }, false},
        {"name of 80", [](RitualDefinition& r) { r.name = QString(80, u'я'); }, true},
        {"name of 81", [](RitualDefinition& r) { r.name = QString(81, u'я'); }, false},
        {"trailing space counts", [](RitualDefinition& r) { r.name = QString(80, u'я') + u' '; },
         false},
        {"80 emoji", [&](RitualDefinition& r) { r.name = emoji80; }, true},
        {"81 emoji", [&](RitualDefinition& r) { r.name = emoji80 + emoji80.left(2); }, false},
        {"blank name", [](RitualDefinition& r) { r.name = QStringLiteral(" \n\t"); }, false},
        {"blank step name", [](RitualDefinition& r) { r.steps[0].name = QStringLiteral("  "); },
         false},
        {"step name of 81", [](RitualDefinition& r) { r.steps[0].name = QString(81, u'a'); },
         false},
        {"0 minutes", [](RitualDefinition& r) { r.steps[0].minutes = 0; }, false},
        {"1 minute", [](RitualDefinition& r) { r.steps[0].minutes = 1; }, true},
        {"180 minutes", [](RitualDefinition& r) { r.steps[0].minutes = 180; }, true},
        {"181 minutes", [](RitualDefinition& r) { r.steps[0].minutes = 181; }, false},
        {"character 0", [](RitualDefinition& r) { r.steps[0].character = 0; }, true},
        {"balance 1", [](RitualDefinition& r) { r.steps[0].balance = 1; }, true},
        {"character NaN", [](RitualDefinition& r) { r.steps[0].character = nan; }, false},
        {"character -0.01", [](RitualDefinition& r) { r.steps[0].character = -0.01; }, false},
        {"balance 1.01", [](RitualDefinition& r) { r.steps[0].balance = 1.01; }, false},
        {"balance inf",
         [](RitualDefinition& r) { r.steps[0].balance = std::numeric_limits<double>::infinity(); },
         false},
        {"invalid step mix", [](RitualDefinition& r) { r.steps[1].mix.carrier = 79.99; }, false},
    };
    for (const Case& c : cases) {
        // A fresh valid ritual for each case, so one change cannot affect the next. It has two
        // steps because the last case puts its bad mix in the second one, which shows that the
        // check goes beyond the first step.
        RitualDefinition r = ritual({step(10), step(20)});
        c.change(r);
        EXPECT_EQ(r.valid(), c.valid) << c.what;
    }
}

TEST(RitualDefinition, TotalDurationSumsMinutesWithoutOverflow) {
    EXPECT_EQ(ritual({}).totalDuration(), 0.0);
    EXPECT_EQ(ritual({step(40), step(5)}).totalDuration(), 2700.0);
    RitualDefinition huge = ritual({step(std::numeric_limits<int>::max())});
    // The largest int times 60 does not fit in an int, so the sum has to be done in double, where
    // this product is still exact. Such a ritual can be measured but is not valid.
    EXPECT_EQ(huge.totalDuration(), 60.0 * std::numeric_limits<int>::max());
    EXPECT_FALSE(huge.valid());
}

TEST(RitualDefinition, JsonRoundTripsEveryField) {
    RitualDefinition r = RitualDefinition::library()[1];
    r.steps[0].mix.setShape(LayerShape{0.1, 0.9}, SoundLayer::bass);
    r.steps[0].character = 0.125;
    const auto o = r.toJson();
    ASSERT_TRUE(o);
    // Ids are written in upper case without braces, whereas QUuid::toString by default gives lower
    // case with braces.
    EXPECT_EQ(o->value("id").toString(), QStringLiteral("5E074137-FE21-4E47-AF15-7C62388CBBE2"));
    const QJsonObject first = o->value("steps").toArray().first().toObject();
    // The intent is stored as its Russian label, so rewording a label would make rituals already
    // saved with it unreadable.
    EXPECT_EQ(first.value("intent").toString(), QStringLiteral("Поток"));
    EXPECT_EQ(first.value("id").toString(), first.value("id").toString().toUpper());
    EXPECT_EQ(first.value("mix").toObject().size(), 28);
    const auto back = RitualDefinition::fromJson(*o);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
}

TEST(RitualDefinition, DecodingFailsAsAWholeOnAnyBadKey) {
    const QJsonObject good = *RitualDefinition::library()[2].toJson();
    ASSERT_TRUE(RitualDefinition::fromJson(good));

    // Changes one key of the last step, or removes it when the value is nullopt. Qt's JSON
    // containers hand out copies, so the step must go back into the array and the array into the
    // ritual.
    auto withStepKey = [&](const char* key, std::optional<QJsonValue> value) {
        QJsonObject o = good;
        QJsonArray steps = o.value("steps").toArray();
        QJsonObject s = steps.last().toObject();
        if (value)
            s.insert(QString::fromLatin1(key), *value);
        else
            s.remove(QString::fromLatin1(key));
        steps.replace(steps.size() - 1, s);
        o.insert("steps", steps);
        return o;
    };
    struct Case {
        const char* what;
        QJsonObject o;
    };
    QJsonObject noName = good;
    noName.remove("name");
    QJsonObject braces = good;
    // QUuid itself would parse an id in braces; the decoder is stricter and accepts only the form
    // without them.
    braces.insert("id", "{5E074137-FE21-4E47-AF15-7C62388CBBE3}");
    QJsonObject stepsNotArray = good;
    stepsNotArray.insert("steps", QJsonObject{});
    const Case cases[] = {
        {"ritual without name", noName},
        {"id with braces", braces},
        {"steps not an array", stepsNotArray},
        {"step without balance", withStepKey("balance", std::nullopt)},
        {"unknown intent", withStepKey("intent", QStringLiteral("Сонливость"))},
        {"intent in English", withStepKey("intent", QStringLiteral("focus"))},
        {"fractional minutes", withStepKey("minutes", 5.5)},
        {"minutes as text", withStepKey("minutes", QStringLiteral("5"))},
        {"character null", withStepKey("character", QJsonValue::Null)},
        {"mix not an object", withStepKey("mix", 1)},
        {"bad step id", withStepKey("id", QStringLiteral("not-a-uuid"))},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(RitualDefinition::fromJson(c.o, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }

    // Decoding neither clamps nor validates; unknown keys are ignored.
    QJsonObject odd = withStepKey("minutes", 999);
    odd.insert("colour", "blue");
    const auto decoded = RitualDefinition::fromJson(odd);
    ASSERT_TRUE(decoded);
    // 999 is far over the limit of 180 minutes and still comes through unchanged. Code that
    // decodes a ritual has to call valid() before relying on its limits.
    EXPECT_EQ(decoded->steps.back().minutes, 999);
    EXPECT_FALSE(decoded->valid());
}

// For rituals with finite numbers only: encode returns an empty result for the others, and this
// dereferences it unchecked.
QByteArray storedText(const std::vector<RitualDefinition>& rituals) {
    return *StoredRituals::encode(rituals);
}

TEST(StoredRituals, KeepsValidRitualsInOrderAndFlagsWhatASaveWouldLose) {
    auto library = RitualDefinition::library();
    // Stored in a different order from the library's, so the checks below would notice if decoding
    // sorted the list or returned it in library order.
    const auto clean = StoredRituals::decode(storedText({library[2], library[0]}));
    EXPECT_EQ(clean.status, StoredRituals::Status::decoded);
    ASSERT_EQ(clean.items.size(), 2u);
    EXPECT_EQ(clean.items[0], library[2]);
    EXPECT_EQ(clean.items[1], library[0]);
    EXPECT_FALSE(clean.needsBackup());
    EXPECT_TRUE(clean.message(QStringLiteral("rituals.unreadable")).isEmpty());
}

// Whatever is wrong with one stored ritual, it costs only itself: the first of two is broken.
TEST(StoredRituals, ABrokenRitualCostsOnlyItself) {
    // The expected ritual and its JSON must come from the same library() call. A second call would
    // bring new step ids, and the comparison with the decoded item would fail.
    const RitualDefinition good = RitualDefinition::library()[1];
    const QJsonObject sound = *good.toJson();
    auto without = [&](const char* key) {
        QJsonObject o = sound;
        o.remove(QLatin1String(key));
        return QJsonValue(o);
    };
    auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject o = sound;
        o.insert(QLatin1String(key), value);
        return QJsonValue(o);
    };
    // Every key is present with the right type, so this one decodes and is dropped only by
    // valid(). It counts as lost just like one that cannot be read.
    RitualDefinition blank = ritual({step(10)});
    blank.name = QStringLiteral("   ");
    const struct {
        const char* what;
        QJsonValue first;
    } cases[] = {
        {"no name", without("name")},
        {"steps of the wrong type", with("steps", QStringLiteral("три"))},
        {"id not a UUID", with("id", 7)},
        {"not an object", QJsonValue(42)},
        {"decodes but is not valid", *blank.toJson()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand rather than with encode, which takes only ritual definitions and could not
        // write a bare 42 or a ritual without a name.
        const QByteArray text =
            QJsonDocument(QJsonArray{c.first, sound}).toJson(QJsonDocument::Compact);
        const auto r = StoredRituals::decode(text);
        EXPECT_EQ(r.status, StoredRituals::Status::decoded);
        ASSERT_EQ(r.items.size(), 1u);
        EXPECT_EQ(r.items[0], good);
        EXPECT_EQ(r.lost, 1);
        // The whole stored text is kept, not just the broken ritual, because saving the shortened
        // list would overwrite the only copy.
        EXPECT_EQ(r.unreadText, text);
        EXPECT_EQ(r.message(QStringLiteral("rituals.unreadable")),
                  QStringLiteral("Часть сохранённых ритуалов не прочитана (пропущено ритуалов: "
                                 "1), остальные загружены. Копия сохранённого списка отложена в "
                                 "файле настроек под ключом «rituals.unreadable»."));
    }
}

TEST(StoredRituals, TextThatIsNoArrayIsKeptWhole) {
    // Valid JSON of the wrong kind, a list cut short, and bytes that are not UTF-8. With no array
    // there are no single rituals to rescue, so nothing is loaded and the text is kept byte for
    // byte.
    for (const QByteArray& text :
         {QByteArray("{\"id\":1}"), QByteArray("[{"), QByteArray("\xff\xfe garbage")}) {
        const auto r = StoredRituals::decode(text);
        EXPECT_EQ(r.status, StoredRituals::Status::undecodable) << text.constData();
        EXPECT_TRUE(r.items.empty());
        EXPECT_EQ(r.unreadText, text);
        EXPECT_TRUE(r.message(QStringLiteral("k"))
                        .startsWith(QStringLiteral(
                            "Список сохранённых ритуалов повреждён и не загружен.")));
    }
}

TEST(StoredRituals, AbsentEntryAndEmptyArrayLoseNothing) {
    const auto absent = StoredRituals::decode(std::nullopt);
    EXPECT_EQ(absent.status, StoredRituals::Status::absent);
    EXPECT_FALSE(absent.needsBackup());
    // An empty list is a successful read with its own status, distinct from a missing entry;
    // neither leaves anything to back up.
    const auto empty = StoredRituals::decode(QByteArray("[]"));
    EXPECT_EQ(empty.status, StoredRituals::Status::decoded);
    EXPECT_TRUE(empty.items.empty());
    EXPECT_FALSE(empty.needsBackup());
}

TEST(StoredRituals, EncodingIsCompactAndRefusesNonFiniteNumbers) {
    const auto text = StoredRituals::encode(RitualDefinition::library());
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->contains('\n'));
    RitualDefinition r = ritual({step(10)});
    // One NaN makes encode return nothing at all rather than skip the ritual, so the caller must
    // check the result before replacing a stored list.
    r.steps[0].character = nan;
    EXPECT_FALSE(StoredRituals::encode({r}));
}

} // namespace
} // namespace selvo
