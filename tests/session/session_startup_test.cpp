// Start-up: every stored value read, cleaned and written back in its cleaned form.
#include "session/ProgrammesController.h"
#include "session_fixture.h"

#include "model/Json.h"
#include "model/ModeRecipe.h"
#include "session/SettingsKeys.h"

#include <cmath>
#include <limits>

namespace selvo::test {
namespace {

using StartupTest = SessionFixture;

// With nothing stored, start-up keeps the defaults, then composes a mode and writes the result.
// The second half therefore finds a mix, a scene and a mode state in a store that was empty before
// start().
TEST_F(StartupTest, EmptyStoreKeepsEveryDefaultAndComposesTheFirstMode) {
    start();
    const Session& s = *session;
    EXPECT_DOUBLE_EQ(s.volume(), 0.5);
    EXPECT_FALSE(s.playing());
    EXPECT_DOUBLE_EQ(s.character(), s.mix().melodyShape.complexity); // the recipe's
    EXPECT_DOUBLE_EQ(s.balance(), 0.5);
    EXPECT_DOUBLE_EQ(s.wakeHour(), 7.5);
    EXPECT_DOUBLE_EQ(s.sleepHour(), 23.5);
    EXPECT_DOUBLE_EQ(s.cycleMinutes(), 110.0);
    EXPECT_TRUE(s.cycles());
    EXPECT_FALSE(s.heartSync());
    EXPECT_FALSE(s.weatherSync());
    EXPECT_EQ(s.appearanceSelection(), -1);
    EXPECT_EQ(s.timerMinutes(), 0);
    EXPECT_FALSE(s.remaining());
    EXPECT_TRUE(s.favorites().isEmpty());
    EXPECT_TRUE(s.programmes().customRituals().empty());
    EXPECT_EQ(s.station().retailProfileID(), QString());
    EXPECT_FALSE(s.error());
    EXPECT_EQ(s.drumDesign(), DrumDesign{});
    EXPECT_EQ(s.modes().musicalIntent(), MusicalIntent{});
    EXPECT_EQ(s.station().stationSettings(), StationSettings{});

    // A first start: gather composes with seed 1, the scene is focus and "adaptive" is off.
    EXPECT_EQ(s.modes().selectedMode(), SoundMode::gather);
    EXPECT_TRUE(s.modes().modeConfigured());
    // Calls the recipe with the session's own tuning, so a change to the recipe's numbers does not
    // break this test. Only the inputs are fixed: mode gather and seed 1, with the last two
    // arguments false and 0.
    EXPECT_EQ(s.mix(), ModeRecipe::mix(SoundMode::gather, s.modes().modeTuning(), 1, false, 0.0));
    EXPECT_EQ(s.scene(), SoundScene::focus);
    EXPECT_EQ(store.stringValue(QStringLiteral("scene")), QStringLiteral("Фокус"));
    EXPECT_FALSE(s.adaptive());
    // Presence is checked apart from the value, so that a default given for a missing entry can't
    // pass for a written false.
    EXPECT_TRUE(store.contains(QStringLiteral("adaptive")));
    EXPECT_FALSE(store.boolValue(QStringLiteral("adaptive")));
    EXPECT_TRUE(store.contains(QStringLiteral("modeState.v1")));
    EXPECT_TRUE(store.contains(QStringLiteral("lastMix")));
}

// One stored value, the value expected after cleaning, and the getter that reads it. The getter is
// a member pointer, so one loop can serve settings with different accessors.
struct StoredNumber {
    const char* key;
    double stored;
    double expected;
    double (Session::*read)() const;
};

TEST_F(StartupTest, StoredNumbersAreCleanedAndWrittenBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each setting has its own way of cleaning. Volume is cut to its range, so 7 becomes 1, and
    // goes back to 0.5 when not finite. Hours wrap round the day: -1 becomes 23, and 49.5 - 48 =
    // 1.5. Cycle minutes stay within 60 to 120, and there NaN gives the lower end, 60, not the
    // default of 110.
    const StoredNumber cases[] = {
        {"volume", 7.0, 1.0, &Session::volume},
        {"volume", nan, 0.5, &Session::volume},
        {"volume", -inf, 0.5, &Session::volume},
        {"wakeHour", -1.0, 23.0, &Session::wakeHour},
        {"wakeHour", 49.5, 1.5, &Session::wakeHour},
        {"sleepHour", -0.5, 23.5, &Session::sleepHour},
        // A stored hour that is not finite keeps the default.
        {"wakeHour", nan, 7.5, &Session::wakeHour},
        {"sleepHour", inf, 23.5, &Session::sleepHour},
        {"cycleMinutes", 200.0, 120.0, &Session::cycleMinutes},
        {"cycleMinutes", 10.0, 60.0, &Session::cycleMinutes},
        {"cycleMinutes", nan, 60.0, &Session::cycleMinutes},
    };
    for (const StoredNumber& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // A new store for each row, because the same key comes up several times and start() writes
        // further entries.
        store = MemorySettingsStore();
        const QString key = QString::fromLatin1(c.key);
        store.setReal(key, c.stored);
        start();
        // The inner brackets are needed: a call binds tighter than .* and would otherwise be
        // applied to the pointer.
        EXPECT_DOUBLE_EQ(((*session).*c.read)(), c.expected);
        // The cleaned value must replace the stored one, so a NaN or an hour outside the day does
        // not survive the first start that reads it.
        EXPECT_DOUBLE_EQ(store.realValue(key), c.expected);
    }
}

TEST_F(StartupTest, StoredCharacterAndBalanceAreClampedForAnOwnMix) {
    Mix own;
    own.seed = 77;
    // With a stored mix the sound is the listener's own. Without it a mode would be composed, and
    // its recipe would set the character instead of the stored value.
    store.setData(QStringLiteral("lastMix"), *json::compact(own.toJson()));
    store.setReal(QStringLiteral("character"), std::numeric_limits<double>::quiet_NaN());
    store.setReal(QStringLiteral("balance"), 1.7);
    start();
    EXPECT_EQ(session->mix(), own);
    EXPECT_FALSE(session->modes().modeConfigured());
    // NaN becomes 0 here, unlike in setMovement(), which turns it into 0.5.
    EXPECT_DOUBLE_EQ(session->character(), 0.0);
    EXPECT_DOUBLE_EQ(session->balance(), 1.0);
    EXPECT_DOUBLE_EQ(store.realValue(QStringLiteral("character")), 0.0);
    EXPECT_DOUBLE_EQ(store.realValue(QStringLiteral("balance")), 1.0);
}

TEST_F(StartupTest, AppearanceOutsideTheThemesBecomesFollowTheMusic) {
    // Any number that names no theme ends as -1, in the session and in the store, and -1 is also
    // what an empty store gives.
    store.setInteger(QStringLiteral("appearanceSelection"), 9);
    start();
    EXPECT_EQ(session->appearanceSelection(), -1);
    EXPECT_EQ(store.integerValue(QStringLiteral("appearanceSelection")), -1);
}

TEST_F(StartupTest, ABrokenFavouriteCostsOnlyItselfAndIsKeptAsideWithAMessage) {
    QList<Favorite> list;
    for (int i = 0; i < 3; ++i) {
        Favorite f;
        f.id = QUuid::createUuid();
        f.name = QStringLiteral("Избранное %1").arg(i);
        // The seeds 0, 1 and 2 make the three entries distinct, so the checks below can tell which
        // ones were kept and in what order.
        f.mix.seed = i;
        list.append(f);
    }
    const QByteArray good0 = *json::compact(list[0].toJson());
    const QByteArray good2 = *json::compact(list[2].toJson());
    Favorite unplayable = list[1];
    // This entry is well formed and can be encoded; only its tempo is out of range. It shows that
    // values are checked on reading, not just the JSON structure.
    unplayable.mix.tempo = 200;
    const struct {
        const char* what;
        QByteArray second;
    } cases[] = {
        {"a mix out of range", *json::compact(unplayable.toJson())},
        {"no id", R"({"name":"Без id","mix":{}})"},
        {"not an object", "42"},
        {"a mix of the wrong type",
         R"({"id":"7d3a3c52-1f1e-4a38-9a4e-3d1b0a7c5e21","name":"x","mix":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store = MemorySettingsStore();
        // Joined by hand, because the middle entry may be something no Favorite could produce. It
        // stands between two good ones, so reading has to go on after the failure and keep the
        // order.
        const QByteArray stored = "[" + good0 + "," + c.second + "," + good2 + "]";
        store.setData(QStringLiteral("favorites"), stored);
        start();
        // Fatal on purpose, as the next lines index the list.
        ASSERT_EQ(session->favorites().size(), 2);
        EXPECT_EQ(session->favorites()[0], list[0]);
        EXPECT_EQ(session->favorites()[1], list[2]);
        EXPECT_EQ(Favorite::decodeList(store.dataValue(QStringLiteral("favorites"))),
                  session->favorites());
        // The copy is the whole stored list, byte for byte, not just the entry that failed, so the
        // good ones can be found in it too.
        EXPECT_EQ(store.dataValue(QStringLiteral("favorites.unreadable")), stored);
        EXPECT_EQ(session->errorText(),
                  QStringLiteral("Часть избранного не прочитана (пропущено записей: 1), "
                                 "остальное загружено. Копия сохранённого списка отложена в "
                                 "файле настроек под ключом «favorites.unreadable»."));

        // Saving replaces the list, never the copy.
        session->saveFavorite();
        // The two that were read and the new one; the skipped entry does not take a place.
        EXPECT_EQ(session->favorites().size(), 3);
        EXPECT_EQ(store.dataValue(QStringLiteral("favorites.unreadable")), stored);
        // The session ends before the next round swaps the store, so nothing it might still write
        // lands among the next case's data.
        session.reset();
    }
}

TEST_F(StartupTest, AFavouritesListThatIsNoListIsKeptAsideUntouched) {
    // Valid JSON, but an object where a list is expected. There are no single entries to save, so
    // all of it is given up, with a message different from the one for skipped entries.
    const QByteArray stored = R"({"favorites": "all of them"})";
    store.setData(QStringLiteral("favorites"), stored);
    start();
    EXPECT_TRUE(session->favorites().isEmpty());
    EXPECT_TRUE(session->errorText().startsWith(
        QStringLiteral("Список избранного повреждён и не загружен.")));
    EXPECT_EQ(store.dataValue(QStringLiteral("favorites")), stored) << "not written back";
    // Saving is the step that replaces the stored list, so the copy is checked after it: from here
    // on it is the place where the old bytes are expected.
    session->saveFavorite();
    EXPECT_EQ(store.dataValue(QStringLiteral("favorites.unreadable")), stored);

    // A clean list shows nothing and keeps nothing aside.
    session.reset();
    store = MemorySettingsStore();
    store.setData(QStringLiteral("favorites"), "[]");
    start();
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(store.contains(QStringLiteral("favorites.unreadable")));
}

TEST_F(StartupTest, UndecodableLastMixKeepsTheDefaultButCountsAsSaved) {
    // These bytes can't be parsed, yet the key holds data, so this is not a first start. Composing
    // a mode here would put a new sound where the listener had one of their own.
    store.setData(QStringLiteral("lastMix"), QByteArray("{not json"));
    start();
    // A saved mix without an older snapshot stays an own mix: no mode is derived.
    EXPECT_EQ(session->mix(), sceneMix(SoundScene::focus));
    EXPECT_FALSE(session->modes().modeConfigured());
    EXPECT_EQ(session->scene(), SoundScene::focus);
}

TEST_F(StartupTest, LastMixOfAnotherKindIsNoSavedMix) {
    // Only data counts: a stray text, number or flag under "lastMix" is a first start.
    const SettingValue strays[] = {SettingValue(QStringLiteral("not data")),
                                   SettingValue(std::int64_t(3)), SettingValue(true)};
    for (const SettingValue& stray : strays) {
        store = MemorySettingsStore();
        store.setValue(QStringLiteral("lastMix"), stray);
        start();
        // The index tells which kind of value failed, since the loop has no name for it.
        EXPECT_TRUE(session->modes().modeConfigured()) << stray.index();
        EXPECT_EQ(session->modes().selectedMode(), SoundMode::gather);
    }
}

TEST_F(StartupTest, CommunityAddressIsOfferedOnlyWhenItIsAWebPageEndingInCommunity) {
    start();
    EXPECT_TRUE(session->communityURL().isEmpty()); // nothing stored: no address of our own
    // Spaces and line breaks around the address are dropped, and scheme and host come back in
    // lower case. The ending is compared exactly: neither "#Community" nor "#community-2" passes.
    // Other schemes, an address without a host and a host with a space in it are refused, even
    // when the ending is right.
    const struct {
        const char* stored;
        const char* offered; // empty: refused
    } cases[] = {
        {"https://example.org/#community", "https://example.org/#community"},
        {"  http://example.org/club/#community\n", "http://example.org/club/#community"},
        {"HTTPS://Example.org/#community", "https://example.org/#community"},
        {"https://example.org/", ""},
        {"https://example.org/#Community", ""},
        {"https://example.org/#community-2", ""},
        {"ftp://example.org/#community", ""},
        {"javascript:alert(1)#community", ""},
        {"file:///etc/passwd#community", ""},
        {"https:///#community", ""},
        {"https://exa mple.org/#community", ""},
        {"#community", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        store = MemorySettingsStore();
        store.setString(QStringLiteral("communityURL"), QString::fromUtf8(c.stored));
        start();
        // A refused address is an empty URL, which turns into an empty text, so one comparison
        // covers offered and refused rows.
        EXPECT_EQ(session->communityURL().toString(), QString::fromUtf8(c.offered)) << c.stored;
    }
    // Another kind under the key is no address either.
    store = MemorySettingsStore();
    // The key holds a number and not a text. It must be read as no address, not turned into the
    // text "7".
    store.setInteger(QStringLiteral("communityURL"), 7);
    start();
    EXPECT_TRUE(session->communityURL().isEmpty());
}

TEST_F(StartupTest, SceneIsReadOrInferredFromTheMix) {
    store.setString(QStringLiteral("scene"), QStringLiteral("Сон"));
    // A default mix is stored beside the scene, so the session starts with an own sound and no
    // mode sets the scene. The stored name then decides.
    store.setData(QStringLiteral("lastMix"), *json::compact(Mix().toJson()));
    start();
    EXPECT_EQ(session->scene(), SoundScene::sleep);

    // No stored scene and a mix that matches no preset: the scene stays and is not written.
    store = MemorySettingsStore();
    Mix own;
    // A noise level of 0.9 keeps the mix from matching a scene's preset, so there is nothing to
    // infer the scene from.
    own.noise = 0.9;
    store.setData(QStringLiteral("lastMix"), *json::compact(own.toJson()));
    start();
    EXPECT_EQ(session->scene(), SoundScene::focus);
    // The focus shown above is only the starting value. Writing it would turn a guess into a
    // stored choice that the next start would take as given.
    EXPECT_FALSE(store.contains(QStringLiteral("scene")));
}

TEST_F(StartupTest, UnknownRetailProfileIsIgnored) {
    // An id that is not in the catalogue. The session must start without a preset and not show a
    // profile it can't apply.
    store.setString(QStringLiteral("retailProfile.v1"), QStringLiteral("no-such-venue"));
    start();
    EXPECT_EQ(session->station().retailProfileID(), QString());
}

TEST_F(StartupTest, SettingsKeysTableNamesEveryStoredEntryOnce) {
    // A set drops duplicates, so its size equals the table's only if no key is listed twice.
    QSet<QString> names;
    for (const SettingKey& k : settings::all)
        names.insert(k.key());
    EXPECT_EQ(names.size(), qsizetype(settings::all.size()));
    start();
    // Goes through what a first start has really written. An entry that start-up begins to store
    // therefore has to be added to the table too, or this loop fails with its name.
    for (const QString& key : store.keys())
        EXPECT_TRUE(names.contains(key)) << key.toStdString();
}

} // namespace
} // namespace selvo::test
